-- Fixture story level 1.1: two machines, a water station, a shower, the heroine and two
-- customers; an easy pass goal.
Level = {
  LevelScore = { nScorePass = 100, nScoreExpert = 300 },
  WOMachines = { Objects = {
    { sName = "bench1", nColumn = 0, nRow = 0 },
    { sName = "bike1", nColumn = 1, nRow = 1 },
    { sName = "waterstation1", nColumn = 4, nRow = 0 },
    { sName = "shower1", nColumn = 5, nRow = 0 },
  } },
  Disasters = { Objects = { Shower = "" } },
  Kesh = { Objects = { Kesh = "Kesh" } },
  CustomerEntry = { Objects = {
    { sName = "Jogger", nDelaySecond = 0, sTowelEvent = "", sBrokenEvent = "", sSweatEvent = "", sTvEvent = "",
      sJuiceEvent = "", nColorMatchColor = 0 },
    { sName = "HungryManS", nDelaySecond = 2, sTowelEvent = "", sBrokenEvent = "", sSweatEvent = "", sTvEvent = "",
      sJuiceEvent = "", nColorMatchColor = 0 },
  } },
}

MakeDialog {
  name = "LevelDialogGenerator",
  GameWindow { name = "GameWindow", x = 0, y = 0, w = 800, h = 600 },
  Button { name = "menu", x = 0, y = 560, w = 100, h = 40 },
  Button { name = "skiptutorial", x = 640, y = 560, w = 100, h = 40 },
  Button { name = "ContinueTutorial", x = 300, y = 300, w = 100, h = 40 },
  Button { name = "ContinueTutorialtx", x = 300, y = 300, w = 100, h = 40 },
}
