-- A card that tells the player something over the screen below it, with an OK button
-- (Return and Escape press it too). The window that pushes it names the labels of its
-- title and of its text.
ReadFile( "scripts/widgets.lua" )

local told = gDialogTable or {}

MakeDialog {
  Bitmap { name = "noticepanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  -- The title sits in the panel's title band, its top 18 to 78 pixels.
  Caption( "noticetitle", told.title or "", 140, 88, 520, 60, 32 ),
  -- Room for six lines: a text may name a file by its whole path.
  Caption( "noticetext", told.body or "", 160, 160, 480, 200, 22 ),
  MenuButton( "noticeok", "notice_ok", 290, 390, function() CloseWindow( "ok" ) end, true, true ),
}
