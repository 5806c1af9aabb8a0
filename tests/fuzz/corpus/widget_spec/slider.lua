spec = { name = "volume", w = 200, h = 20, hslider = true, railtop = "t.png", railmid = "m.png",
         sliderimage = "k.png", scale = 0/0, yoffset = -1e30, length = 1e12, password = true,
         utf8 = 1, ignore = "<>", image = "i.png", alpha = true, rotate = true, rotation = 45,
         rotationOriginX = 80000, rotationOriginY = -5 }
