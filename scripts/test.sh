#!/usr/bin/env bash
# Builds Tessera with its tests and runs every test through CTest.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON > /dev/null
cmake --build build-test
ctest --test-dir build-test --output-on-failure -j2
