-- Tables keyed by strings made from numbers: filled, read back, updated and counted.
local n = 100000
local total = 0
for round = 1, 4 do
  local t = {}
  for i = 1, n do t["k" .. i] = i end
  for i = 1, n do total = total + t["k" .. i] end
  for i = 1, n, 3 do
    local key = tostring(i)
    t[key] = (t[key] or 0) + round
  end
  for i = 1, n, 3 do total = total + t[tostring(i)] end
  local count = 0
  for key, value in pairs(t) do count = count + 1 end
  total = total + count
  local ids = {}
  for i = 1, n do ids[i * 0.5 .. ""] = i end
  for i = 1, n do total = total + ids[i * 0.5 .. ""] end
end
print(total)
