#!/usr/bin/env bash
# Coverage of the fuzz harnesses, with clang's source-based coverage: builds
# them instrumented, runs each over its seeds (and the corpus tools/fuzz.sh
# grew, when there is one) and then fuzzes for a bounded time (seconds,
# default 10), reports the coverage of each engine, platform and viewer
# file, and lists the functions that no harness reached.
# Output: build-coverage/report.txt and build-coverage/unreached.txt.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-10}
out=build-coverage
flags="-fprofile-instr-generate -fcoverage-mapping -fsanitize=fuzzer-no-link"
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" \
  -DKLR_BUILD_FUZZ=ON -DKLR_BUILD_TESTS=OFF -DKLR_BUILD_BENCH=OFF -DKLR_BUILD_VIEWER=OFF -DKLR_WITH_QT=OFF
cmake --build "$out"
rm -rf "$out/samples"
bash tools/samples.sh "$out/samples"
rm -rf "$out/profiles"
mkdir -p "$out/profiles"
objects=()
for src in fuzz/*.cpp; do
  name=$(basename "$src" .cpp)
  corpus=$out/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/corpus/$name ]] && seeds+=("fuzz/corpus/$name")
  [[ -d build-fuzz/corpus/$name ]] && seeds+=("build-fuzz/corpus/$name")
  if [[ "$name" == *report* || "$name" == viewer_parts ]]; then
    seeds+=("$out/samples" tests/data)
  fi
  echo "coverage: running $name for ${seconds}s"
  LLVM_PROFILE_FILE="$out/profiles/$name-%p.profraw" \
    "$out/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix="$out/$name-" "$corpus" "${seeds[@]}" >"$out/$name.log" 2>&1
  objects+=(-object "$out/fuzz/$name")
done
llvm-profdata-14 merge -sparse "$out"/profiles/*.profraw -o "$out/merged.profdata"
src=$(pwd)
llvm-cov-14 report "${objects[@]:1}" -instr-profile="$out/merged.profdata" \
  "$src/engine" "$src/platform" "$src/viewer" | tee "$out/report.txt"
llvm-cov-14 export "${objects[@]:1}" -instr-profile="$out/merged.profdata" -skip-expansions \
  "$src/engine" "$src/platform" "$src/viewer" >"$out/coverage.json"
python3 - "$out/coverage.json" "$src" <<'PY' | llvm-cxxfilt-14 | tee "$out/unreached.txt"
import json, sys
data = json.load(open(sys.argv[1]))
root = sys.argv[2].rstrip("/") + "/"
# A function is reached when any harness's binary ran it.
counts = {}
for export in data["data"]:
    for f in export["functions"]:
        file = f["filenames"][0]
        file = file[len(root):] if file.startswith(root) else file
        key = (file, f["name"])
        counts[key] = max(counts.get(key, 0), f["count"])
for (file, name), count in sorted(counts.items()):
    if count == 0:
        print(f"{file}: {name}")
PY
echo "coverage: $(wc -l <"$out/unreached.txt") functions not reached (listed in $out/unreached.txt)"
