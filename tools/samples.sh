#!/usr/bin/env bash
# Writes the bundled sample reports and the writer's fixture reports into a
# folder (default build/samples): klrsamples measures text in Qt's fonts, so
# it is built in the Qt build in build/ (configured here when it is not yet).
# The fuzz and coverage builds, which have no Qt, take their seeds from here.
# Usage: tools/samples.sh [DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build/samples}
if [[ ! -f build/build.ninja ]]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
# (The build's output is shown only when it fails.)
log=$(mktemp)
trap 'rm -f "$log"' EXIT
if ! cmake --build build --target klrsamples >"$log" 2>&1; then
  cat "$log" >&2
  exit 1
fi
mkdir -p "$dir"
build/tools/klrsamples --fixtures "$dir" >/dev/null
