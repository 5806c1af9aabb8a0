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
      Step( 1, "Right", { { "Overview", "HungryManC" } } ),
      Step( 2, "Right", { { "GoMachine", "HungryManC", "bench" } } ),
      Step( 3, "Left", { { "ClickStation", "WaterStation" } } ),
      Step( 4, "Left", { { "ClickCustomer", "HungryManC" } } ),
      -- Waits, with the gym running, until his strength goal is full (17).
      Step( 5, "Right", { { "CardioPause", "HungryManC", "17" }, { "GoMachine", "HungryManC", "trendmill" } } ),
      Step( 6, "Left", { { "GoShower", "trendmill" } } ),
      Step( 7, "Left", { { "ClickMachine", "trendmill" } } ),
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
