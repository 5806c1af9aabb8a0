# What the game's window checks share, sourced after xvfb_session.sh with $here set to this
# folder: where the game's frame shows in its window, clicks and pointer moves placed in
# that frame, and waits for a screen (or a part of it) to look like its reference picture.
# With RECORD_REFERENCES=1 the waits save the pictures as the new references instead; a
# check that only reads references another check records sets record_whole_screens=0.

references="$here/reference"
picture() { "$xvfb_python" "$here/window_picture.py" "$@"; }
# The game starts slowly under the sanitizers on a loaded machine: its first screen may
# take long; later screens follow a click at once, but a loaded machine can lag.
first_screen_seconds=60
screen_seconds=20
record_whole_screens=${record_whole_screens:-1}

# The game draws an 800 x 600 frame scaled into its window between black bars: the window's
# pixels of a rectangle of the frame (x y width height).
frame_rect() {
  local geometry width height
  geometry=$(xdotool getwindowgeometry --shell "$xvfb_wid")
  width=$(sed -n 's/^WIDTH=//p' <<<"$geometry")
  height=$(sed -n 's/^HEIGHT=//p' <<<"$geometry")
  awk -v w="$width" -v h="$height" -v fx="$1" -v fy="$2" -v fw="${3:-0}" -v fh="${4:-0}" 'BEGIN {
    s = w / 800; if (h / 600 < s) s = h / 600
    printf "%d %d %d %d\n", (w - 800 * s) / 2 + fx * s, (h - 600 * s) / 2 + fy * s, fw * s, fh * s }'
}

# Moves the pointer to a point of the frame without clicking.
point_frame() {
  local x y w h
  read -r x y w h < <(frame_rect "$1" "$2")
  xdotool mousemove --window "$xvfb_wid" "$x" "$y"
}

# Clicks a point of the frame where it shows.
click_frame() {
  local x y w h
  read -r x y w h < <(frame_rect "$1" "$2")
  xdotool mousemove --window "$xvfb_wid" "$x" "$y" click 1
}

# Waits until the whole window looks like the named screen (or records it).
expect_screen() {
  local name=$1 seconds=${2:-$screen_seconds}
  if [[ "${RECORD_REFERENCES:-}" == "1" ]]; then
    sleep 3
    [[ $record_whole_screens == 1 ]] || return 0
    picture grab "$xvfb_wid" "$references/$name.png" 80 60 || xvfb_fail "could not grab the window"
    return 0
  fi
  picture wait "$xvfb_wid" "$references/$name.png" "$seconds"
}

# Waits until a part of the frame (x y width height) looks like its reference picture, in
# cells of 4 x 4 frame pixels (or records it). With SAVE_SCREENS=<folder> the part seen is
# also saved there at full size, to be looked at.
expect_part() {
  local name=$1 fx=$2 fy=$3 fw=$4 fh=$5 seconds=${6:-$screen_seconds}
  # window_picture.py places the frame in the window itself: the rectangle is in frame pixels.
  local rect="$fx $fy $fw $fh"
  local status=0
  if [[ "${RECORD_REFERENCES:-}" == "1" ]]; then
    sleep 3
    # shellcheck disable=SC2086
    picture grab "$xvfb_wid" "$references/$name.png" $((fw / 4)) $((fh / 4)) $rect || xvfb_fail "could not grab"
  else
    # shellcheck disable=SC2086
    picture wait "$xvfb_wid" "$references/$name.png" "$seconds" 24 $rect || status=1
  fi
  if [[ -n "${SAVE_SCREENS:-}" ]]; then
    mkdir -p "$SAVE_SCREENS"
    # shellcheck disable=SC2086
    picture grab "$xvfb_wid" "$SAVE_SCREENS/$name.png" "$fw" "$fh" $rect
  fi
  return $status
}

# The close button asks first; its "Quit" (220 x 52 at 160, 330) ends the game. $1, when
# given, names the picture of the question over the screen the game was on: it is waited for.
quit_through_close_button() {
  local question=${1:-} asked=0 ended=0
  # A close request sent while a loaded machine still settles the window can be lost, and so
  # can a click: press again until the question shows, and click again until the game ends.
  for _ in 1 2 3; do
    "$xvfb_python" "$xvfb_here/close_window.py" "$xvfb_wid" || xvfb_fail "could not press the close button"
    if [[ -n "$question" ]]; then
      expect_screen "$question" 10 || continue
    else
      sleep 2
    fi
    asked=1
    for _ in 1 2 3; do
      click_frame 270 356
      for _ in $(seq 50); do
        kill -0 "$xvfb_pid" 2>/dev/null || { ended=1; break 3; }
        sleep 0.1
      done
    done
  done
  [[ $asked -eq 1 ]] || xvfb_fail "the close button did not ask whether to quit"
  [[ $ended -eq 1 ]] || xvfb_fail "brellum-zint did not end after Quit"
  local status=0
  wait "$xvfb_pid" || status=$?
  xvfb_pid=""
  [[ $status -eq 0 ]] || xvfb_fail "brellum-zint ended with status $status"
}
