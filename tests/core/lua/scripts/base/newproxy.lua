-- newproxy: empty userdata, alone, with a fresh metatable, or sharing another proxy's.

-- Without a metatable of its own a proxy has the one every userdata starts with.
local plain = newproxy()
local shared = getmetatable(plain)
assert(type(plain) == "userdata")
assert(getmetatable(newproxy(false)) == shared and getmetatable(newproxy(nil)) == shared)
assert(newproxy() ~= newproxy())

local first = newproxy(true)
local mt = getmetatable(first)
assert(type(mt) == "table" and mt ~= shared and next(mt) == nil)
assert(getmetatable(newproxy(true)) ~= mt)      -- every true gets its own

local second = newproxy(first)
assert(getmetatable(second) == mt)              -- a proxy passes its metatable on
assert(getmetatable(newproxy(second)) == mt)

-- The metatable works like any other.
mt.__index = function(_, key) return "looked up " .. key end
assert(second.anything == "looked up anything")

-- Only a proxy that newproxy gave a metatable can serve as a model.
local function refused(model)
  local ok, message = pcall(newproxy, model)
  assert(not ok)
  assert(message == "bad argument #1 to `newproxy' (boolean or proxy expected)", message)
end
refused(plain)
refused(1)
refused("text")
refused({})
