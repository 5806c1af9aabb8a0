-- Sending the player's score: the form (name, or an account with its password) and, once
-- sent, a "contacting" line until the service answers. The window presets the globals
-- gNameEdit, gAccountEdit, gPassEdit, gRemember and gEligibleScore as plain values, and
-- closes itself when the score went through; a failure shows its text and an OK button.
-- "cancel" (and Escape) closes the form at any time, letting go of a submission under way.
ReadFile( "scripts/widgets.lua" )

local kFieldFont = { kCaptionFont, 22, Color( 255, 240, 200 ) }
local kForm = { "formtitle", "bestscore", "namelabel", "namebox", "nameedit", "accountlabel", "accountbox",
                "accountedit", "passlabel", "passbox", "passedit", "remember", "submittoserver" }

-- A 260 x 34 field on its box (the name screen's field at 0.85: 272 x 51, the text 10 pixels
-- in from its rounded end), so an empty one shows where to type before it is clicked.
local function FieldBox( name, x, y )
  return Bitmap { name = name, x = x - 10, y = y - 8, image = "images/ui/common/namefield", scale = 0.85 }
end

local function Field( name, x, y, password )
  return TextEdit { name = name, x = x, y = y, w = 260, h = 34, length = 24, password = password,
                    font = kFieldFont, flags = kHAlignLeft + kVAlignCenter }
end

local function Send()
  SubmitToServer( GetLabel( "nameedit" ), GetLabel( "accountedit" ), GetLabel( "passedit" ),
                  GetButtonToggleState( "remember" ) )
end

-- false: the form; true: waiting for the service.
function SwitchModes( contacting )
  for _, name in ipairs( kForm ) do
    EnableWindow( name, not contacting )
  end
  if not contacting then
    -- The send button shows only while there is a name or an account to send under.
    EnableWindow( "submittoserver", GetLabel( "nameedit" ) ~= "" or GetLabel( "accountedit" ) ~= "" )
  end
  EnableWindow( "cancel", true )
  EnableWindow( "submitconnect", contacting )
  EnableWindow( "submiterror", false )
  EnableWindow( "submiterrorok", false )
end

MakeDialog {
  Bitmap { name = "backdrop", x = 0, y = 0, image = "images/backgrounds/bgpopup01" },
  Bitmap { name = "panel", x = 120, y = 70, image = "images/ui/common/popup_intro" },
  Caption( "formtitle", "submit_title", 120, 95, 560, 50, 32 ),
  Caption( "bestscore", "", 120, 145, 560, 30, 22, Color( 255, 220, 120 ) ),
  Caption( "namelabel", "submit_name", 150, 190, 210, 34, 20, nil, kHAlignRight + kVAlignCenter ),
  FieldBox( "namebox", 380, 190 ),
  Field( "nameedit", 380, 190, false ),
  Caption( "accountlabel", "submit_account", 150, 245, 210, 34, 20, nil, kHAlignRight + kVAlignCenter ),
  FieldBox( "accountbox", 380, 245 ),
  Field( "accountedit", 380, 245, false ),
  Caption( "passlabel", "submit_password", 150, 300, 210, 34, 20, nil, kHAlignRight + kVAlignCenter ),
  FieldBox( "passbox", 380, 300 ),
  Field( "passedit", 380, 300, true ),
  ToggleButton( "remember", "submit_remember", 290, 352, nil, kChosenFace ),
  MenuButton( "submittoserver", "submit_send", 170, 420, Send, true ),
  MenuButton( "cancel", "submit_cancel", 410, 420, function() CancelSubmit() CloseWindow() end, false, true ),
  Caption( "submitconnect", "submit_connecting", 120, 250, 560, 40, 26 ),
  Caption( "submiterror", "", 140, 220, 520, 80, 20, Color( 255, 200, 160 ) ),
  MenuButton( "submiterrorok", "submit_ok", 290, 420, function() CloseWindow() end, false, true ),
}

SetLabel( "nameedit", gNameEdit or "" )
SetLabel( "accountedit", gAccountEdit or "" )
SetLabel( "passedit", gPassEdit or "" )
SetButtonToggleState( "remember", gRemember == true )
SetLabel( "bestscore", GetString( "submit_bestscore", GetBestScore() ) )
