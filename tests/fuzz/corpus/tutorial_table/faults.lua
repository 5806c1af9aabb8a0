tutorial = { Venue1 = { SkipTutorialNbLevelAlwaysOpen = "2", Level1 = { nbCommand = 3, userRestriction = "true",
  nbCommandUnRestricted = 1,
  tutorial1 = { nbInstructions = 2, position = 4, instruction1 = { command = "Jump" } },
  tutorial3 = { nbInstructions = 1, assets_data = { nb_assets = 3, asset1 = {} },
                instruction1 = { command = "ClickShower", param1 = "true", param2 = "9" } },
  tutorial4 = {} } } }
