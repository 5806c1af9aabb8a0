return function()
  local id = PushModal( "menu" )
  MakeDialog { Window { name = "panel", x = 10, y = 20, w = 100, h = 50,
                        SetStyle { font = "x" }, Window { name = "inner", w = kMax, h = 10 } },
               Group { FitToChildren() } }
  local m = WaitForMessage( 50 )
  PostMessage( CreateCloseMessage() )
  WaitForCloseMessage( id )
  answer = DoModal( "fuzz.lua" )
end
