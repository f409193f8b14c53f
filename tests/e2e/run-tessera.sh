#!/usr/bin/env bash
# Runs the real program under Xvfb, with the openbox window manager or on the bare X server,
# and drives it with real X input (xdotool), as a person would: checks the first tip, the
# main window's outer size and place, closes the tip, types the demo database's name and
# picks its countries table with the keyboard, presses GenerateHTML and opens the document
# from the notice that follows, opens a column dialog with the mouse and with the
# context-menu key and closes it with Escape, leaves the grid with Ctrl+Tab for the
# inspector (whose F1 opens the help, closed with Escape), opens the About box and an error
# box while the tip is showing (each must come up above it and be answerable), changes a
# country's name and closes the main window with the change pending (the program asks, and
# Save stores it), then checks what the export and the change wrote.
# Usage: run-tessera.sh TESSERA WORK_DIR openbox|bare
set -euo pipefail
tessera=$1
work=$2
mode=${3:-openbox}
case "$mode" in openbox | bare) ;; *) echo "FAIL: unknown mode $mode"; exit 1 ;; esac

tools=(Xvfb xdotool xprop xwininfo sqlite3)
[ "$mode" = openbox ] && tools+=(openbox)
for tool in "${tools[@]}"; do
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
  echo "FAIL ($mode): $*"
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
screen_w=1024
screen_h=768

if [ "$mode" = openbox ]; then
  openbox > "$work/openbox.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q "window id" && break
    sleep 0.1
  done
fi

# The desktop's opener, as the program finds it on the PATH: it notes what it was asked to
# open instead of starting a browser.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho "$@" >> "%s/opened"\n' "$work" > "$work/bin/xdg-open"
chmod +x "$work/bin/xdg-open"

# The stored HTMLFileName lies in the temporary directory, which $TMPDIR moves here; the
# alias file names a copy of the demo database DEMO, which the run changes.
cp "$(dirname "$tessera")/demo.db" "$work/demo.db"
printf '[DEMO]\ndriver=sqlite\npath=%s/demo.db\n' "$work" > "$work/aliases.ini"
PATH="$work/bin:$PATH" TMPDIR="$work/tmp" TESSERA_ALIASES="$work/aliases.ini" \
  QT_QPA_PLATFORM=xcb "$tessera" > "$work/tessera.log" 2>&1 &
program=$!

window() { timeout 30 xdotool search --sync --onlyvisible --name "$1" | head -1; }
visible() { xdotool search --onlyvisible --name "$1" > /dev/null 2>&1; }
gone() {
  for _ in $(seq 50); do visible "$1" || return 0; sleep 0.1; done
  return 1
}
main=$(window '^Tessera v1.0 Demo$') || fail "the main window did not show"
tip=$(window '^Tip #') || fail "the tips window did not show"

# The windows carry the program's icon, at both sizes the build rendered: _NET_WM_ICON
# holds each picture as its width, its height and then its pixels.
icons=$(xprop -id "$main" -len 4000000 -f _NET_WM_ICON 32c _NET_WM_ICON 2> /dev/null |
  sed -n 's/^_NET_WM_ICON(CARDINAL) = //p' | tr -d ' ' | tr ',' '\n' |
  awk 'BEGIN { at = 1 } NR == at { w = $1 } NR == at + 1 { print w "x" $1; at += 2 + w * $1 }' |
  sort -n | tr '\n' ' ')
[ "$icons" = "48x48 256x256 " ] ||
  fail "the main window's icons are '$icons', not the program's 48 and 256 pixel ones"

