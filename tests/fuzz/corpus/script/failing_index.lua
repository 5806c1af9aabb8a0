t = setmetatable({}, { __index = function(t, k) error(k) end })
return function() while true do coroutine.yield() end end
