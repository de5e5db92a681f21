#!/usr/bin/env bash
# The real viewer program under a virtual X server, told to terminate in each
# of its states: the main window, the start-up open's waits for a report, the
# message box that follows them, and the print dialog that "-p" and "-p2"
# show when there is no printer. Each time the program must save its
# settings and end at once with the status of the signal (128 + its number),
# and the recent files of the runs before must still be there. Then SIGKILL
# at random moments after SIGTERM, during the save: the settings file is the
# old one or the new one, whole.
# Usage: xvfb-signals.sh PROGRAM REPORT.KLR
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"

if [[ "${1:-}" != --inside ]]; then
  program=$1
  report=$2
  xvfb_require xvfb-signals xvfb-run xwininfo
  xvfb_workdir "$program"
  cp "$report" "$work/report.KLR"
  mkdir "$work/folder.KLR" "$work/home"
  # Servers started at the same moment by other tests may take the same
  # display number: a server that did not start is started again.
  for attempt in 1 2 3; do
    rc=0
    xvfb_run 1280x800x24 bash "$0" --inside "$work" || rc=$?
    [[ -e "$work/started" ]] && exit "$rc"
    echo "xvfb-signals: the X server did not start (attempt $attempt)"
    sleep 1
  done
  exit 1
fi

work=$2
touch "$work/started"
ini=$work/klrviewer.INI
# No printer: the print system is asked at a socket where none listens.
export CUPS_SERVER=$work/no-print-server
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_CACHE_HOME=$work/cache
failed=0

# The settings of the runs before: five recent files, no find history yet
# (the save writes its twenty keys, which shows that it happened).
settings() {
  printf '[HELP]\r\nLANG=NL\r\n[Recent File List]\r\n'
  for i in 1 2 3 4 5; do printf 'File%d=/reports/r%d.KLR\r\n' "$i" "$i"; done
}

# How many windows of that exact name are on the screen.
windows() {
  xwininfo -root -tree 2>/dev/null | grep -cF "\"$1\": (" || true
}

# Waits until count windows named name show while pid runs.
wait_for() {
  local pid=$1 name=$2 count=$3
  for _ in $(seq 1 150); do
    kill -0 "$pid" 2>/dev/null || return 1
    [[ $(windows "$name") -ge $count ]] && return 0
    sleep 0.1
  done
  return 1
}

# The recent files of the runs before, in order, after what this run added.
recent_kept() {
  local keys
  keys=$(grep -a '^File[0-9]=' "$ini" | tr -d '\r' | sed 's/^File[0-9]=//' | grep '^/reports/' | tr '\n' ' ')
  [[ "$keys" == "/reports/r1.KLR /reports/r2.KLR /reports/r3.KLR /reports/r4.KLR /reports/r5.KLR " ]]
}

# One state: name, signal, expected status, window name and count to wait
# for, then the program's arguments.
run_case() {
  local name=$1 sig=$2 status=$3 window=$4 count=$5
  shift 5
  settings >"$ini"
  "$work/klrviewer" "$@" >"$work/out.log" 2>&1 &
  local pid=$!
  if ! wait_for "$pid" "$window" "$count"; then
    echo "xvfb-signals: $name: the state did not show (window \"$window\")"
    # What shows, if the display still answers; the program's output and
    # how it ended come after it either way.
    xwininfo -root -tree 2>&1 | grep '"' | head -20 || true
    kill -KILL "$pid" 2>/dev/null || true
    local ended=0
    wait "$pid" 2>/dev/null || ended=$?
    echo "xvfb-signals: $name: the program's status: $ended; its output:"
    cat "$work/out.log"
    failed=1
    return
  fi
  local t0 t1 ended=0 rc=0
  t0=$(date +%s%N)
  kill "-$sig" "$pid"
  # Generous against a busy machine; the program takes a few milliseconds.
  for _ in $(seq 1 300); do
    if ! kill -0 "$pid" 2>/dev/null; then ended=1; break; fi
    sleep 0.01
  done
  t1=$(date +%s%N)
  if [[ $ended != 1 ]]; then
    echo "xvfb-signals: $name: still running 3 s after SIG$sig"
    kill -KILL "$pid" 2>/dev/null || true
    failed=1
  fi
  wait "$pid" || rc=$?
  local ms=$(((t1 - t0) / 1000000))
  if [[ $rc != "$status" ]]; then
    echo "xvfb-signals: $name: exit status $rc, not $status"
    failed=1
  elif ! grep -aq '^FIND0=' "$ini"; then
    echo "xvfb-signals: $name: the settings were not saved"
    failed=1
  elif ! recent_kept; then
    echo "xvfb-signals: $name: recent files lost:"
    cat "$ini"
    failed=1
  else
    echo "xvfb-signals: $name: SIG$sig ended it in $ms ms with status $rc"
  fi
}

run_case "main window" TERM 143 "Dornick" 1
run_case "main window" HUP 129 "Dornick" 1
run_case "start-up open's waits" TERM 143 "Dornick" 1 "$work/missing.KLR"
run_case "start-up open's message box" TERM 143 "Dornick" 2 "$work/folder.KLR"
run_case "-p print dialog without printer" TERM 143 "Print" 1 -p "$work/report.KLR"
run_case "-p2 print dialog without printer" HUP 129 "Print" 1 -p2 "$work/report.KLR"

# SIGKILL soon after SIGTERM, while the settings are being saved. A large
# settings file makes the save take a while.
{
  settings
  printf '[Filler]\r\n'
  for i in $(seq 1 40000); do printf 'key%d=a filler value to make the file large %d\r\n' "$i" "$i"; done
} >"$work/large.INI"
RANDOM=25
old=0 new=0
for round in $(seq 1 12); do
  cp "$work/large.INI" "$ini"
  "$work/klrviewer" "$work/report.KLR" >"$work/out.log" 2>&1 &
  pid=$!
  if ! wait_for "$pid" "Dornick - [report.KLR]" 1; then
    echo "xvfb-signals: kill round $round: the report did not open"
    kill -KILL "$pid" 2>/dev/null || true
    ended=0
    wait "$pid" 2>/dev/null || ended=$?
    echo "xvfb-signals: kill round $round: the program's status: $ended; its output:"
    cat "$work/out.log"
    failed=1
    break
  fi
  kill -TERM "$pid"
  sleep "$(printf '0.%03d' $((RANDOM % 15)))"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  first=$(grep -a '^File1=' "$ini" | tr -d '\r' || true)
  if ! recent_kept || ! grep -aq '^key40000=' "$ini"; then
    echo "xvfb-signals: kill round $round: the settings file is neither the old nor the new one"
    failed=1
  elif [[ "$first" == "File1=/reports/r1.KLR" ]] && ! grep -aq '^FIND0=' "$ini"; then
    old=$((old + 1))
  elif [[ "$first" == "File1=$work/report.KLR" ]] && [[ $(grep -ac '^FIND[0-9]*=' "$ini") == 20 ]]; then
    new=$((new + 1))
  else
    echo "xvfb-signals: kill round $round: a settings file half old, half new"
    failed=1
  fi
done
echo "xvfb-signals: SIGKILL during the save left the old file $old times, the new one $new times"

if [[ $failed != 0 ]]; then
  exit 1
fi
echo "xvfb-signals: every state ended on its signal with the settings saved"
