#!/usr/bin/env bash
# Starts brellum-zint on a virtual X server, checks that its window is 800x600, types and
# clicks into it with synthetic input, presses its close button, and checks the events the
# program reports (BRELLUM_TRACE_EVENTS) and that it ends cleanly.
#
#   xvfb_program_check.sh <path to brellum-zint>
# Exit 0: all seen; 1: something missing (the output is printed); 77: the tools are missing.
set -u

program=${1:?usage: xvfb_program_check.sh <brellum-zint>}
here=$(cd "$(dirname "$0")" && pwd)
sdl_tests=$(cd "$here/../../platform/sdl" && pwd)
python=/usr/bin/python3

if [[ "${2:-}" != "--inside" ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  "$python" -c "import Xlib" 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$program" --inside
fi

out=$(mktemp)
data=$(mktemp -d)
trap 'rm -rf "$out" "$data"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- brellum-zint output ---"
  cat "$out"
  exit 1
}

# Per-user files go to a private folder; leaks inside system libraries are not ours to fix.
export XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$sdl_tests/lsan_suppressions.txt"
BRELLUM_TRACE_EVENTS=1 SDL_VIDEODRIVER=x11 "$program" --multiple >"$out" 2>&1 &
pid=$!

wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --name "^Brellum Zint$" 2>/dev/null | head -n 1)
  [[ -n "$wid" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[[ -n "$wid" ]] || { kill "$pid"; fail "the window never appeared"; }

geometry=$(xdotool getwindowgeometry --shell "$wid")
grep -qx "WIDTH=800" <<<"$geometry" || { kill "$pid"; fail "the window is not 800 pixels wide: $geometry"; }
grep -qx "HEIGHT=600" <<<"$geometry" || { kill "$pid"; fail "the window is not 600 pixels high: $geometry"; }

# Without a window manager nothing hands out the focus: take it, wait out the click filter
# of the activation, then type and click.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.6
xdotool mousemove --window "$wid" 200 150
sleep 0.2
xdotool click 1
sleep 0.1
xdotool click 3
xdotool key b
xdotool key Up
sleep 0.5

"$python" "$sdl_tests/close_window.py" "$wid" || { kill "$pid"; fail "could not press the close button"; }

for _ in $(seq 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  fail "the program did not end after its close button"
fi
wait "$pid"
status=$?
[[ $status -eq 0 ]] || fail "the program ended with status $status"

expect() { grep -qE "$1" "$out" || fail "no '$1' in the output"; }
expect "^window open 800x600$"
expect "^left down 200 150$"
expect "^left up 200 150$"
expect "^button 1 at 200 150$"
expect "^button 0 at 200 150$"
expect "^key down 0x42 "
expect "^char 0x62$"
expect "^key down 0xFF80 "
expect "^close request$"
expect "^quit$"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$out"
echo "brellum-zint: opened 800x600, took keys and clicks, closed by its close button"
