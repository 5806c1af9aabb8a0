-- Array and hash reads and writes, with growth from empty.
local n = 200000
local total = 0
for round = 1, 8 do
  local a = {}
  for i = 1, n do a[i] = i + round end
  for i = 1, n do total = total + a[i] end
  local h = {}
  for i = 1, n, 4 do h[i * 7] = i end
  for i = 1, n, 4 do total = total + h[i * 7] end
  local rec = {x = 1, y = 2, z = 3}
  for i = 1, n do rec.x = rec.y + rec.z; rec.y = rec.x - i; rec.z = i end
  total = total + rec.x
end
print(total)
