-- Endless play in the first gym: customers keep coming, faster each time the goal is reached,
-- until the gym has lost too many of them.
ReadFile( "scripts/leveltools.lua" )

Level = {
  -- The first goal; each goal reached multiplies it by fScorePercentage (which shrinks by
  -- fScorePercentageDecrement down to 1.5) and brings the next arrivals nDecrementMlls sooner.
  LevelScore = { nScorePass = 600, nScoreExpert = 0 },
  EndlessSettings = { nCreationTimeMlls = 20000, nDecrementMlls = 1000, nMinGuestCount = 2, nMaxGuestCount = 2,
                      fScorePercentage = 2.0, fScorePercentageDecrement = 0.1 },
  -- Shares of the arrivals by type (1.0 = every time its turn comes).
  CustomerAlloc = { Objects = { Jogger = 0.5, HungryManC = 0.35, HungryManS = 0.15 } },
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
    -- The snack cart on the juice bar's counter table, as from day 1.8: without it the table
    -- stands empty and a click on it does nothing.
    Place( "snackstation1", 4, 3 ),
    Place( "shower1", 5 ),
    Place( "shower1", 5 ),
  } },
  Disasters = { Objects = { Shower = "60,0.5," } },
  Kesh = kKeshOnly,
  -- The arrivals are made from these entries, one entry per type named above.
  CustomerEntry = { Objects = {
    Customer( "Jogger", 0, { towel = "6," } ),
    Customer( "HungryManC", 0, { sweat = "8," } ),
    Customer( "HungryManS", 0, { juice = "10," } ),
  } },
}

BuildLevelScreen()
