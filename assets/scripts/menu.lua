-- The main menu: the gym's front door, a greeting for the player and the menu buttons.
-- Story and endless play start through PlayButton; the other buttons answer the main
-- loop with the screen to open.
MakeDialog {
  MainMenu { name = "menu", x = 0, y = 0, w = 800, h = 600,
    -- The game's name is painted on the sign of the background picture.
    Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/menu" },
    Caption( "txplayername", "menu_welcome", 250, 120, 300, 30, 20, Color( 250, 240, 220 ) ),
    Caption( "welcome", "", 250, 150, 300, 34, 26, Color( 255, 220, 120 ) ),
    -- Five buttons 56 pixels apart below the greeting, then More games and Quit side by side:
    -- the last row stands on the wall, clear of the grass strip along the bottom (its edge at
    -- row 528), and under the quit question's card. Without More games the menu window puts
    -- Quit in the middle of its row.
    MenuButton( "story", "menu_story", 290, 186, function() SetCurrentGameMode( 0 ) PlayButton() end ),
    MenuButton( "endless", "menu_endless", 290, 242, function() SetCurrentGameMode( 1 ) PlayButton() end ),
    MenuButton( "changeplayer", "menu_players", 290, 298, function() CloseWindow( "players" ) end ),
    MenuButton( "options", "menu_options", 290, 354, function() CloseWindow( "options" ) end ),
    MenuButton( "hiscores", "menu_hiscores", 290, 410, function() CloseWindow( "hiscores" ) end ),
    -- Shown only when the game has a cross-sell file.
    MenuButton( "moregames", "menu_moregames", 170, 466, function() CloseWindow( "moregames" ) end ),
    -- Asks first, as the window's close button does.
    MenuButton( "quit", "menu_quit", 410, 466, function() ReadFile( "scripts/quitverify.lua" ) end ),
  },
}
-- Tells the main loop that the menu stood: a menu that cannot be built is not tried again.
gMenuBuilt = true