# Positions inside the windows' client areas, from their fixed layouts.
click() { xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"; sleep 0.5; }
# Keys go to the window with the keyboard focus: a window manager hands it over on
# activation, bare X where the program or this script puts it.
focus() {
  if [ "$mode" = openbox ]; then xdotool windowactivate --sync "$1"; else xdotool windowfocus --sync "$1"; fi
  sleep 0.3
}

# The frame the window manager put around a window: left right top bottom (none on bare X).
frame_of() {
  local extents
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2> /dev/null | sed -n 's/.*= *//p' | tr -d ,)
  echo "${extents:-0 0 0 0}"
}
# The outer rectangle of a window, frame included: x y width height.
outer_of() {
  local x y w h l r t b
  eval "$(xwininfo -id "$1" | awk '/Absolute upper-left X/{print "x=" $NF} /Absolute upper-left Y/{print "y=" $NF}
                                    /^ *Width/{print "w=" $NF} /^ *Height/{print "h=" $NF}')"
  read -r l r t b <<< "$(frame_of "$1")"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# Window ids from bottom to top: the window manager's list, or on bare X the server's own
# order of the root's children (xwininfo lists the topmost first).
stacking() {
  if [ "$mode" = openbox ]; then
    xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //' | tr -d , | tr ' ' '\n' | sed '/^$/d' |
      while read -r id; do printf '%d\n' "$id"; done
  else
    xwininfo -root -children | awk '$1 ~ /^0x/ {print $1}' | tac |
      while read -r id; do printf '%d\n' "$id"; done
  fi
}
position_in_stack() { stacking | grep -nx "$1" | cut -d: -f1 | tail -1; }
# A modal box named $1 opened over the tips window: above it, on the screen, and answered
# with the keyboard, as its OK button is the default.
check_box_over_tip() {
  local box what=$2 bx by bw bh
  box=$(window "$1") || fail "$what did not show"
  sleep 0.5
  local above below
  above=$(position_in_stack "$box")
  below=$(position_in_stack "$tip")
  [ -n "$above" ] && [ -n "$below" ] || fail "$what or the tip is not in the stacking order"
  [ "$above" -gt "$below" ] || fail "$what opened underneath the tips window"
  read -r bx by bw bh <<< "$(outer_of "$box")"
  [ "$bx" -ge 0 ] && [ "$by" -ge 0 ] && [ $((bx + bw)) -le $screen_w ] && [ $((by + bh)) -le $screen_h ] ||
    fail "$what is not wholly on the screen ($bx,$by ${bw}x$bh)"
  focus "$box"
  xdotool key Return
  gone "$1" || fail "$what did not close on Return"
}

# The first tip after start-up is tip 1, once every activation of the mapping is over.
sleep 1.5
[ "$(xdotool getwindowname "$tip")" = "Tip #1" ] ||
  fail "the first tip is $(xdotool getwindowname "$tip"), not Tip #1"

# The main window: 600 x 420 outside, frame included, in the middle of the screen.
read -r mx my mw mh <<< "$(outer_of "$main")"
[ "$mw" -eq 600 ] && [ "$mh" -eq 420 ] || fail "the main window is ${mw}x$mh outside, not 600x420"
[ $((mx * 2 + mw - screen_w)) -le 1 ] && [ $((mx * 2 + mw - screen_w)) -ge -1 ] &&
  [ $((my * 2 + mh - screen_h)) -le 1 ] && [ $((my * 2 + mh - screen_h)) -ge -1 ] ||
  fail "the main window at $mx,$my is not centred"

# A fixed window with a close box. It asks every window manager for that (Motif hints:
# functions and decorations without minimise or maximise); openbox lets it be closed,
# never resized or maximised. (Minimising is openbox's to offer: it keeps that button on
# every dialog and utility window, whatever the window asks for.)
close_box_only() {
  local hints functions decorations
  hints=$(xprop -id "$1" _MOTIF_WM_HINTS)
  IFS=', ' read -r _ functions decorations _ <<< "${hints#*= }"
  (( (functions & 0x18) == 0 && (decorations & 0x60) == 0 )) ||
    fail "$2 asks for a minimise or maximise box: $hints"
  [ "$mode" = openbox ] || return 0
  local actions
  actions=$(xprop -id "$1" _NET_WM_ALLOWED_ACTIONS)
  echo "$actions" | grep -q _NET_WM_ACTION_CLOSE || fail "$2 cannot be closed: $actions"
  if echo "$actions" | grep -Eq '_NET_WM_ACTION_(RESIZE|MAXIMIZE)'; then
    fail "$2 can be resized or maximised: $actions"
  fi
}
close_box_only "$tip" "the tips window"

click "$tip" 309 176                          # the tip's Close button
gone '^Tip #' || fail "the tip did not close"
# Database: the name typed, which opens once, on Return (not "D", "DE" and "DEM" first).
click "$main" 120 53; xdotool type --delay 80 DEMO; xdotool key Return
sleep 1
visible '^Tessera$' && fail "typing DEMO into the Database box raised a box"
click "$main" 120 76; xdotool key Down Down   # Table: alltypes, then countries
sleep 1
# GenerateHTML: 41,6 105 x 25 in the bottom panel, 33 high.
client_h=$(xwininfo -id "$main" | awk '/^ *Height/{print $NF}')
click "$main" 94 $((client_h - 33 + 6 + 12))

html="$work/tmp/HTM1.htm"
for _ in $(seq 150); do
  [ -f "$html" ] && grep -q '</HTML>' "$html" && break
  sleep 0.2
done
[ -f "$html" ] || fail "GenerateHTML wrote no $html"

# The notice says where the export went; its Open hands the document to the desktop.
notice=$(window '^Tessera$') || fail "no notice followed the export"
focus "$notice"; xdotool key alt+o
gone '^Tessera$' || fail "the notice did not close after Open"
for _ in $(seq 50); do [ -s "$work/opened" ] && break; sleep 0.1; done
grep -qF "HTM1.htm" "$work/opened" 2> /dev/null ||
  fail "Open asked the desktop for '$(cat "$work/opened" 2> /dev/null)', not the document"

# A right press on the first column's title opens its column dialog, captioned with the
# title ("id").
click "$main" 240 32 3
dialog=$(window '^id$') || fail "no column dialog opened"
close_box_only "$dialog" "the column dialog"
click "$dialog" 15 99                         # eXit
gone '^id$' || fail "the column dialog did not close"

# From the keyboard: the context-menu key on the first record's id opens the same dialog,
# and Escape closes it.
focus "$main"; click "$main" 240 50
xdotool key Menu
dialog=$(window '^id$') || fail "the context-menu key opened no column dialog"
focus "$dialog"; xdotool key Escape
gone '^id$' || fail "Escape did not close the column dialog"

# Ctrl+Tab leaves the grid for the inspector, where F1 opens the help on its row; Escape
# closes the help.
focus "$main"; click "$main" 240 50
xdotool key ctrl+Tab F1
help=$(window '^Tessera Help$') || fail "Ctrl+Tab and F1 opened no help: the inspector was not reached"
focus "$help"; xdotool key Escape
gone '^Tessera Help$' || fail "Escape did not close the help window"

# Data, Filter from its key: the filter window keeps the keyboard (the id's test chosen by
# its first letter, the value typed, Return for OK), and the main window's title then
# counts the records that pass, as the database counts them. Data, Remove Filter from the
# menu by its letters gives the plain title back.
focus "$main"; click "$main" 240 50
xdotool key ctrl+shift+l
filter=$(window '^Filter$') || fail "Ctrl+Shift+L opened no filter window"
focus "$filter"
xdotool key g Tab; xdotool type --delay 80 40; xdotool key Return
gone '^Filter$' || fail "the filter window did not close on Return"
passing=$(sqlite3 "$work/demo.db" "SELECT count(*) FROM countries WHERE id > 40")
window "Filter on: $passing records pass\$" > /dev/null ||
  fail "the title says '$(xdotool getwindowname "$main")', not that $passing records pass"
focus "$main"; xdotool key alt+d r
window '^Tessera v1.0 Demo$' > /dev/null || fail "Data, Remove Filter left the title '$(xdotool getwindowname "$main")'"

# Help, Tip: the tip shows again; Help, About and a table name that does not exist each open
# a box above it.
focus "$main"; xdotool key alt+h t
tip=$(window '^Tip #') || fail "Help, Tip showed no tip"
focus "$main"; xdotool key alt+h a
check_box_over_tip '^Tessera$' "the About box"
click "$main" 120 76; xdotool key ctrl+a q Return  # the table "q" does not exist
check_box_over_tip '^Tessera$' "the error box"
visible '^Tip #' || fail "the tip went away"
click "$tip" 309 176
gone '^Tip #' || fail "the tip could not be closed after the boxes"

# A change left pending when the window closes: the program asks, and Return (Save) stores
# it.
first=$(sqlite3 "$work/demo.db" "SELECT min(id) FROM countries")
focus "$main"; click "$main" 120 76            # back to countries after "q"
xdotool key ctrl+a; xdotool type --delay 40 countries; xdotool key Return
sleep 1
click "$main" 240 50                           # the first record's id
xdotool key Tab; xdotool type --delay 80 Atlantis; xdotool key Return
if [ "$mode" = openbox ]; then
  focus "$main"; xdotool key alt+F4            # the window manager's close
else
  focus "$main"; xdotool key alt+f e           # File, Exit
fi
question=$(window '^Tessera$') || fail "closing with a change pending asked nothing"
focus "$question"; xdotool key Return
for _ in $(seq 100); do kill -0 "$program" 2> /dev/null || break; sleep 0.1; done
kill -0 "$program" 2> /dev/null && fail "the program did not end when its main window closed"
wait "$program" || fail "the program ended with status $?"

stored=$(sqlite3 "$work/demo.db" "SELECT name FROM countries WHERE id = $first")
[ "$stored" = Atlantis ] || fail "the pending change was not saved: the name is '$stored'"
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
echo "HTML document and ${#pictures[@]} pictures written ($mode)"
