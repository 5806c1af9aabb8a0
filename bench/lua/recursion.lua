-- Recursive calls: naive Fibonacci and Ackermann.
local function fib(n)
  if n < 2 then return n end
  return fib(n - 1) + fib(n - 2)
end
local function ack(m, n)
  if m == 0 then return n + 1 end
  if n == 0 then return ack(m - 1, 1) end
  return ack(m - 1, ack(m, n - 1))
end
local total = 0
for i = 1, 3 do total = total + fib(30) end
total = total + ack(2, 500) + ack(3, 7)
print(total)
