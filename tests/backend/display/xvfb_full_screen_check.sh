#!/usr/bin/env bash
# Starts brellum-zint full screen (BRELLUM_FULL_SCREEN) on a 1024x768 virtual X server: its
# 800x600 frame is scaled to cover the screen. The window must cover the screen, the orange
# panel (frame 300,250 to 500,350) must show where the scale puts it, and clicks at screen
# positions must arrive at the frame positions drawn there.
#
#   xvfb_full_screen_check.sh <path to brellum-zint>
# Exit 0: clicks land where they are drawn; 1: they do not (the output is printed); 77: the
# tools are missing.
set -u

program=${1:?usage: xvfb_full_screen_check.sh <brellum-zint>}
here=$(cd "$(dirname "$0")" && pwd)
xvfb_name="brellum-zint"
source "$here/../../platform/sdl/xvfb_session.sh"
xvfb_enter "$0" "$@"

BRELLUM_FULL_SCREEN=1 BRELLUM_STILL_SCENE=1 BRELLUM_TRACE_EVENTS=1 xvfb_start "$program" --multiple
xvfb_find_window "^Brellum Zint$"
# The window covers the screen once the display is set.
for _ in $(seq 50); do
  geometry=$(xdotool getwindowgeometry --shell "$xvfb_wid")
  grep -qx "WIDTH=1024" <<<"$geometry" && grep -qx "HEIGHT=768" <<<"$geometry" && break
  sleep 0.1
done
xvfb_expect_size 1024 768
xvfb_focus
# The program draws its pointer where the mouse rests, the screen's middle on a fresh
# server: the mouse goes to a corner before the colours are read.
xdotool mousemove 1000 20
sleep 2.0

# The panel's middle (frame 400,300) is at screen 512,384; just outside its right edge
# (frame 505,300) the background shows at screen 646,384.
orange="242 140 25" blue="38 89 165"
near() {
  awk -v want="$2" '{ split(want, w, " "); d = 0; for (i = 2; i <= 4; ++i) { v = $i - w[i - 1]; if (v < -3 || v > 3) d = 1 } exit d }' <<<"$1"
}
panel=$("$xvfb_python" "$here/window_pixels.py" "$xvfb_wid" 512,384)
near "$panel" "$orange" || xvfb_fail "the panel is not drawn at the screen's middle: $panel"
beside=$("$xvfb_python" "$here/window_pixels.py" "$xvfb_wid" 646,384)
near "$beside" "$blue" || xvfb_fail "the panel is not scaled to the screen: $beside"

# Screen points and the frame points drawn there (800/1024 = 600/768 = 0.78125).
click_at() {
  xdotool mousemove "$1" "$2"
  sleep 0.2
  xdotool click 1
  sleep 0.2
}
click_at 512 384
click_at 896 640
click_at 5 760
sleep 0.5
xvfb_close_and_wait

xvfb_expect "^left down 400 300$"
xvfb_expect "^left up 400 300$"
xvfb_expect "^left down 700 500$"
xvfb_expect "^left down 4 594$"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: full screen covers 1024x768, the frame is scaled and clicks land where drawn"
