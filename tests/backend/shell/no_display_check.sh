#!/usr/bin/env bash
# Starts the program with no display at all (no X server, no Wayland compositor named in
# the environment): it must say so in one line on the terminal, with how to run it on a
# virtual display, and end at once with a non-zero status.
#
#   no_display_check.sh <path to brellum-zint>
# Exit 0: it does; 1: it does not (its output is printed).
set -u

program=$(realpath "${1:?usage: no_display_check.sh <brellum-zint>}")
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

status=0
output=$(cd "$data" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u SDL_AUDIODRIVER \
  XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data" timeout 20 "$program" --multiple 2>&1) || status=$?

fail() {
  echo "FAIL: $*"
  echo "--- output (status $status) ---"
  echo "$output"
  exit 1
}

[[ $status -ne 124 ]] || fail "it kept running without a display"
[[ $status -ne 0 ]] || fail "it ended with status 0"
lines=$(grep -c . <<<"$output")
[[ $lines -eq 1 ]] || fail "it wrote $lines lines instead of one"
grep -q "xvfb-run" <<<"$output" || fail "the line does not say how to run it on a virtual display"
echo "without a display: status $status, one line: $output"
