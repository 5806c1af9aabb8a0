#!/usr/bin/env bash
# Opens the window demo on a virtual X server, types and clicks into it with synthetic
# input, presses its close button, and checks the demo's log for each step.
#
#   xvfb_window_check.sh <path to window-demo>
# Exit 0: all seen; 1: something missing (the log is printed); 77: the tools are missing.
set -u

demo=${1:?usage: xvfb_window_check.sh <window-demo>}
xvfb_name="window demo"
source "$(dirname "$0")/xvfb_session.sh"
xvfb_enter "$0" "$@"

xvfb_start "$demo" --timeout-ms 30000
xvfb_find_window "Fernhollow window demo"
xvfb_expect_size 800 600

xvfb_focus
sleep 0.3
xdotool mousemove --window "$xvfb_wid" 120 130
sleep 0.2
xdotool click 1
xdotool key a
xdotool key Return
sleep 0.5
xvfb_close_and_wait

xvfb_expect "^window open 800x600$"
xvfb_expect "^LButtonDown x=120 y=130$"
xvfb_expect "^LButtonUp x=120 y=130$"
xvfb_expect "^KeyDown vk=0x41 "
xvfb_expect "^Char 0x0061$"
xvfb_expect "^KeyDown vk=0x0D "
xvfb_expect "^Char 0x000D$"
xvfb_expect "^Close$"
xvfb_expect "^close requested$"
xvfb_expect "^Destroy$"
xvfb_expect "^quit$"
echo "window demo: opened, took keys and clicks, closed by its close button"
