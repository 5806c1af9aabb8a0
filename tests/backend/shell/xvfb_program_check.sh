#!/usr/bin/env bash
# Starts brellum-zint on a virtual X server, checks that its window is 800x600, types and
# clicks into it with synthetic input, presses its close button, and checks the events the
# program reports (BRELLUM_TRACE_EVENTS) and that it ends cleanly.
#
#   xvfb_program_check.sh <path to brellum-zint>
# Exit 0: all seen; 1: something missing (the output is printed); 77: the tools are missing.
set -u

program=${1:?usage: xvfb_program_check.sh <brellum-zint>}
xvfb_name="brellum-zint"
source "$(dirname "$0")/../../platform/sdl/xvfb_session.sh"
xvfb_enter "$0" "$@"

BRELLUM_TRACE_EVENTS=1 xvfb_start "$program" --multiple
xvfb_find_window "^Brellum Zint$"
xvfb_expect_size 800 600

# Wait out the click filter of the activation, then type and click.
xvfb_focus
sleep 1.0
xdotool mousemove --window "$xvfb_wid" 200 150
sleep 0.2
xdotool click 1
sleep 0.1
xdotool click 3
xdotool key b
xdotool key Up
sleep 0.5
xvfb_close_and_wait

xvfb_expect "^window open 800x600$"
xvfb_expect "^left down 200 150$"
xvfb_expect "^left up 200 150$"
xvfb_expect "^button 1 at 200 150$"
xvfb_expect "^button 0 at 200 150$"
xvfb_expect "^key down 0x42 "
xvfb_expect "^char 0x62$"
xvfb_expect "^key down 0xFF80 "
xvfb_expect "^close request$"
xvfb_expect "^quit$"
[[ -n "${SHOW_OUTPUT:-}" ]] && cat "$xvfb_log"
echo "brellum-zint: opened 800x600, took keys and clicks, closed by its close button"
