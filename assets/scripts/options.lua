-- The options: sound on or off, effects and music volume, full screen. The sliders are
-- heard at once; "done" keeps their positions for the player.
ReadFile( "scripts/widgets.lua" )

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
    -- The window keeps both toggles and their captions to how the settings stand.
    ToggleButton( "mutebox", "options_mute", 170, 300, function() ToggleSoundMute() end ),
    ToggleButton( "fullscreen", "options_fullscreen", 410, 300, function() SwitchFullScreen() end ),
    -- Without a sound device this plain line stands where the mute toggle was (the window
    -- shows one or the other).
    Caption( "nosounddevice", "options_no_sound_device", 170, 300, 220, 52, 22, Color( 250, 240, 220 ) ),
    -- Why a switch the display refused did nothing (empty until then), in the outline plum
    -- (a light text would be lost on the lockers), between the lockers.
    Caption( "fullscreennote", "", 215, 362, 370, 30, 20, Color( 43, 36, 64 ) ),
    MenuButton( "done", "options_done", kDoneX, kDoneY, function() SaveVolumes() CloseWindow( "done" ) end, false, true ),
  },
}
