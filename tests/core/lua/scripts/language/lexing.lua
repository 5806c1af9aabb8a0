-- Lexical conventions: long strings, comments, escapes, numerals, wide literals and the form of
-- syntax errors.

local long = [[
first line
[[nested]] last]]
assert(long == "first line\n[[nested]] last")        -- the first newline is skipped
--[[ a long comment
spanning lines ]] local after_comment = 1
assert(after_comment == 1)

local escapes = {
  { "\65\066\0671", "ABC1" }, { "\x41\x4a", "AJ" }, { "\xg", "xg" }, { "a\
b", "a\nb" }, { "\a\b\f\n\r\t\v\\\"\'", "\7\8\12\10\13\9\11\92\34\39" },
}
for i = 1, table.getn(escapes) do assert(escapes[i][1] == escapes[i][2], "escape row " .. i) end

local numerals = {
  { 0xff, 255 }, { 0xFFFFFFFF, 4294967295 }, { 0x0, 0 }, { 1e2, 100 }, { .5, 0.5 }, { 3., 3 },
  { 2E-1, 0.2 }, { 0x7fffffff + 1, 2147483648 },
}
for i = 1, table.getn(numerals) do assert(numerals[i][1] == numerals[i][2], "numeral row " .. i) end

-- Wide literals keep whole units; L before anything but a quote is a name.
assert(type(L"abc") == "wstring" and type(L"") == "wstring")
assert(L"\x263A" ~= L"\x3A" and tostring(L"\x263A") == ":")
local L2 = 5
assert(L2 == 5)

-- Syntax errors name the chunk, the line and the token.
local errors = {
  { "x = = 1", '[string "x = = 1"]:1: unexpected symbol near `=\'' },
  { "\n\nlocal 1", '[string "..."]:3: <name> expected near `1\'' },
  { "x = 'open", '[string "x = \'open"]:1: unfinished string near `<eof>\'' },
  { "x = 0x", '[string "x = 0x"]:1: malformed number near `0x\'' },
  { "x = 3e", '[string "x = 3e"]:1: malformed number near `3e\'' },
  { "x = 1 @", '[string "x = 1 @"]:1: unexpected symbol near `@\'' },
  { "t = { & }", '[string "t = { & }"]:1: size expected following & (line 1) near `}\'' },
  { "while true do continue 0 end", '[string "while true do continue 0 end"]:1: loop block number out of range near `0\'' },
  { "break", '[string "break"]:1: no loop to break near `<eof>\'' },
}
for i = 1, table.getn(errors) do
  local f, message = loadstring(errors[i][1])
  assert(f == nil, "row " .. i .. " compiled")
  assert(message == errors[i][2], "row " .. i .. ": " .. message)
end
