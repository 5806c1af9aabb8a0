-- Wide strings: a type of their own, joined with wide concatenation, converted by the base
-- library.

assert(type(L"x") == "wstring")
assert(L"abc" == L"abc" and L"abc" ~= L"abd")
assert(L"a" ~= "a")                                    -- never equal to narrow text
-- Wide strings have no order: both sides answer their per-type table, which is no function.
local ok, message = pcall(function() return L"a" < L"b" end)
assert(not ok and string.find(message, "attempt to call a table value", 1, true))

-- A run is wide when its last string is wide: numbers join, narrow text there is an error.
assert(L"a" .. L"b" == L"ab")
assert(1 .. L"x" == L"1x" and L"x" .. 2.5 == L"x2.5")
assert(L"n=" .. 1 .. L"" == L"n=1")
assert("plain" .. 1 == "plain1")
ok = pcall(function() return "narrow" .. L"wide" end)
assert(not ok)

-- Conversions through the base library and the string library.
assert(tostring(L"wide") == "wide")
assert(towstring("wide") == L"wide")
assert(tonumber(L"42") == 42 and tonumber(L" 1") == nil and tonumber(L"1 ") == 1)
assert(L"7" + 1 == 8)                                   -- arithmetic converts wide numerals too
assert(string.format("%Q", L"a\"") == 'L"a\\""')
local packed = string.pack("wp", L"hi")
local _, back = string.unpack(packed, "wp")
assert(back == L"hi")
