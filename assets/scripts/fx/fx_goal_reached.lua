-- The score has reached the level's goal.
sfx_list = {
  { type = "text", text = "fx.goalreached", font = "fonts/rounded_sans.mvec", font_size = 36,
    color = { r = 1, g = 0.9, b = 0.3 }, outline = 2, outlineColor = { r = 0.25, g = 0.12, b = 0 },
    position = { x = 400, y = 240 }, start_scale = 0.5, end_scale = 1.0, duration = 3, fadeout_point = 0.7 },
  { type = "sound", sound_name = "assets/audio/sfx/goal_reached.ogg", duration = 3 },
}
