#!/usr/bin/env bash
# Takes a screenshot of the viewer showing a report, under a virtual X
# server, so that the README's picture can be made again when the drawing
# changes. Usage:
#   tools/screenshot.sh [--real | --fit] [--size WxH] [--keys "F8 F4"] REPORT.KLR OUT.png
# --real shows the report at real size, --fit (the default) fitted to the
# width; --size is the screen's size (default 1280x800); --keys are pressed
# (xdotool key names) once the report is shown, such as filter keys.
# Without REPORT and OUT it writes docs/screenshot.png of the tech-10 sample
# from build/ (build it first, tools/run.sh or cmake --build build).
set -euo pipefail
cd "$(dirname "$0")/.."
. tests/viewer/xvfb-lib.sh
size=FALSE
screen=1280x800
keys=
while [[ $# -gt 0 ]]; do
  case $1 in
    --real) size=TRUE; shift ;;
    --fit) size=FALSE; shift ;;
    --size) screen=$2; shift 2 ;;
    --keys) keys=$2; shift 2 ;;
    -*) echo "screenshot: unknown option $1"; exit 2 ;;
    *) break ;;
  esac
done
program=build/viewer/klrviewer
if [[ $# -eq 0 ]]; then
  mkdir -p build/samples
  build/tools/klrsamples build/samples >/dev/null
  set -- build/samples/tech10.KLR docs/screenshot.png
fi
if [[ $# -ne 2 ]]; then
  echo "usage: tools/screenshot.sh [--real | --fit] [--size WxH] [--keys KEYS] REPORT.KLR OUT.png"
  exit 2
fi
report=$1
shot=$2
xvfb_require screenshot xvfb-run xwininfo xdotool scrot
for f in "$program" "$report"; do
  [[ -f "$f" ]] || { echo "screenshot: no $f"; exit 1; }
done

# A copy of the program in a folder of its own, with the view size chosen.
xvfb_workdir "$program"
name=$(basename "$report")
cp "$report" "$work/$name"
printf '[VIEW]\nSIZE=%s\n' "$size" >"$work/klrviewer.INI"
out=$(realpath -m "$shot")
mkdir -p "$(dirname "$out")"
rm -f "$out"

export KLR_LIB=$PWD/tests/viewer/xvfb-lib.sh KLR_WORK=$work KLR_SHOT=$out KLR_NAME=$name KLR_KEYS=$keys
xvfb_run "${screen}x24" bash -c '
  set -u
  . "$KLR_LIB"
  "$KLR_WORK/klrviewer" "$KLR_WORK/$KLR_NAME" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  if ! xvfb_await_window screenshot "Dornick - \[" "$pid" "$KLR_WORK/out.log"; then
    echo "screenshot: no report window appeared"; kill "$pid"; exit 1
  fi
  sleep 1
  if [ -n "$KLR_KEYS" ]; then
    # A click on the report gives it the keyboard.
    read -r sw sh < <(xwininfo -root | awk "/Width:/ {w=\$2} /Height:/ {h=\$2} END {print w, h}")
    xdotool mousemove $((sw / 2)) $((sh / 2)) click 1
    sleep 0.3
    for k in $KLR_KEYS; do
      xdotool key "$k"
      sleep 0.5
    done
  fi
  sleep 1 # let it paint
  scrot -o "$KLR_SHOT"
  xvfb_stop "$pid"
'
[[ -s "$out" ]] || { echo "screenshot: no screenshot was written"; exit 1; }
echo "screenshot: $shot"
