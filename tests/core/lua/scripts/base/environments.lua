-- getfenv and setfenv: by function, by stack level, and level 0 for the running thread.

local function probe() return marker end

local env = { marker = "mine" }
assert(setfenv(probe, env) == nil)
assert(probe() == "mine" and getfenv(probe) == env)

-- Level 1 is the calling function, level 2 its caller.
local function set_callers_env(t) setfenv(2, t) end
local function caller()
  set_callers_env({ marker = "level two" })
  return marker
end
assert(caller() == "level two")
local function own_env() return getfenv(1) end
assert(own_env() == getfenv(own_env))

-- Level 0 changes the globals of the running thread: natives see them at once.
local globals = getfenv(0)
assert(globals == _G)
local replaced = setmetatable({ marker = "thread" }, { __index = globals })
setfenv(0, replaced)
assert(getfenv(0) == replaced)
assert(rawget(getfenv(0), "marker") == "thread")
setfenv(0, globals)
assert(getfenv(0) == _G)

-- A protected environment answers its __fenv and refuses to change.
local guarded = setmetatable({}, {})
rawset(guarded, "__fenv", "sealed")
local function inside() return 1 end
setfenv(inside, guarded)
assert(getfenv(inside) == "sealed")
local ok, message = pcall(setfenv, inside, {})
assert(not ok and string.find(message, "cannot change a protected environment", 1, true))

-- Native functions have no environment of their own.
ok, message = pcall(setfenv, print, {})
assert(not ok and string.find(message, "cannot change environment of given function", 1, true))
assert(getfenv(print) == _G)

ok, message = pcall(getfenv, -1)
assert(not ok and string.find(message, "level must be non-negative", 1, true))
ok, message = pcall(getfenv, 50)
assert(not ok and string.find(message, "invalid level", 1, true))
ok, message = pcall(setfenv, probe, 1)
assert(not ok and string.find(message, "table expected, got number", 1, true))
