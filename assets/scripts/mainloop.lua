-- The game's screen flow. A first start asks for a name; then the menu shows until the
-- game ends, and each of its answers opens the screen it names.
ReadFile( "scripts/widgets.lua" )
-- The gym's tables must exist before the first level window is made.
ReadFile( "scripts/data.lua" )

return function()
  if GetNumUsers() == 0 then
    DoModal( "scripts/entername.lua" )
  end
  while true do
    gMenuBuilt = false
    local choice = DoModal( "scripts/menu.lua" )
    if choice == "options" then
      DoModal( "scripts/options.lua" )
    elseif choice == "players" then
      DoModal( "scripts/chooseplayer.lua" )
    elseif choice == "hiscores" then
      DoModal( "scripts/hiscores.lua" )
    elseif choice == "moregames" then
      DoModal( "scripts/xsell.lua" )
    elseif not gMenuBuilt then
      -- The menu could not be built, and that is logged. Trying again would only log it
      -- again, so the flow stays here; the window's close button still asks to quit.
      while true do
        WaitForMessage()
      end
    end
  end
end
