-- The pause screen the level opens over itself (Escape, or losing the window's focus):
-- play on, start the level again, or go back to the menu. Escape presses "pauseresume"
-- (the level window registers the key).
ReadFile( "scripts/widgets.lua" )

MakeDialog {
  name = "pause",
  Bitmap { name = "pausepanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  -- The title sits in the panel's title band, its top 18 to 78 pixels.
  Caption( "pausetitle", "pause_title", 140, 88, 520, 60, 30 ),
  MenuButton( "pauseresume", "pause_resume", 290, 230, function()
    PopModal( "pause" )
    SendGameMessage( "ui.game.unpause" )
  end ),
  MenuButton( "pauserestart", "pause_restart", 290, 300, function()
    SendGameMessage( "ui.dialog.restartlevel.title" )
  end ),
  MenuButton( "pausemenu", "pause_menu", 290, 370, function()
    SendGameMessage( "ui.pause.quit" )
  end ),
}
