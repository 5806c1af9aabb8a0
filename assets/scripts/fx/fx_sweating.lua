-- A customer breaks into a sweat: a grumpy puff where the game says.
sfx_list = {
  { type = "sprite", texture_name = "assets/images/fx/fx_mad/fx_mad_0001", position = "fromgame",
    start_scale = 0.6, end_scale = 1.2, duration = 1.2, fadeout_point = 0.5, pulse_interval = 0.3 },
}
