#!/usr/bin/env bash
# Fails when a .cpp file under the source folders is named in no
# CMakeLists.txt, so that a file added later cannot drop out of the build
# unseen. A file counts as named when a CMakeLists.txt in its folder or in
# a folder above names its path from there (qt/WidgetDC.cpp from
# platform/, engine/MapsTest.cpp from tests/). No CMakeLists.txt globs.
set -euo pipefail
cd "$(dirname "$0")/.."
missing=0
if grep -n 'file(GLOB' CMakeLists.txt $(find engine platform viewer tests tools bench fuzz -name CMakeLists.txt); then
  echo "check-sources: source lists are written out, not globbed"
  missing=1
fi
while IFS= read -r -d '' file; do
  file=${file#./}
  dir=$(dirname "$file")
  rel=$(basename "$file")
  found=0
  while :; do
    list=$dir/CMakeLists.txt
    [[ "$dir" == . ]] && list=CMakeLists.txt
    if [[ -f "$list" ]] &&
       grep -Eq "(^|[[:space:](\"])${rel//./\\.}([[:space:])\"]|$)" "$list"; then
      found=1
      break
    fi
    [[ "$dir" == . ]] && break
    rel=$(basename "$dir")/$rel
    dir=$(dirname "$dir")
  done
  if [[ $found -eq 0 ]]; then
    echo "check-sources: $file is named in no CMakeLists.txt"
    missing=1
  fi
done < <(find engine platform viewer tests tools bench fuzz -name '*.cpp' -print0 | sort -z)
if [[ $missing -ne 0 ]]; then
  exit 1
fi
echo "check-sources: every source file is in the build."
