-- Objects with methods found through __index tables, two levels deep.
local Shape = {}
Shape.__index = Shape
function Shape.new(x, y) return setmetatable({x = x, y = y}, Shape) end
function Shape:move(dx, dy) self.x = self.x + dx; self.y = self.y + dy end
function Shape:area() return 0 end

local Rect = setmetatable({}, {__index = Shape})
Rect.__index = Rect
function Rect.new(x, y, w, h)
  local r = Shape.new(x, y)
  r.w = w; r.h = h
  return setmetatable(r, Rect)
end
function Rect:area() return self.w * self.h end

local shapes = {}
for i = 1, 100 do shapes[i] = (i < 50) and Shape.new(i, i) or Rect.new(i, i, 2, 3) end
local total = 0
for round = 1, 20000 do
  for i = 1, 100 do
    local s = shapes[i]
    s:move(1, -1)
    total = total + s:area()
  end
end
print(total)
