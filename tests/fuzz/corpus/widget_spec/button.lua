spec = { name = "ok", x = 10, y = 10, w = 80, h = 20, type = 2, beginGroup = true, on = true,
         graphics = { "none.png", "", "other.png" }, mask = "mask.png", sound = "click.ogg",
         close = true, default = true, label = "<b>OK</b> <a id='ok'>go</a>", font = { "__DEFAULT", 0 } }
