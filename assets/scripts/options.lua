-- The options: sound on or off, effects and music volume, full screen. The sliders are
-- heard at once; "done" keeps their positions for the player.
ReadFile( "scripts/widgets.lua" )

-- A toggle's face barely changes when it is pressed in: its caption says how it stands.
-- A toggle flips after its command has run, so the one being pressed (`pressed`, its
-- name) is shown as it will stand.
function ShowToggleStates( pressed )
  local function StateText( name, whenOn, whenOff )
    local on = GetButtonToggleState( name )
    if name == pressed then
      on = not on
    end
    if on then
      return GetString( whenOn )
    end
    return GetString( whenOff )
  end
  SetLabel( "mutebox", StateText( "mutebox", "options_sound_is_off", "options_sound_is_on" ) )
  SetLabel( "fullscreen", StateText( "fullscreen", "options_fullscreen_is_on", "options_fullscreen_is_off" ) )
end

MakeDialog {
  OptionsWindow { name = "options", x = 0, y = 0, w = 800, h = 600,
    Bitmap { name = "background", x = 0, y = 0, image = "images/backgrounds/options" },
    Caption( "title", "options_title", 0, 40, 800, 70, 44, Color( 250, 240, 220 ) ),
    Caption( "sfxlabel", "options_effects", 150, 170, 200, 30, 22, Color( 250, 240, 220 ), kHAlignRight + kVAlignCenter ),
    Slider { name = "sfxlevelslider", x = 370, y = 175, w = 280, h = 20,
             railtop = "images/ui/common/slider_top", railmid = "images/ui/common/slider_mid",
             railbot = "images/ui/common/slider_bottom", sliderimage = "images/ui/buttons/sliderknob", scale = 0.4 },
    Caption( "musiclabel", "options_music", 150, 230, 200, 30, 22, Color( 250, 240, 220 ), kHAlignRight + kVAlignCenter ),
    Slider { name = "musiclevelslider", x = 370, y = 235, w = 280, h = 20,
             railtop = "images/ui/common/slider_top", railmid = "images/ui/common/slider_mid",
             railbot = "images/ui/common/slider_bottom", sliderimage = "images/ui/buttons/sliderknob", scale = 0.4 },
    ToggleButton( "mutebox", "options_mute", 170, 300, function()
      ToggleSoundMute()
      ShowToggleStates( "mutebox" )
    end ),
    ToggleButton( "fullscreen", "options_fullscreen", 410, 300, function()
      if not ToggleFullScreen() then
        SetButtonToggleState( "fullscreen", not GetButtonToggleState( "fullscreen" ) )
      end
      ShowToggleStates( "fullscreen" )
    end ),
    MenuButton( "done", "options_done", 290, 460, function() SaveVolumes() CloseWindow( "done" ) end ),
  },
}

-- The window has set the toggles from the player's settings by now.
ShowToggleStates()
