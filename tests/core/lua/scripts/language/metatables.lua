-- Metatables and per-type tables: events, their fallbacks, weak tables.

local log = {}
local mt = {
  __index = function(t, k) return "default " .. k end,
  __newindex = function(t, k, v) rawset(t, k, v * 10) end,
  __call = function(self, a, b) return a + b end,
  __add = function(a, b) return "added" end,
  __concat = function(a, b) return "joined" end,
  __unm = function(a) return "negated" end,
  __eq = function(a, b) return true end,
  __lt = function(a, b) table.insert(log, "lt") return true end,
}
local a = setmetatable({}, mt)
local b = setmetatable({}, mt)
assert(a.missing == "default missing")
a.value = 2
assert(rawget(a, "value") == 20)
assert(a(3, 4) == 7)
assert(a + 1 == "added" and a .. "x" == "joined")
-- A number or string first looks in its per-type table, which answers for every event: the
-- table on the right is never asked.
assert(not pcall(function() return 1 + a end))
assert(not pcall(function() return "x" .. a end))
assert(-a == "negated")
assert(a == b and not rawequal(a, b))
assert(a ~= setmetatable({}, {}))                     -- another handler: not equal
assert(a < b)
-- Without __le, a <= b is not (b < a).
assert((a <= b) == false and log[2] == "lt")

-- __index and __newindex as tables.
local base = { inherited = "yes" }
local store = {}
local proxy = setmetatable({}, { __index = base, __newindex = store })
assert(proxy.inherited == "yes")
proxy.put = 1
assert(rawget(proxy, "put") == nil and store.put == 1)

-- __tostring and a protected metatable.
local shown = setmetatable({}, { __tostring = function() return "shown" end, __metatable = false })
assert(tostring(shown) == "shown" and getmetatable(shown) == false)

-- Per-type tables: values of other types index the table of their type.
assert((1).anything == nil and (true).anything == nil)
assert(("text").len == string.len)
assert(getmetatable(1) ~= nil)
local table_type = getmetatable({})                    -- a plain table's is the tables' own
assert(type(table_type) == "table" and getmetatable({}) == table_type)
local ok, message = pcall(function() return true < false end)
assert(not ok)

-- Weak tables: weak keys and weak values drop what nothing else holds.
local weak_keys = setmetatable({}, { __mode = "k" })
local weak_values = setmetatable({}, { __mode = "v" })
local kept = {}
weak_keys[kept] = 1 weak_keys[{}] = 2
weak_values[1] = kept weak_values[2] = {} weak_values[3] = "strings stay"
collectgarbage()
local keys = 0
for k in pairs(weak_keys) do keys = keys + 1 end
assert(keys == 1 and weak_keys[kept] == 1)
assert(weak_values[1] == kept and weak_values[2] == nil and weak_values[3] == "strings stay")

-- Global access goes through the environment's metatable.
setmetatable(_G, { __index = function(_, name) return "global " .. name end })
assert(undefined_name == "global undefined_name")
setmetatable(_G, nil)
