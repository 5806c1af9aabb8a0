-- The score has reached the expert goal.
sfx_list = {
  { type = "text", text = "fx.expertgoalreached", font = "fonts/rounded_sans.mvec", font_size = 36,
    color = { r = 0.6, g = 1, b = 0.6 }, outline = 2, outlineColor = { r = 0, g = 0.2, b = 0 },
    position = { x = 400, y = 240 }, start_scale = 0.5, end_scale = 1.0, duration = 3, fadeout_point = 0.7 },
  { type = "sprite", texture_name = "assets/images/ui/buttons/icon/iconexpert",
    position = { x = 400, y = 190 }, start_scale = 0.5, end_scale = 1.5, duration = 3, fadeout_point = 0.7,
    rotation_speed = 120 },
  { type = "sound", sound_name = "assets/audio/sfx/goal_reached.ogg", duration = 3 },
}
