-- print: tostring of each argument, tab separated, a line feed at the end; wide strings are
-- written as text (UTF-8 here), whatever their length.
print()
print(1, "two", nil, true, false, 2.5)
print(L"wide", L"\x263A", "narrow")
print(towstring(string.rep("0123456789", 60)))    -- 600 units: longer than one output piece
print(L"a" .. L"\x00e9" .. L"\xd83d\xde00")       -- a surrogate pair joins into one character
local t = setmetatable({}, { __tostring = function() return "a table" end })
print(t)
