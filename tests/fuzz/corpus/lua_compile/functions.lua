 function o:m(a, ...) return self, arg, a .. "s\x41" end
local f = function(x) return x end
return f{1;2}, o:m"x", #a
