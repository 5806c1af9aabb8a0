-- Fixture story level 1.2: one machine, the heroine and one customer; a pass goal out of
-- reach, so the level is lost.
Level = {
  LevelScore = { nScorePass = 100000, nScoreExpert = 200000 },
  WOMachines = { Objects = { { sName = "bench1", nColumn = 0, nRow = 0 } } },
  Kesh = { Objects = { Kesh = "Kesh" } },
  CustomerEntry = { Objects = {
    { sName = "Jogger", nDelaySecond = 0, sTowelEvent = "", sBrokenEvent = "", sSweatEvent = "", sTvEvent = "",
      sJuiceEvent = "", nColorMatchColor = 0 },
  } },
}

MakeDialog {
  name = "LevelDialogGenerator",
  GameWindow { name = "GameWindow", x = 0, y = 0, w = 800, h = 600 },
  Button { name = "menu", x = 0, y = 560, w = 100, h = 40 },
}
