-- The gym's tables: tuning, music, the machines and stations, the customers, Kesh, the level
-- intros and the tutorials. The main loop runs this file once, before any level is built:
-- the level window reads the tuning table the moment it is made.
--
-- Times are in milliseconds unless a key says seconds. Energy runs from 0 to 10 (the energy
-- bar has eleven frames); a workout goal is full at 17.

KRBrellum_Setting = {
  Scoring_Define = {
    -- Points for a service. Payment when a customer leaves is the bigger part of a score
    -- (see Customers); services add a steady trickle that rewards a busy heroine.
    Scoring_Towel = 30,
    Scoring_TV = 20,                    -- no television in this gym
    Scoring_Repair_Machine = 40,
    Scoring_Sweating = 20,              -- a towel for a customer panicking in a sweat
    Scoring_Water = 15,
    Scoring_Juice = 35,
    Scoring_Snack = 30,
    Scoring_Disaster = 50,              -- a shower mended
    Scoring_Clean_Manchine = 10,
    Scoring_Recycle_Bottle = 5,
    Scoring_Recycle_Towel = 5,
    Scoring_Chaining_Bonus = 5,         -- per extra link of a chain of like services
    Scoring_Seating = 10,
    Scoring_Favotie_Machine = 10,       -- unused
    Scoring_Personal_Training = 5,
    Scoring_Color_Matching = 15,        -- times the run of matches on one object
    Scoring_Relationship_Bonus = 20,
    Scoring_Shower = 20,

    -- Energy changes, in energy points out of 10.
    Energy_Bonus_Tv_Request = 2,        -- unused
    Energy_Bonus_BodyBuilder_Teenager = 1,  -- unused
    Energy_Bonus_BodyBuilder_Women = 2, -- a friend arrives on the next machine
    Energy_Bonus_HungryMan_Senior = 1,  -- unused
    Energy_Bonus_Sweat = 1,             -- lost by a neighbour of a sweating customer
    Energy_Bonus_Request_Not_Filled = 1,  -- unused
    Energy_Bonus_Disaster = 1,
    Energy_Bonus_Trainner = 1,          -- unused
    Energy_Bonus_Repair = 2,
    Energy_Bonus_ColorMatching_Machine = 1,
    Energy_Bonus_ColorMatching_Mat = 2,
    Energy_Bonus_ColorMatching_Shower = 1,

    -- Kesh cheering a customer on fills its goals this many times faster.
    Kesh_Personal_Training_Modifier = 2.0,

    Sweating_Timer = 4000,              -- a sweating customer bothers its neighbours this often
    Tv_Disaster_Timer_Initial = 10000,  -- unused
    Tv_Disaster_Timer_After_5Sec = 5000,  -- unused
    Shower_Disaster_Timer_Initial = 5000,  -- first complaint after a shower breaks
    Shower_Disaster_Timer_After_5Sec = 5000,  -- and again this often until it is mended
    Other_Disaster_Timer_Initial = 10000,  -- unused
    Other_Disaster_Timer_After_5Sec = 5000,  -- unused
    Request_Timer_Delay = 4000,         -- a waiting request costs energy this often ...
    Heart_Lost_On_Request_Delay = 1,    -- ... this much each time
    Flee_In_Panic_Timer_Delay = 3000,   -- from panic to the door

    -- Price factor of decorations per venue.
    UpgradeCostModifier_Venue1 = 1.0,
    UpgradeCostModifier_Venue2 = 1.2,
    UpgradeCostModifier_Venue3 = 1.4,
    UpgradeCostModifier_Venue4 = 1.6,
    UpgradeCostModifier_Venue5 = 1.8,
  },
}

-- Songs are path .. folder .. name .. i .. ".ogg" for i from 0 to sizeChunk - 1.
DataHeader = { path = "audio/music/", name = "song" }
MusicVenue1 = { folder = "gym/", sizeChunk = 3 }

