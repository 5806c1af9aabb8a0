-- The story's last day is won: the season is over.
sfx_list = {
  { type = "text", text = "fx.gamecomplete", font = "fonts/rounded_sans.mvec", font_size = 44,
    color = { r = 1, g = 0.85, b = 0.3 }, outline = 3, outlineColor = { r = 0.25, g = 0.12, b = 0 },
    position = { x = 400, y = 260 }, start_scale = 0.4, end_scale = 1.1, duration = 6, fadeout_point = 0.8 },
  { type = "sprite", texture_name = "assets/images/fx/fx_icons/happycon01",
    position = { x = 250, y = 340 }, start_scale = 1.0, end_scale = 2.0, duration = 6, fadeout_point = 0.6,
    rotation_speed = 45, randomize_rotation_speed = true },
  { type = "sprite", texture_name = "assets/images/fx/fx_icons/happycon01",
    position = { x = 550, y = 340 }, start_scale = 1.0, end_scale = 2.0, duration = 6, fadeout_point = 0.6,
    rotation_speed = 45, randomize_rotation_speed = true },
  { type = "sound", sound_name = "assets/audio/sfx/goal_reached.ogg", duration = 3 },
}
