-- Calls, varargs, multiple results, closures and upvalues, loops with break and continue.

-- Multiple assignment adjusts; only the last call of a list expands; parentheses truncate.
local function three() return 1, 2, 3 end
local a, b, c, d = three()
assert(a == 1 and b == 2 and c == 3 and d == nil)
a, b, c = three(), 10
assert(a == 1 and b == 10 and c == nil)
local t = { three(), three() }
assert(table.getn(t) == 4)
t = { (three()) }
assert(table.getn(t) == 1)
a, b = 1
assert(a == 1 and b == nil)
local x, y = 1, 2
x, y = y, x
assert(x == 2 and y == 1)

-- Varargs arrive in the local table arg, with its count n.
local function count(...) return arg.n, arg[1], arg[arg.n] end
local n, first, last = count(nil, "m", nil)
assert(n == 3 and first == nil and last == nil)
assert(count() == 0)
local function pass(...) return unpack(arg) end
assert(select == nil)                                   -- not in this language version
a, b, c = pass(4, 5, 6)
assert(a == 4 and b == 5 and c == 6)

-- Tail calls do not grow the stack; plain recursion without end overflows it.
local function down(k) if k == 0 then return "bottom" end return down(k - 1) end
assert(down(100000) == "bottom")
local function forever(k) return 1 + forever(k) end
local ok, message = pcall(forever, 1)
assert(not ok and string.find(message, "stack overflow", 1, true))

-- Sibling closures share an upvalue; a loop body's locals are fresh on each pass.
local function counter()
  local value = 0
  return function() value = value + 1 return value end, function() return value end
end
local inc, get = counter()
inc() inc()
assert(get() == 2)
local made = {}
for i = 1, 3 do
  local j = i
  made[i] = function() return j end
end
assert(made[1]() == 1 and made[3]() == 3)
-- A closure made before continue keeps its own pass's local.
local kept = {}
for i = 1, 3 do
  local v = i * 10
  kept[i] = function() return v end
  if i < 3 then continue end
end
assert(kept[1]() == 10 and kept[2]() == 20 and kept[3]() == 30)

-- break and continue, also by number for enclosing loops.
local visits = 0
for i = 1, 3 do
  for j = 1, 3 do
    if j == 2 then continue 2 end
    visits = visits + 1
  end
end
assert(visits == 3)
local found
for i = 1, 5 do
  for j = 1, 5 do
    if i * j == 6 then found = i .. "x" .. j break 2 end
  end
end
assert(found == "2x3")
local sum = 0
local k = 0
while k < 10 do
  k = k + 1
  if k > 4 then break end
  if k == 2 then continue end
  sum = sum + k
end
assert(sum == 8)

-- Numeric for: the step, a float step, and an empty range.
local steps = {}
for i = 10, 1, -3 do table.insert(steps, i) end
assert(table.concat(steps, ",") == "10,7,4,1")
local ticks = 0
for i = 0, 1, 0.25 do ticks = ticks + 1 end
assert(ticks == 5)
for i = 1, 0 do error("runs no pass") end
ok, message = pcall(loadstring("for i = 1, 'x' do end"))
assert(not ok and string.find(message, "`for' limit must be a number", 1, true))

-- Calling what is not a function names it.
ok, message = pcall(loadstring("undefined_function()"))
assert(not ok and string.find(message, "attempt to call global `undefined_function' (a nil value)", 1, true))
ok, message = pcall(loadstring("local t = {} t.method()"))
assert(not ok and string.find(message, "attempt to call field `method' (a nil value)", 1, true))
ok, message = pcall(loadstring("local t = {} t:method()"))
assert(not ok and string.find(message, "attempt to call method `method' (a nil value)", 1, true))
ok, message = pcall(loadstring("local up up.x = 1"))
assert(not ok and string.find(message, "attempt to index local `up' (a nil value)", 1, true))
ok, message = pcall(loadstring("return nothing.field"))
assert(not ok and string.find(message, "attempt to index global `nothing' (a nil value)", 1, true))
