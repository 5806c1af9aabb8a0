-- Level 1.5: the juice bar. A juice gives energy and speeds up the workout; the bar makes one
-- glass at a time.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 1300, nScoreExpert = 1900 },
  WOMachines = { Objects = {
    Place( "trendmill1", 0, 1 ),
    Place( "bench1", 1, 1 ),
    Place( "rowing1", 2, 1 ),
    Place( "bench1", 0, 2 ),
    Place( "trendmill1", 1, 2 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "juicestation1", 4, 2 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "Jogger", 0, { juice = "5," } ),
    Customer( "HungryManC", 8, { sweat = "8," } ),
    Customer( "Jogger", 18, { towel = "6," } ),
    Customer( "HungryManC", 30, { juice = "12," } ),
    Customer( "Jogger", 42, { juice = "4,", towel = "10," } ),
    Customer( "HungryManC", 55, { towel = "20," } ),
    Customer( "Jogger", 68, { juice = "6," } ),
    Customer( "HungryManC", 80, { sweat = "10,", juice = "22," } ),
  } },
}

BuildLevelScreen()
