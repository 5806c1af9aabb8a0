#!/usr/bin/env bash
# Switches the game between full screen and a window under a window manager (openbox, or
# icewm) on a virtual X server, with Alt+Enter and with the options' toggle. In full screen
# the game's picture must fill the screen from its top-left corner, with no window over it
# (icewm keeps its taskbar above other windows); in a window it must show whole in a frame of the manager's, all of it on the screen. The player may maximise the
# window or resize it by its border: the picture then shows whole in it, centred, its shape
# kept, clicks land on what is drawn under them, and full screen and back keeps the size and
# place the player gave it; a size whose kept shape would reach past the screen's edge shrinks
# the other side instead, so the window stays whole on the screen. At a first start and after a switch the game draws its pointer
# where the mouse rests, though the mouse did not move. Screens are compared loosely with the
# reference pictures the first screens' check records.
#
#   xvfb_full_screen_check.sh <path to brellum-zint> [openbox|icewm]
# Exit 0: all seen; 1: something wrong (the program's output is printed); 77: the tools
# (the virtual server, the input tools or the window manager) are missing.
set -u

program=${1:?usage: xvfb_full_screen_check.sh <brellum-zint> [openbox|icewm]}
window_manager=${2:-openbox}
case $window_manager in
  openbox) wm_command=(openbox --sm-disable) ;;
  icewm) wm_command=(icewm) ;;
  *) echo "no such window manager here: $window_manager"; exit 2 ;;
esac
xvfb_name="brellum-zint"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../platform/sdl/xvfb_session.sh"
for tool in Xvfb "$window_manager" xprop; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
xvfb_enter "$0" "$@"

record_whole_screens=0
source "$here/game_screens.sh"

export HOME="$xvfb_data/home"
mkdir -p "$HOME"

# The window manager, before the game's window shows; ready once it names itself on the screen.
"${wm_command[@]}" >"$xvfb_data/$window_manager.log" 2>&1 &
wm_pid=$!
trap 'kill "$wm_pid" 2>/dev/null; rm -rf "$xvfb_log" "$xvfb_data"' EXIT
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" || xvfb_fail "$window_manager did not start"

# The window's place on the screen, its frame and what it offers (window_place.py).
read_place() { eval "$("$xvfb_python" "$here/window_place.py" "$xvfb_wid")"; }
place_text() { echo "inside at ($X, $Y), ${WIDTH}x${HEIGHT}, frame $FRAME_LEFT $FRAME_RIGHT $FRAME_TOP $FRAME_BOTTOM"; }

# Full screen: nothing shows over the window, not even a panel a window manager keeps above
# other windows (icewm's taskbar along the screen's bottom).
expect_nothing_above() {
  local when=$1 above
  for _ in $(seq 100); do
    above=$("$xvfb_python" "$here/windows_above.py" "$xvfb_wid") || xvfb_fail "could not read the windows' stacking"
    [[ -z $above ]] && return 0
    sleep 0.1
  done
  xvfb_fail "$when windows show over the full-screen window: $above"
}

# Full screen: the window covers the screen from its corner without a frame, above every
# other window, and the screen shows the named game screen whole.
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
  expect_nothing_above "$when"
  picture wait "$ROOT" "$references/$screen.png" "$screen_seconds" ||
    xvfb_fail "$when the screen does not show the game's $screen screen from its corner"
}

