-- math.random and math.randomseed.

math.randomseed(1234)
local first = {}
for i = 1, 10 do first[i] = math.random() end
math.randomseed(1234)
for i = 1, 10 do assert(math.random() == first[i], "same seed, same sequence") end

for i = 1, 1000 do
  local r = math.random()
  assert(r >= 0 and r < 1)
  local n = math.random(6)
  assert(n >= 1 and n <= 6 and math.floor(n) == n)
  local m = math.random(-3, 3)
  assert(m >= -3 and m <= 3 and math.floor(m) == m)
end
assert(math.random(5, 5) == 5)

-- A wide interval does not overflow.
local wide = math.random(-2000000000, 2000000000)
assert(wide >= -2000000000 and wide <= 2000000000)

local ok, message = pcall(math.random, 0)
assert(not ok and string.find(message, "interval is empty", 1, true))
ok, message = pcall(math.random, 3, 1)
assert(not ok and string.find(message, "interval is empty", 1, true))
ok, message = pcall(math.random, 1, 2, 3)
assert(not ok and string.find(message, "wrong number of arguments", 1, true))
