#!/usr/bin/env bash
# Switches the game between full screen and a window under a window manager (openbox) on a
# virtual X server, with Alt+Enter and with the options' toggle. In full screen the game's
# picture must fill the screen from its top-left corner; in a window it must show whole in
# a frame of the manager's, all of it on the screen. The player may maximise the window or
# resize it by its border: the picture then shows whole in it, its shape kept, and clicks
# land on what is drawn under them. At a first start and after a switch the game draws its pointer where the
# mouse rests, though the mouse did not move. Screens are compared loosely with the
# reference pictures the first screens' check records.
#
#   xvfb_full_screen_check.sh <path to brellum-zint>
# Exit 0: all seen; 1: something wrong (the program's output is printed); 77: the tools
# (the virtual server, the input tools or the window manager) are missing.
set -u

program=${1:?usage: xvfb_full_screen_check.sh <brellum-zint>}
xvfb_name="brellum-zint"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../platform/sdl/xvfb_session.sh"
for tool in Xvfb openbox xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
xvfb_enter "$0" "$@"

record_whole_screens=0
source "$here/game_screens.sh"

export HOME="$xvfb_data/home"
mkdir -p "$HOME"

# The window manager, before the game's window shows; ready once it names itself on the screen.
openbox --sm-disable >"$xvfb_data/openbox.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; rm -rf "$xvfb_log" "$xvfb_data"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || xvfb_fail "openbox did not start"

# The window's place on the screen, its frame and what it offers (window_place.py).
read_place() { eval "$("$xvfb_python" "$here/window_place.py" "$xvfb_wid")"; }
place_text() { echo "inside at ($X, $Y), ${WIDTH}x${HEIGHT}, frame $FRAME_LEFT $FRAME_RIGHT $FRAME_TOP $FRAME_BOTTOM"; }

# Full screen: the window covers the screen from its corner without a frame, and the screen
# shows the named game screen whole.
expect_full_screen() {
  local screen=$1 when=$2
  for _ in $(seq 100); do
    read_place
    [[ $X -eq 0 && $Y -eq 0 && $WIDTH -eq $SCREEN_WIDTH && $HEIGHT -eq $SCREEN_HEIGHT ]] && break
    sleep 0.1
  done
  [[ $X -eq 0 && $Y -eq 0 && $WIDTH -eq $SCREEN_WIDTH && $HEIGHT -eq $SCREEN_HEIGHT ]] ||
    xvfb_fail "$when the window does not cover the ${SCREEN_WIDTH}x$SCREEN_HEIGHT screen from (0, 0): $(place_text)"
  [[ $FRAME_TOP -eq 0 && $FRAME_LEFT -eq 0 ]] || xvfb_fail "$when the full-screen window has a frame: $(place_text)"
  picture wait "$ROOT" "$references/$screen.png" "$screen_seconds" ||
    xvfb_fail "$when the screen does not show the game's $screen screen from its corner"
}

# A window: 800 x 600 inside a frame of the window manager's, all of it on the screen,
# showing the named game screen, which the manager lets the player maximise (openbox draws a
# maximise button whatever a window asks: it must do something).
expect_window() {
  local screen=$1 when=$2
  for _ in $(seq 100); do
    read_place
    [[ $WIDTH -eq 800 && $HEIGHT -eq 600 && $FRAME_TOP -gt 0 ]] && break
    sleep 0.1
  done
  [[ $WIDTH -eq 800 && $HEIGHT -eq 600 ]] || xvfb_fail "$when the window is not 800x600: $(place_text)"
  [[ $FRAME_TOP -gt 0 ]] || xvfb_fail "$when the window has no title bar: $(place_text)"
  [[ $((X - FRAME_LEFT)) -ge 0 && $((Y - FRAME_TOP)) -ge 0 && $((X + WIDTH + FRAME_RIGHT)) -le $SCREEN_WIDTH &&
     $((Y + HEIGHT + FRAME_BOTTOM)) -le $SCREEN_HEIGHT ]] ||
    xvfb_fail "$when the window does not lie whole on the screen: $(place_text)"
  [[ $MAXIMISE == offered ]] || xvfb_fail "$when the window manager does not let the window be maximised"
  picture wait "$xvfb_wid" "$references/$screen.png" "$screen_seconds" ||
    xvfb_fail "$when the window does not show the game's $screen screen"
}

