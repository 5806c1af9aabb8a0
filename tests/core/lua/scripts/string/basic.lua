-- len, sub, upper, lower, char, rep and byte.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

assert(string.len("") == 0)
assert(string.len("a\0b") == 3)
assert(string.len(123) == 3)

-- sub: each row is start, end, expected, over "hello".
local subs = {
  { 2, 4, "ell" }, { 2, nil, "ello" }, { -3, nil, "llo" }, { -3, -2, "ll" },
  { 0, 2, "he" }, { -100, 2, "he" }, { 4, 100, "lo" }, { 3, 2, "" }, { 6, 10, "" },
  { 1, -1, "hello" }, { 1, 0, "" },
}
for i = 1, table.getn(subs) do
  local r = subs[i]
  local got = r[2] and string.sub("hello", r[1], r[2]) or string.sub("hello", r[1])
  assert(got == r[3], "sub row " .. i .. ": " .. got)
end
expect_error("number expected, got no value", string.sub, "hello")

assert(string.upper("Hello, World! \233") == "HELLO, WORLD! \233")   -- ASCII letters only
assert(string.lower("ABC def") == "abc def")

assert(string.char() == "")
assert(string.char(104, 105) == "hi")
assert(string.char(0, 255) == "\0\255")
expect_error("invalid value", string.char, 256)
expect_error("invalid value", string.char, -1)

assert(string.rep("ab", 3) == "ababab")
assert(string.rep("ab", 0) == "")
assert(string.rep("ab", -5) == "")
assert(string.rep("", 1000000) == "")
assert(string.rep("", 1e300) == "")                 -- nothing to repeat: no work either
expect_error("block too big", string.rep, "abcdefgh", 2000000000)

assert(string.byte("A") == 65)
assert(string.byte("ABC", 2) == 66)
assert(string.byte("ABC", -1) == 67)
assert(string.byte("ABC", 10) == nil)
assert(string.byte("", 1) == nil)
assert(string.byte("\255") == 255)

-- The library is the index of every string.
local s = "Brellum"
assert(s:len() == 7 and s:sub(1, 4) == "Brel" and s:upper() == "BRELLUM")
assert(getmetatable("") == string)
