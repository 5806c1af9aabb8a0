-- Choosing a player: one radio button per player (up to ten), and buttons to add a player,
-- rename or delete the chosen one and to go back to the menu as the chosen one ("Done", where
-- and as the other screens' way back is, Escape too: play starts on the menu). The names come from the player
-- window as values (UpdatePlayerChoices), never as script text, and ready to show: their
-- markup characters are escaped, so a name shows exactly as it was typed.
ReadFile( "scripts/widgets.lua" )

-- The list has a button for each of this many players; a player past them could not be
-- chosen, renamed or deleted, so no more are made.
local kListedPlayers = 10

-- Shows the players' names on their buttons and selects the current one.
function UpdatePlayerChoices( current, count, names )
  for i = 0, kListedPlayers - 1 do
    local name = "button" .. i
    local shown = i < count
    EnableWindow( name, shown )
    SetLabel( name, names[i + 1] or "" )
    SetButtonToggleState( name, shown and i == current )
  end
  -- A players file from before the limit may hold more: those past the end (the current one
  -- among them, maybe) are reached by deleting players above them.
  if count > kListedPlayers then
    SetLabel( "note", GetString( "players_hidden" ) )
  end
end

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
  for i = 0, kListedPlayers - 1 do
    if GetButtonToggleState( "button" .. i ) then
      return GetCurrentSelectedUser()
    end
  end
  return nil
end

-- Asks for a new player's name; the list then shows the new player as chosen. A full list
-- says why it takes no one more instead.
local function AddPlayer()
  if GetNumUsers() >= kListedPlayers then
    SetLabel( "note", GetString( "players_full" ) )
    return
  end
  SetLabel( "note", "" )
  DoModal( "scripts/entername.lua" )
  Refresh()
end

-- Deleting takes the player's progress with them: the player is named and asked about first.
local function DeletePlayer()
  local selected = SelectedPlayer()
  if not selected then
    return
  end
  -- The name as the list shows it, read before the question covers the list.
  local name = GetLabel( "button" .. selected )
  local answer = DisplayDialog { "scripts/question.lua", question = "players_delete_question", subject = name,
                                 note = "players_delete_note", yes = "players_delete_yes", no = "players_delete_no" }
  -- Kept, the list stays as it was, with the player still picked.
  if answer == "yes" then
    DeleteUser( selected )
    SetLabel( "note", "" )
    Refresh()
  end
end

-- The ten buttons are one radio group: choosing one lets go of the others.
local buttons = { BeginGroup() }
for i = 0, kListedPlayers - 1 do
  table.insert( buttons, PlayerButton( i ) )
end

MakeDialog {
  ChoosePlayerWindow { name = "chooseplayer", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/options" },
    Caption( "title", "players_title", 0, 40, 800, 60, 40, Color( 250, 240, 220 ) ),
    Group( buttons ),
    MenuButton( "new", "players_new", 540, 416, AddPlayer ),
    -- Why a press did nothing (empty until then), beside "Done" under the bench, in the
    -- outline plum: a light text would be lost on the floor.
    Caption( "note", "", 20, 532, 500, 40, 20, Color( 43, 36, 64 ) ),
    MenuButton( "rename", "players_rename", 290, 416, function()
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
    MenuButton( "delete", "players_delete", 40, 416, DeletePlayer ),
    MenuButton( "choose", "players_choose", kDoneX, kDoneY, function()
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
    end, false, true ),
  },
}
