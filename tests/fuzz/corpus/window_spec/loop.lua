local s = {} s.parent = s
gCurrentDefaultStyle = s
spec = setmetatable({ x = "left", w = {} }, { __index = function(t, k) return k end })
