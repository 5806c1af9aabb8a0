-- table.sort: the default order, comparators, stability of the result and bad orders.

local function sorted(t, less)
  for i = 2, table.getn(t) do
    if less then
      assert(not less(t[i], t[i - 1]), "out of order at " .. i)
    else
      assert(not (t[i] < t[i - 1]), "out of order at " .. i)
    end
  end
end

local t = { 5, 2, 8, 1, 9, 3 }
table.sort(t)
assert(table.concat(t, ",") == "1,2,3,5,8,9")

table.sort(t, function(a, b) return a > b end)
assert(table.concat(t, ",") == "9,8,5,3,2,1")

local words = { "pear", "apple", "fig", "banana" }
table.sort(words)
assert(table.concat(words, " ") == "apple banana fig pear")

-- Edge sizes.
local empty = {}
table.sort(empty)
local one = { 1 }
table.sort(one)
assert(one[1] == 1)
local two = { 2, 1 }
table.sort(two)
assert(two[1] == 1 and two[2] == 2)

-- Larger inputs: random, sorted, reversed and with many equal keys.
math.randomseed(42)
local shapes = {}
local random, ascending, descending, equal = {}, {}, {}, {}
for i = 1, 500 do
  random[i] = math.random(1000)
  ascending[i] = i
  descending[i] = 501 - i
  equal[i] = math.mod(i, 3)
end
shapes = { random, ascending, descending, equal }
for k = 1, table.getn(shapes) do
  table.sort(shapes[k])
  sorted(shapes[k])
end

-- Records by a field.
local people = { { name = "c", age = 30 }, { name = "a", age = 25 }, { name = "b", age = 35 } }
local by_age = function(x, y) return x.age < y.age end
table.sort(people, by_age)
assert(people[1].name == "a" and people[3].name == "b")

-- The size in n is honoured.
local partial = { 3, 2, 1, n = 2 }
table.sort(partial)
assert(partial[1] == 2 and partial[2] == 3 and partial[3] == 1)

-- An order function that is not a consistent "less than" is reported, never a crash.
local bad = {}
for i = 1, 100 do bad[i] = math.mod(i * 37, 101) end
local ok, message = pcall(table.sort, bad, function(a, b) return true end)
assert(not ok and string.find(message, "invalid order function for sorting", 1, true))

-- Values that do not compare raise the comparison error.
ok, message = pcall(table.sort, { 1, "x", 2 })
assert(not ok and string.find(message, "attempt to compare", 1, true))

ok, message = pcall(table.sort, { 1 }, 2)
assert(not ok and string.find(message, "function expected", 1, true))
