-- Level 1.6: a second shower, and the old plumbing: a shower may break down, and nobody can
-- wash in it until Kesh mends it.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 1800, nScoreExpert = 2500 },
  WOMachines = { Objects = {
    Place( "trendmill1", 0, 1 ),
    Place( "bench1", 1, 1 ),
    Place( "rowing1", 2, 1 ),
    Place( "bench1", 0, 2 ),
    Place( "trendmill1", 1, 2 ),
    Place( "rowing1", 2, 2 ),
    Place( "waterstation1", 4, 0 ),
    Place( "towelstation1", 4, 1 ),
    Place( "juicestation1", 4, 2 ),
    Place( "shower1", 5 ),
    Place( "shower1", 5 ),
  } },
  -- After 45 seconds, an even chance that a shower breaks.
  Disasters = { Objects = { Shower = "45,0.5," } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "HungryManC", 0, { sweat = "8," } ),
    Customer( "Jogger", 6, { towel = "5," } ),
    Customer( "Jogger", 16, { juice = "6," } ),
    Customer( "HungryManC", 28, { juice = "14," } ),
    Customer( "Jogger", 38 ),
    Customer( "HungryManC", 50, { sweat = "10,", towel = "22," } ),
    Customer( "Jogger", 62, { towel = "8," } ),
    Customer( "Jogger", 74, { juice = "5," } ),
    Customer( "HungryManC", 86, { towel = "12," } ),
  } },
}

BuildLevelScreen()
