#!/usr/bin/env bash
# klrsamples writes the four bundled samples (and with --fixtures the five
# fixture reports) that klrinfo then reads as valid reports of their
# generations, titles in UTF-8; a folder it cannot make is a failure.
# Usage: klrsamples.sh KLRSAMPLES KLRINFO
set -euo pipefail
samples=$1
info=$2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$samples" --fixtures "$out" >"$out/list"
[[ $(wc -l <"$out/list") -eq 9 ]] || { echo "klrsamples: expected 9 files"; cat "$out/list"; exit 1; }
generation=1
for name in tech10 tech16 tech20 tech35; do
  files=("$out/$name.KLR" "$out/fixture-$name.KLR")
  [[ $name == tech16 ]] && files+=("$out/fixture-tech16-official.KLR")
  for file in "${files[@]}"; do
    report=$("$info" "$file")
    grep -q "trailer check: passed" <<<"$report" || { echo "$file: trailer check"; echo "$report"; exit 1; }
    grep -q "^generation: *$generation$" <<<"$report" || { echo "$file: generation"; echo "$report"; exit 1; }
  done
  generation=$((generation + 1))
done
grep -q "^title: *Rapport de contrôle – Vandermeulen & Fils SA$" < <("$info" "$out/tech10.KLR") ||
  { echo "tech10.KLR: title"; "$info" "$out/tech10.KLR"; exit 1; }
if "$samples" /dev/null/samples >/dev/null 2>&1; then
  echo "klrsamples: a folder it cannot make passed as success"
  exit 1
fi
echo "klrsamples: samples written and read back"
