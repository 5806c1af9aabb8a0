-- Walk-outs have taken the cash back under a goal already reached: said as loudly as the goal
-- was, with what it means for the day under it.
sfx_list = {
  { type = "text", text = "fx.goallost", font = "fonts/rounded_sans.mvec", font_size = 36,
    color = { r = 1, g = 0.55, b = 0.45 }, outline = 2, outlineColor = { r = 0.3, g = 0.05, b = 0 },
    position = { x = 400, y = 240 }, start_scale = 0.5, end_scale = 1.0, duration = 3, fadeout_point = 0.7 },
}
