-- string.lualex: escape sequences to bytes, or to UTF-16LE units with wide set.

local cases = {
  { "\\x41B", 0, "AB" },
  { "\\x41B", 1, "\27\4" },             -- up to four digits, of either case, when wide
  { "\\x263A", 1, "\58\38" },
  { "\\xabcd9", 1, "\205\171\57\0" },
  { "\\x41-", 1, "A\0-\0" },
  { "\\656", 0, "A6" },
  { "\\065\\066", 0, "AB" },
  { "\\n\\t\\r", 0, "\n\t\r" },
  { "\\a\\b\\f\\v", 0, "\a\b\f\v" },
  { "\\xg", 0, "xg" },
  { "\\q\\\\", 0, "q\\" },
  { "\\x263a", 1, "\58\38" },
  { "plain", 0, "plain" },
  { "ab", 1, "a\0b\0" },
  { "", 1, "" },
}
for i = 1, table.getn(cases) do
  local c = cases[i]
  local got = string.lualex(c[1], c[2])
  assert(got == c[3], "row " .. i)
end
assert(string.lualex("\\x41") == "A")   -- wide defaults to off
assert(type(string.lualex("x", 1)) == "string")