# Where the mouse rests, in pixels of the game's frame as the window shows it now.
mouse_in_frame() {
  local mouse mx my
  mouse=$(xdotool getmouselocation --shell)
  mx=$(sed -n 's/^X=//p' <<<"$mouse")
  my=$(sed -n 's/^Y=//p' <<<"$mouse")
  read_place
  awk -v mx="$mx" -v my="$my" -v x="$X" -v y="$Y" -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 800; if (h / 600 < s) s = h / 600
    printf "%d %d\n", (mx - x - (w - 800 * s) / 2) / s, (my - y - (h - 600 * s) / 2) / s }'
}

# Under a resting mouse (after a switch, or at a first start under a mouse that never moved)
# the game draws its pointer where the mouse rests, at once: the part of the frame under the
# pointer's tip changes when the mouse moves away, and the part just above the pointer's
# picture does not. A pointer drawn where the mouse lay over the window before the switch,
# or a title bar above the mouse, or none, fails one or the other. The screens are plain
# there, and where the mouse goes.
expect_pointer_at_mouse() {
  local when=$1 fx fy
  read -r fx fy < <(mouse_in_frame)
  sleep 1
  picture cut "$xvfb_wid" "$fx" $((fy + 2)) 10 12 "$xvfb_data/resting.png" || xvfb_fail "could not cut the frame"
  picture cut "$xvfb_wid" "$fx" $((fy - 16)) 10 12 "$xvfb_data/resting_above.png" || xvfb_fail "could not cut the frame"
  point_frame 120 560
  sleep 1
  picture cut "$xvfb_wid" "$fx" $((fy + 2)) 10 12 "$xvfb_data/moved.png" || xvfb_fail "could not cut the frame"
  picture cut "$xvfb_wid" "$fx" $((fy - 16)) 10 12 "$xvfb_data/moved_above.png" || xvfb_fail "could not cut the frame"
  picture same "$xvfb_data/resting.png" "$xvfb_data/moved.png" &&
    xvfb_fail "$when the game does not draw its pointer where the mouse rests (frame $fx, $fy)"
  picture same "$xvfb_data/resting_above.png" "$xvfb_data/moved_above.png" ||
    xvfb_fail "$when the game draws its pointer above where the mouse rests (frame $fx, $fy)"
  return 0
}

# A first start shows full screen and asks a name; the menu follows. The mouse rests in the
# middle of the screen, where a fresh display leaves it, over the name screen's plain middle.
xvfb_start "$program"
xvfb_find_window "^Brellum Zint$"
xvfb_focus
expect_screen entername "$first_screen_seconds" || xvfb_fail "the name screen did not show"
expect_pointer_at_mouse "at a first start"
xdotool type --delay 30 "Ann"
xdotool key Return
expect_screen menu || xvfb_fail "the menu did not show after the name and Return"
expect_full_screen menu "at the start"

xdotool key alt+Return
expect_window menu "after Alt+Enter in full screen"
xdotool key alt+Return
expect_full_screen menu "after Alt+Enter in a window"
xdotool key alt+Return
expect_window menu "after Alt+Enter in full screen again"

# The player moves the window off the middle, where it was put: full screen and back brings
# it to that place again, not to the middle.
centred_x=$X centred_y=$Y
xdotool windowmove "$xvfb_wid" 40 50
for _ in $(seq 50); do
  read_place
  [[ $X -ne $centred_x || $Y -ne $centred_y ]] && break
  sleep 0.1
