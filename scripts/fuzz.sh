#!/usr/bin/env bash
# Runs each libFuzzer target under fuzz/ for SECONDS (default 60) from its seed corpus,
# and prints the executions each one made. Builds the targets with clang in $BUILD_DIR
# (default build-fuzz). New inputs the fuzzer finds go to a scratch folder, never into
# the tree; a crash leaves its input in $FUZZ_DIR (default /tmp/tessera-fuzz) and fails.
set -euo pipefail
cd "$(dirname "$0")/.."

SECONDS_EACH=${1:-60}
BUILD=${BUILD_DIR:-build-fuzz}
WORK=${FUZZ_DIR:-/tmp/tessera-fuzz}
targets=(bitmap number-format datetime-format datetime-text aliases tips)

if [ ! -f "$BUILD/CMakeCache.txt" ]; then
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DTESSERA_FUZZ=ON -DBUILD_TESTING=OFF > /dev/null
fi
# The fuzzer's own start-up leaks nothing of ours, but Qt's global state is left to
# the process's end: leaks are not what these runs look for (the test suite's run is).
ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD" --target "${targets[@]/#/fuzz-}" > /dev/null

mkdir -p "$WORK"
export ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen
status=0
for t in "${targets[@]}"; do
  corpus="$WORK/$t"
  mkdir -p "$corpus"
  log="$WORK/$t.log"
  if "$BUILD/bin/fuzz-$t" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$WORK/$t-" -print_final_stats=1 "$corpus" "fuzz/corpus/$t" > "$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "fuzz-$t: $runs executions in $SECONDS_EACH s, no failure"
  else
    echo "fuzz-$t: FAILED (input and log in $WORK):"
    grep -E "ERROR|SUMMARY|runtime error|deadly signal" "$log" | head -5
    status=1
  fi
done
exit $status
