-- Fixture endless table 1: one machine, the heroine; joggers arrive every 5 seconds, one at
-- a time, and the goal grows by 1.7, 1.6, then 1.5 at least.
Level = {
  LevelScore = { nScorePass = 1000, nScoreExpert = 5000 },
  WOMachines = { Objects = { { sName = "bench1", nColumn = 0, nRow = 0 } } },
  Kesh = { Objects = { Kesh = "Kesh" } },
  CustomerEntry = { Objects = {
    { sName = "Jogger", nDelaySecond = 0, sTowelEvent = "", sBrokenEvent = "", sSweatEvent = "", sTvEvent = "",
      sJuiceEvent = "", nColorMatchColor = 0 },
  } },
  EndlessSettings = { nCreationTimeMlls = 5000, nDecrementMlls = 1000, nMinGuestCount = 1, nMaxGuestCount = 1,
                      fScorePercentage = 1.7, fScorePercentageDecrement = 0.1 },
  CustomerAlloc = { Objects = { Jogger = 1.0 } },
}

MakeDialog {
  name = "LevelDialogGenerator",
  GameWindow { name = "GameWindow", x = 0, y = 0, w = 800, h = 600 },
  Button { name = "menu", x = 0, y = 560, w = 100, h = 40 },
}
