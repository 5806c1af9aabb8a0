-- Everybody left in the gym is resting on the stretching mat, where nobody tires: a reminder
-- across the top that someone there still waits for a machine.
sfx_list = {
  { type = "text", text = "fx.matreminder", font = "fonts/rounded_sans.mvec", font_size = 30,
    color = { r = 1, g = 0.9, b = 0.4 }, outline = 2, outlineColor = { r = 0.2, g = 0.1, b = 0 },
    position = { x = 400, y = 200 }, start_scale = 0.6, end_scale = 1.0, duration = 6, fadeout_point = 0.75 },
}
