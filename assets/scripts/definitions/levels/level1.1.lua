-- Level 1.1, opening day: one bench, one treadmill, water and a shower. The tutorial walks
-- the first customer through a whole visit. Arrival times count play time from the day's
-- start, and the clock stands while a lesson hint waits for the player, so the lesson ends
-- after about 35 s of play whoever plays it: the first jogger comes soon after, and the
-- second once a slow player has had the first off the one treadmill (a jogger's run is 10 s).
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
    Customer( "Jogger", 40 ),
    Customer( "Jogger", 65 ),
  } },
}

BuildLevelScreen()
