-- loadstring, loadfile, dofile and require with LUA_PATH and _LOADED.

-- loadstring compiles without running; a failure answers nil and the message.
local f = loadstring("x_from_chunk = 5 return 1, 2")
assert(type(f) == "function" and x_from_chunk == nil)
local a, b = f()
assert(a == 1 and b == 2 and x_from_chunk == 5)
local none, message = loadstring("return +", "=named")
assert(none == nil and message == "named:1: unexpected symbol near `+'")
none, message = loadstring("x =")
assert(none == nil and string.find(message, '^%[string "x ="%]:1:'))
assert(loadstring("return ...") == nil)                 -- no varargs in a main chunk
assert(loadstring(string.dump(loadstring("return 42")))() == 42)

-- loadfile and dofile read through the engine's files ("::" names a disk path).
f = loadfile("::base/fixtures/returns_args.lua")
assert(type(f) == "function" and runs == nil)
assert(f() == 1)
assert(dofile("::base/fixtures/returns_args.lua") == 2)
none, message = loadfile("::base/fixtures/missing.lua")
assert(none == nil and string.find(message, "^cannot read ::base/fixtures/missing.lua: "))
none, message = loadfile("::base/fixtures/broken.lua")
assert(none == nil and string.find(message, "broken.lua:2: unexpected symbol near `+'", 1, true))
local ok, err = pcall(dofile, "::base/fixtures/broken.lua")
assert(not ok and string.find(err, "broken.lua:2:", 1, true))
ok, err = pcall(dofile, "::base/fixtures/missing.lua")
assert(not ok and string.find(err, "cannot read", 1, true))

-- require walks LUA_PATH, runs the first file found once and remembers it in _LOADED.
LUA_PATH = "::base/fixtures/nowhere/?.lua;::base/fixtures/?.lua"
assert(require("counter") == true)                      -- no result: remembered as true
assert(loads == 1 and module_name == "counter")
assert(require("counter") == true and loads == 1)       -- not run again
assert(_LOADED["counter"] == true)
assert(_REQUIREDNAME == nil)                            -- restored after the run
local first, name = require("returns_args")
assert(first == runs and name == nil)                   -- one result only
assert(_LOADED["returns_args"] == runs)
ok, err = pcall(require, "missing")
assert(not ok and string.find(err, "could not load package `missing' from path `" .. LUA_PATH .. "'", 1, true))
ok, err = pcall(require, "broken")
assert(not ok and string.find(err, "error loading package `broken' (", 1, true))
_LOADED = 1
ok, err = pcall(require, "counter")
assert(not ok and string.find(err, "`_LOADED' is not a table", 1, true))
