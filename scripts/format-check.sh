#!/usr/bin/env bash
# Fails, naming each place, when a tracked C or C++ file is not laid out by
# .clang-format; changes nothing. scripts/format.sh lays them out.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format.sh
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 "$CLANG_FORMAT" --dry-run --Werror
