# Shared steps of the checks that drive a real window on a virtual X server with synthetic
# input (xvfb_window_check.sh here, tests/backend/shell/xvfb_program_check.sh). Sourced, not
# run. A check calls xvfb_enter first with its own arguments; that runs the check again
# inside xvfb-run, or exits 77 when a tool is missing.
#
# Afterwards: $xvfb_log is the program's output (removed at exit), and
#   xvfb_start <program> [args...]   starts it in the background ($xvfb_pid)
#   xvfb_find_window <name regex>    waits for its window ($xvfb_wid)
#   xvfb_expect_size <w> <h>         checks the window's size
#   xvfb_focus                       gives it the keyboard focus
#   xvfb_close_and_wait              presses its close button; it must end with status 0
#   xvfb_expect <regex>              a line of the output must match
#   xvfb_fail <text>                 prints the output and ends the check with 1

xvfb_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
xvfb_python=/usr/bin/python3
xvfb_name=${xvfb_name:-program}

xvfb_enter() {
  local script=$1
  shift
  if [[ "${XVFB_SESSION_INSIDE:-}" != "1" ]]; then
    local tool
    for tool in xvfb-run xdotool; do
      command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
    done
    "$xvfb_python" -c "import Xlib" 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
    # -noreset: without it the server resets when its last client leaves, and a program started
    # again right after another ended (a restart check) can find no display to open.
    XVFB_SESSION_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$script" "$@"
  fi
  xvfb_log=$(mktemp)
  xvfb_data=$(mktemp -d)
  trap 'rm -rf "$xvfb_log" "$xvfb_data"' EXIT
  # Per-user files go to a private folder; leaks inside system libraries are not ours to fix.
  export XDG_DATA_HOME="$xvfb_data" XDG_RUNTIME_DIR="$xvfb_data"
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$xvfb_here/lsan_suppressions.txt"
  export SDL_VIDEODRIVER=x11
}

xvfb_fail() {
  echo "FAIL: $*"
  [[ -n "${xvfb_pid:-}" ]] && kill "$xvfb_pid" 2>/dev/null
  echo "--- $xvfb_name output ---"
  cat "$xvfb_log"
  exit 1
}

xvfb_start() {
  "$@" >"$xvfb_log" 2>&1 &
  xvfb_pid=$!
}

xvfb_find_window() {
  xvfb_wid=""
  for _ in $(seq 150); do
    xvfb_wid=$(xdotool search --name "$1" 2>/dev/null | head -n 1)
    [[ -n "$xvfb_wid" ]] && return
    kill -0 "$xvfb_pid" 2>/dev/null || xvfb_fail "$xvfb_name ended before its window appeared"
    sleep 0.1
  done
  xvfb_fail "the window never appeared"
}

xvfb_expect_size() {
  local geometry
  geometry=$(xdotool getwindowgeometry --shell "$xvfb_wid")
  grep -qx "WIDTH=$1" <<<"$geometry" || xvfb_fail "the window is not $1 pixels wide: $geometry"
  grep -qx "HEIGHT=$2" <<<"$geometry" || xvfb_fail "the window is not $2 pixels high: $geometry"
}

# Without a window manager nothing hands out the focus: the check takes it.
xvfb_focus() {
  xdotool windowfocus --sync "$xvfb_wid" 2>/dev/null || xdotool windowfocus "$xvfb_wid"
}

xvfb_close_and_wait() {
  "$xvfb_python" "$xvfb_here/close_window.py" "$xvfb_wid" || xvfb_fail "could not press the close button"
  for _ in $(seq 100); do
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$xvfb_pid" 2>/dev/null && xvfb_fail "$xvfb_name did not end after its close button"
  local status=0
  wait "$xvfb_pid" || status=$?
  xvfb_pid=""
  [[ $status -eq 0 ]] || xvfb_fail "$xvfb_name ended with status $status"
}

xvfb_expect() {
  grep -qE "$1" "$xvfb_log" || xvfb_fail "no '$1' in the output"
}
