-- Tables: constructors, keys, size hints, traversal while assigning.

-- More list items than one flush of the constructor takes, with a call expanding at the end.
local function three() return "x", "y", "z" end
local big = { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24,
  25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, three() }
assert(table.getn(big) == 43 and big[40] == 40 and big[43] == "z")
local mixed = { 1, "two"; x = 3, [4] = "four", [1 + 4] = 5 }
assert(mixed[2] == "two" and mixed.x == 3 and mixed[4] == "four" and mixed[5] == 5)

-- 1 and 1.0 are one key; strings and numbers are different keys.
local keys = {}
keys[1] = "int" keys[1.0] = "float" keys["1"] = "text"
assert(keys[1] == "float" and keys["1"] == "text")
local ok, message = pcall(function() local t = {} t[nil] = 1 end)
assert(not ok and string.find(message, "table index is nil", 1, true))
assert(({})[nil] == nil)                                -- reading with nil is allowed

-- Size hints reserve room; the contents are the same.
local hinted = { &16 &8 1, 2, 3 }
assert(table.getn(hinted) == 3 and hinted[3] == 3)
local only_hash = { &4 a = 1 }
assert(only_hash.a == 1)

-- Assigning existing fields during traversal keeps next going.
local walk = { a = 1, b = 2, c = 3, 10, 20 }
local visited = 0
for k, v in pairs(walk) do
  walk[k] = v * 2
  visited = visited + 1
end
assert(visited == 5 and walk.a == 2 and walk[2] == 40)
-- Clearing fields during traversal is allowed too.
for k in pairs(walk) do walk[k] = nil end
assert(next(walk) == nil)

-- Wide strings are keys of their own, apart from the narrow text.
local by_kind = {}
by_kind["k"] = "narrow" by_kind[L"k"] = "wide"
assert(by_kind["k"] == "narrow" and by_kind[L"k"] == "wide")
