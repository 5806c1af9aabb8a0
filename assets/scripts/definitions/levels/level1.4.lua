-- Level 1.4: hard workers sweat, and a sweating customer spoils the mood of its neighbours
-- until a towel dries it.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 1200, nScoreExpert = 1800 },
  WOMachines = { Objects = {
    Place( "trendmill1", 0, 1 ),
    Place( "bench1", 1, 1 ),
    Place( "rowing1", 2, 1 ),
    Place( "trendmill1", 0, 2 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManC", 0, { sweat = "8," } ),
    Customer( "Jogger", 8, { towel = "5," } ),
    Customer( "HungryManC", 20, { sweat = "10," } ),
    Customer( "Jogger", 32 ),
    Customer( "Jogger", 45, { towel = "6," } ),
    Customer( "HungryManC", 58, { sweat = "6,", towel = "20," } ),
    Customer( "Jogger", 72, { towel = "9," } ),
  } },
}

BuildLevelScreen()
