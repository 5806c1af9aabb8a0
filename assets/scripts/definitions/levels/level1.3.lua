-- Level 1.3: the rowing machine works strength and cardio at once.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 1000, nScoreExpert = 1500 },
  WOMachines = { Objects = {
    Place( "trendmill1", 0, 1 ),
    Place( "bench1", 1, 1 ),
    Place( "rowing1", 2, 1 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManC", 0 ),
    Customer( "Jogger", 10, { towel = "6," } ),
    Customer( "HungryManC", 25, { towel = "10," } ),
    Customer( "Jogger", 40 ),
    Customer( "Jogger", 55, { towel = "5," } ),
    Customer( "HungryManC", 70, { towel = "24," } ),
  } },
}

BuildLevelScreen()
