-- A yes-or-no question over the screen that asks it, in the same card as the quit question.
-- DisplayDialog hands it the labels of the question, of a line under it and of the two
-- buttons, and the text the question is about (ready to show: a player's name as the list
-- shows it); it answers "yes" or "no". Escape answers no.
ReadFile( "scripts/widgets.lua" )

local asked = gDialogTable or {}

MakeDialog {
  Bitmap { name = "questionpanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  -- The question sits in the panel's title band, its top 18 to 78 pixels.
  Caption( "question", asked.question or "", 140, 88, 520, 60, 30 ),
  Caption( "questionsubject", "", 140, 165, 520, 44, 28, Color( 255, 220, 120 ) ),
  Caption( "questionnote", asked.note or "", 150, 215, 500, 90, 20 ),
  -- Above the pause card's "Main menu", which asks through this card: the second press of a
  -- double-click there lands on neither answer.
  MenuButton( "questionyes", asked.yes or "", 160, 316, function() CloseWindow( "yes" ) end ),
  MenuButton( "questionno", asked.no or "", 420, 316, function() CloseWindow( "no" ) end, false, true ),
}
-- Set, not looked up: the subject is no label.
SetLabel( "questionsubject", asked.subject or "" )
