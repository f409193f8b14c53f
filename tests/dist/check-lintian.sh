#!/usr/bin/env bash
# Runs lintian, Debian's package checker, on the package that `cpack -G DEB` made: any
# error (E:) or warning (W:) fails, with lintian's own lines; notes and pedantic remarks
# are shown but pass.
# Usage: check-lintian.sh PACKAGE_DIR
set -euo pipefail
package_dir=$1

command -v lintian > /dev/null || { echo "FAIL: lintian is not installed"; exit 1; }
shopt -s nullglob
debs=("$package_dir"/tessera_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: not one tessera_*.deb in $package_dir: ${debs[*]}"; exit 1; }

# Every tag shown, however often; lintian's exit status follows its own fail-on
# setting, so the lines decide here.
out=$(lintian --tag-display-limit 0 "${debs[0]}" 2>&1) || true
[ -z "$out" ] || echo "$out"
if grep -qE '^[EW]: ' <<< "$out"; then
  echo "FAIL: lintian reports errors or warnings for ${debs[0]}"
  exit 1
fi
echo "lintian: no error and no warning for ${debs[0]}"
