-- Tables growing and shrinking between their list and hash parts keep every key; stores into
-- slots that hold nil still reach __newindex; number keys that are not whole stay apart.

-- Filled upwards, downwards, sparsely and with holes: every value reads back, and a traversal
-- sees each key exactly once.
local function check(t, keys, label)
  for k, v in pairs(keys) do
    assert(t[k] == v, label .. ": key " .. tostring(k))
  end
  local seen = 0
  for k, v in pairs(t) do
    assert(keys[k] == v, label .. ": stray key " .. tostring(k))
    seen = seen + 1
  end
  local expected = 0
  for _ in pairs(keys) do expected = expected + 1 end
  assert(seen == expected, label .. ": traversal saw " .. seen .. " of " .. expected)
end

local cases = {
  {"upwards", function(t, keys) for i = 1, 3000 do t[i] = i * 2 keys[i] = i * 2 end end},
  {"downwards", function(t, keys) for i = 3000, 1, -1 do t[i] = -i keys[i] = -i end end},
  {"sparse", function(t, keys) for i = 1, 3000, 7 do t[i * 13] = i keys[i * 13] = i end end},
  {"holes", function(t, keys)
    for i = 1, 2048 do t[i] = i keys[i] = i end
    for i = 1, 2048, 3 do t[i] = nil keys[i] = nil end
    t[2049] = "next" keys[2049] = "next"
  end},
  {"mixed", function(t, keys)
    for i = 1, 500 do
      t[i] = i keys[i] = i
      t["s" .. i] = i keys["s" .. i] = i
      t[i + 0.5] = -i keys[i + 0.5] = -i
      t[-i] = i keys[-i] = i
    end
  end},
  {"shrinking", function(t, keys)
    for i = 1, 1024 do t[i] = i end
    for i = 1, 1024 do t[i] = nil end
    for i = 1, 100 do t["k" .. i] = i keys["k" .. i] = i end
  end},
}
for _, case in ipairs(cases) do
  local t, keys = {}, {}
  case[2](t, keys)
  check(t, keys, case[1])
end

-- Whole and fractional number keys near the list part.
local near = {}
for i = 1, 8 do near[i] = i end
near[2.5] = "half" near[0] = "zero" near[-1] = "minus" near[9] = 9
assert(near[2] == 2 and near[2.5] == "half" and near[0] == "zero" and near[-1] == "minus")
assert(near[9] == 9 and near[8.0] == 8 and near[1e300] == nil and near[-0] == "zero")
local nan = 0 / 0
assert(near[nan] == nil)
local ok, message = pcall(function() near[nan] = 1 end)
assert(not ok and string.find(message, "table index is NaN", 1, true))

-- __newindex takes stores into list slots and hash nodes that hold nil, not into live ones.
local log = {}
local watched = setmetatable({}, {__newindex = function(t, k, v) log[table.getn(log) + 1] = k rawset(t, k, v) end})
for i = 1, 4 do rawset(watched, i, i) end
rawset(watched, "name", 1)
watched[2] = nil                -- a live slot: a plain store
watched.name = nil
watched[2] = "back"             -- the slot holds nil now: __newindex
watched.name = "back"
watched[3] = 30                 -- live: plain
assert(table.getn(log) == 2 and log[1] == 2 and log[2] == "name")
assert(watched[2] == "back" and watched.name == "back" and watched[3] == 30)

-- A metamethod stored into a key that was cleared earlier is found again.
local mt = {__index = function() return "first" end}
local obj = setmetatable({}, mt)
assert(obj.anything == "first")
mt.__index = nil
assert(obj.anything == nil)
mt.__index = function() return "second" end
assert(obj.anything == "second")
local plain = setmetatable({}, mt)
mt.__newindex = nil
plain.x = 1
mt.__newindex = function(t, k, v) rawset(t, k, v * 10) end
plain.y = 2
assert(plain.x == 1 and plain.y == 20)

-- Numbers joined into text print as tostring prints them.
local numbers = {0, 1, -1, 7, 123456, -98765, 1e13, 99999999999999, -99999999999999, 1e14, 1e15,
  2 ^ 2, 0.5, -0.25, 1 / 3, 1e100, -1e-5, 123456789012345678}
for _, n in ipairs(numbers) do
  assert("<" .. n .. ">" == "<" .. tostring(n) .. ">", tostring(n))
  assert(n .. "" == tostring(n) and type(n .. "") == "string")
end
assert(tostring(123) == "123" and tostring(-5) == "-5" and tostring(1e14) == "1e+14")
assert(tostring(99999999999999) == "99999999999999" and tostring(-0.5) == "-0.5")
assert(tostring(2 ^ 3) == "1")           -- ^ of numbers is exclusive or
assert(1 .. 2 .. 3 == "123" and "a" .. 1 .. "b" .. 2.5 .. "c" .. -3 == "a1b2.5c-3")
-- More numbers in one run than are formatted on the side.
assert(1 .. 2 .. 3 .. 4 .. 5 .. 6 .. 7 .. 8 .. 9 .. 10 .. 11 .. "!" == "1234567891011!")
-- __concat is looked up on the left operand first: a number there answers its per-type table,
-- which is no function; on the right the number reaches the handler as it was.
local cat = setmetatable({}, {__concat = function(a, b) return type(a) .. "+" .. type(b) end})
assert(cat .. 5 == "table+number" and cat .. "s" == "table+string")
assert(not pcall(function() return 5 .. cat end))
