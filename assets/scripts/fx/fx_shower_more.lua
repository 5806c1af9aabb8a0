-- A customer leaves the shower on top of the world.
sfx_list = {
  { type = "sprite", texture_name = "assets/images/fx/fx_icons/happycon01", position = "fromgame",
    position_offset = { x = -20, y = -40 }, start_scale = 0.8, end_scale = 1.4, duration = 1.5, fadeout_point = 0.5 },
  { type = "sprite", texture_name = "assets/images/fx/fx_icons/happycon01", position = "fromgame",
    position_offset = { x = 20, y = -55 }, start_scale = 0.6, end_scale = 1.2, duration = 1.5, fadeout_point = 0.5,
    rotation_speed = 40 },
}
