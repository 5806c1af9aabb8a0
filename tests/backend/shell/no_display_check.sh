#!/usr/bin/env bash
# Starts the program with no display it can use: first with none named at all (no X server,
# no Wayland compositor in the environment), then with one named that nobody serves. Each
# time it must say so in one line on the terminal, with how to run it on a virtual display,
# and end at once with a non-zero status.
#
#   no_display_check.sh <path to brellum-zint>
# Exit 0: it does; 1: it does not (its output is printed).
set -u

program=$(realpath "${1:?usage: no_display_check.sh <brellum-zint>}")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

status=0
output=""

fail() {
  echo "FAIL ($case): $*"
  echo "--- output (status $status) ---"
  echo "$output"
  exit 1
}

# Runs the program with the environment's changes given, then checks the one line.
check() {
  status=0
  output=$(cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
    XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data" "$@" timeout 20 "$program" --multiple 2>&1) || status=$?
  [[ $status -ne 124 ]] || fail "it kept running without a display"
  [[ $status -ne 0 ]] || fail "it ended with status 0"
  lines=$(grep -c . <<<"$output")
  [[ $lines -eq 1 ]] || fail "it wrote $lines lines instead of one"
  grep -q "xvfb-run" <<<"$output" || fail "the line does not say how to run it on a virtual display"
  echo "$case: status $status, one line: $output"
}

case="no display named"
check
grep -q "neither DISPLAY nor WAYLAND_DISPLAY" <<<"$output" || fail "the line does not say no display is named"

# The window library opens the system's message bus on the way, whose library keeps its data
# to the end: the sanitized build's leak checker is told so, as for the other window checks.
case="a display nobody serves"
suppressions=$(cd "$(dirname "$0")/../../platform/sdl" && pwd)/lsan_suppressions.txt
check DISPLAY=:4093 WAYLAND_DISPLAY=fh-no-such-compositor \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0"
grep -q "DISPLAY=:4093" <<<"$output" || fail "the line does not name the display it could not open"
exit 0