-- Machines, stations and showers, by the name a level places them under. The last digit is
-- the upgrade level; art folders end in the same digit, and a machine also shows the look of
-- the folder ending in 2 (and a mat of level 0 the one ending in 3).
--   nID: 0-2 cardio, 9-11 strength, 15-17 rowing, 21-23 mat; stations 24-26 water,
--        27-29 towel, 30-32 juice, 33-35 snack.
--   nWorkOutType: 1 cardio, 2 strength, 3 rowing (both), 4 stretching mat.
--   fModifierLvl: a machine's goal-fill factor; what a station's item gives (energy).
--   nTimeAction: seconds a station takes to make an item, or a customer stays in a shower.
--   nGoalUnit: the workout bonus of a juice; nNumberUnit: items a station holds.
Machines = {
  trendmill1 = { sAssetPath = "assets/images/machines/treadmill1", nID = 0, nWorkOutType = 1,
                 fModifierLvl = 1.0, nCost = 1000 },
  bench1 = { sAssetPath = "assets/images/machines/bench1", nID = 9, nWorkOutType = 2,
             fModifierLvl = 1.0, nCost = 1000 },
  rowing1 = { sAssetPath = "assets/images/machines/rowing1", nID = 15, nWorkOutType = 3,
              fModifierLvl = 0.8, nCost = 1500 },
  stretchingmat1 = { sAssetPath = "assets/images/machines/mat1", nID = 21, nWorkOutType = 4,
                     fModifierLvl = 1.0, nCost = 500 },

  waterstation1 = { sAssetPath = "assets/images/stations/water1", nID = 24, nWorkOutType = 0,
                    fModifierLvl = 3, nCost = 500, nTimeAction = 0, nGoalUnit = 0, nNumberUnit = 6 },
  towelstation1 = { sAssetPath = "assets/images/stations/towel1", nID = 27, nWorkOutType = 0,
                    fModifierLvl = 2, nCost = 500, nTimeAction = 0, nGoalUnit = 0, nNumberUnit = 8 },
  juicestation1 = { sAssetPath = "assets/images/stations/juice1", nID = 30, nWorkOutType = 0,
                    fModifierLvl = 3, nCost = 800, nTimeAction = 5, nGoalUnit = 4, nNumberUnit = 1 },
  snackstation1 = { sAssetPath = "assets/images/stations/snack1", nID = 33, nWorkOutType = 0,
                    fModifierLvl = 0, nCost = 800, nTimeAction = 8, nGoalUnit = 0, nNumberUnit = 1 },

  shower1 = { sAssetPath = "assets/images/showers/shower1", nID = 40, nWorkOutType = 0,
              fModifierLvl = 1.0, nCost = 1000, nTimeAction = 4 },
}

