-- Entering a player's name: a new player, or a new name for the current one while
-- gRenaming is set (the field then starts with the name as it stands). The confirm button
-- shows only while there is a name (a dimmed one stands in for it before); names already
-- taken are refused with a note, which goes once the name is changed.
ReadFile( "scripts/widgets.lua" )

local renaming = gRenaming and GetNumUsers() > 0
local currentName = ""
if renaming then
  currentName = GetCurrentUserName()
end

local function Confirm()
  local name = GetLabel( "nameedit" )
  if name == "" then
    return
  end
  -- A rename that keeps the name changes nothing.
  if renaming and name == currentName then
    CloseWindow( "unchanged" )
    return
  end
  if IsNameInUse( name ) then
    SetLabel( "note", GetString( "entername_taken" ) )
    -- Another name can be typed at once: the click on OK took the typing away.
    SetFocus( "nameedit" )
    return
  end
  if renaming then
    ChangeCurrentUserName( name )
  else
    CreateNewUser( name )
  end
  CloseWindow( "entered" )
end

-- The dimmed OK's press: nothing to confirm yet.
local function AskForAName()
  SetLabel( "note", GetString( "entername_empty" ) )
  SetFocus( "nameedit" )
end

local kIdleFace = "images/ui/buttons/menubutton_off"
local kIdleButtonFaces = { kIdleFace, kIdleFace, kIdleFace }

-- The first player's name is asked before any screen shows: the gym stands behind it.
-- Without a player there is nothing to go back to, so that screen has no cancel button
-- (one that did nothing would only take the typing away from the name field).
local backdrop = "images/backgrounds/bgpopup01"
local cancel = nil
if GetNumUsers() == 0 then
  backdrop = "images/backgrounds/menu"
else
  cancel = MenuButton( "cancel", "entername_cancel", 290, 432, function() CloseWindow( "cancelled" ) end, false, true )
end

MakeDialog {
  EnterNameWindow { name = "entername", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "backdrop", x = 0, y = 0, image = backdrop },
    -- The card stands under the menu's title banner, which stays whole above it: a little
    -- smaller than the other cards, as the banner and the ground leave it less room.
    Bitmap { name = "panel", x = 148, y = 112, image = "images/ui/common/popup_intro", scale = 0.9 },
    -- A rename says so: the player's name stands in the field already.
    Caption( "title", renaming and "entername_rename_title" or "entername_title", 148, 140, 504, 54, 34,
             Color( 250, 240, 220 ) ),
    -- Why a name was not taken, just over the field.
    Caption( "note", "", 150, 192, 500, 28, 18, Color( 255, 220, 120 ) ),
    -- The middle of the screen, where a fresh display leaves the pointer, stays empty from
    -- the field down to the OK button: the pointer covers no line there.
    Bitmap { name = "namefield", x = 240, y = 222, image = "images/ui/common/namefield" },
    -- Any language: the limit counts characters, and Backspace takes a whole one. An edit's
    -- label is its text, not looked up.
    TextEdit { name = "nameedit", x = 250, y = 232, w = 300, h = 40, length = 15, utf8 = true, enablewindow = "enterok",
               label = currentName,
               font = { kCaptionFont, 26, Color( 255, 240, 200 ) }, flags = kHAlignCenter + kVAlignCenter },
    -- Until a name is typed a dimmed OK stands in the real one's place, so the hint names
    -- something the player can see. Pressed, it says what is missing and gives the typing back to the name field (a
    -- click took it away). The real button covers it once it shows.
    Button { name = "enterokidle", x = 290, y = 346, w = 220, h = 52, graphics = kIdleButtonFaces, mask = kButtonMask,
             command = AskForAName,
             Text { name = "label", x = 0, y = 0, w = 220, h = 52, label = "entername_ok",
                    font = { kCaptionFont, 22, Color( 170, 196, 200 ) }, flags = kPushButtonAlignment } },
    -- Return confirms as the button does, while it shows.
    MenuButton( "enterok", "entername_ok", 290, 346, Confirm, true ),
    -- Says how a name is confirmed, under the button it names.
    Caption( "hint", "entername_hint", 150, 402, 500, 24, 18 ),
    -- Last in the list: a first player's screen leaves it out. Escape presses it.
    cancel,
  },
}

-- The name can be typed at once, without a click into the field.
SetFocus( "nameedit" )
