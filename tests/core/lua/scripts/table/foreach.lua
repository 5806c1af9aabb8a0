-- table.foreach and table.foreachi: walks that stop at the first non-nil answer.

local seen = {}
table.foreachi({ "a", "b", "c" }, function(i, v) seen[i] = v end)
assert(seen[1] == "a" and seen[2] == "b" and seen[3] == "c")

-- foreachi walks 1..getn, so it stops before the first hole.
local count = 0
table.foreachi({ 1, 2, nil, 4 }, function() count = count + 1 end)
assert(count == 2)

local found = table.foreachi({ 10, 20, 30 }, function(i, v)
  if v == 20 then return i end
end)
assert(found == 2)

local keys = 0
local sum = 0
table.foreach({ a = 1, b = 2, c = 3 }, function(k, v)
  keys = keys + 1
  sum = sum + v
end)
assert(keys == 3 and sum == 6)

local hit = table.foreach({ x = "needle" }, function(k, v) return k .. "=" .. v end)
assert(hit == "x=needle")
assert(table.foreach({}, function() return 1 end) == nil)

local ok, message = pcall(table.foreach, {}, 1)
assert(not ok and string.find(message, "function expected, got number", 1, true))
