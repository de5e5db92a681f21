# Shared steps of the scripts that run the real viewer program under a
# virtual X server (tests/viewer/xvfb-*.sh, tools/screenshot.sh). Sourced,
# not run. A function that prints takes the caller's name first.

# Runs the command after $1 (the screen, WIDTHxHEIGHTxDEPTH) under a virtual
# X server of its own, on a free display number. The server stays as it is
# when its last client ends: by default Xvfb resets itself then, and drops
# a client that connects during the reset before answering it (the next
# program a script starts, the next xwininfo), which then cannot open the
# display.
xvfb_run() {
  local screen=$1
  shift
  xvfb-run -a -s "-screen 0 $screen -noreset" "$@"
}

# Exits 1 unless every tool named after the caller's name is on PATH.
xvfb_require() {
  local who=$1 tool
  shift
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null; then
      echo "$who: $tool is missing (tools/install-deps.sh installs it)"
      exit 1
    fi
  done
}

# The program keeps its INI file beside itself: makes a folder of its own,
# removed on exit, in $work, and copies the program $1 there as klrviewer.
xvfb_workdir() {
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  cp "$1" "$work/klrviewer"
}

# Waits up to 10 s, while process $3 runs, for a line of
# `xwininfo -root -tree` matching the grep pattern $2. Exits 1, printing the
# program's output $4, when the program ends first; returns 1 when no such
# window appears in time.
xvfb_await_window() {
  local who=$1 pattern=$2 pid=$3 log=$4
  for _ in $(seq 1 100); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$who: the program ended early"; cat "$log"; exit 1
    fi
    if xwininfo -root -tree 2>/dev/null | grep -q "$pattern"; then
      return 0
    fi
    sleep 0.1
  done
  return 1
}

# Ends process $1 and waits for it.
xvfb_stop() {
  kill "$1"
  wait "$1" 2>/dev/null || true
}
