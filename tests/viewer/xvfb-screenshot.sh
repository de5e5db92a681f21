#!/usr/bin/env bash
# Starts the real viewer program under a virtual X server, waits for its
# main window, takes a screenshot of the screen and checks that the picture
# was written. Usage: xvfb-screenshot.sh PROGRAM SCREENSHOT.png
set -euo pipefail
program=$1
shot=$2

for tool in xvfb-run xwininfo scrot; do
  if ! command -v "$tool" >/dev/null; then
    echo "xvfb-screenshot: $tool is missing (tools/install-deps.sh installs it)"
    exit 1
  fi
done

# The program keeps its INI file beside itself: run a copy in a folder of its own.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/klrviewer"
rm -f "$shot"

export KLR_WORK=$work KLR_SHOT=$shot
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  "$KLR_WORK/klrviewer" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  found=0
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "xvfb-screenshot: the program ended early"; cat "$KLR_WORK/out.log"; exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q "\"Dornick\""; then
      found=1; break
    fi
    sleep 0.1
  done
  if [ "$found" != 1 ]; then
    echo "xvfb-screenshot: no main window appeared"; kill "$pid"; exit 1
  fi
  sleep 1 # let it paint
  xwininfo -name Dornick | grep -E "Width|Height"
  scrot -o "$KLR_SHOT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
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
