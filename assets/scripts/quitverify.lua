-- Asked when the window's close button or the menu's Quit is pressed: quit, or go back to
-- the game.
ReadFile( "scripts/widgets.lua" )

local function Build()
  MakeDialog {
    Bitmap { name = "quitpanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
    Caption( "quittitle", "quit_question", 140, 150, 520, 80, 30 ),
    MenuButton( "quityes", "quit_yes", 160, 330, function() PostMessage( CreateNamedMessage( kQuitNow, "" ) ) end ),
    -- Escape answers it, as it answers the game's other questions.
    MenuButton( "quitno", "quit_no", 420, 330, function()
      PopModal( gQuitVerifyId )
      gQuitVerifyId = nil
    end, false, true ),
  }
end

-- Only one question at a time: a second close request while it shows quits at once.
if gQuitVerifyId then
  PostMessage( CreateNamedMessage( kQuitNow, "" ) )
else
  gQuitVerifyId = PushModal( "quitverify" )
  Build()
end