-- Customer types. Goals: 1 cardio, 2 strength, -1 none; a goal fills by fGoalFillRate per
-- second (times the machine's factor) up to 17. Waiting costs one energy every
-- fTimerDecayWaiting ms; a customer leaving after the shower pays nPayment, less when it
-- leaves tired; one that flees costs 25 + 25 per 50 of its payment.
--   nID: 1-6 and 7-12 are the two groups that cheer each other on; only 1 and 11 start it.
--   sArtName: the type whose looks it wears (images/characters/customers/ and the name in
--   lower case); its own name when left out.
Customers = {
  -- Light and patient: one cardio goal, quick to fill. Cheers on the hungry men on the
  -- machines beside its first one (the groups below).
  Jogger = { nID = 1, nMaxEnergy = 10, nStartingEnergy = 8,
             nBrellumGoal1 = 1, nBrellumGoal2 = -1, nBrellumGoal3 = -1,
             nFavMachine = 0, nSweaty = 0, nPayment = 100, nSelectable = 1,
             fGoalFillRate = 1.7, fTimerDecayWaiting = 4000, nDecayWorkingOut = 0, fSpcRequest = 0 },
  -- Strength, then cardio; sweats, pays well, and has little patience.
  HungryManC = { nID = 8, nMaxEnergy = 10, nStartingEnergy = 6,
                 nBrellumGoal1 = 2, nBrellumGoal2 = 1, nBrellumGoal3 = -1,
                 nFavMachine = 0, nSweaty = 1, nPayment = 150, nSelectable = 1,
                 fGoalFillRate = 1.4, fTimerDecayWaiting = 3000, nDecayWorkingOut = 0, fSpcRequest = 0 },
  -- The same fellow on a serious day (he wears HungryManC's art): three goals, the best payer.
  HungryManS = { sArtName = "HungryManC", nID = 9, nMaxEnergy = 10, nStartingEnergy = 7,
                 nBrellumGoal1 = 2, nBrellumGoal2 = 2, nBrellumGoal3 = 1,
                 nFavMachine = 0, nSweaty = 1, nPayment = 220, nSelectable = 1,
                 fGoalFillRate = 1.3, fTimerDecayWaiting = 2500, nDecayWorkingOut = 0, fSpcRequest = 0 },
}

-- Kesh walks this many pixels a second.
Kesh = {
  Kesh = { nSpeed = 160, nSpeedUpgrade1 = 190, nSpeedUpgrade2 = 220,
           nCostUpgradeLvl1 = 1000, nCostUpgradeLvl2 = 2000, nCostUpgradeLvl3 = 3000 },
}

-- The figure on the intro card of a level that brings something new to look out for (a new
-- customer, machine or station, or the first showers that break down): the figure (a
-- customer's colour layer second, which the card tints in the clothes of that customer),
-- left of the intro text, with its caption under it.
IntroAnimOverview = {
  Venue1 = {
    Level1 = { nbLayer = 2, assetname1 = "assets/images/characters/customers/hungrymanc/stand/idle0_l1.xml",
               assetname2 = "assets/images/characters/customers/hungrymanc/stand/idle0_l0.xml",
               x = 150, y = 230, scale = 1.0, tx = 137, ty = 336, TittleLabel = "intro.newcustomer.hungrymanc" },
    Level2 = { nbLayer = 2, assetname1 = "assets/images/characters/customers/jogger/stand/idle0_l1.xml",
               assetname2 = "assets/images/characters/customers/jogger/stand/idle0_l0.xml",
               x = 150, y = 230, scale = 1.0, tx = 137, ty = 336, TittleLabel = "intro.newcustomer.jogger" },
    Level3 = { nbLayer = 1, assetname1 = "assets/images/machines/rowing1/normal.xml",
               x = 141, y = 248, scale = 0.75, tx = 137, ty = 336, TittleLabel = "intro.rowing" },
    Level5 = { nbLayer = 1, assetname1 = "assets/images/stations/juice1/normal.xml",
               x = 148, y = 248, scale = 0.75, tx = 137, ty = 336, TittleLabel = "intro.juicebar" },
    Level6 = { nbLayer = 2, assetname1 = "assets/images/showers/shower1/disaster_l0.xml",
               assetname2 = "assets/images/showers/shower1/disaster_l1.xml",
               x = 150, y = 212, scale = 0.8, tx = 137, ty = 336, TittleLabel = "intro.brokenshower" },
    Level7 = { nbLayer = 1, assetname1 = "assets/images/machines/mat1/normal.xml",
               x = 141, y = 248, scale = 0.75, tx = 137, ty = 336, TittleLabel = "intro.mat" },
    Level8 = { nbLayer = 2, assetname1 = "assets/images/characters/customers/hungrymanc/stand/idle0_l1.xml",
               assetname2 = "assets/images/characters/customers/hungrymanc/stand/idle0_l0.xml",
               x = 150, y = 230, scale = 1.1, tx = 137, ty = 336, TittleLabel = "intro.newcustomer.hungrymans" },
  },
}

-- The tutorials. Each step shows the text "tutorial_<tutorialNumber>" and runs its
-- instructions in order; a step must count its instructions exactly.
local function Step( number, position, instructions )
  local step = { nbInstructions = table.getn( instructions ), position = position,
                 tutorialNumber = number, takeOccurence = 1, lockPopup = "false", enableArrow = "true" }
  for i = 1, table.getn( instructions ) do
    local instruction = instructions[i]
    step["instruction" .. i] = { command = instruction[1], param1 = instruction[2] or "",
                                 param2 = instruction[3] or "" }
  end
  return step
end

local function Tutorial( restricted, unrestricted, steps )
  local level = { nbCommand = table.getn( steps ), nbUpgradeStep = 0, userRestriction = restricted,
                  nbCommandUnRestricted = unrestricted }
  for i = 1, table.getn( steps ) do
    level["tutorial" .. i] = steps[i]
  end
  return level
end

tutorial = {
  Venue1 = {
    -- The skip button stays up through the first two levels.
    SkipTutorialNbLevelAlwaysOpen = 2,
    -- The first day: seat a customer, fetch water, move him to his next machine, send him
    -- to the shower, clean up. The player may act only where the step points until the last.
    Level1 = Tutorial( "true", 1, {
      -- On the left, clear of the arrow beside Hank at the rope.
      Step( 1, "Left", { { "Overview", "HungryManC" } } ),
      Step( 2, "Right", { { "GoMachine", "HungryManC", "bench" } } ),
      Step( 3, "Left", { { "ClickStation", "WaterStation" } } ),
      Step( 4, "Left", { { "ClickCustomer", "HungryManC" } } ),
      -- Waits, with the gym running, until his strength goal is full (17).
      Step( 5, "Right", { { "CardioPause", "HungryManC", "17" }, { "GoMachine", "HungryManC", "trendmill" } } ),
      Step( 6, "Left", { { "GoShower", "trendmill" } } ),
      -- Both machines he used are dirty: each is named and cleaned before the gym opens up.
      Step( 7, "Left", { { "ClickMachine", "trendmill" } } ),
      Step( 12, "Left", { { "ClickMachine", "bench" } } ),
      Step( 8, "Left", { { "PickFloorItem", "Water" }, { "ClickStation", "WaterStation" } } ),
      Step( 9, "Right", { { "PauseShowing", "1000", "true" } } ),
    } ),
    -- Towels: the first jogger is seated, asks for a towel a moment later, and gets one.
    Level2 = Tutorial( "true", 0, {
      Step( 10, "Right", { { "GoMachine", "Jogger", "trendmill" } } ),
      Step( 11, "Left", { { "RequestStop", "Jogger", "Towel" }, { "ClickStation", "TowelStation" },
                          { "ClickCustomer", "Jogger" } } ),
    } ),
  },
}
