#!/usr/bin/env bash
# Lays out every tracked C and C++ file by .clang-format, in place.
#
#   scripts/format.sh            (CLANG_FORMAT names another clang-format 14)
#
# scripts/format-check.sh says which files this would change, and changes none.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/clang-format.sh
git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 "$CLANG_FORMAT" -i