done
[[ $X -ne $centred_x || $Y -ne $centred_y ]] || xvfb_fail "the window could not be moved off the middle: $(place_text)"
moved_x=$X moved_y=$Y
# Waits up to five seconds for the window to stand where the player had moved it, after
# full screen ($1 says which way there).
expect_moved_place() {
  for _ in $(seq 50); do
    read_place
    [[ $X -eq $moved_x && $Y -eq $moved_y ]] && return 0
    sleep 0.1
  done
  xvfb_fail "back from $1 the window is not where the player had moved it ($moved_x, $moved_y): $(place_text)"
}
sleep 0.5
xdotool key alt+Return
expect_full_screen menu "after Alt+Enter in the moved window"
xdotool key alt+Return
expect_window menu "after Alt+Enter back to the moved window"
expect_moved_place "full screen"

# The options' full screen toggle (220 x 52 at 410, 300) does the same. The first click may
# only activate the window.
for _ in 1 2 3; do
  click_frame 400 380
  expect_screen options 5 && break
done
expect_screen options || xvfb_fail "the menu's options button did not open the options"

# Alt+Enter with the mouse resting on the options' plain middle, both ways.
point_frame 400 410
sleep 1
xdotool key alt+Return
expect_full_screen options "after Alt+Enter in the options"
expect_pointer_at_mouse "after Alt+Enter to full screen"
point_frame 400 410
sleep 1
xdotool key alt+Return
expect_window options "after Alt+Enter in the full-screen options"
expect_pointer_at_mouse "after Alt+Enter to a window"
click_frame 520 326
expect_full_screen options "after the options' toggle in a window"
click_frame 520 326
expect_window options "after the options' toggle in full screen"
expect_moved_place "the options' full screen"

# The player maximises the window: it grows past 800 x 600 and shows the screen whole, between
# black bars where the screen's shape differs; restored, it is 800 x 600 again.
maximise() { "$xvfb_python" "$here/maximise_window.py" "$xvfb_wid" "$@" || xvfb_fail "could not ask to maximise"; }
# Waits up to five seconds for the window's inside to be larger than 800 x 600 and whole on the screen.
expect_grown() {
  local when=$1
  for _ in $(seq 50); do
    read_place
    [[ $WIDTH -gt 800 && $HEIGHT -gt 600 ]] && break
    sleep 0.1
  done
  [[ $WIDTH -gt 800 && $HEIGHT -gt 600 ]] || xvfb_fail "$when the window did not grow: $(place_text)"
  [[ $X -ge 0 && $Y -ge 0 && $((X + WIDTH)) -le $SCREEN_WIDTH && $((Y + HEIGHT)) -le $SCREEN_HEIGHT ]] ||
    xvfb_fail "$when the window does not lie whole on the screen: $(place_text)"
}
maximise on
expect_grown "maximised,"
expect_screen options || xvfb_fail "the maximised window does not show the options whole"
picture bars "$xvfb_wid" || xvfb_fail "the maximised window's bars beside the picture are not black"
maximise off
expect_window options "restored from maximised"

# Resized by its border (a request to the window manager), it keeps the picture's shape, and a
# click lands where the picture shows: the full screen toggle, then back to a window.
xdotool windowsize "$xvfb_wid" 960 720
expect_grown "resized to 960x720,"
[[ $((WIDTH * 3)) -eq $((HEIGHT * 4)) ]] || xvfb_fail "resized, the window lost the picture's shape: $(place_text)"
expect_screen options || xvfb_fail "the resized window does not show the options whole"
click_frame 520 326
expect_full_screen options "after the options' toggle in the resized window"
click_frame 520 326
expect_window options "after the options' toggle back from full screen"

# Maximised, Alt+Enter still covers the screen from its corner, and comes back to a window.
maximise on
expect_grown "maximised again,"
xdotool key alt+Return
expect_full_screen options "after Alt+Enter in the maximised window"
xdotool key alt+Return
expect_window options "after Alt+Enter back from full screen"

quit_through_close_button

[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: under a window manager, full screen from the screen's corner and a whole framed window where the player had moved it, by Alt+Enter and by the options' toggle, the pointer where the mouse rests; maximised and resized, the picture whole with its shape kept"
