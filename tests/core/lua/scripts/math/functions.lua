-- The math library's functions.

local function near(a, b) return math.abs(a - b) < 1e-9 end

assert(math.abs(-3) == 3 and math.abs(3) == 3)
assert(math.floor(3.7) == 3 and math.floor(-3.2) == -4)
assert(math.ceil(3.2) == 4 and math.ceil(-3.7) == -3)
assert(math.mod(7, 3) == 1 and math.mod(-7, 3) == -1)    -- the C library's fmod
assert(math.sqrt(16) == 4)
assert(math.pow(2, 10) == 1024)
assert(math.min(3, 1, 2) == 1 and math.max(3, 1, 2) == 3)
assert(math.min(5) == 5)
assert(near(math.pi, 3.14159265358979))
assert(near(math.sin(math.pi / 2), 1))                    -- radians
assert(near(math.cos(0), 1))
assert(near(math.tan(math.pi / 4), 1))
assert(near(math.asin(1), math.pi / 2) and near(math.acos(1), 0))
assert(near(math.atan(1), math.pi / 4))
assert(near(math.atan2(1, 1), math.pi / 4))
assert(near(math.deg(math.pi), 180) and near(math.rad(180), math.pi))
assert(near(math.exp(0), 1) and near(math.log(math.exp(2)), 2))
assert(near(math.log10(1000), 3))
local m, e = math.frexp(8)
assert(m == 0.5 and e == 4)
assert(math.ldexp(0.5, 4) == 8)

local ok, message = pcall(math.floor, "x")
assert(not ok and string.find(message, "number expected, got string", 1, true))
ok, message = pcall(math.max)
assert(not ok and string.find(message, "number expected, got no value", 1, true))
assert(math.floor("2.5") == 2)                            -- numeric strings convert
