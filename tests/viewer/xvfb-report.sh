#!/usr/bin/env bash
# Opens a report in the real viewer program under a virtual X server, takes
# a screenshot and checks that the report view shows white pages with ink on
# them. Usage: xvfb-report.sh PROGRAM REPORT.KLR SCREENSHOT.png
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
report=$2
shot=$3

xvfb_require xvfb-report xvfb-run xwininfo scrot python3
if [[ ! -f "$report" ]]; then
  echo "xvfb-report: no report at $report"
  exit 1
fi

xvfb_workdir "$program"
cp "$report" "$work/report.KLR"
rm -f "$shot"

export KLR_LIB=$(dirname "$0")/xvfb-lib.sh KLR_WORK=$work KLR_SHOT=$shot
xvfb_run 1280x800x24 bash -c '
  set -u
  . "$KLR_LIB"
  "$KLR_WORK/klrviewer" "$KLR_WORK/report.KLR" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  if ! xvfb_await_window xvfb-report "Dornick - \[report" "$pid" "$KLR_WORK/out.log"; then
    echo "xvfb-report: no report window appeared"; xwininfo -root -tree | grep -i dornick; kill "$pid"; exit 1
  fi
  sleep 1.5 # let it paint
  scrot -o "$KLR_SHOT"
  xvfb_stop "$pid"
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
