-- Level 1.9: the gym is the talk of the town; customers come close on each other's heels.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 2400, nScoreExpert = 3300 },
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
  Disasters = { Objects = { Shower = "30,0.6," } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "Jogger", 0, { towel = "5," } ),
    Customer( "HungryManC", 4, { sweat = "8," } ),
    Customer( "HungryManS", 12, { juice = "14," } ),
    Customer( "Jogger", 20, { juice = "4,", color = 1 } ),
    Customer( "Jogger", 28, { towel = "9,", color = 1 } ),
    Customer( "HungryManC", 36, { towel = "18,", sweat = "6," } ),
    Customer( "HungryManS", 46, { sweat = "12,", towel = "30," } ),
    Customer( "Jogger", 54, { juice = "6," } ),
    Customer( "HungryManC", 62, { juice = "10,", color = 2 } ),
    Customer( "Jogger", 70, { towel = "7,", color = 2 } ),
    Customer( "HungryManS", 78, { juice = "20," } ),
    Customer( "Jogger", 85, { color = 3 } ),
    Customer( "HungryManC", 92, { sweat = "5,", color = 3 } ),
    Customer( "Jogger", 99, { towel = "6," } ),
  } },
}

BuildLevelScreen()
