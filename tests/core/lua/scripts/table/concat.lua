-- table.concat with separators and ranges.

assert(table.concat({}) == "")
assert(table.concat({ "a", "b", "c" }) == "abc")
assert(table.concat({ "a", "b", "c" }, ", ") == "a, b, c")
assert(table.concat({ 1, 2, 3 }, "-") == "1-2-3")
assert(table.concat({ "a", "b", "c", "d" }, "", 2, 3) == "bc")
assert(table.concat({ "a", "b", "c" }, "", 3) == "c")
assert(table.concat({ "a", "b", "c" }, "", 4) == "")
assert(table.concat({ "a", "b" }, "", 1, 0) == "ab")      -- a last index of 0 means the size
assert(table.concat({ "a", "b", nil, "d" }, ",") == "a,b")

local ok, message = pcall(table.concat, { "a", {}, "c" })
assert(not ok and string.find(message, "table contains non-strings", 1, true))
ok, message = pcall(table.concat, { "a", L"w" })
assert(not ok and string.find(message, "table contains non-strings", 1, true))
ok, message = pcall(table.concat, { "a" }, {})
assert(not ok and string.find(message, "string expected, got table", 1, true))
