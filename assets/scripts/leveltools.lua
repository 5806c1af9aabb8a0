-- What every level script shares: short ways to write the gym's objects and customers, and
-- the level screen. A level script reads this file, defines the global "Level", then calls
-- BuildLevelScreen().

-- A machine (columns 0-2), a station (column 4, rows 0-3) or a shower (column 5).
function Place( name, column, row )
  return { sName = name, nColumn = column, nRow = row or 0 }
end

-- A customer of the given type arriving `delay` seconds into the level. `events` may name
-- color (0 white, 1 green, 2 blue, 3 red, 4 yellow) and the customer's events, each "n," or
-- "n,m," with thresholds of workout progress (17 per full goal): an event `word` is the entry's
-- key "s" .. Word .. "Event" (towel: sTowelEvent; the events are the request events of the
-- game's item kinds, and sweat). An event left out is none; the data checks name an event
-- the game does not read. A customer asks (and sweats) only while a goal is left to fill, so
-- a threshold must stay below 17 times her goals: below 17 for a jogger's one goal, below 51
-- for three; the data checks name one at or past it.
function Customer( name, delay, events )
  local entry = { sName = name, nDelaySecond = delay, nColorMatchColor = 0 }
  for word, value in pairs( events or {} ) do
    if word == "color" then
      entry.nColorMatchColor = value
    else
      entry["s" .. string.upper( string.sub( word, 1, 1 ) ) .. string.sub( word, 2 ) .. "Event"] = value
    end
  end
  return entry
end

-- Every level has Kesh.
kKeshOnly = { Objects = { Kesh = "Kesh" } }

local kButtonFont = "fonts/rounded_sans.mvec"

-- A game button with a caption, the size of the dialog buttons' pictures (130 x 42) unless a
-- size is given; the level window moves and shows the named ones itself.
local function LevelButton( name, label, x, y, faces, mask, command, w, h )
  return KRButton { name = name, x = x, y = y, w = w or 130, h = h or 42, label = label,
                    graphics = faces, command = command,
                    buttonAttribut = { policeSize = 18, font = kButtonFont, color = Color( 255, 255, 255 ),
                                       mask = mask } }
end

local kOrangeFaces = { "images/ui/buttons/but61", "images/ui/buttons/but62", "images/ui/buttons/but63" }
local kGreenFaces = { "images/ui/buttons/but74", "images/ui/buttons/but75", "images/ui/buttons/but76" }
-- The Menu button sits in the HUD bar, right of the cash slot.
local kHudMenuFaces = { "images/ui/buttons/hudmenu", "images/ui/buttons/hudmenu_down", "images/ui/buttons/hudmenu_over" }

-- The level screen: the gym floor, the level window over it, and the buttons the level
-- window shows when they are needed (the menu during play, the tutorial's skip and
-- continue). The dialog's name is the one the level flow closes back to.
function BuildLevelScreen()
  MakeDialog {
    name = "LevelDialogGenerator",
    Bitmap { name = "gymfloor", x = 0, y = 0, image = "images/backgrounds/themes/gym/gym" },
    GameWindow { name = "GameWindow", x = 0, y = 0, w = 800, h = 600 },
    LevelButton( "menu", "ingame.menu", 478, 530, kHudMenuFaces, "images/ui/buttons/hudmenu_mask",
                 function() SendGameMessage( "ui.game.pause" ) end, 136, 44 ),
    LevelButton( "skiptutorial", "tutorial.skip", 640, 560, kOrangeFaces, "images/ui/buttons/xl_mask",
                 function() SendGameMessage( "ui.tutorial.askskip" ) end ),
    LevelButton( "ContinueTutorial", "tutorial.continue", 0, 0, kGreenFaces, "images/ui/buttons/green_xl_mask",
                 function() ButtonContinue() end ),
  }
end
