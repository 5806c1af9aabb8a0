-- Choosing a player: one radio button per player (up to ten), and buttons to play as the
-- chosen one, add a player, rename or delete the chosen one. The names come from the
-- player window as values (UpdatePlayerChoices), never as script text, and ready to show:
-- their markup characters are escaped, so a name shows exactly as it was typed.
ReadFile( "scripts/widgets.lua" )

-- Shows the players' names on their buttons and selects the current one.
function UpdatePlayerChoices( current, count, names )
  for i = 0, 9 do
    local name = "button" .. i
    local shown = i < count and i < 10
    EnableWindow( name, shown )
    SetLabel( name, names[i + 1] or "" )
    SetButtonToggleState( name, shown and i == current )
  end
end

local kChosenFace = "images/ui/buttons/menubutton_on"

local function PlayerButton( i )
  -- Two columns of five (the window script has no math library).
  local column = i
  local row = 0
  while column >= 2 do
    column = column - 2
    row = row + 1
  end
  -- The chosen player's button wears the coral face with a tick (a radio shows its second
  -- and fourth faces while checked), so the list says who plays at a glance.
  return Button { name = "button" .. i, type = kRadio, x = 150 + column * 260, y = 120 + row * 58, w = 220, h = 52,
                  graphics = { "images/ui/buttons/menubutton", kChosenFace, "images/ui/buttons/menubutton_over", kChosenFace },
                  mask = kButtonMask,
                  Text { name = "label", x = 0, y = 0, w = 220, h = 52, label = "",
                         font = { kCaptionFont, 20, Color( 255, 255, 255 ) }, flags = kPushButtonAlignment } }
end

local function Refresh()
  SetPlayerChoices()
end

-- The player whose button is down, or nil: with more than ten players the current one
-- can be off the list, and then no button is down.
local function SelectedPlayer()
  for i = 0, 9 do
    if GetButtonToggleState( "button" .. i ) then
      return GetCurrentSelectedUser()
    end
  end
  return nil
end

-- Asks for a new player's name; the list then shows the new player as chosen.
local function AddPlayer()
  DoModal( "scripts/entername.lua" )
  Refresh()
end

-- The ten buttons are one radio group: choosing one lets go of the others.
local buttons = { BeginGroup() }
for i = 0, 9 do
  table.insert( buttons, PlayerButton( i ) )
end

MakeDialog {
  ChoosePlayerWindow { name = "chooseplayer", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/options" },
    Caption( "title", "players_title", 0, 40, 800, 60, 40, Color( 250, 240, 220 ) ),
    Group( buttons ),
    MenuButton( "new", "players_new", 30, 480, AddPlayer ),
    MenuButton( "rename", "players_rename", 290, 420, function()
      -- With nobody left to rename, the name typed makes a new player instead of being lost.
      if GetNumUsers() == 0 then
        AddPlayer()
        return
      end
      local selected = SelectedPlayer()
      if not selected then
        return
      end
      SetCurrentUser( selected )
      gRenaming = true
      DoModal( "scripts/entername.lua" )
      gRenaming = nil
      Refresh()
    end ),
    MenuButton( "delete", "players_delete", 30, 420, function()
      local selected = SelectedPlayer()
      if selected then
        DeleteUser( selected )
      end
      Refresh()
    end ),
    MenuButton( "choose", "players_choose", 550, 480, function()
      if GetNumUsers() > 0 then
        -- Nothing chosen keeps the current player.
        local selected = SelectedPlayer()
        if selected then
          SetCurrentUser( selected )
        end
      else
        -- Play needs a player to keep the progress: after the last one was deleted, the
        -- name is asked as at the first start.
        DoModal( "scripts/entername.lua" )
      end
      CloseWindow( "chosen" )
    end ),
  },
}
