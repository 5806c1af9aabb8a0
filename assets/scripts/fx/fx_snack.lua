-- A power bar: a glow around the customer.
sfx_list = {
  { type = "sprite", texture_name = "assets/images/accessories/powerup/glow_0001", position = "fromgame",
    start_scale = 0.8, end_scale = 2.0, duration = 1.0, fadeout_point = 0.4 },
}
