#!/usr/bin/env bash
# Plays the first minute of the game on a virtual X server, as a new player would: with an
# empty home folder the game asks for a name; the check types one and presses Return, sees
# the menu drawn, opens the options, switches to a window with Alt+Enter (the options' full
# screen toggle must follow), gives the window other sizes as a window manager does (the
# frame keeps its shape between black bars, and buttons are pressed where they show),
# presses the window's close button and answers the quit question. Every step waits for the screen it leads to, compared loosely with a reference
# picture (mean colours of 80 x 60 cells), rather than for a fixed time. The program must
# end with status 0, and a second start must go straight to the menu: the player was kept.
#
#   xvfb_game_check.sh <path to brellum-zint>
# Exit 0: all seen; 1: something missing (the program's output is printed); 77: the tools
# are missing. With RECORD_REFERENCES=1 the screens are saved as the new references instead.
set -u

program=${1:?usage: xvfb_game_check.sh <brellum-zint>}
xvfb_name="brellum-zint"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../platform/sdl/xvfb_session.sh"
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
xvfb_enter "$0" "$@"

source "$here/game_screens.sh"

# Waits until the window has the given size.
wait_for_size() {
  local geometry
  for _ in $(seq 100); do
    geometry=$(xdotool getwindowgeometry --shell "$xvfb_wid")
    grep -qx "WIDTH=$1" <<<"$geometry" && grep -qx "HEIGHT=$2" <<<"$geometry" && return 0
    sleep 0.1
  done
  xvfb_fail "the window did not become $1x$2: $geometry"
}

# The window manager's part: the window goes to the screen's corner (where all of it can be
# read) and takes the given size.
resize_window() {
  xdotool windowmove "$xvfb_wid" 0 0
  xdotool windowsize "$xvfb_wid" "$1" "$2"
  wait_for_size "$1" "$2"
}

# The full screen toggle of the options (220 x 52 at 410, 300), with the pointer away from it.
cut_full_screen_toggle() {
  point_frame 20 590
  sleep 1.5
  picture cut "$xvfb_wid" 410 300 220 52 "$1" || xvfb_fail "could not cut the full screen toggle"
}

# Clicks a point of the frame until the named screen shows, the previous one gone: the
# first click after the window gains the focus may be taken by the activation.
click_until() {
  local x=$1 y=$2 name=$3 previous=$4
  for _ in 1 2 3; do
    click_frame "$x" "$y"
    if [[ "${RECORD_REFERENCES:-}" == "1" ]]; then
      sleep 2
      picture wait "$xvfb_wid" "$references/$previous.png" 0 >/dev/null && continue
    fi
    expect_screen "$name" && return 0
  done
  xvfb_fail "clicking ($x, $y) did not lead to the $name screen"
}

export HOME="$xvfb_data/home"
mkdir -p "$HOME"
xvfb_start "$program"
xvfb_find_window "^Brellum Zint$"
xvfb_focus

# A first start: the name is asked before the menu shows.
expect_screen entername "$first_screen_seconds" || xvfb_fail "the name screen did not show"
xdotool type --delay 30 "Ann"
xdotool key Return
expect_screen menu || xvfb_fail "the menu did not show after the name and Return"

# The first click into the window activates it and goes no further: it lands on the sky.
click_frame 20 20
# The menu's options button (220 x 52 at 290, 354).
click_until 400 380 options menu

if [[ "${RECORD_REFERENCES:-}" != "1" ]]; then
  # Alt+Enter with the options open: the game leaves full screen for a window, and the
  # toggle shows it as the options show it when opened in a window.
  xdotool key alt+Return
  wait_for_size 800 600
  expect_screen options || xvfb_fail "the options did not show in a window after Alt+Enter"
  cut_full_screen_toggle "$xvfb_data/after_alt_enter.png"
  click_until 650 546 menu options
  click_until 400 380 options menu
  cut_full_screen_toggle "$xvfb_data/opened_in_window.png"
  picture same "$xvfb_data/after_alt_enter.png" "$xvfb_data/opened_in_window.png" ||
    xvfb_fail "after Alt+Enter the options' full screen toggle does not show the window it switched to"

  # A window manager gives the window other sizes: the frame keeps its shape between bars
  # and the buttons drawn under the pointer are pressed.
  resize_window 1000 600
  expect_screen options || xvfb_fail "the options do not show whole in a 1000x600 window"
  picture bars "$xvfb_wid" || xvfb_fail "no black bars beside the frame in a 1000x600 window"
  click_until 650 546 menu options
  resize_window 700 700
  expect_screen menu || xvfb_fail "the menu does not show whole in a 700x700 window"
  picture bars "$xvfb_wid" || xvfb_fail "no black bars beside the frame in a 700x700 window"
  click_until 400 380 options menu
fi

quit_through_close_button quit_over_options

# The player was stored: the next start greets them on the menu at once.
xvfb_start "$program"
xvfb_find_window "^Brellum Zint$"
expect_screen menu "$first_screen_seconds" || xvfb_fail "a second start did not go straight to the menu"
quit_through_close_button quit_over_menu

[[ "${RECORD_REFERENCES:-}" == "1" ]] && echo "references recorded in $references"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: asked a name, drew the menu, opened the options, followed Alt+Enter there, kept its frame's shape in 1000x600 and 700x700 windows, quit through its close button and kept the player"
