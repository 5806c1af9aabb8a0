-- The hiscores: ten rows of the player's local table, or of the service's list for one
-- category, with arrows for the game mode and the category. The HiscoreWindow fills the
-- rows and status texts; this script lays them out and keeps the buttons in step through
-- UpdateButtons, which the window calls after every change.
ReadFile( "scripts/widgets.lua" )

local kRowColor = Color( 250, 240, 220 )
local kNoteColor = Color( 255, 220, 120 )
local kSmallButton = { "images/ui/buttons/but61", "images/ui/buttons/but62", "images/ui/buttons/but63" }

-- A 90 x 28 button (the 130 x 42 dialog button shown at 0.69) with a short caption (a
-- string-table label); the window hears its press by name.
local function SmallButton( name, label, x, y )
  return Button { name = name, x = x, y = y, w = 90, h = 28, graphics = kSmallButton, scale = 0.69,
                  Text { name = "label", x = 0, y = 0, w = 90, h = 28, label = label,
                         font = { kCaptionFont, 20, Color( 255, 255, 255 ) }, flags = kPushButtonAlignment } }
end

-- A status line: shown and hidden by the window.
local function Note( name, label, y, color )
  return Caption( name, label, 100, y, 600, 26, 18, color or kNoteColor )
end

-- A message in the middle of an empty table: kept clear of the lockers on both sides of
-- the drawing (their inner edges at x 212 and 588), on up to three lines.
local function MiddleNote( name, label )
  return Caption( name, label, 270, 230, 260, 80, 18, kNoteColor )
end

local window = { name = "hiscores", x = 0, y = 0, w = 800, h = 600,
  Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/options" },
  -- Below the string of lights along the top of the drawing.
  Caption( "title", "hiscores_title", 0, 36, 800, 42, 36 ),
  SmallButton( "gamemodeleft", "hiscores_previous", 220, 78 ),
  Caption( "gamemode", "", 320, 78, 160, 28, 22 ),
  SmallButton( "gamemoderight", "hiscores_next", 490, 78 ),
  SmallButton( "categoryleft", "hiscores_previous", 220, 110 ),
  Caption( "category", "", 320, 110, 160, 28, 20, kNoteColor ),
  SmallButton( "categoryright", "hiscores_next", 490, 110 ),
  Caption( "local", "hiscores_local", 220, 140, 360, 24, 18 ),
  Caption( "global", "hiscores_global", 220, 140, 360, 24, 18 ),
  Caption( "topplayers", "hiscores_topplayers", 220, 140, 360, 24, 18 ),
  SmallButton( "scrollup", "hiscores_up", 620, 166 ),
  Caption( "scrollbar", "", 640, 200, 50, 170, 14 ),
  SmallButton( "scrolldown", "hiscores_down", 620, 376 ),
}

-- Row n: its rank, the player's picture, the name (shrunk by the window to fit) and score,
-- all on the plain wall between the lockers (their inner edges at x 212 and 588).
for n = 1, 10 do
  local y = 140 + n * 24
  table.insert( window, Caption( tostring( n ), "", 232, y, 32, 24, 18, kRowColor, kHAlignRight + kVAlignCenter ) )
  table.insert( window, Bitmap { name = "p1_" .. n, x = 268, y = y + 1, image = "images/ui/buttons/icon/iconexpert",
                                 scale = 0.6 } )
  table.insert( window, Caption( "name" .. n, "", 296, y, 180, 24, 20, kRowColor, kHAlignLeft + kVAlignCenter ) )
  table.insert( window, Caption( "score" .. n, "", 476, y, 104, 24, 20, kRowColor, kHAlignRight + kVAlignCenter ) )
end

for _, note in ipairs { Note( "eligible", "hiscores_eligible", 414 ),
                 Caption( "eligibleasterisk", "", 214, 164, 16, 24, 20, kNoteColor ),
                 Note( "info", "hiscores_info", 440, kRowColor ),
                 MiddleNote( "server", "hiscores_server" ),
                 -- Shown by the window over a table without rows.
                 MiddleNote( "emptylocal", "hiscores_emptylocal" ),
                 MiddleNote( "emptylocalendless", "hiscores_emptylocalendless" ),
                 MiddleNote( "emptyglobal", "hiscores_emptyglobal" ),
                 MiddleNote( "error", "" ),
                 Note( "congratulations", "hiscores_congratulations", 414 ),
                 Note( "dnq", "hiscores_dnq", 414 ),
                 Note( "yourrank", "", 440 ),
                 Note( "yourrankglobalinfo", "hiscores_globalinfo", 440, kRowColor ),
                 Caption( "rankvalue", "", 600, 440, 80, 26, 18, kNoteColor ) } do
  table.insert( window, note )
end

table.insert( window, MenuButton( "view", "hiscores_view", 40, 520 ) )
table.insert( window, MenuButton( "viewlocal", "hiscores_viewlocal", 40, 520 ) )
table.insert( window, MenuButton( "submit", "hiscores_submit", 290, 520 ) )
table.insert( window, MenuButton( "done", "hiscores_done", kDoneX, kDoneY, function() CloseWindow( "done" ) end, true, true ) )

-- The buttons each state offers. The window has already shown or hidden its own texts.
function UpdateButtons()
  local state = GetState()
  local localOnly = IsEnabled( kHiscoreLocalOnly )
  -- "view" and "viewlocal" share a place: one of them shows at a time.
  EnableWindow( "view", not localOnly and state == 0 )
  EnableWindow( "viewlocal", state ~= 0 )
  -- Sending is offered only where a service takes the score.
  EnableWindow( "submit", not localOnly and OnlineScoresSetUp() and ScoreAvailable() )
  -- The modes can be changed in every view: online, a press asks for that mode's list.
  EnableWindow( "gamemodeleft", true )
  EnableWindow( "gamemoderight", true )
  EnableWindow( "categoryleft", state == 4 )
  EnableWindow( "categoryright", state == 4 )
end

MakeDialog { HiscoreWindow( window ) }
