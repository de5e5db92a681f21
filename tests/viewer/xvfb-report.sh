#!/usr/bin/env bash
# Opens a report in the real viewer program under a virtual X server, takes
# a screenshot and checks that the report view shows white pages with ink on
# them. Usage: xvfb-report.sh PROGRAM REPORT.KLR SCREENSHOT.png
set -euo pipefail
program=$1
report=$2
shot=$3

for tool in xvfb-run xwininfo scrot python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "xvfb-report: $tool is missing (tools/install-deps.sh installs it)"
    exit 1
  fi
done
if [[ ! -f "$report" ]]; then
  echo "xvfb-report: no report at $report"
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/klrviewer"
cp "$report" "$work/report.KLR"
rm -f "$shot"

export KLR_WORK=$work KLR_SHOT=$shot
xvfb-run -a -s "-screen 0 1280x800x24" bash -c '
  set -u
  "$KLR_WORK/klrviewer" "$KLR_WORK/report.KLR" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  found=0
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "xvfb-report: the program ended early"; cat "$KLR_WORK/out.log"; exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q "Dornick - \[report"; then
      found=1; break
    fi
    sleep 0.1
  done
  if [ "$found" != 1 ]; then
    echo "xvfb-report: no report window appeared"; xwininfo -root -tree | grep -i dornick; kill "$pid"; exit 1
  fi
  sleep 1.5 # let it paint
  scrot -o "$KLR_SHOT"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
if [[ ! -s "$shot" ]]; then
  echo "xvfb-report: no screenshot was written"
  exit 1
fi
# The page covers much of the screen in white; its text puts black on it.
read -r white black < <(python3 "$(dirname "$0")/png-colours.py" "$shot" 255,255,255 0,0,0)
echo "xvfb-report: pixels white $white, black $black"
if (( white < 200000 || black < 500 )); then
  echo "xvfb-report: the report's page is not on the screen"
  exit 1
fi
echo "xvfb-report: report shown, screenshot in $shot"
