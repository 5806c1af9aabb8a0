-- Large arrays: filled from empty, scanned, updated in place, and filled from the top down.
local n = 1000000
local total = 0
for round = 1, 3 do
  local a = {}
  for i = 1, n do a[i] = i * 2 + round end
  for i = 1, n do total = total + a[i] end
  for i = 1, n do a[i] = a[i] - i end
  for i = n, 1, -1 do total = total + a[i] end
  local b = {}
  for i = 1, n do
    local v = a[i]
    if v > n then b[i] = v - n else b[i] = 0 end
  end
  for i = 2, n do b[i] = b[i] + b[i - 1] end
  total = total + b[n]
  local c = {}
  for i = 20000, 1, -1 do c[i] = i end
  for i = 1, 20000 do total = total + c[i] end
end
print(total)
