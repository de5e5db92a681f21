#!/usr/bin/env bash
# Installs what is missing, builds, writes the bundled sample reports and
# shows the first of them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build
mkdir -p build/samples
if [[ -x build/tools/klrsamples ]]; then
  build/tools/klrsamples build/samples
fi
sample=build/samples/tech10.KLR
[[ -f "$sample" ]] || sample=tests/data/t10_report.KLR
if [[ -x build/viewer/klrviewer ]]; then
  exec build/viewer/klrviewer "$sample"
fi
exec build/tools/klrinfo "$sample"
