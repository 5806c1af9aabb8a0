#!/usr/bin/env bash
# Names in any language, typed on a virtual X server as a player types them: "Zoë", "Ωμέγα",
# "Юля", "<b>Ann</b>" and "李雷" go through the window layer's text input onto the name
# screen one player after another. Each must show whole in the name field and in the menu's
# greeting (李 and 雷 are in none of the game's fonts: they show as boxes), and the markup
# must show as typed. After a restart the menu greets the last player as before and the
# player list shows all five names: the profile kept them.
#
# The name field, the greeting and the player list are compared with reference pictures of
# those parts of the screen, shrunk to cells of about 4 x 4 pixels (window_picture.py).
#
#   xvfb_names_check.sh <path to brellum-zint>
# Exit 0: all seen; 1: something missing (the program's output is printed); 77: the tools
# are missing. With RECORD_REFERENCES=1 the pictures are saved as the new references; with
# SAVE_SCREENS=<folder> each part seen is also saved there at full size, to be looked at.
set -u

program=${1:?usage: xvfb_names_check.sh <brellum-zint>}
xvfb_name="brellum-zint"
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../platform/sdl/xvfb_session.sh"
command -v Xvfb >/dev/null || { echo "SKIP: Xvfb is not installed"; exit 77; }
xvfb_enter "$0" "$@"

# The whole screens are recorded by the first screens check: this one only reads them.
record_whole_screens=0
source "$here/game_screens.sh"

# The parts of the screens that show a name.
name_field() { expect_part "$1" 240 222 320 60; }
greeting() { expect_part "$1" 250 150 300 36; }
player_list() { expect_part "$1" 150 120 480 170; }


names=("Zoë" "Ωμέγα" "Юля" "<b>Ann</b>" "李雷")

export HOME="$xvfb_data/home"
mkdir -p "$HOME"
xvfb_start "$program"
xvfb_find_window "^Brellum Zint$"
xvfb_focus
# The names' characters get keys of the virtual keyboard (the server keeps them: it never resets).
"$xvfb_python" "$here/map_characters.py" "${names[*]}" || xvfb_fail "could not give the names' characters keys"
expect_screen entername "$first_screen_seconds" || xvfb_fail "the name screen did not show"

for i in "${!names[@]}"; do
  name=${names[$i]}
  if [[ $i -gt 0 ]]; then
    # Another player: the menu's "Players", the list's "New" (first clicks may only activate).
    for _ in 1 2 3; do
      click_frame 400 324
      sleep 1
      click_frame 650 442
      expect_part "names_field_empty" 240 222 320 60 5 && break
    done
  fi
  xdotool type --delay 60 "$name"
  name_field "names_field_$i" || xvfb_fail "the name field does not show \"$name\" whole"
  xdotool key Return
  if [[ $i -gt 0 ]]; then
    sleep 1
    click_frame 650 546  # the list's "Done"
  fi
  greeting "names_greeting_$i" || xvfb_fail "the menu does not greet \"$name\" whole"
done
quit_through_close_button

# The players were kept: the last one is greeted again, and the list holds all five.
xvfb_start "$program"
xvfb_find_window "^Brellum Zint$"
xvfb_focus
greeting "names_greeting_4" "$first_screen_seconds" || xvfb_fail "a restart did not greet the last player"
click_frame 20 20
for _ in 1 2 3; do
  click_frame 400 324
  player_list "names_players" 5 && break
done
player_list "names_players" || xvfb_fail "the player list does not show the five names whole"
click_frame 650 546
sleep 1
quit_through_close_button

[[ "${RECORD_REFERENCES:-}" == "1" ]] && echo "references recorded in $references"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: five names in five scripts typed, shown whole, greeted and kept"
