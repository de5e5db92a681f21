#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a bounded time (seconds,
# default 60). Fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
flags="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DKLR_BUILD_FUZZ=ON -DKLR_BUILD_TESTS=OFF -DKLR_BUILD_BENCH=OFF -DKLR_BUILD_VIEWER=OFF -DKLR_WITH_QT=OFF
cmake --build build-fuzz
shopt -s nullglob
fuzzers=()
for src in fuzz/*.cpp; do fuzzers+=("$(basename "$src" .cpp)"); done
if [[ ${#fuzzers[@]} -eq 0 ]]; then
  echo "fuzz: no harnesses found in fuzz/"
  exit 1
fi
# Seeds: committed ones under fuzz/corpus/<name> (the INI harness's among
# them), plus, for the report harnesses, the bundled samples with the
# writer's fixture reports (written by the Qt build's klrsamples) and the
# independent samples.
rm -rf build-fuzz/samples
bash tools/samples.sh build-fuzz/samples
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:allocator_may_return_null=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
for name in "${fuzzers[@]}"; do
  corpus=build-fuzz/corpus/$name
  mkdir -p "$corpus"
  seeds=()
  [[ -d fuzz/corpus/$name ]] && seeds+=("fuzz/corpus/$name")
  if [[ "$name" == *report* || "$name" == viewer_parts ]]; then
    seeds+=(build-fuzz/samples tests/data)
  fi
  # Every harness starts from seeds, so that each run meets the inputs
  # that once failed.
  if [[ ${#seeds[@]} -eq 0 ]]; then
    echo "fuzz: $name has no seeds (add fuzz/corpus/$name)"
    exit 1
  fi
  echo "fuzz: running $name for ${seconds}s"
  build-fuzz/fuzz/"$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 \
    -artifact_prefix=build-fuzz/"$name"- "$corpus" "${seeds[@]}"
done
echo "fuzz: no findings"
