-- Level 1.10: the grand finale of the first season: every kind of customer and every kind of
-- request, with little time between them.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 2600, nScoreExpert = 3500 },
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
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "25,0.6," } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManS", 0, { sweat = "10,", color = 2 } ),
    Customer( "Jogger", 3, { towel = "5," } ),
    Customer( "HungryManC", 12, { juice = "9,", color = 2 } ),
    Customer( "Jogger", 20, { juice = "4," } ),
    Customer( "HungryManS", 29, { towel = "14,", juice = "30," } ),
    Customer( "Jogger", 37, { towel = "8,", color = 3 } ),
    Customer( "HungryManC", 46, { sweat = "6,", towel = "20," } ),
    Customer( "Jogger", 54, { color = 3 } ),
    Customer( "HungryManS", 63, { sweat = "8,", juice = "24,", color = 1 } ),
    Customer( "HungryManC", 72, { towel = "10,", color = 1 } ),
    Customer( "Jogger", 80, { juice = "6," } ),
    Customer( "HungryManC", 89, { towel = "20," } ),
    Customer( "Jogger", 97, { towel = "7,", color = 2 } ),
    Customer( "HungryManC", 105, { juice = "12,", color = 2 } ),
    Customer( "Jogger", 112, { juice = "5," } ),
    Customer( "HungryManS", 120, { towel = "8,", color = 3 } ),
  } },
}

BuildLevelScreen()
