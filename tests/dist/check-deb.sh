#!/usr/bin/env bash
# Checks the Debian package that `cpack -G DEB` made: its name, version and dependencies,
# which must all be Debian packages this machine has at a version that satisfies them;
# then unpacks it into a scratch root and checks the tree under its /usr as an installed
# one (check-installed-tree.sh), programs run from there included.
# Usage: check-deb.sh PACKAGE_DIR VERSION APP_ID
set -euo pipefail
package_dir=$1
version=$2
app_id=$3
here=$(dirname "$0")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

shopt -s nullglob
debs=("$package_dir"/tessera_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "FAIL: not one tessera_*.deb in $package_dir: ${debs[*]}"; exit 1; }
deb=${debs[0]}

[ "$(dpkg-deb -f "$deb" Package)" = tessera ] || fail "the package is not called tessera"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] ||
  fail "the package's version is $(dpkg-deb -f "$deb" Version), not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6gui6 libqt6core6 libsqlite3-0 libpq5; do
  grep -qE "(^|, )$needed( |,|$)" <<< "$depends" || fail "Depends does not name $needed: $depends"
done
# Each dependency (the first of any alternatives) as this Debian has it.
while read -r dependency; do
  name=$(sed -E 's/ *\|.*//; s/ *\(.*//' <<< "$dependency")
  relation=$(sed -nE 's/^[^|(]*\(([<>=]+) *([^)]*)\).*/\1 \2/p' <<< "$dependency")
  installed=$(dpkg-query -W -f='${Version}' "$name" 2> /dev/null) ||
    { fail "Depends names $name, which this Debian does not have installed"; continue; }
  if [ -n "$relation" ]; then
    read -r op wanted <<< "$relation"
    case $op in '>=') op=ge ;; '<=') op=le ;; '>>') op=gt ;; '<<') op=lt ;; '=') op=eq ;; esac
    dpkg --compare-versions "$installed" "$op" "$wanted" ||
      fail "Depends wants $dependency; this Debian has $name $installed"
  fi
done < <(tr ',' '\n' <<< "$depends" | sed 's/^ *//; /^$/d')

contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/tessera ./usr/bin/tessera-export ./usr/share/tessera/demo.db \
  "./usr/share/applications/$app_id.desktop"; do
  grep -qE " $f$" <<< "$contents" || fail "the package does not hold $f"
done

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"
"$here/check-installed-tree.sh" "$root/usr" "$version" "$app_id" || fail "the unpacked tree"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for $deb"
  exit 1
fi
echo "$deb: tessera $version, Depends: $depends"
