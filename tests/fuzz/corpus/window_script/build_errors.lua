MakeDialog { Window { name = "outer", w = 50, h = 50 } }
function Broken() MakeDialog { Window { name = "half", function() error( "midway" ) end } } end
return function()
  local id = PushModal( "m" )
  MakeDialog { Window { name = "holder", w = 10, h = 10, function() ReadFile( "fuzz.lua" ) end } }
  SetCommand( "holder", "text" )
  local ok = pcall( Broken )
  ReadFile( "missing.lua" )
  WaitForMessage( 10 )
  PopModal( id )
end
