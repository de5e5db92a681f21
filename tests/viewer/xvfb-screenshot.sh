#!/usr/bin/env bash
# Starts the real viewer program under a virtual X server, waits for its
# main window, takes a screenshot of the screen and checks that the picture
# was written. Usage: xvfb-screenshot.sh PROGRAM SCREENSHOT.png
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
shot=$2

xvfb_require xvfb-screenshot xvfb-run xwininfo scrot

xvfb_workdir "$program"
rm -f "$shot"

export KLR_LIB=$(dirname "$0")/xvfb-lib.sh KLR_WORK=$work KLR_SHOT=$shot
xvfb_run 1280x800x24 bash -c '
  set -u
  . "$KLR_LIB"
  "$KLR_WORK/klrviewer" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  if ! xvfb_await_window xvfb-screenshot "\"Dornick\"" "$pid" "$KLR_WORK/out.log"; then
    echo "xvfb-screenshot: no main window appeared"; kill "$pid"; exit 1
  fi
  sleep 1 # let it paint
  xwininfo -name Dornick | grep -E "Width|Height"
  scrot -o "$KLR_SHOT"
  xvfb_stop "$pid"
'
if [[ ! -s "$shot" ]]; then
  echo "xvfb-screenshot: no screenshot was written"
  exit 1
fi
# The workspace shows the logo: its two blues and white cover much of the screen.
if command -v python3 >/dev/null; then
  read -r blue dark white < <(python3 "$(dirname "$0")/png-colours.py" "$shot" 36,109,170 36,73,170 255,255,255)
  echo "xvfb-screenshot: pixels blue $blue, dark blue $dark, white $white"
  if (( blue < 100000 || dark < 50000 || white < 20000 )); then
    echo "xvfb-screenshot: the workspace logo is not on the screen"
    exit 1
  fi
fi
echo "xvfb-screenshot: main window shown, screenshot in $shot"
