-- Building strings by concatenation, numbers turned into text, and string keys.
local count = 0
for round = 1, 40 do
  local s = ""
  for i = 1, 2000 do s = s .. "item" .. i .. ";" end
  if s ~= "" then count = count + 1 end
  local names = {}
  for i = 1, 2000 do names["key" .. i] = i end
  for i = 1, 2000 do count = count + names["key" .. i] end
end
print(count)
