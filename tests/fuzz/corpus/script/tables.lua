t = { name = "x", 1, { 2 }, color = { 1, 0.5 }, flag = true }
t.self = t
