-- What every level script shares: short ways to write the gym's objects and customers, and
-- the level screen. A level script reads this file, defines the global "Level", then calls
-- BuildLevelScreen().

-- A machine (columns 0-2), a station (column 4, rows 0-3) or a shower (column 5).
function Place( name, column, row )
  return { sName = name, nColumn = column, nRow = row or 0 }
end

-- A customer of the given type arriving `delay` seconds into the level. `events` may name
-- towel, broken, sweat, juice (each "n," or "n,m," with thresholds of workout progress, 17 per
-- full goal) and color (0 white, 1 green, 2 blue, 3 red, 4 yellow).
function Customer( name, delay, events )
  events = events or {}
  return { sName = name, nDelaySecond = delay,
           sTowelEvent = events.towel or "", sBrokenEvent = events.broken or "",
           sSweatEvent = events.sweat or "", sTvEvent = "", sJuiceEvent = events.juice or "",
           nColorMatchColor = events.color or 0 }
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
