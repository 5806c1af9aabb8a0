-- Level 1.2: towels. Every jogger asks for one partway through the run, so the tutorial
-- always finds a request to explain.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 800, nScoreExpert = 1200 },
  WOMachines = { Objects = {
    Place( "bench1", 0, 1 ),
    Place( "trendmill1", 1, 1 ),
    Place( "trendmill1", 2, 1 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "Jogger", 0, { towel = "4," } ),
    Customer( "HungryManC", 12 ),
    Customer( "Jogger", 30, { towel = "6," } ),
    Customer( "Jogger", 45, { towel = "8," } ),
    Customer( "HungryManC", 60, { towel = "20," } ),
  } },
}

BuildLevelScreen()
