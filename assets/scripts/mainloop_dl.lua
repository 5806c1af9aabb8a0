-- The game's start when a distributor ships it with their logo: the logo shows on the
-- game's own backdrop for a few seconds (a click or a key cuts it short), then the screen
-- flow of mainloop.lua goes on as in every other start.
ReadFile( "scripts/widgets.lua" )
local screenFlow = ReadFile( "scripts/mainloop.lua" )

local kLogo = "splash/distributor_logo"
local kLogoTime = 3000
-- Layout codes: centred in the parent.
local kCentred = 80000

local function ShowDistributorLogo()
  InSplashScreen( true )
  local id = PushModal( "distributorsplash" )
  MakeDialog {
    Bitmap { name = "splashbackdrop", x = 0, y = 0, image = "images/backgrounds/bgpopup01" },
    Bitmap { name = "splashpanel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
    Bitmap { name = "distributorlogo", x = kCentred, y = kCentred, image = kLogo },
  }
  Pause( kLogoTime, true )
  PopModal( id )
  InSplashScreen( false )
end

return function()
  ShowDistributorLogo()
  if screenFlow then
    screenFlow()
  end
end
