#!/usr/bin/env bash
# Starts brellum-zint on a virtual X server and reads its window back: the frame the
# program draws through the renderer (a blue screen with an orange panel) must be what the
# window shows.
#
#   xvfb_frame_check.sh <path to brellum-zint>
# Exit 0: the frame is shown; 1: it is not (the output is printed); 77: the tools are missing.
set -u

program=${1:?usage: xvfb_frame_check.sh <brellum-zint>}
here=$(cd "$(dirname "$0")" && pwd)
sdl_tests=$(cd "$here/../../platform/sdl" && pwd)
python=/usr/bin/python3

if [[ "${2:-}" != "--inside" ]]; then
  for tool in xvfb-run xdotool; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
  done
  "$python" -c "import Xlib" 2>/dev/null || { echo "SKIP: python3-xlib is not installed"; exit 77; }
  exec xvfb-run -a -s "-screen 0 1024x768x24 -noreset" bash "$0" "$program" --inside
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

export XDG_DATA_HOME="$data" XDG_RUNTIME_DIR="$data"
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$sdl_tests/lsan_suppressions.txt"
SDL_VIDEODRIVER=x11 "$program" --multiple >"$out" 2>&1 &
pid=$!

wid=""
for _ in $(seq 150); do
  wid=$(xdotool search --name "^Brellum Zint$" 2>/dev/null | head -n 1)
  [[ -n "$wid" ]] && break
  kill -0 "$pid" 2>/dev/null || fail "the program ended before its window appeared"
  sleep 0.1
done
[[ -n "$wid" ]] || { kill "$pid"; fail "the window never appeared"; }

# The colours the program draws, as 8-bit channels.
background="38 89 165"
panel="242 140 25"
near() {  # near "r g b" "r g b": every channel within 2
  local -a a=($1) b=($2)
  for i in 0 1 2; do
    local d=$((a[i] - b[i]))
    ((d < -2 || d > 2)) && return 1
  done
  return 0
}

seen=""
for _ in $(seq 50); do
  sleep 0.1
  # The window the title names now (it may be made again while the display is set).
  wid=$(xdotool search --name "^Brellum Zint$" 2>/dev/null | tail -n 1)
  [[ -n "$wid" ]] || continue
  # The frame carries the pointer where the virtual screen's mouse rests, in the middle of
  # the window (400,300): the panel is read away from it.
  pixels=$("$python" "$here/window_pixels.py" "$wid" 10,10 790,590 480,340 301,251 2>&1) || { seen=$pixels; continue; }
  corner=$(sed -n 1p <<<"$pixels" | cut -d' ' -f2-)
  far=$(sed -n 2p <<<"$pixels" | cut -d' ' -f2-)
  middle=$(sed -n 3p <<<"$pixels" | cut -d' ' -f2-)
  edge=$(sed -n 4p <<<"$pixels" | cut -d' ' -f2-)
  seen=$pixels
  if near "$corner" "$background" && near "$far" "$background" && near "$middle" "$panel" && near "$edge" "$panel"; then
    "$python" "$sdl_tests/close_window.py" "$wid" >/dev/null 2>&1 || true
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    echo "brellum-zint: its window shows the frame drawn through the renderer"
    exit 0
  fi
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
fail "the window does not show the drawn frame; pixels seen:
$seen"
