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

# The system's message-bus library, which the window library opens on the way, keeps one
# allocation to the end; the leak checker of a sanitized build would report it.
case="a display nobody serves"
check DISPLAY=:4093 WAYLAND_DISPLAY=fh-no-such-compositor ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"
grep -q "DISPLAY=:4093" <<<"$output" || fail "the line does not name the display it could not open"
exit 0
