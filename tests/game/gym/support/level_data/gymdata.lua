-- The game data of the level test bench: the tuning table, the music tables and small
-- definition tables for the objects the fixture levels place. Values are chosen to be easy
-- to reason about in tests, not to play well.
KRBrellum_Setting = {
  Scoring_Define = {
    Scoring_Towel = 10, Scoring_TV = 11, Scoring_Repair_Machine = 12, Scoring_Sweating = 13,
    Scoring_Water = 14, Scoring_Juice = 15, Scoring_Snack = 16, Scoring_Disaster = 17,
    Scoring_Clean_Manchine = 18, Scoring_Recycle_Bottle = 19, Scoring_Recycle_Towel = 20,
    Scoring_Chaining_Bonus = 21, Scoring_Seating = 22, Scoring_Favotie_Machine = 23,
    Scoring_Personal_Training = 24, Scoring_Color_Matching = 25, Scoring_Relationship_Bonus = 26,
    Scoring_Shower = 27,
    Energy_Bonus_Tv_Request = 1, Energy_Bonus_BodyBuilder_Teenager = 2, Energy_Bonus_BodyBuilder_Women = 3,
    Energy_Bonus_HungryMan_Senior = 4, Energy_Bonus_Sweat = 1, Energy_Bonus_Request_Not_Filled = 1,
    Energy_Bonus_Disaster = 1, Energy_Bonus_Trainner = 1, Energy_Bonus_Repair = 2,
    Energy_Bonus_ColorMatching_Machine = 1, Energy_Bonus_ColorMatching_Mat = 1,
    Energy_Bonus_ColorMatching_Shower = 1, Kesh_Personal_Training_Modifier = 1.5,
    Sweating_Timer = 5000, Tv_Disaster_Timer_Initial = 10000, Tv_Disaster_Timer_After_5Sec = 5000,
    Shower_Disaster_Timer_Initial = 10000, Shower_Disaster_Timer_After_5Sec = 5000,
    Other_Disaster_Timer_Initial = 10000, Other_Disaster_Timer_After_5Sec = 5000,
    Request_Timer_Delay = 8000, Heart_Lost_On_Request_Delay = 4000, Flee_In_Panic_Timer_Delay = 3000,
    UpgradeCostModifier_Venue1 = 0.5, UpgradeCostModifier_Venue2 = 1, UpgradeCostModifier_Venue3 = 1,
    UpgradeCostModifier_Venue4 = 1, UpgradeCostModifier_Venue5 = 1,
  },
}

DataHeader = { path = "audio/music/", name = "song" }
MusicVenue1 = { folder = "gym/", sizeChunk = 2 }

Machines = {
  bench1 = { sAssetPath = "images/machines/bench1", nID = 9, nWorkOutType = 2, fModifierLvl = 1, nCost = 100 },
  bike1 = { sAssetPath = "images/machines/bike1", nID = 2, nWorkOutType = 1, fModifierLvl = 1, nCost = 100 },
  waterstation1 = { sAssetPath = "images/stations/waterstation1", nID = 24, nWorkOutType = 0, fModifierLvl = 1,
                    nCost = 100, nTimeAction = 2, nGoalUnit = 1, nNumberUnit = 3 },
  towelstation1 = { sAssetPath = "images/stations/towelstation1", nID = 27, nWorkOutType = 0, fModifierLvl = 1,
                    nCost = 100, nTimeAction = 2, nGoalUnit = 1, nNumberUnit = 3 },
  shower1 = { sAssetPath = "images/showers/shower1", nID = 40, fModifierLvl = 1, nCost = 100, nTimeAction = 3 },
}

Customers = {
  Jogger = { nID = 1, nMaxEnergy = 5, nStartingEnergy = 5, nBrellumGoal1 = 1, nBrellumGoal2 = -1,
             nBrellumGoal3 = -1, nSweaty = 0, nPayment = 50, fGoalFillRate = 0.5, fTimerDecayWaiting = 10000 },
  HungryManS = { nID = 3, nMaxEnergy = 5, nStartingEnergy = 5, nBrellumGoal1 = 2, nBrellumGoal2 = -1,
                 nBrellumGoal3 = -1, nSweaty = 0, nPayment = 50, fGoalFillRate = 0.5, fTimerDecayWaiting = 10000 },
}

Kesh = { Kesh = { nSpeed = 150 } }
