-- string.format: the classic conversions and the engine's %Q, %B and %b.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

local cases = {
  { "%d items", { 42 }, "42 items" },
  { "%5d|%-5d|%05d", { 42, 42, 42 }, "   42|42   |00042" },
  { "%d", { 3.99 }, "3" },
  { "%d", { -3.99 }, "-3" },
  { "%x %X %o", { 255, 255, 8 }, "ff FF 10" },
  { "%x", { -1 }, "ffffffff" },
  { "%c%c%c", { 76, 117, 97 }, "Lua" },
  { "%5.2f", { 3.14159 }, " 3.14" },
  { "%.3f", { 2 / 3 }, "0.667" },
  { "%g", { 1e20 }, "1e+20" },
  { "%e", { 0 }, "0.000000e+00" },
  { "%s", { 12 }, "12" },
  { "%s", { 0.1 }, "0.1" },
  { "[%5s][%-5s][%.2s]", { "ab", "ab", "abcdef" }, "[   ab][ab   ][ab]" },
  { "100%%", { }, "100%" },
  { "%q", { 'a "quote"\n' }, '"a \\"quote\\"\\\n"' },
  { "%Q", { "tab\there\200" }, '"tab\\there\\xc8"' },
  { "%Q", { "\"\\" }, '"\\"\\\\"' },
  { "%B %B %B", { true, false, nil }, "true false false" },
  { "%bb%bb", { 65, 66 }, "AB" },
  { "%bw", { 16706 }, "BA" },                  -- 0x4142, least significant byte first
  { "%bd", { 1145258561 }, "ABCD" },           -- 0x44434241
  { "<%bz>", { 1 }, "<>" },                    -- an unknown size letter appends nothing
}
for i = 1, table.getn(cases) do
  local c = cases[i]
  local got = string.format(c[1], unpack(c[2]))
  assert(got == c[3], "row " .. i .. ": got " .. got)
end

assert(string.len(string.format("%bF", 1)) == 8)
assert(string.len(string.format("%bf", 1)) == 4)
assert(string.format("%c", 0) == "\0")

-- %q output reads back as the same string.
local tricky = "line 1\nline \"2\"\\ \0 end"
local back = loadstring("return " .. string.format("%q", tricky))()
assert(back == tricky)

-- %s keeps long strings whole.
local long = string.rep("x", 500)
assert(string.format("%s", long) == long)

-- Wide strings quote with an L prefix.
assert(string.format("%Q", L"hi\n") == 'L"hi\\n"')
assert(string.format("%Q", L"\x263a") == 'L"\\x263a"')

expect_error("invalid option to `format'", string.format, "%y", 1)
expect_error("invalid option to `format'", string.format, "%", 1)
expect_error("invalid format (width or precision too long)", string.format, "%100d", 1)
expect_error("invalid format (repeated flags)", string.format, "%------d", 1)
expect_error("number expected, got string", string.format, "%d", "x")
expect_error("number expected, got no value", string.format, "%d %d", 1)
expect_error("boolean expected, got number", string.format, "%B", 1)
