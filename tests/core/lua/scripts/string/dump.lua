-- string.dump: a function's compiled chunk loads back into a working function.

local function add(a, b) return a + b end
local chunk = string.dump(add)
assert(type(chunk) == "string")
assert(string.sub(chunk, 1, 4) == "\27Lua")
local again = loadstring(chunk)
assert(again(2, 3) == 5)

-- Constants of every kind survive, wide strings included.
local function constants() return "text", 1.5, L"wide", nil, true end
local a, b, c, d, e = loadstring(string.dump(constants))()
assert(a == "text" and b == 1.5 and c == L"wide" and d == nil and e == true)

local ok, message = pcall(string.dump, print)
assert(not ok and string.find(message, "unable to dump given function", 1, true))
ok, message = pcall(string.dump, 1)
assert(not ok and string.find(message, "function expected", 1, true))
