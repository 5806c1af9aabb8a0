gCurrentDefaultStyle = { parent = { font = { "fonts/a.mvec", 16 }, fit = true } }
spec = { name = "panel", x = 80000, y = 159990, w = 160000, h = -100, align = 8, command = function() end }
