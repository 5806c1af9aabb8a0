-- Level 1.7: the stretching mat (a calm place to wait: no energy is lost on it) and colours:
-- a customer seated where the ring (or the mat) has the colour of their clothes is happier
-- and scores more; each one seated leaves it in their colour.
ReadFile( "scripts/leveltools.lua" )

Level = {
  LevelScore = { nScorePass = 1900, nScoreExpert = 2600 },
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
    Place( "shower1", 5 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "40,0.5," } },
  Kesh = kKeshOnly,
  CustomerEntry = { Objects = {
    Customer( "Jogger", 0, { color = 1 } ),
    Customer( "Jogger", 5, { color = 1, towel = "6," } ),
    Customer( "HungryManC", 14, { sweat = "8," } ),
    Customer( "HungryManC", 24, { juice = "12," } ),
    Customer( "Jogger", 34, { juice = "5," } ),
    Customer( "Jogger", 44 ),
    Customer( "HungryManC", 56, { color = 2, towel = "20," } ),
    Customer( "HungryManC", 66, { color = 2, juice = "10," } ),
    Customer( "Jogger", 78, { towel = "7," } ),
    Customer( "HungryManC", 88, { juice = "12," } ),
    Customer( "Jogger", 98, { color = 3, juice = "4," } ),
    Customer( "Jogger", 106, { color = 3 } ),
  } },
}

BuildLevelScreen()
