-- The pause screen the level opens over itself (Escape, or losing the window's focus):
-- play on, start the level again, or go back to the menu. Escape presses "pauseresume"
-- (the level window registers the key).
ReadFile( "scripts/widgets.lua" )

-- Going back to the menu or starting again in the middle of a day ends it as quitting does, so
-- each asks the same way first and says what is lost: the day under way is not kept (an
-- endless run keeps its best cash).
local kLeaveAsks = {
  questions = { day = "leave_question_day", run = "leave_question_run" },
  notes = { day = "quit_note_day", run = "quit_note_run" },
  yes = "leave_yes",
  message = "ui.pause.quit",
}
local kRestartAsks = {
  questions = { day = "restart_question_day", run = "restart_question_run" },
  notes = { day = "restart_note_day", run = "quit_note_run" },
  yes = "restart_yes",
  message = "ui.dialog.restartlevel.title",
}

local function AskThenSend( asks )
  local underWay = ""
  if LevelUnderWay then underWay = LevelUnderWay() end
  local question = asks.questions[ underWay ]
  if question then
    -- Opened by a click, it takes no click in its first moment, as the pause card does.
    SendGameMessage( "ui.game.holdclicks" )
    local answer = DisplayDialog { "scripts/question.lua", question = question, note = asks.notes[ underWay ],
                                   yes = asks.yes, no = "leave_no" }
    -- Kept, the pause card stays as it was.
    if answer ~= "yes" then return end
  end
  SendGameMessage( asks.message )
end

MakeDialog {
  name = "pause",
  Bitmap { name = "pausepanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  -- The title sits in the panel's title band, its top 18 to 78 pixels.
  Caption( "pausetitle", "pause_title", 140, 88, 520, 60, 30 ),
  MenuButton( "pauseresume", "pause_resume", 290, 230, function()
    PopModal( "pause" )
    SendGameMessage( "ui.game.unpause" )
  end ),
  MenuButton( "pauserestart", "pause_restart", 290, 300, function() AskThenSend( kRestartAsks ) end ),
  MenuButton( "pausemenu", "pause_menu", 290, 370, function() AskThenSend( kLeaveAsks ) end ),
}
