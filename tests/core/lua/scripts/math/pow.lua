-- `^` on two numbers is exclusive or; with other operands it falls back to the global __pow,
-- which the math library sets to math.pow.

assert(5 ^ 3 == 6)
assert(2 ^ 3 == 1)
assert(__pow == math.pow)
assert("2" ^ 3 == 8)
assert(2 ^ "3" == 8)
