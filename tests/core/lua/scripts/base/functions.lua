-- The rest of the base library: type, assert, error, pcall, xpcall, unpack, next, pairs,
-- ipairs, raw access and metatables.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

local types = {
  { nil, "nil" }, { true, "boolean" }, { 1, "number" }, { "s", "string" }, { L"w", "wstring" },
  { {}, "table" }, { print, "function" }, { coroutine.create(function() end), "thread" },
}
for i = 1, table.getn(types) do assert(type(types[i][1]) == types[i][2], "type row " .. i) end
expect_error("bad argument #1 to `type' (value expected)", type)   -- named after the global holding it

-- assert answers its first argument; a failure carries the message.
assert(assert(7) == 7)
expect_error("assertion failed!", assert, false)
expect_error("custom text", assert, nil, "custom text")

-- error: level 1 names the caller of error, level 2 its caller, 0 adds nothing.
local function fail(level) error("oops", level) end
local ok, message = pcall(fail, 1)
assert(message == "base/functions.lua:23: oops", message)
local function outer() fail(2) end
ok, message = pcall(outer)
assert(message == "base/functions.lua:26: oops", message)
ok, message = pcall(fail, 0)
assert(message == "oops")
local object = {}
ok, message = pcall(error, object)
assert(not ok and message == object)                   -- any value travels unchanged

-- pcall answers the status and the results; xpcall hands the error to its handler.
local results = { pcall(function(x, y) return x + y, "second" end, 2, 3) }
assert(results[1] == true and results[2] == 5 and results[3] == "second")
local handled = { xpcall(function() error({ code = 7 }) end, function(e) return e.code * 2 end) }
assert(handled[1] == false and handled[2] == 14)
assert(xpcall(function() return "fine" end, print) == true)
ok, message = xpcall(function() error("inner") end, function() error("in handler") end)
assert(not ok)
expect_error("value expected", pcall)

-- unpack: elements 1 to getn.
local a, b, c, d = unpack({ 1, 2, 3 })
assert(a == 1 and b == 2 and c == 3 and d == nil)
assert(unpack({}) == nil)
a, b = unpack({ "x", n = 1, "y" })
assert(a == "x" and b == nil)
local holey = {}
holey[1] = 1 holey[3] = 3
table.setn(holey, 3)
a, b, c = unpack(holey)
assert(a == 1 and b == nil and c == 3)
local huge = {}
table.setn(huge, 10000000)
expect_error("table too big to unpack", unpack, huge)

-- next, pairs and ipairs.
assert(next({}) == nil)
local k, v = next({ 10 })
assert(k == 1 and v == 10)
expect_error("invalid key for `next'", next, { 1 }, "absent")
local count, sum = 0, 0
for key, value in pairs({ 1, 2, x = 3 }) do count = count + 1 sum = sum + value end
assert(count == 3 and sum == 6)
local seen = {}
for i, value in ipairs({ "a", "b", nil, "d" }) do seen[i] = value end
assert(seen[1] == "a" and seen[2] == "b" and seen[3] == nil and seen[4] == nil)
local iterator, state, start = ipairs({})
assert(iterator == ipairs and start == 0)
assert(ipairs({ 5 }, 1e300) == nil)                    -- far past the end: the walk is over

-- Raw access skips metamethods.
local proxy = setmetatable({}, { __index = function() return "meta" end, __newindex = function() end })
assert(proxy.x == "meta" and rawget(proxy, "x") == nil)
proxy.y = 1
assert(rawget(proxy, "y") == nil)
assert(rawset(proxy, "y", 2) == proxy and rawget(proxy, "y") == 2)
assert(rawequal(proxy, proxy) and not rawequal({}, {}) and rawequal("a", "a"))
expect_error("table expected, got string", rawget, "s", 1)

-- Metatables: a protected one is answered by its __metatable and cannot change.
local mt = {}
local t = setmetatable({}, mt)
assert(getmetatable(t) == mt)
mt.__metatable = "locked"
assert(getmetatable(t) == "locked")
expect_error("cannot change a protected metatable", setmetatable, t, {})
expect_error("nil or table expected", setmetatable, {}, 1)
expect_error("table expected, got string", setmetatable, "s", {})
assert(getmetatable("s") == string)                    -- strings index the string library
assert(("abc"):upper() == "ABC")
