#!/usr/bin/env bash
# Builds the fuzz targets (clang, -DTESSERA_FUZZ=ON, in $FUZZ_BUILD_DIR, default
# build-fuzz) and runs each for SECONDS seconds (default 30) on a copy of its seed
# corpus from fuzz/corpus, so the tree is not changed. Prints the executions each ran;
# stops at the first target that finds a crash, leak or undefined behaviour (libFuzzer
# then leaves the input as crash-* or leak-* in $FUZZ_WORK_DIR).
#
#   scripts/fuzz.sh [SECONDS]
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-30}
BUILD=${FUZZ_BUILD_DIR:-build-fuzz}
WORK=${FUZZ_WORK_DIR:-$(mktemp -d /tmp/tessera-fuzz.XXXXXX)}

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=OFF \
  -DTESSERA_FUZZ=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
cmake --build "$BUILD" --target fuzz-all

export QT_QPA_PLATFORM=offscreen
for seeds in fuzz/corpus/*/; do
  target=$(basename "$seeds")
  mkdir -p "$WORK/$target"
  cp -n "$seeds"* "$WORK/$target/"
  log="$WORK/$target.log"
  (cd "$WORK" && "$OLDPWD/$BUILD/bin/$target" -max_total_time="$SECONDS_EACH" \
    -print_final_stats=1 "$WORK/$target" > "$log" 2>&1) || {
    tail -n 40 "$log"
    echo "$target: FAILED (log: $log)"
    exit 1
  }
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${runs:-?} executions in ${SECONDS_EACH} s"
done
