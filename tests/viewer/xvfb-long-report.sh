#!/usr/bin/env bash
# A 20,000-page report in the real viewer program under a virtual X server:
# Page Down, Down and End each change what the screen shows, and End shows
# the last page (its dense rows of ink). Usage:
# xvfb-long-report.sh PROGRAM KLRLONG SHOTDIR
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
klrlong=$2
shots=$3

xvfb_require xvfb-long-report xvfb-run xwininfo xdotool scrot python3 cmp

xvfb_workdir "$program"
"$klrlong" 20000 "$work/long.KLR"
mkdir -p "$shots"
rm -f "$shots"/long-*.png

export KLR_LIB=$(dirname "$0")/xvfb-lib.sh KLR_WORK=$work KLR_SHOTS=$shots
xvfb_run 1280x800x24 bash -c '
  set -u
  . "$KLR_LIB"
  "$KLR_WORK/klrviewer" "$KLR_WORK/long.KLR" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  if ! xvfb_await_window xvfb-long-report "Dornick - \[long" "$pid" "$KLR_WORK/out.log"; then
    echo "xvfb-long-report: no report window appeared"; kill "$pid"; exit 1
  fi
  sleep 1.5 # let it paint
  win=$(xdotool search --name "Dornick - \[long" | head -1)
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  scrot -o "$KLR_SHOTS/long-0-start.png"
  n=1
  for key in Next Down End; do
    xdotool key --window "$win" "$key" 2>/dev/null || xdotool key "$key"
    sleep 0.7
    scrot -o "$KLR_SHOTS/long-$n-$key.png"
    n=$((n + 1))
  done
  xvfb_stop "$pid"
'
ok=1
prev="$shots/long-0-start.png"
for shot in "$shots/long-1-Next.png" "$shots/long-2-Down.png" "$shots/long-3-End.png"; do
  if [[ ! -s "$shot" ]]; then
    echo "xvfb-long-report: no screenshot $shot"; exit 1
  fi
  if cmp -s "$prev" "$shot"; then
    echo "xvfb-long-report: $(basename "$shot") shows the same as before the key"; ok=0
  fi
  prev=$shot
done
colours=$(dirname "$0")/png-colours.py
read -r black_down < <(python3 "$colours" "$shots/long-2-Down.png" 0,0,0)
read -r black_end < <(python3 "$colours" "$shots/long-3-End.png" 0,0,0)
echo "xvfb-long-report: black pixels after Down $black_down, after End $black_end"
# The last page's rows of W are far more ink than other pages' lines.
if (( black_end < 2 * black_down )); then
  echo "xvfb-long-report: End does not show the last page"; ok=0
fi
(( ok == 1 )) || exit 1
echo "xvfb-long-report: keys move through the report, screenshots in $shots"
