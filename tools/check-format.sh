#!/usr/bin/env bash
# Fails when a C++ source or header is not laid out as .clang-format says.
# Run tools/check-format.sh --fix to lay them out.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(find engine platform viewer tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [[ "${1:-}" == "--fix" ]]; then
  clang-format-14 -i "${files[@]}"
  exit 0
fi
if ! clang-format-14 --dry-run --Werror "${files[@]}"; then
  echo "check-format: the files above are not laid out as .clang-format says (tools/check-format.sh --fix)"
  exit 1
fi
echo "check-format: every C++ file is laid out as .clang-format says."
