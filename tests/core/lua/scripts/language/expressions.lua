-- Operators: arithmetic with coercion, ^ as exclusive or, the bitwise operators, concatenation,
-- comparison and the logical operators, and their precedence.

local cases = {
  -- ^ is exclusive or for two numbers; it binds tighter than unary minus.
  { 5 ^ 3, 6 }, { -2 ^ 2, 0 }, { 2 ^ 3 ^ 1, 2 ^ (3 ^ 1) },
  -- Bitwise operators work on the low 32 bits and answer unsigned values.
  { 6 & 3, 2 }, { 6 | 3, 7 }, { 1 << 4, 16 }, { 256 >> 4, 16 }, { -1 >> 28, 15 },
  { 1 << 33, 2 }, { -1 & 0xFFFFFFFF, 4294967295 }, { 2.9 & 7, 2 }, { (0 / 0) & 1, 0 }, { 2 * 3 & 1, 2 },   -- & binds tighter than *
  { 1 + 2 & 3, 3 }, { 1 & 2 * 3, 0 },
  -- Arithmetic converts numeric strings.
  { "10" + 1, 11 }, { "1e1" * 1, 10 }, { " 2 " * "3", 6 }, { 7 / 2, 3.5 }, { -"3", -3 },
  -- Concatenation is right associative and writes numbers with %.14g.
  { 1 .. 2, "12" }, { "a" .. 1.5 .. "b", "a1.5b" }, { 10 / 3 .. "", "3.3333333333333" },
  -- and / or answer one of their operands.
  { nil and 1, nil }, { false or "x", "x" }, { 1 and 2, 2 }, { nil or false, false },
  { not nil, true }, { not 0, false },
  -- Comparisons.
  { 1 < 2, true }, { "a" < "b", true }, { "Z" < "a", true }, { "" < "a", true }, { 2 <= 2, true },
  { "10" == 10, false }, { 1 == 1.0, true },
}
for i = 1, table.getn(cases) do
  assert(cases[i][1] == cases[i][2], "row " .. i .. ": " .. tostring(cases[i][1]))
end

local function expect_error(source, text)
  local ok, message = pcall(loadstring(source))
  assert(not ok, source)
  assert(string.find(message, text, 1, true), source .. ": " .. message)
end
expect_error("return 1 < '2'", "attempt to compare number with string")
expect_error("return {} < {}", "attempt to compare two table values")
expect_error("return '6' & 3", "attempt to perform arithmetic on")       -- no coercion for bit operations
expect_error("return {} .. 'x'", "attempt to concatenate a table value")
expect_error("return 'a' + 1", "attempt to perform arithmetic on a string value")
expect_error("return '0x10' * 1", "attempt to perform arithmetic on a string value")   -- no hexadecimal text
expect_error("local t = {} return -t", "attempt to perform arithmetic on local `t' (a table value)")
