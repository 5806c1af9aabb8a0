-- Level 1.1, opening day: one bench, one treadmill, water and a shower. The tutorial walks
-- the first customer through a whole visit; two joggers come once it is nearly done.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 400, nScoreExpert = 700 },
  WOMachines = { Objects = {
    Place( "bench1", 0, 1 ),
    Place( "trendmill1", 1, 1 ),
    Place( "waterstation1", 4, 0 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManC", 0 ),
    Customer( "Jogger", 60 ),
    Customer( "Jogger", 80 ),
  } },
}

BuildLevelScreen()
