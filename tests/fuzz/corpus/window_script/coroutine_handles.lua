local co = coroutine.create( function()
  local id = PushModal( "m" )
  MakeDialog { Window { name = "w", w = 10, h = 10 } }
  SetCommand( "w", function() end )
  PostMessage( CreateNamedMessage( 1000, "posted" ) )
  PostMessageToParent( CreateCloseMessage() )
end )
coroutine.resume( co )
co = nil
collectgarbage()
return function() while true do WaitForMessage( 20 ) end end