# A window: 800 x 600 (or the size given) inside a frame of the window manager's, all of it on
# the screen, showing the named game screen, which the manager lets the player maximise.
expect_window() {
  local screen=$1 when=$2 width=${3:-800} height=${4:-600}
  for _ in $(seq 100); do
    read_place
    [[ $WIDTH -eq $width && $HEIGHT -eq $height && $FRAME_TOP -gt 0 ]] && break
    sleep 0.1
  done
  [[ $WIDTH -eq $width && $HEIGHT -eq $height ]] || xvfb_fail "$when the window is not ${width}x$height: $(place_text)"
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
expect_screen entername "$first_screen_seconds" || {
  expect_nothing_above "at a first start"
  xvfb_fail "the name screen did not show"
}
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

# The player maximises the window (a manager may draw a maximise button whatever a window asks:
# it must do something). It grows past 800 x 600 and shows the screen whole and centred, between
# black bars where the screen's shape differs, and a click lands on what is drawn under it: the
# options' full screen toggle. Back from full screen it is maximised again; restored, it is
# 800 x 600 where the player had moved it.
maximise() { "$xvfb_python" "$here/maximise_window.py" "$xvfb_wid" "$@" || xvfb_fail "could not ask to maximise"; }
# Waits up to five seconds for the window's inside to be larger than 800 x 600 and whole on
# the screen, showing the named game screen whole and centred between black bars.
expect_maximised() {
  local screen=$1 when=$2
  for _ in $(seq 50); do
    read_place
    [[ $WIDTH -gt 800 && $HEIGHT -gt 600 && $FRAME_TOP -gt 0 ]] && break
    sleep 0.1
  done
  [[ $WIDTH -gt 800 && $HEIGHT -gt 600 ]] || xvfb_fail "$when the window did not grow: $(place_text)"
  [[ $FRAME_TOP -gt 0 ]] || xvfb_fail "$when the window has no title bar: $(place_text)"
  [[ $X -ge 0 && $Y -ge 0 && $((X + WIDTH)) -le $SCREEN_WIDTH && $((Y + HEIGHT)) -le $SCREEN_HEIGHT ]] ||
    xvfb_fail "$when the window does not lie whole on the screen: $(place_text)"
  picture wait "$xvfb_wid" "$references/$screen.png" "$screen_seconds" ||
    xvfb_fail "$when the window does not show the game's $screen screen whole and centred: $(place_text)"
  picture bars "$xvfb_wid" || xvfb_fail "$when the bars beside the picture are not black: $(place_text)"
}
maximise on
expect_maximised options "maximised,"
click_frame 520 326
expect_full_screen options "after the options' toggle in the maximised window"
click_frame 520 326
expect_maximised options "after the options' toggle back from full screen,"
maximise off
expect_window options "restored from maximised"
expect_moved_place "maximised and full screen"

# Resized (a request to the window manager, of another shape), it grows; openbox keeps the
# picture's shape, to a pixel (icewm does so only for a border dragged by hand), and where the
# shape differs the picture shows whole between black bars. Full screen and back keeps the
# size the player gave it. The window still ends above the bottom 26 pixels, where icewm's
# taskbar lies: icewm moves a window placed across its taskbar up off it.
xdotool windowsize "$xvfb_wid" 860 660
for _ in $(seq 50); do
  read_place
  [[ $WIDTH -ne 800 ]] && break
  sleep 0.1
done
[[ $WIDTH -gt 800 && $HEIGHT -gt 600 ]] || xvfb_fail "resized, the window did not grow: $(place_text)"
[[ $window_manager != openbox || ($((WIDTH * 3 - HEIGHT * 4)) -le 4 && $((HEIGHT * 4 - WIDTH * 3)) -le 4) ]] ||
  xvfb_fail "resized, the window lost the picture's shape: $(place_text)"
resized_width=$WIDTH resized_height=$HEIGHT
expect_window options "resized to ${resized_width}x$resized_height," "$resized_width" "$resized_height"
picture bars "$xvfb_wid" || xvfb_fail "resized, the bars beside the picture are not black: $(place_text)"
xdotool key alt+Return
expect_full_screen options "after Alt+Enter in the resized window"
xdotool key alt+Return
expect_window options "after Alt+Enter back to the resized window" "$resized_width" "$resized_height"
expect_moved_place "full screen from the resized window"

# Asked for a size of another shape whose kept shape is taller than the screen (openbox grows
# the height to go with a wider request: 1000 x 500 gives 1000 x 750, which with its frame
# reaches past the screen's bottom wherever it stands), the window stays whole on the screen:
# the other side shrinks instead, the shape still kept, and no smaller than the picture.
# icewm keeps no shape for a request and gives the height asked, no less than the picture's.
xdotool windowsize "$xvfb_wid" 1000 500
for _ in $(seq 50); do
  read_place
  [[ $WIDTH -ne $resized_width ]] && break
  sleep 0.1
done
sleep 1  # any fit after the window manager's answer
read_place
[[ $WIDTH -ge 800 && $HEIGHT -ge 600 ]] || xvfb_fail "asked for 1000x500, the window is smaller than the picture: $(place_text)"
[[ $window_manager != openbox || ($((WIDTH * 3 - HEIGHT * 4)) -le 4 && $((HEIGHT * 4 - WIDTH * 3)) -le 4) ]] ||
  xvfb_fail "asked for 1000x500, the window lost the picture's shape: $(place_text)"
# The mouse rests where it was on the screen: over the window moved, it is put back on the
# options' plain middle, not to hover a button.
point_frame 400 410
sleep 0.5
expect_window options "asked for 1000x500," "$WIDTH" "$HEIGHT"

quit_through_close_button

[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: under $window_manager, full screen from the screen's corner and a whole framed window where the player had moved it, by Alt+Enter and by the options' toggle, the pointer where the mouse rests; maximised and resized, the picture whole and centred with its shape kept, clicks on it, back from full screen at the size the player gave it, and resized taller than the screen still whole on it"
