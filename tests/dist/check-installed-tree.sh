#!/usr/bin/env bash
# Checks an installed Tessera as its user gets it, whether `cmake --install` made it or
# the Debian package unpacked it: every file in its place, the desktop entry, AppStream
# metadata and manual pages passing their own tools' checks, and the installed programs
# running from there and finding their files in the installed data folder.
# Usage: check-installed-tree.sh PREFIX VERSION APP_ID
set -euo pipefail
prefix=$1
version=$2
app_id=$3

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in desktop-file-validate appstreamcli groff file; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

desktop=share/applications/$app_id.desktop
metainfo=share/metainfo/$app_id.metainfo.xml
for f in bin/tessera bin/tessera-export \
  share/tessera/demo.db share/tessera/tips.txt share/tessera/tessera-help.html \
  "$desktop" "$metainfo" \
  "share/icons/hicolor/scalable/apps/$app_id.svg" \
  "share/icons/hicolor/48x48/apps/$app_id.png" "share/icons/hicolor/256x256/apps/$app_id.png" \
  share/man/man1/tessera.1.gz share/man/man1/tessera-export.1.gz; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for f in bin/tessera bin/tessera-export; do
  [ -x "$prefix/$f" ] || fail "$f is not executable"
done
# PostgreSQL's driver, and the export's measuring as the program measures, are modules in
# the library folder, loaded only by a run that needs them.
modules=("$prefix"/lib*/tessera/modules/tessera-postgresql.so)
[ -f "${modules[0]}" ] || fail "the PostgreSQL driver module is not installed in lib/tessera/modules"
[ ! -e "$prefix/bin/tessera-postgresql.so" ] || fail "the driver module is installed in bin/"
modules=("$prefix"/lib*/tessera/modules/tessera-measure.so)
[ -f "${modules[0]}" ] || fail "tessera-export's measuring module is not installed in lib/tessera/modules"
[ ! -e "$prefix/bin/tessera-measure.so" ] || fail "the measuring module is installed in bin/"
# The programs' files are shared data, not left in bin/ as in the build tree.
for f in demo.db tips.txt tessera-help.html; do
  [ ! -e "$prefix/bin/$f" ] || fail "bin/$f is installed beside the programs"
done
for size in 48 256; do
  file "$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png" |
    grep -q "PNG image data, $size x $size," || fail "the ${size}x$size icon is not a $size pixel PNG"
done
file "$prefix/share/icons/hicolor/scalable/apps/$app_id.svg" | grep -q "SVG" ||
  fail "the scalable icon is not an SVG"

# The desktop entry: valid, and saying what the menus and file managers need.
if [ -f "$prefix/$desktop" ]; then
  # It exits with 0 on mere warnings, which count here too.
  out=$(desktop-file-validate "$prefix/$desktop" 2>&1) && [ -z "$out" ] ||
    fail "desktop-file-validate says: $out"
  for line in "Name=Tessera" "GenericName=Database Table Viewer" "Exec=tessera %f" \
    "Icon=$app_id" "Categories=Office;Database;Qt;" \
    "MimeType=application/vnd.sqlite3;application/x-sqlite3;"; do
    grep -qxF "$line" "$prefix/$desktop" || fail "the desktop entry has no line $line"
  done
fi

# AppStream: valid (without the network), naming this version as its release.
if [ -f "$prefix/$metainfo" ]; then
  out=$(appstreamcli validate --no-net "$prefix/$metainfo" 2>&1) ||
    fail "appstreamcli validate: $out"
  grep -q "<release version=\"$version\" date=\"" "$prefix/$metainfo" ||
    fail "the AppStream metadata has no release $version"
  grep -qF "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the AppStream metadata does not launch $app_id.desktop"
fi

# The manual pages, compressed: no warning from groff's man macros, and this version in
# the header.
for page in tessera tessera-export; do
  f=$prefix/share/man/man1/$page.1.gz
  [ -f "$f" ] || continue
  out=$(zcat "$f" | groff -ww -man -Tutf8 -z 2>&1)
  [ -z "$out" ] || fail "groff warns about $page.1: $out"
  zcat "$f" | grep -q "^\.TH .* \"Tessera $version\"" || fail "$page.1 does not name version $version"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TESSERA_ALIASES=$work/no-aliases.ini
