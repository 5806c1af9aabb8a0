-- More games: the games listed in "xsell/xsell.xml", each with a button and a link that
-- open its page, and the site's own page. The buttons are laid out by their centres: the
-- window centres them when SetupXSell fills it.
ReadFile( "scripts/widgets.lua" )

local function Game( n, y )
  return Caption( "descrip" .. n, "", 60, y, 440, 60, 19, nil, kHAlignLeft + kVAlignCenter ),
         MenuButton( "xsellbutton" .. n, "xsell_visit", 640, y + 30, function() LaunchGameLink( n ) end )
end

local d1, b1 = Game( 1, 190 )
local d2, b2 = Game( 2, 260 )
local d3, b3 = Game( 3, 330 )

MakeDialog {
  XSellWindow { name = "xsell", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/options" },
    Caption( "title", "xsell_title", 0, 30, 800, 60, 40, Color( 250, 240, 220 ) ),
    Caption( "centertext1", "", 0, 100, 800, 30, 22, Color( 255, 220, 120 ) ),
    Caption( "centertext2", "", 0, 132, 800, 30, 18 ),
    d1, b1, d2, b2, d3, b3,
    MenuButton( "gamesite", "xsell_site", 400, 452, function() LaunchGameLink( 0 ) end ),
    MenuButton( "done", "xsell_done", kDoneX, kDoneY, function() CloseWindow( "done" ) end, false, true ),
  },
}
SetupXSell()
