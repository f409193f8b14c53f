#!/usr/bin/env bash
# Builds Tessera in release mode, writes the demo database beside the program and starts
# the program on it. Without a display it runs the headless export of the demo table.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build build-release

bin=build-release/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display (\$DISPLAY and \$WAYLAND_DISPLAY are unset): exporting the demo table instead."
  out="${TMPDIR:-/tmp}/tessera-demo/countries.htm"
  mkdir -p "$(dirname "$out")"
  "$bin/tessera-export" "$bin/demo.db" countries --set "HTMLFileName=$out" --set "HTMLTitle=Countries"
  echo "The HTML document is at $out"
  exit 0
fi
exec "$bin/tessera"
