-- Asked when the window's close button or the menu's Quit is pressed: quit, or go back to
-- the game. Away from play (the name screen, the menu, a day's first or last card) it is a
-- plain quit; in the middle of a day it says what quitting ends: the day under way is not
-- kept (an endless run keeps its best cash).
ReadFile( "scripts/widgets.lua" )

local kQuitQuestions = { day = "quit_question_day", run = "quit_question_run" }
local kQuitNotes = { day = "quit_note_day", run = "quit_note_run" }

local function Build()
  local underWay = ""
  if LevelUnderWay then underWay = LevelUnderWay() end
  local dialog = {
    Bitmap { name = "quitpanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
    -- The question is the card's title: it sits in the panel's title band, its top 18 to 78
    -- pixels, as on the game's other cards.
    Caption( "quittitle", kQuitQuestions[ underWay ] or "quit_question", 140, 88, 520, 60, 30 ),
    MenuButton( "quityes", "quit_yes", 160, 330, function() PostMessage( CreateNamedMessage( kQuitNow, "" ) ) end ),
    -- Escape answers it, as it answers the game's other questions.
    MenuButton( "quitno", "quit_no", 420, 330, function()
      PopModal( gQuitVerifyId )
      gQuitVerifyId = nil
    end, false, true ),
  }
  local note = kQuitNotes[ underWay ]
  if note then table.insert( dialog, Caption( "quitnote", note, 160, 180, 480, 100, 20 ) ) end
  MakeDialog( dialog )
end

-- Only one question at a time: a second close request while it shows quits at once.
if gQuitVerifyId then
  PostMessage( CreateNamedMessage( kQuitNow, "" ) )
else
  gQuitVerifyId = PushModal( "quitverify" )
  Build()
end
