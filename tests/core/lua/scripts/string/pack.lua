-- string.pack and string.unpack.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

-- Round trips: format, values.
local trips = {
  { "b c B", { 200, -3, true } },
  { "h H >h >H", { -2, 65535, -300, 300 } },
  { "i I l L", { -5, 4294967295, 7, 8 } },
  { "f d n", { 0.5, 0.1, -1e300 } },
  { "z p P a", { "zero", "short", "medium", "long" } },
  { ">i <i =i", { 1, 2, 3 } },
}
for i = 1, table.getn(trips) do
  local t = trips[i]
  local packed = string.pack(t[1], unpack(t[2]))
  local r = { string.unpack(packed, t[1]) }
  assert(r[1] == string.len(packed) + 1, "row " .. i .. " position")
  for k = 1, table.getn(t[2]) do
    assert(r[k + 1] == t[2][k], "row " .. i .. " value " .. k)
  end
end

assert(string.pack("i", 1) == "\1\0\0\0")
assert(string.pack(">i", 1) == "\0\0\0\1")
assert(string.pack("i", -1) == "\255\255\255\255")
assert(string.pack("z", "hi") == "hi\0")
assert(string.pack("p", "hi") == "\2hi")
-- A packs whole strings (its count repeats); unpack's A count is a length.
assert(string.pack("A2", "ab", "c") == "abc")
local n, first3, rest = string.unpack("abcde", "A3 A2")
assert(n == 6 and first3 == "abc" and rest == "de")

-- Wide strings: w before a string code.
local w = string.pack("wz", L"hi")
assert(w == "h\0i\0\0\0")
local pos, back = string.unpack(w, "wz")
assert(pos == 7 and back == L"hi")
assert(string.pack(">wp", L"A") == "\1\0A")
local p0, empty = string.unpack("\0\0", "wz")
assert(p0 == 3 and empty == L"")
assert(string.pack("wz", L"") == "\0\0")

-- Records: @size:fill ... @
assert(string.pack("@8:32 i @", 1) == "\1\0\0\0    ")
assert(string.pack("@8:32 i @ @8:32 i @", 1, 2) == "\1\0\0\0    \2\0\0\0    ")
assert(string.pack("@2 i @", 1) == "\1\0\0\0")

-- unpack stops when the data runs out and answers what it has.
assert(string.unpack("abc", "i") == 1)
local p, first = string.unpack("\1\0\0\0\2", "i i")
assert(p == 5 and first == 1)
local q, x = string.unpack("abc", "b", 2)
assert(q == 3 and x == 98)
assert(string.unpack("abc", "b", 10) == 10)

expect_error("bad code `q'", string.pack, "i q", 1, 2)
expect_error("bad code `@'", string.unpack, "abc", "@4")
expect_error("number expected, got no value", string.pack, "i i", 1)
expect_error("wstring expected, got string", string.pack, "wz", "narrow")
expect_error("string too long", string.pack, "p", string.rep("x", 256))
