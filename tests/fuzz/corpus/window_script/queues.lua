gMessageQueue = { CreateNamedMessage( 1000, "a" ), 5 }
return function()
  Pause( 100, true )
  DisplaySplash( "intro", "splash.png", 60 )
  FlushMessages()
  DisplayDialog { "fuzz.lua" }
  SwapToModal( "fuzz.lua" )
  DestroyWindow( "panel" )
  PopModal( "nothing" )
end
