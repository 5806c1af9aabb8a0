-- String library work: searching, substituting, formatting and splitting.
local text = string.rep("The quick brown fox jumps over the lazy dog. ", 200)
local total = 0
for round = 1, 200 do
  local words = 0
  for w in string.gfind(text, "%a+") do words = words + 1 end
  total = total + words
  local replaced, n = string.gsub(text, "(%w+) (%w+)", "%2 %1")
  total = total + n + string.len(replaced)
  local upper = string.gsub(text, "%l+", string.upper)
  total = total + string.len(upper)
  local pos = 1
  while true do
    local s, e = string.find(text, "fox", pos, true)
    if not s then break end
    total = total + 1
    pos = e + 1
  end
  local parts = {}
  for i = 1, 2000 do
    parts[i] = string.format("%d:%s:%5.2f", i, string.sub(text, i, i + 3), i / 7)
  end
  total = total + string.len(table.concat(parts, ","))
  for i = 1, 2000 do
    total = total + string.byte(text, i) + string.len(string.char(65 + math.mod(i, 26)))
  end
end
print(total)
