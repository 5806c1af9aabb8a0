-- The last customer has gone but the gym is not tidy yet: a reminder across the top, and
-- under it what ends the day.
sfx_list = {
  { type = "text", text = "fx.cleanuptime", font = "fonts/rounded_sans.mvec", font_size = 34,
    color = { r = 1, g = 0.9, b = 0.4 }, outline = 2, outlineColor = { r = 0.2, g = 0.1, b = 0 },
    position = { x = 400, y = 200 }, start_scale = 0.85, end_scale = 1.0, duration = 6, fadeout_point = 0.75 },
}
