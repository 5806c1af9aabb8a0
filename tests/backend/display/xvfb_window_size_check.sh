#!/usr/bin/env bash
# Starts the engine's test frame in a window on a virtual X server and gives the window other
# sizes, as a window manager does (a tiling manager, a maximise): 1000x600, then 700x700. In
# each the 800x600 frame must keep its shape, scaled into the window with black bars beside
# it; the pointer the program draws must show where the mouse is, and a click must reach the
# frame point drawn under it.
#
#   xvfb_window_size_check.sh <path to engine-test-frame>
# Exit 0: frame, pointer and clicks agree in both sizes; 1: they do not (the output is
# printed); 77: the tools are missing.
set -u

program=${1:?usage: xvfb_window_size_check.sh <engine-test-frame>}
here=$(cd "$(dirname "$0")" && pwd)
xvfb_name="engine-test-frame"
source "$here/../../platform/sdl/xvfb_session.sh"
xvfb_enter "$0" "$@"

BRELLUM_STILL_SCENE=1 BRELLUM_TRACE_EVENTS=1 xvfb_start "$program" --multiple
xvfb_find_window "^Brellum Zint$"
xvfb_focus
sleep 2.0

orange="242 140 25" blue="38 89 165" black="0 0 0"
near() {
  awk -v want="$2" '{ split(want, w, " "); d = 0; for (i = 2; i <= 4; ++i) { v = $i - w[i - 1]; if (v < -3 || v > 3) d = 1 } exit d }' <<<"$1"
}
pixel() { "$xvfb_python" "$here/window_pixels.py" "$xvfb_wid" "$1,$2"; }
expect_colour() {
  local got
  got=$(pixel "$1" "$2")
  near "$got" "$3" || xvfb_fail "$4 (window $1,$2 is $got)"
}

# The pixels of the 10 x 10 box at a window point that differ from the scene's background
# (the pointer's hot spot is its top-left part).
pointer_pixels() { "$xvfb_python" "$here/window_pixels.py" "$xvfb_wid" --box-off "$1,$2" 10 38,89,165 8; }

resize_to() {
  # The whole window stays on the screen, where its pixels can be read.
  xdotool windowmove "$xvfb_wid" 0 0
  xdotool windowsize "$xvfb_wid" "$1" "$2"
  for _ in $(seq 50); do
    geometry=$(xdotool getwindowgeometry --shell "$xvfb_wid")
    grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry" && break
    sleep 0.1
  done
  xvfb_expect_size "$1" "$2"
  # The next frame fills the new size (the scene is still: the window is painted again).
  sleep 1.0
}

click_at() {
  xdotool mousemove --window "$xvfb_wid" "$1" "$2"
  sleep 0.3
  xdotool click 1
  sleep 0.3
}

# The pointer shows at a window point over the background, and not where the frame point
# with the window point's numbers is drawn (where a pointer taken unmapped would show).
expect_pointer_at() {
  local x=$1 y=$2 unscaled_x=$3 unscaled_y=$4 at=0
  xdotool mousemove --window "$xvfb_wid" "$x" "$y"
  for _ in $(seq 20); do
    sleep 0.1
    at=$(pointer_pixels $((x - 2)) $((y - 2)))
    [[ $at -gt 0 ]] && break
  done
  [[ $at -gt 0 ]] || xvfb_fail "no pointer is drawn under the mouse at window $x,$y"
  local stray
  stray=$(pointer_pixels $((unscaled_x - 2)) $((unscaled_y - 2)))
  [[ $stray -eq 0 ]] || xvfb_fail "the pointer for window $x,$y is drawn near $unscaled_x,$unscaled_y instead"
}

# 1000x600: the frame is 800x600 between bars of 100 on the left and the right.
resize_to 1000 600
expect_colour 50 300 "$black" "no bar left of the frame in a 1000x600 window"
expect_colour 950 300 "$black" "no bar right of the frame in a 1000x600 window"
expect_colour 500 300 "$orange" "the panel is not in the middle of a 1000x600 window"
expect_colour 610 300 "$blue" "the frame is stretched in a 1000x600 window"
expect_pointer_at 700 100 800 100  # frame 600,100
click_at 500 300  # frame 400,300
click_at 101 10   # frame 1,10

# 700x700: the frame is 700x525 between bars of 87 above and 88 below.
resize_to 700 700
expect_colour 350 40 "$black" "no bar above the frame in a 700x700 window"
expect_colour 350 660 "$black" "no bar below the frame in a 700x700 window"
expect_colour 350 350 "$orange" "the panel is not in the middle of a 700x700 window"
expect_colour 350 420 "$blue" "the frame is stretched in a 700x700 window"
expect_pointer_at 600 550 525 568  # frame 686,529
click_at 350 349  # frame 400,300
click_at 699 611  # frame 799,599

sleep 0.5
xvfb_close_and_wait
xvfb_expect "^left down 400 300$"
xvfb_expect "^left down 1 10$"
xvfb_expect "^left down 799 599$"
[[ $(grep -c "^left down 400 300$" "$xvfb_log") -eq 2 ]] || xvfb_fail "a click on the panel's middle went elsewhere"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "engine-test-frame: in 1000x600 and 700x700 windows the frame keeps its shape with bars, the pointer shows under the mouse and clicks land where drawn"
