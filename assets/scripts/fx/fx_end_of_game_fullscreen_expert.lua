-- The last level won with the expert goal.
sfx_list = {
  { type = "sprite", texture_name = "assets/images/ui/buttons/icon/iconexpert",
    position = { x = 400, y = 170 }, start_scale = 0.5, end_scale = 2.5, duration = 6, fadeout_point = 0.8,
    rotation_speed = 90 },
  { type = "text", text = "fx.expert", font = "fonts/rounded_sans.mvec", font_size = 30,
    color = { r = 0.6, g = 1, b = 0.6 }, outline = 2, outlineColor = { r = 0, g = 0.2, b = 0 },
    position = { x = 400, y = 210 }, duration = 6, fadeout_point = 0.8 },
}
