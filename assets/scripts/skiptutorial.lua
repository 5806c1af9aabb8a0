-- Asked when "Skip lesson" is pressed: the level waits, paused, for the answer. Escape
-- keeps the lesson.
ReadFile( "scripts/widgets.lua" )

MakeDialog {
  name = "skipquestion",
  Bitmap { name = "skippanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  -- The question is the card's title, in the panel's title band (its top 18 to 78 pixels);
  -- what skipping means stands under it.
  Caption( "skiptitle", "tutorial.skip.question", 140, 88, 520, 60, 30 ),
  Caption( "skipnote", "tutorial.skip.note", 160, 180, 480, 100, 24 ),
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
