setmetatable(getfenv(0), { __index = function(t, k) error("undeclared " .. k, 2) end, __newindex = function(t, k) error("undeclared " .. k, 2) end })
