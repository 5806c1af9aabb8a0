-- coroutine.create, resume, yield, status and wrap.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

-- Values travel both ways: resume's arguments become yield's results and the reverse.
local co
co = coroutine.create(function(a, b)
  assert(coroutine.status(co) == "running")
  local c, d = coroutine.yield(a + b, "first")
  local e = coroutine.yield(c * d)
  return e, "done"
end)
assert(type(co) == "thread" and coroutine.status(co) == "suspended")
local r = { coroutine.resume(co, 1, 2) }
assert(r[1] == true and r[2] == 3 and r[3] == "first")
r = { coroutine.resume(co, 4, 5) }
assert(r[1] == true and r[2] == 20 and r[3] == nil)
r = { coroutine.resume(co, "last") }
assert(r[1] == true and r[2] == "last" and r[3] == "done")
assert(coroutine.status(co) == "dead")
r = { coroutine.resume(co) }
assert(r[1] == false and r[2] == "cannot resume dead coroutine")

-- An error ends the coroutine and comes back from resume.
co = coroutine.create(function() error("inside") end)
local ok, message = coroutine.resume(co)
assert(not ok and string.find(message, "inside", 1, true) and coroutine.status(co) == "dead")
co = coroutine.create(function() error({ 1 }) end)
ok, message = coroutine.resume(co)
assert(not ok and type(message) == "table")

-- A coroutine that resumes another is suspended meanwhile, and cannot resume itself.
local outer
outer = coroutine.create(function()
  local inner = coroutine.create(function() return coroutine.status(outer) end)
  local _, seen = coroutine.resume(inner)
  local self_ok, self_message = coroutine.resume(outer)
  return seen, self_ok, self_message
end)
local _, seen, self_ok, self_message = coroutine.resume(outer)
assert(seen == "suspended" and self_ok == false and string.find(self_message, "cannot resume"))

-- wrap: a function that resumes; errors propagate with the position of the call.
local gen = coroutine.wrap(function(n)
  for i = 1, n do coroutine.yield(i) end
  return "end"
end)
assert(gen(3) == 1 and gen() == 2 and gen() == 3 and gen() == "end")
ok, message = pcall(gen)
assert(not ok and string.find(message, "cannot resume dead coroutine", 1, true))
local failing = coroutine.wrap(function() error("wrapped", 0) end)
ok, message = pcall(failing)
assert(not ok and message == "wrapped")

-- A generic for over a wrapped producer.
local words = {}
for w in coroutine.wrap(function() for _, x in ipairs({ "a", "b", "c" }) do coroutine.yield(x) end end) do
  table.insert(words, w)
end
assert(table.concat(words) == "abc")

-- Yields inside pcall, metamethods or natives that call back cannot cross the boundary.
co = coroutine.create(function() return pcall(coroutine.yield, 1) end)
ok, message = coroutine.resume(co)
assert(ok)
co = coroutine.create(function()
  local t = setmetatable({}, { __index = function() coroutine.yield() end })
  return t.x
end)
ok, message = coroutine.resume(co)
assert(not ok and string.find(message, "yield across", 1, true))
co = coroutine.create(function() table.foreach({ 1 }, coroutine.yield) end)
ok, message = coroutine.resume(co)
assert(not ok and string.find(message, "yield across", 1, true))
ok, message = pcall(coroutine.yield, 1)
assert(not ok and string.find(message, "yield across", 1, true))   -- the main thread

expect_error("Lua function expected", coroutine.create, print)
expect_error("Lua function expected", coroutine.create, 1)
expect_error("coroutine expected", coroutine.resume, {})
expect_error("coroutine expected", coroutine.status, nil)
