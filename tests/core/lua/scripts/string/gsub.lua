-- string.gsub: string and function replacements, captures, limits and empty matches.

local function expect_error(text, f, ...)
  local ok, message = pcall(f, unpack(arg))
  assert(not ok, "expected an error: " .. text)
  assert(string.find(message, text, 1, true), "wrong message: " .. tostring(message))
end

local function check(expected, expected_count, ...)
  local result, count = string.gsub(unpack(arg))
  assert(result == expected, "got " .. tostring(result) .. ", expected " .. expected)
  assert(count == expected_count, "count " .. tostring(count) .. " for " .. expected)
end

-- String replacements.
check("hell0 w0rld", 2, "hello world", "o", "0")
check("hell0 world", 1, "hello world", "o", "0", 1)
check("hello world", 0, "hello world", "o", "0", 0)
check("hello world", 0, "hello world", "o", "0", -1)
check("world hello", 1, "hello world", "(%w+) (%w+)", "%2 %1")
check("<hello> <world>", 2, "hello world", "(%w+)", "<%1>")
check("a%c", 1, "abc", "b", "%%")
check("a2c", 1, "abc", "()b", "%1")
check("-a-b-c-", 4, "abc", "", "-")
check("-a-b-c-", 4, "abc", "x*", "-")
check("-abc", 1, "abc", "^", "-")
check("baa", 1, "aaa", "^a", "b")
check("x1x2", 2, "a1b2", "%a", "x")
check("a.b", 1, "a b", " ", ".")
check("1", 1, "", "", 1)                 -- a number replacement is a string

-- Function replacements: called with the captures (or the whole match); a result that is not
-- a string or a number replaces the match with nothing.
local seen = {}
check("HELLO WORLD", 2, "hello world", "%w+", function(w)
  table.insert(seen, w)
  return string.upper(w)
end)
assert(seen[1] == "hello" and seen[2] == "world")
check("k=v;", 1, "v=k;", "(%w)=(%w)", function(a, b) return b .. "=" .. a end)
check(" world", 1, "hello world", "hello", function() return nil end)
check(" world", 1, "hello world", "hello", function() return false end)
check("he3o world", 1, "hello world", "()ll", function(p) return p end)
check("15", 1, "hello", "%w+", function(w) return string.len(w) * 3 end)

-- Expanding variables from a table, a common idiom.
local vars = { name = "Zint", level = 3 }
local text = string.gsub("$name reached level $level", "%$(%w+)", function(k) return vars[k] end)
assert(text == "Zint reached level 3")

-- Errors.
expect_error("invalid capture index", string.gsub, "abc", "b", "%1")
expect_error("invalid capture index", string.gsub, "abc", "(b)", "%2")
expect_error("invalid capture index", string.gsub, "abc", "b", "%0")
expect_error("string or function expected", string.gsub, "abc", "b", {})
expect_error("string or function expected", string.gsub, "abc", "b")
expect_error("boom", string.gsub, "abc", "b", function() error("boom") end)
