-- Asked when "Skip tutorial" is pressed: the level waits, paused, for the answer. Escape
-- keeps the lesson.
ReadFile( "scripts/widgets.lua" )

MakeDialog {
  name = "skipquestion",
  Bitmap { name = "skippanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  Caption( "skiptitle", "tutorial.skip.question", 160, 150, 480, 100, 28 ),
  MenuButton( "skipyes", "tutorial.skip.yes", 160, 330, function()
    PopModal( "skipquestion" )
    SendGameMessage( "ui.game.unpause" )
    SendGameMessage( "ui.tutorial.skip" )
  end ),
  MenuButton( "skipno", "tutorial.skip.no", 420, 330, function()
    PopModal( "skipquestion" )
    SendGameMessage( "ui.game.unpause" )
  end, true, true ),
}
