-- table.insert and table.remove at the end and at positions, keeping the size in step.

local function list(t) return table.concat(t, ",") end

local t = {}
table.insert(t, "a")
table.insert(t, "c")
table.insert(t, 2, "b")
table.insert(t, 1, "start")
assert(list(t) == "start,a,b,c" and table.getn(t) == 4)

-- Inserting past the end grows the list to that position.
local g = { 1, 2 }
table.insert(g, 5, 5)
assert(table.getn(g) == 5 and g[5] == 5 and g[3] == nil)

assert(table.remove(t) == "c")
assert(table.remove(t, 1) == "start")
assert(list(t) == "a,b" and table.getn(t) == 2)
assert(table.remove(t, 1) == "a")
assert(table.remove(t) == "b")
assert(table.getn(t) == 0)
assert(table.remove(t) == nil)      -- an empty list answers nothing
assert(table.getn(t) == 0)

-- A position outside the list answers nothing and leaves the list alone.
local kept = { "a", "b", "c" }
assert(table.remove(kept, 10) == nil)
assert(table.remove(kept, 0) == nil)
assert(table.getn(kept) == 3 and kept[3] == "c" and kept[1] == "a")

-- A table with a field n keeps it up to date.
local withn = { "x", "y", n = 2 }
table.insert(withn, "z")
assert(withn.n == 3 and withn[3] == "z")
table.remove(withn, 1)
assert(withn.n == 2 and withn[1] == "y" and withn[2] == "z" and withn[3] == nil)

-- Errors.
local ok, message = pcall(table.insert, nil, 1)
assert(not ok and string.find(message, "table expected, got nil", 1, true))
ok, message = pcall(table.insert, {})
assert(not ok and string.find(message, "bad argument #2", 1, true))
