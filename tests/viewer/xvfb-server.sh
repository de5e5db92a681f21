#!/usr/bin/env bash
# The virtual X server that the xvfb-*.sh scripts start (xvfb_run) stays as
# it is when its last client ends. By default Xvfb resets itself then, and a
# client that connects during the reset is dropped before it is answered:
# a program that a script starts just after the one before ended cannot
# open the display and ends at once. A reset also clears the root window's
# properties, which shows it without depending on that moment: a property
# that one client sets must still be there for a client that comes after
# it has ended.
# Usage: xvfb-server.sh
set -euo pipefail
. "$(dirname "$0")/xvfb-lib.sh"

xvfb_require xvfb-server xvfb-run xprop
xvfb_run 640x480x24 bash -c '
  set -u
  xprop -root -f KLR_SERVER_KEPT 8s -set KLR_SERVER_KEPT kept
  # Time for the server to see that that client ended (a reset would
  # follow at once).
  sleep 0.5
  if ! got=$(xprop -root KLR_SERVER_KEPT 2>&1); then
    echo "xvfb-server: the display did not answer the next client: $got"
    exit 1
  fi
  if [[ "$got" != "KLR_SERVER_KEPT(STRING) = \"kept\"" ]]; then
    echo "xvfb-server: the server reset when its last client ended: $got"
    exit 1
  fi
'
echo "xvfb-server: the server kept its state after its last client ended"
