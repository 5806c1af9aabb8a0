#!/usr/bin/env bash
# Starts brellum-zint on a virtual X server with a still scene (BRELLUM_STILL_SCENE: no
# frames after the first second) and moves the mouse over it: the pointer the program draws
# itself must follow. Two screenshots: after the mouse went to A, the pointer shows at A and
# the background at B; after it went on to B, the other way round.
#
#   xvfb_pointer_check.sh <path to brellum-zint>
# Exit 0: the pointer follows; 1: it does not (the output is printed); 77: the tools are missing.
set -u

program=${1:?usage: xvfb_pointer_check.sh <brellum-zint>}
here=$(cd "$(dirname "$0")" && pwd)
xvfb_name="brellum-zint"
source "$here/../../platform/sdl/xvfb_session.sh"
xvfb_enter "$0" "$@"

BRELLUM_STILL_SCENE=1 xvfb_start "$program" --multiple
xvfb_find_window "^Brellum Zint$"
xvfb_focus
# The scene stops changing after its first second.
sleep 2.0

# The pixels of the 10 x 10 box whose top-left corner is the given window point (the
# pointer's hot spot is its top-left part) that differ from the scene's background.
marked() { "$xvfb_python" "$here/window_pixels.py" "$xvfb_wid" --box-off "$1,$2" 10 38,89,165 2; }

# A and B lie on the plain background, away from the panel and the picture.
ax=600 ay=100 bx=680 by=480
[[ $(marked $ax $ay) -eq 0 && $(marked $bx $by) -eq 0 ]] || xvfb_fail "the background is not plain at A and B"

at_a="" at_b=""
xdotool mousemove --window "$xvfb_wid" $ax $ay
for _ in $(seq 20); do
  sleep 0.1
  at_a=$(marked $((ax - 4)) $((ay - 4)))
  [[ $at_a -gt 0 ]] && break
done
[[ $at_a -gt 0 ]] || xvfb_fail "the pointer does not show at A ($ax,$ay) over the still scene"

xdotool mousemove --window "$xvfb_wid" $bx $by
for _ in $(seq 20); do
  sleep 0.1
  at_b=$(marked $((bx - 4)) $((by - 4)))
  [[ $at_b -gt 0 ]] && break
done
[[ $at_b -gt 0 ]] || xvfb_fail "the pointer does not follow the mouse to B ($bx,$by)"
left=$(marked $((ax - 4)) $((ay - 4)))
[[ $left -eq 0 ]] || xvfb_fail "the pointer left $left marked pixels at A"

xvfb_close_and_wait
echo "brellum-zint: over a still scene the pointer moved from A to B ($at_a and $at_b pixels of pointer)"
