#!/usr/bin/env bash
# The keyboard focus in the real viewer program under a virtual X server
# without a window manager: the keys reach a report opened on the command
# line without a click, and come back to it after the Find dialog and after
# the "Text not found" box. Usage: xvfb-focus.sh PROGRAM KLRLONG
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
klrlong=$2

xvfb_require xvfb-focus xvfb-run xwininfo xdotool

xvfb_workdir "$program"
"$klrlong" 20 "$work/short.KLR"

export KLR_WORK=$work
xvfb_run 1280x800x24 bash -c '
  set -u
  "$KLR_WORK/klrviewer" "$KLR_WORK/short.KLR" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  fail() { echo "xvfb-focus: $1"; kill "$pid" 2>/dev/null; exit 1; }
  # Waits up to 5 s for a visible window named exactly $1 (present=1) or
  # for none (present=0).
  await() {
    for _ in $(seq 1 50); do
      if xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1; then
        [ "$2" = 1 ] && return 0
      else
        [ "$2" = 0 ] && return 0
      fi
      sleep 0.1
    done
    return 1
  }
  await "Dornick - \\[short.KLR\\]" 1 || fail "no report window appeared"
  sleep 1
  # No click: Shift+F3 opens the Find dialog of the report view.
  xdotool key shift+F3
  await Find 1 || fail "Shift+F3 right after the open reached no view"
  xdotool type "Page 3 line 2"
  xdotool key Return
  await Find 0 || fail "the Find dialog did not close"
  sleep 0.5
  # The focus is back in the view: F3 repeats the search, which misses.
  xdotool key F3
  await Dornick 1 || fail "F3 after the Find dialog reached no view"
  xdotool key Escape
  await Dornick 0 || fail "the message box did not close"
  sleep 0.5
  # And back again after the box.
  xdotool key F3
  await Dornick 1 || fail "F3 after the message box reached no view"
  xdotool key Escape
  await Dornick 0 || fail "the message box did not close"
  kill "$pid"
  wait "$pid" 2>/dev/null || true
'
echo "xvfb-focus: the keys reach the report view after the open, the Find dialog and a message box"
