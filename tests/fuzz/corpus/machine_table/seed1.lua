Machines = {
  Treadmill1 = { sAssetPath = "assets/images/machines/treadmill1", nID = 0, nWorkOutType = 1, fModifierLvl = 1.5, nCost = 100 },
  Water1 = { sAssetPath = "assets/images/stations/water1", nID = 24, nNumberUnit = 6, nTimeAction = 2 },
  Odd1 = { sAssetPath = 7, nID = "x", nCost = 1e300, fModifierLvl = 0/0 },
}
