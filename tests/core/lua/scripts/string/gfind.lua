-- string.gfind: an iterator over successive matches.

local words = {}
for w in string.gfind("one two  three", "%a+") do
  table.insert(words, w)
end
assert(table.getn(words) == 3 and words[1] == "one" and words[3] == "three")

local pairs_found = {}
for k, v in string.gfind("a=1, b=2, c=3", "(%w+)=(%w+)") do
  pairs_found[k] = v
end
assert(pairs_found.a == "1" and pairs_found.b == "2" and pairs_found.c == "3")

-- Empty matches advance by one position each time.
local count = 0
for e in string.gfind("abc", "x*") do
  assert(e == "")
  count = count + 1
end
assert(count == 4)

-- Position captures.
local positions = {}
for p in string.gfind("banana", "()an") do table.insert(positions, p) end
assert(table.getn(positions) == 2 and positions[1] == 2 and positions[2] == 4)

-- gfind has no anchor: '^' is an ordinary character.
local n = 0
for m in string.gfind("a^b^c", "^") do n = n + 1 end
assert(n == 2)

-- The iterator can be called by hand and ends with nil.
local it = string.gfind("x1y2", "%d")
assert(it() == "1")
assert(it() == "2")
assert(it() == nil)

-- Errors come from the iterator, when the pattern is first used.
local next_match = string.gfind("abc", "[a")
local ok, message = pcall(next_match)
assert(not ok and string.find(message, "malformed pattern", 1, true))
