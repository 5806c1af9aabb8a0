-- Level 1.8: the snack cart, whose power bars finish a workout on the spot, and the big
-- spender: a customer with three goals who pays the most.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 2300, nScoreExpert = 3200 },
  WOMachines = { Objects = {
    Place( "stretchingmat1", 0, 1 ),
    Place( "bench1", 1, 1 ),
    Place( "rowing1", 2, 1 ),
    Place( "trendmill1", 0, 2 ),
    Place( "trendmill1", 1, 2 ),
    Place( "bench1", 2, 2 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "juicestation1", 4, 2 ),
    Place( "snackstation1", 4, 3 ),
    Place( "shower1", 5 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "40,0.5," } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManS", 0, { sweat = "10," } ),
    Customer( "Jogger", 6, { towel = "5,", color = 2 } ),
    Customer( "HungryManC", 15, { juice = "10," } ),
    Customer( "Jogger", 24, { color = 2 } ),
    Customer( "HungryManS", 34, { towel = "12,", juice = "30," } ),
    Customer( "Jogger", 44, { juice = "6," } ),
    Customer( "HungryManC", 54, { sweat = "8,", color = 3 } ),
    Customer( "Jogger", 64, { towel = "8,", color = 3 } ),
    Customer( "HungryManS", 76, { sweat = "12," } ),
    Customer( "Jogger", 86, { juice = "5," } ),
    Customer( "HungryManC", 95, { towel = "18,", color = 1 } ),
    Customer( "Jogger", 104, { color = 1 } ),
    Customer( "HungryManC", 112, { juice = "9," } ),
  } },
}

BuildLevelScreen()
