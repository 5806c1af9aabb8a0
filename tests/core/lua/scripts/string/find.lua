-- string.find: plain and pattern searches, init positions, anchors and captures.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

local function same(a, b)
  if table.getn(a) ~= table.getn(b) then return false end
  for i = 1, table.getn(a) do
    if a[i] ~= b[i] then return false end
  end
  return true
end

local function results(...) return arg end

-- Each row: subject, pattern, init, plain, expected results.
local cases = {
  { "hello world", "o", nil, nil, { 5, 5 } },
  { "hello world", "o", 6, nil, { 8, 8 } },
  { "hello world", "o", -3, nil, { } },
  { "hello world", "l+", nil, nil, { 3, 4 } },
  { "hello world", "", nil, nil, { 1, 0 } },
  { "hello", "", 6, nil, { 6, 5 } },
  { "a.b", ".", nil, true, { 2, 2 } },
  { "a.b", ".", nil, nil, { 1, 1 } },
  { "a+b", "+", nil, nil, { 2, 2 } },          -- no special character at all: plain search
  { "abc", "^b", nil, nil, { } },
  { "abc", "^a", nil, nil, { 1, 1 } },
  { "abc", "c$", nil, nil, { 3, 3 } },
  { "key = val", "(%w+)%s*=%s*(%w+)", nil, nil, { 1, 9, "key", "val" } },
  { "hello", "()ll()", nil, nil, { 3, 4, 3, 5 } },
  { "f(a(b)c) d", "%b()", nil, nil, { 2, 8 } },
  { "x = 'it''s'", "(['\"])(.-)%1", nil, nil, { 5, 8, "'", "it" } },
  { "THE (quick) fox", "%((%a+)%)", nil, nil, { 5, 11, "quick" } },
  { "[[x]]", "[[]", nil, nil, { 1, 1 } },
  { "a]", "[]]", nil, nil, { 2, 2 } },
  { "date 2024-01-05", "(%d+)-(%d+)-(%d+)", nil, nil, { 6, 15, "2024", "01", "05" } },
}
for i = 1, table.getn(cases) do
  local c = cases[i]
  local got
  if c[4] then
    got = results(string.find(c[1], c[2], c[3] or 1, c[4]))
  else
    got = results(string.find(c[1], c[2], c[3]))
  end
  if table.getn(c[5]) == 0 then
    assert(got[1] == nil and got.n == 1, "row " .. i .. " should not match")
  else
    assert(same(got, c[5]), "row " .. i)
  end
end

-- There is no frontier pattern: %f is a letter escaped, matching an f.
assert(string.find("THE (quick) fox", "%f[%a]") == 13)       -- the "fo" of fox
assert(string.find("xfy", "%f") == 2)
-- A balance of two equal characters closes at the next one.
local s1, e1 = string.find("say 'hi' now", "%b''")
assert(s1 == 5 and e1 == 8)

-- init counts from the end when negative; a position before the start is out of range.
assert(string.find("abcabc", "b", -1) == nil)
assert(string.find("abcabc", "b", -2) == 5)
assert(string.find("abcabc", "b", -5) == 2)
expect_error("bad argument #3", string.find, "abc", "b", 0)
expect_error("(out of range)", string.find, "abc", "b", 5)
expect_error("(out of range)", string.find, "abc", "b", -10)
assert(string.find("abc", "", 4) == 4)

-- Numbers are strings here too.
assert(string.find(12345, 34) == 3)

-- Method calls through the string per-type table.
local s = "hello"
assert(s:find("l") == 3)
assert(("x"):rep(3) == "xxx")

-- Malformed patterns.
expect_error("malformed pattern (missing `]')", string.find, "abc", "[a")
expect_error("malformed pattern (ends with `%')", string.find, "abc", "a%")
expect_error("unbalanced pattern", string.find, "abc", "%b(")
expect_error("invalid pattern capture", string.find, "abc", "%a)")
expect_error("invalid capture index", string.find, "abc", "(a)%2")
expect_error("unfinished capture", string.find, "abc", "(a")
expect_error("string expected, got nil", string.find, nil, "a")
expect_error("string expected, got no value", string.find, "a")

-- A runaway pattern stops with an error instead of exhausting the native stack.
expect_error("pattern too complex", string.find, string.rep("a", 500), string.rep("a?", 500))
