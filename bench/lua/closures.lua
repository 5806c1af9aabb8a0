-- Creating closures and calling them through upvalues.
local function counter()
  local n = 0
  return function(step) n = n + step; return n end
end
local total = 0
for round = 1, 300 do
  local fs = {}
  for i = 1, 1000 do fs[i] = counter() end
  for j = 1, 10 do
    for i = 1, 1000 do total = total + fs[i](j) end
  end
end
print(total)
