-- Numeric for loops with floating-point arithmetic and comparisons.
local sum = 0
for i = 1, 4000 do
  for j = 1, 2000 do
    local x = i * 0.5 + j / 3
    if x > 1000 then sum = sum + x - 1000 else sum = sum - x * 0.25 end
  end
end
local k, acc = 0, 1
while k < 3000000 do
  k = k + 1
  acc = acc * 1.0000001 + 0.5
end
print(sum, acc)
