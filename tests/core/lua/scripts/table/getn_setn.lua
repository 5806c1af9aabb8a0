-- table.getn and table.setn: the field n, an explicit size, or the count before the first nil.

assert(table.getn({}) == 0)
assert(table.getn({ 1, 2, 3 }) == 3)
assert(table.getn({ 1, 2, nil, 4 }) == 2)          -- counts to the first nil
assert(table.getn({ n = 7 }) == 7)
assert(table.getn({ 1, 2, n = 1 }) == 1)
assert(table.getn({ n = "3" }) == 0)               -- a field n that is not a number is ignored

local t = { 1, 2, 3 }
table.setn(t, 10)
assert(table.getn(t) == 10)
assert(t.n == nil)                                 -- the size is kept aside, not in the table
table.setn(t, 1)
assert(table.getn(t) == 1)

-- Growing a list through the library keeps its size aside too: traversal sees only the items.
local grown = {}
table.insert(grown, "a")
table.insert(grown, "b")
local keys = 0
for k in pairs(grown) do keys = keys + 1 end
assert(keys == 2 and grown.n == nil)

local withn = { n = 2 }
table.setn(withn, 5)
assert(withn.n == 5)                               -- an existing field n is updated

-- Varargs arrive as arg with its n.
local function count(...) return table.getn(arg) end
assert(count() == 0 and count(1, nil, 3) == 3)

local ok, message = pcall(table.getn, "x")
assert(not ok and string.find(message, "table expected, got string", 1, true))
ok, message = pcall(table.setn, {})
assert(not ok and string.find(message, "number expected, got no value", 1, true))
