#!/usr/bin/env bash
# "-p" in the real viewer program under a virtual X server, on a CUPS server
# of its own whose only queue refuses jobs: the program says why in a
# message box (screenshot), ends with exit status 1 once it is answered,
# and the queue got no job and no job file is left.
# Usage: xvfb-print-refused.sh PROGRAM REPORT.KLR SCREENSHOT.png
# Exit status 77 (skipped) when not run as root: the server runs as root.
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"
program=$1
report=$2
shot=$3

if [[ $(id -u) != 0 ]]; then
  echo "xvfb-print-refused: a private CUPS server needs root; skipped"
  exit 77
fi
xvfb_require xvfb-print-refused xvfb-run xdotool scrot python3 /usr/sbin/cupsd lpadmin lpstat cupsreject

work=$(mktemp -d)
cups=$work/cups
cupspid=
cleanup() {
  if [[ -n "$cupspid" ]]; then
    kill "$cupspid" 2>/dev/null || true
    wait "$cupspid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$cups"/{etc,spool,cache,state,tmp,log,lib} "$work/spool"
for sub in filter daemon cgi-bin notifier monitor driver backend; do
  ln -s "/usr/lib/cups/$sub" "$cups/lib/$sub"
done
cat >"$cups/cupsd.conf" <<EOF
LogLevel warn
Listen $cups/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
EOF
cat >"$cups/cups-files.conf" <<EOF
ServerRoot $cups/etc
RequestRoot $cups/spool
CacheDir $cups/cache
StateDir $cups/state
TempDir $cups/tmp
ServerBin $cups/lib
AccessLog $cups/log/access_log
ErrorLog $cups/log/error_log
PageLog $cups/log/page_log
Printcap $cups/printcap
SystemGroup root
FileDevice No
EOF
/usr/sbin/cupsd -f -c "$cups/cupsd.conf" -s "$cups/cups-files.conf" &
cupspid=$!
export CUPS_SERVER=$cups/cups.sock
for _ in $(seq 1 100); do
  if lpstat -r 2>/dev/null | grep -q "is running"; then break; fi
  sleep 0.05
done
if ! lpstat -r 2>/dev/null | grep -q "is running"; then
  echo "xvfb-print-refused: the test's cupsd did not start" >&2
  cat "$cups/log/error_log" >&2 2>/dev/null || true
  exit 1
fi
lpadmin -p klrtest -E -v socket://127.0.0.1:9 >/dev/null 2>&1
lpadmin -d klrtest >/dev/null 2>&1
cupsreject -r "closed for the test" klrtest

cp "$program" "$work/klrviewer"
cp "$report" "$work/report.KLR"
rm -f "$shot"
export KLR_WORK=$work KLR_SHOT=$shot TMPDIR=$work/spool
set +e
xvfb_run 1280x800x24 bash -c '
  set -u
  "$KLR_WORK/klrviewer" -p "$KLR_WORK/report.KLR" >"$KLR_WORK/out.log" 2>&1 &
  pid=$!
  box=
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "xvfb-print-refused: the program ended without a message"; cat "$KLR_WORK/out.log"; exit 2
    fi
    box=$(xdotool search --onlyvisible --name "^Dornick$" 2>/dev/null | head -1)
    [ -n "$box" ] && break
    sleep 0.1
  done
  if [ -z "$box" ]; then
    echo "xvfb-print-refused: no message box appeared"; kill -9 "$pid"; exit 2
  fi
  sleep 1 # let it paint
  scrot -o "$KLR_SHOT"
  xdotool windowfocus "$box" 2>/dev/null
  xdotool key Return # the box'"'"'s OK
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    echo "xvfb-print-refused: the program did not end after the message"; kill -9 "$pid"; exit 2
  fi
  wait "$pid"
  exit $?
'
status=$?
set -e
echo "xvfb-print-refused: exit status $status"
if [[ $status != 1 ]]; then
  echo "xvfb-print-refused: expected exit status 1"
  exit 1
fi
if [[ ! -s "$shot" ]]; then
  echo "xvfb-print-refused: no screenshot was written"
  exit 1
fi
jobs=$(lpstat -W all -o klrtest 2>/dev/null | wc -l)
if [[ $jobs != 0 ]]; then
  echo "xvfb-print-refused: the queue got $jobs jobs"
  exit 1
fi
if compgen -G "$work/spool/klrprint-*" >/dev/null; then
  echo "xvfb-print-refused: a job file was left"
  exit 1
fi
echo "xvfb-print-refused: refused, said, exit status 1, screenshot in $shot"
