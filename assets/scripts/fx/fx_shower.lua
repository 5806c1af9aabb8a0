-- A refreshed customer steps out of the shower.
sfx_list = {
  { type = "sprite", texture_name = "assets/images/fx/fx_icons/happycon01", position = "fromgame",
    position_offset = { x = 0, y = -40 }, start_scale = 0.8, end_scale = 1.2, duration = 1.2, fadeout_point = 0.5 },
}