export_tool=$prefix/bin/tessera-export

out=$("$export_tool" --version) || fail "tessera-export --version failed"
[ "$out" = "tessera-export $version" ] || fail "tessera-export --version says '$out'"

# documents PROGRAM MIN NAMES: every name that PROGRAM's --help lists (NAMES, a grep -oE
# pattern), and at least MIN of them, is in its manual page.
documents() {
  local program=$1 least=$2 pattern=$3 help page names
  help=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/$program" --help) ||
    { fail "$program --help failed"; return; }
  [ -f "$prefix/share/man/man1/$program.1.gz" ] || { fail "no manual page for $program"; return; }
  page=$(zcat "$prefix/share/man/man1/$program.1.gz" | groff -man -Tascii -P-cbou 2> /dev/null)
  names=$(grep -oE -- "$pattern" <<< "$help" | sort -u)
  # tessera-export's settings and column properties under their headings, each on a
  # line of its own (its description is indented further under it).
  names+=$'\n'$(awk '/^Settings of the grid|^Properties of a column/ {on = 1; next}
                     /^$/ {on = 0} on && /^  [^ ]/ {print $1}' <<< "$help")
  [ "$(grep -c . <<< "$names")" -ge "$least" ] || fail "$program --help lists too few names to compare"
  while read -r name; do
    [ -z "$name" ] || grep -qF -- "$name" <<< "$page" || fail "$program.1 does not document $name"
  done <<< "$names"
  # Each setting's description, as tessera-export --help words it under the setting, in
  # both pages too (all read it from the settings tables); blanks and line ends count as
  # one blank.
  local flat descriptions
  flat=$(tr -s ' \n' '  ' <<< "$page")
  descriptions=$(awk '/^Settings of the grid|^Properties of a column/ {on = 1; next}
                      on && (/^$/ || /^  [^ ]/) {if (d != "") print d; d = ""}
                      /^$/ {on = 0}
                      on && /^      / {sub(/^ +/, ""); d = d == "" ? $0 : d " " $0}' \
                   <<< "$settings_help")
  while read -r description; do
    [ -z "$description" ] || grep -qF -- "$description" <<< "$flat" ||
      fail "$program.1 does not say: $description"
  done <<< "$descriptions"
}
settings_help=$("$export_tool" --help) || fail "tessera-export --help failed"
[ "$(grep -c '^                     [A-Z]' <<< "$settings_help")" -ge 32 ] ||
  fail "tessera-export --help describes too few settings"
documents tessera-export 31 '--[a-z]+'

# The program answers --version and --help without a display, and its manual page
# documents every option and argument its --help lists.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tessera" --version) ||
  fail "tessera --version failed"
[ "$out" = "tessera $version" ] || fail "tessera --version says '$out'"
documents tessera 4 '--[a-z]+|DATABASE|TABLE'

# DEMO is the demonstration database in the installed data folder: the program finds it
# there although nothing lies beside it in bin/. Its widths left to their defaults, the
# export runs on the grid, in the installed module.
if (cd "$work" && "$export_tool" -o - --picture-dir "$work" DEMO countries > "$work/countries.htm" \
  2> "$work/err"); then
  grep -q "Algeria" "$work/countries.htm" || fail "the installed DEMO's countries table has no Algeria"
else
  fail "tessera-export could not export the installed DEMO: $(cat "$work/err")"
fi

# An alias on the PostgreSQL driver loads the installed module, which then reports the
# server it could not reach (port 1 on this machine refuses), not a missing driver.
printf '[NOWHERE]\ndriver=postgresql\nhostaddr=127.0.0.1\nport=1\ndbname=none\nuser=none\n' \
  > "$work/pg-aliases.ini"
if TESSERA_ALIASES=$work/pg-aliases.ini "$export_tool" -o - NOWHERE t > /dev/null 2> "$work/err"; then
  fail "tessera-export exported from a server that is not there"
else
  grep -q "^tessera-export: Cannot connect to database 'NOWHERE': connection to server" "$work/err" ||
    fail "the installed tessera-export did not reach its PostgreSQL driver: $(cat "$work/err")"
fi

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed for the tree in $prefix"
  exit 1
fi
echo "The installed tree in $prefix is complete and runs"
