-- Shared pieces of the game's screens: the menu button, captions and the sound slider.
-- Every screen reads this file first (ReadFile), so the screens look alike.

kCaptionFont = "fonts/rounded_sans.mvec"
kButtonGraphics = { "images/ui/buttons/menubutton", "images/ui/buttons/menubutton_down",
                    "images/ui/buttons/menubutton_over" }
kButtonMask = "images/ui/buttons/menubutton_mask"
-- The coral face with a tick: what is chosen or switched on, told apart at a glance.
kChosenFace = "images/ui/buttons/menubutton_on"

-- A 220 x 52 button with a centred caption (a string-table label) that runs `command`;
-- Return presses the screen's default button while it shows, Escape its cancel button.
function MenuButton( name, label, x, y, command, isDefault, isCancel )
  return Button { name = name, x = x, y = y, w = 220, h = 52, graphics = kButtonGraphics, mask = kButtonMask,
                  command = command, default = isDefault, cancel = isCancel,
                  Text { name = "label", x = 0, y = 0, w = 220, h = 52, label = label,
                         font = { kCaptionFont, 22, Color( 255, 255, 255 ) }, flags = kPushButtonAlignment } }
end

-- Where every screen the menu opens has its way back, "Done", which Escape presses too: the
-- bottom right, on the floor.
kDoneX = 540
kDoneY = 520

-- A line of text, centred in its box unless `flags` says otherwise.
function Caption( name, label, x, y, w, h, size, color, flags )
  return Text { name = name, x = x, y = y, w = w, h = h, label = label,
                font = { kCaptionFont, size, color or Color( 250, 240, 220 ) },
                flags = flags or kHAlignCenter + kVAlignCenter }
end

-- A toggle button drawn as a menu button whose caption says what it switches. While on it
-- looks pressed, or wears `onFace` when given: a toggle whose caption never changes
-- ("Remember me") shows that it is on by its face alone.
function ToggleButton( name, label, x, y, command, onFace )
  local on = onFace or "images/ui/buttons/menubutton_down"
  return Button { name = name, type = kToggle, x = x, y = y, w = 220, h = 52, mask = kButtonMask,
                  graphics = { "images/ui/buttons/menubutton", on, "images/ui/buttons/menubutton_over", on },
                  command = command,
                  Text { name = "label", x = 0, y = 0, w = 220, h = 52, label = label,
                         font = { kCaptionFont, 20, Color( 255, 255, 255 ) }, flags = kPushButtonAlignment } }
end
