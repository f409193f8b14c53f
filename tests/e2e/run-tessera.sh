#!/usr/bin/env bash
# Runs the real program under Xvfb with the openbox window manager and drives it with real
# X input (xdotool), as a person would: closes the tip, picks the demo database and its
# countries table from the combo boxes with the keyboard, presses GenerateHTML, closes the
# main window through the window manager, then checks what the export wrote.
# Usage: run-tessera.sh TESSERA WORK_DIR
set -euo pipefail
tessera=$1
work=$2

for tool in Xvfb openbox xdotool; do
  command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed"; exit 1; }
done

rm -rf "$work"
mkdir -p "$work/tmp"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2> /dev/null || true; done
  wait 2> /dev/null || true
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*"
  if [ -n "${DISPLAY:-}" ] && command -v xwd > /dev/null; then
    xwd -root -silent > "$work/failure.xwd" 2> /dev/null && echo "screen saved to $work/failure.xwd"
  fi
  echo "--- tessera said:"; cat "$work/tessera.log" 2> /dev/null || true
  exit 1
}

# A display number that no other run holds: Xvfb writes the one it took to the pipe.
exec 3<> <(:)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp > "$work/xvfb.log" 2>&1 &
pids+=($!)
read -r -t 20 display <&3 || fail "Xvfb did not start"
export DISPLAY=":$display"

openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
  sleep 0.1
done

# The stored HTMLFileName lies in the temporary directory, which $TMPDIR moves here; an
# alias file that does not exist leaves the demo database as the only one.
TMPDIR="$work/tmp" TESSERA_ALIASES="$work/no-aliases.ini" QT_QPA_PLATFORM=xcb \
  "$tessera" > "$work/tessera.log" 2>&1 &
program=$!

window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1; }
main=$(window '^Tessera v1.0 Demo$') || fail "the main window did not show"
tip=$(window '^Tip #') || fail "the tips window did not show"

# Positions inside the windows' client areas, from their fixed layouts.
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; sleep 0.5; }
click "$tip" 309 176                          # the tip's Close button
xdotool search --onlyvisible --name '^Tip #' > /dev/null && fail "the tip did not close"
click "$main" 120 53; xdotool key Down        # Database: the first entry, DEMO
sleep 1
click "$main" 120 76; xdotool key Down Down   # Table: alltypes, then countries
sleep 1
click "$main" 94 403                          # GenerateHTML

html="$work/tmp/HTM1.htm"
for _ in $(seq 150); do
  [ -f "$html" ] && grep -q '</HTML>' "$html" && break
  sleep 0.2
done
[ -f "$html" ] || fail "GenerateHTML wrote no $html"

xdotool windowactivate --sync "$main" key alt+F4   # the window manager's close
for _ in $(seq 100); do kill -0 "$program" 2> /dev/null || break; sleep 0.1; done
kill -0 "$program" 2> /dev/null && fail "the program did not end when its main window closed"
wait "$program" || fail "the program ended with status $?"

for expected in '<TABLE' '</TABLE>' '</HTML>' 'Algiers'; do
  grep -qF "$expected" "$html" || fail "$html holds no $expected"
done
# Pictures are named after the document, in lower case: htm1_<record>.bmp.
shopt -s nullglob
pictures=("$work"/tmp/*.bmp)
[ ${#pictures[@]} -gt 0 ] || fail "GenerateHTML wrote no picture files beside $html"
for picture in "${pictures[@]}"; do
  name=$(basename "$picture")
  grep -qF "$name" "$html" || fail "$html does not refer to $name"
  [ "$(head -c 2 "$picture")" = BM ] || fail "$picture is not a Windows bitmap"
done
echo "HTML document and ${#pictures[@]} pictures written"
