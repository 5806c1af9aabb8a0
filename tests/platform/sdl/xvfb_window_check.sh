#!/usr/bin/env bash
# Opens the window demo on a virtual X server, types and clicks into it with synthetic
# input, presses its close button, and checks the demo's log for each step.
#
#   xvfb_window_check.sh <path to window-demo>
# Exit 0: all seen; 1: something missing (the log is printed); 77: the tools are missing.
set -u

demo=${1:?usage: xvfb_window_check.sh <window-demo>}
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

if [[ "${2:-}" != "--inside" ]]; then
  for tool in xvfb-run xdotool xwininfo; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  "$python" -c "import Xlib" 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1024x768x24" bash "$0" "$demo" --inside
fi

log=$(mktemp)
trap 'rm -f "$log"' EXIT
fail() {
  echo "FAIL: $*"
  echo "--- window-demo log ---"
  cat "$log"
  exit 1
}

# Leaks inside system libraries are not ours to fix; see the suppressions file.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/lsan_suppressions.txt"
SDL_VIDEODRIVER=x11 "$demo" --timeout-ms 30000 >"$log" 2>&1 &
demo_pid=$!

wid=""
for _ in $(seq 100); do
  wid=$(xdotool search --name "Fernhollow window demo" 2>/dev/null | head -n 1)
  [[ -n "$wid" ]] && break
  sleep 0.1
done
[[ -n "$wid" ]] || fail "the window never appeared"

geometry=$(xwininfo -id "$wid")
grep -q "Width: 800" <<<"$geometry" || fail "the window is not 800 pixels wide"
grep -q "Height: 600" <<<"$geometry" || fail "the window is not 600 pixels high"

# Without a window manager nothing hands out the focus: take it, then type and click.
xdotool windowfocus --sync "$wid" 2>/dev/null || xdotool windowfocus "$wid"
sleep 0.3
xdotool mousemove --window "$wid" 120 130
sleep 0.2
xdotool click 1
xdotool key a
xdotool key Return
sleep 0.5

"$python" "$here/close_window.py" "$wid" || fail "could not press the close button"

for _ in $(seq 100); do
  kill -0 "$demo_pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$demo_pid" 2>/dev/null; then
  kill "$demo_pid"
  fail "the demo did not end after its close button"
fi
wait "$demo_pid"
status=$?
[[ $status -eq 0 ]] || fail "the demo ended with status $status"

expect() { grep -qE "$1" "$log" || fail "no '$1' in the log"; }
expect "^window open 800x600$"
expect "^LButtonDown x=120 y=130$"
expect "^LButtonUp x=120 y=130$"
expect "^KeyDown vk=0x41 "
expect "^Char 0x0061$"
expect "^KeyDown vk=0x0D "
expect "^Char 0x000D$"
expect "^Close$"
expect "^close requested$"
expect "^Destroy$"
expect "^quit$"
echo "window demo: opened, took keys and clicks, closed by its close button"
