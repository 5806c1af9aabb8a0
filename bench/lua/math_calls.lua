-- Numeric loops calling math functions, through locals and through the math table.
local floor, sqrt, sin, abs, max, min = math.floor, math.sqrt, math.sin, math.abs, math.max, math.min
local acc = 0
for i = 1, 1500000 do
  local x = i * 0.001
  acc = acc + floor(x) + sqrt(x) + abs(sin(x)) + max(x, 3) - min(x, 2)
end
for i = 1, 1500000 do
  acc = acc + math.floor(i / 3) - math.ceil(i / 7) + math.abs(-i) * 0.5
end
print(string.format("%.6f", acc))
