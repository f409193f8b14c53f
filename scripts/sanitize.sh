#!/usr/bin/env bash
# The checked run: builds everything with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer (-DTESSERA_FUZZ=ON; any undefined behaviour ends the test
# that meets it) in $SANITIZE_BUILD_DIR (default build-sanitize), runs the whole test
# suite with leak detection on, then each fuzz target for FUZZ_SECONDS (default 30)
# from the same build. Leaks that belong to the libraries under Tessera, not to it, are
# suppressed by scripts/lsan.supp, each entry with its reason.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD=${SANITIZE_BUILD_DIR:-build-sanitize}
cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DTESSERA_FUZZ=ON -DBUILD_TESTING=ON > /dev/null
# Building lists each test program's tests by running it; leaks are judged in the run.
ASAN_OPTIONS=detect_leaks=0 cmake --build "$BUILD"

export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir "$BUILD" --output-on-failure -j2
FUZZ_BUILD_DIR=$BUILD ./scripts/fuzz.sh "${FUZZ_SECONDS:-30}"
