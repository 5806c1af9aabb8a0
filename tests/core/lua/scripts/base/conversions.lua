-- tostring, tonumber and towstring, narrow and wide.

local function units(w)
  -- The units of a wide string, through string.unpack's wide reader.
  local s = string.pack("wA", w)
  local out = {}
  for i = 1, string.len(s), 2 do
    table.insert(out, string.byte(s, i) + 256 * string.byte(s, i + 1))
  end
  return out
end

local function same_units(w, expected)
  local got = units(w)
  if table.getn(got) ~= table.getn(expected) then return false end
  for i = 1, table.getn(expected) do
    if got[i] ~= expected[i] then return false end
  end
  return true
end

-- tostring: numbers with %.14g, wide strings by the low byte of each unit.
local texts = {
  { 10, "10" }, { -0.5, "-0.5" }, { 1e15, "1e+15" }, { 0.1, "0.1" }, { 2 / 3, "0.66666666666667" },
  { "s", "s" }, { true, "true" }, { false, "false" }, { L"", "" }, { L"w\x263A", "w:" },
}
for i = 1, table.getn(texts) do
  local row = texts[i]
  assert(tostring(row[1]) == row[2], "tostring row " .. i .. ": " .. tostring(row[1]))
end
assert(tostring(nil) == "nil")
assert(string.find(tostring({}), "^table: "))
assert(string.find(tostring(print), "^function: "))
assert(string.find(tostring(coroutine.create(function() end)), "^thread: "))
assert(tostring(setmetatable({}, { __tostring = function() return "custom" end })) == "custom")
local ok, message = pcall(tostring)
assert(not ok and string.find(message, "value expected", 1, true))

-- tonumber in base 10 converts numerals, wide ones too; anything else gives nil.
local numbers = {
  { "12", 12 }, { "  12  ", 12 }, { "1e2", 100 }, { "0x10", nil }, { "12a", nil }, { "", nil },
  { L"12.5", 12.5 }, { L"0x10", 16 }, { {}, nil }, { 7, 7 },
}
for i = 1, table.getn(numbers) do
  local row = numbers[i]
  assert(tonumber(row[1]) == row[2], "tonumber row " .. i)
end

-- Other bases read an unsigned 32-bit numeral: too large saturates, a minus sign wraps.
local based = {
  { "ff", 16, 255 }, { "0xff", 16, 255 }, { "FF", 16, 255 }, { "777", 8, 511 }, { "z", 36, 35 },
  { "  101  ", 2, 5 }, { "102", 2, nil }, { "", 16, nil }, { "-", 16, nil },
  { "ffffffff", 16, 4294967295 }, { "100000000", 16, 4294967295 }, { "99999999999", 16, 4294967295 },
  { "-1", 16, 4294967295 }, { "-2", 10, -2 }, { "99999999999", 10, 99999999999 },
  { L"ff", 16, 255 }, { L"\x0166\x0166", 16, 255 },   -- wide text is narrowed to its low bytes
}
for i = 1, table.getn(based) do
  local row = based[i]
  assert(tonumber(row[1], row[2]) == row[3], "tonumber base row " .. i)
end
-- A wide numeral of 100 units or more is not read in another base.
assert(tonumber(towstring(string.rep("1", 99)), 2) == 4294967295)
assert(tonumber(towstring(string.rep("1", 100)), 2) == nil)
for _, base in ipairs({ 1, 37, 0 }) do
  ok, message = pcall(tonumber, "1", base)
  assert(not ok and string.find(message, "base out of range", 1, true))
end

-- towstring: nil, numbers and strings become wide; reference types name themselves.
assert(type(towstring(nil)) == "wstring" and tostring(towstring(nil)) == "nil")
assert(same_units(towstring(12.5), { 49, 50, 46, 53 }))
assert(same_units(towstring("a\233"), { 97, 233 }))    -- bytes widen as Latin-1
assert(towstring(L"x") == L"x")
local t = {}
assert(tostring(towstring(t)) == tostring(t))
assert(string.find(tostring(towstring(print)), "^function: "))
for _, bad in ipairs({ true, false }) do
  ok, message = pcall(towstring, bad)
  assert(not ok and string.find(message, "value expected", 1, true))
end
ok, message = pcall(towstring)
assert(not ok and string.find(message, "value expected", 1, true))
