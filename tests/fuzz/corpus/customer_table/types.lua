Customers = {
  Runner = { nID = 3, nMaxEnergy = 10, nStartingEnergy = 8, nBrellumGoal1 = 1, nBrellumGoal2 = -1,
             nBrellumGoal3 = -1, nPayment = 100, fGoalFillRate = 1.0, fTimerDecayWaiting = 2000 },
  Odd = { nID = "x", nMaxEnergy = 1e300, fGoalFillRate = 0/0, nBrellumGoal1 = {} },
}
CustomerEntry = {
  { sName = "Runner", nDelaySecond = 4, sTowelEvent = "10,20,", sJuiceEvent = 12, nColorMatchColor = 3 },
  { sName = 5, sBrokenEvent = {}, sSweatEvent = "1,2,3,4," },
}
