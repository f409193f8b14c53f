#!/usr/bin/env bash
# Export benchmark: tessera-export against the sqlite3 shell's HTML mode and against a
# floor that writes the same bytes with the least work.
#
#   bench/export/run.sh [ROWS] [RUNS]        (defaults: 1000000 rows, 5 runs each)
#
# Builds tessera-export (and make-demo-db) optimised in build-bench/ and the floor
# (bench/export/floor.c, plain sqlite3 API) beside them, then makes two ROWS-row tables:
#   big   the demo database's six columns (integer key, float, money, varchar, date-time,
#         Boolean), by make-demo-db --large (or the sqlite3 shell when the tool is missing);
#   wide  eight columns (integer key, varchar, integer, float, money, date-time, Boolean,
#         varchar), the rows of bench/postgres, by the sqlite3 shell;
# and a 1,000-row copy of each. For each table it runs, alternating, RUNS times each:
#   tessera-export DB T                      the export
#   tessera-export DB T --set HTMLRawValues=True   values unescaped: what escaping costs
#   sqlite3 -html DB 'SELECT * FROM T'
#   floor DB T WIDTHS                        checked with cmp to write tessera's bytes
#   tessera-export on the 1,000-row table: peak memory at 1,000 rows
# and reports medians of wall time and peak resident memory (/usr/bin/time), with the
# ratios the targets name: sqlite3 / tessera-export at least 2.0 on both tables,
# escaping at most 3%, the peak memory of ROWS rows at most 16 MB above that of 1,000
# rows. Start-up (target: within 3x of sqlite3 -html) is a few tens of milliseconds,
# below what /usr/bin/time resolves, so it is the mean of STARTUP_RUNS (default 20)
# back-to-back runs on the 1,000-row table: sqlite3 -html, tessera-export, and
# tessera-export with every column's width given (--column F.Width=64). Default widths
# are measured in the grid's font: the export then loads its measure (Qt Gui offscreen and
# the font, tessera-measure.so); with every width given it runs on Qt Core alone.
#
# Instructions (CALLGRIND_ROWS, default 100000; 0 skips): the floor and tessera-export
# under callgrind on a CALLGRIND_ROWS-row and a 1,000-row copy of each table; the
# difference over the rows between is the cost per row, start-up aside (target: the
# tool within 1.5x of the floor); and start-up by instructions: tessera-export on the
# 1,000-row table, with default and with given widths, against sqlite3 -html (target:
# within 3x for an export that needs no font). Instruction counts do not depend on the machine's
# load, which wall times do; `uptime` is printed with the figures.
#
# Pictures (PICTURE_ROWS, default 100000; 0 skips): the table `big` with a 64x64 BMP
# in every row, exported RUNS times against a C loop that writes the same blobs to as
# many files and nothing else (floor --blobs; target: within 1.2x of it), and against
# the floor writing the same document and the same files (the tool's whole output);
# every file made by open, one write and close, and checked with cmp. Every run starts
# with no picture file of any run on the disk, after `sync`, so that no run pays for
# another's files or their writeback.
#
# REUSE=1 keeps tables of the right size from an earlier run.
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-export); nothing else is
# touched. Needs cmake, ninja, a C compiler, the sqlite3 shell and its library's
# headers, python3, /usr/bin/time and (for instructions) valgrind.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/common.sh

ROWS=${1:-1000000}
RUNS=${2:-5}
PICTURE_ROWS=${PICTURE_ROWS:-100000}
CALLGRIND_ROWS=${CALLGRIND_ROWS:-100000}
STARTUP_RUNS=${STARTUP_RUNS:-20}
WORK=${BENCH_DIR:-/tmp/tessera-bench-export}
BUILD=${BUILD_DIR:-build-bench}
mkdir -p "$WORK"

bench_configure
targets=(tessera-export)
if [ -d tools/make-demo-db ]; then targets+=(make-demo-db); fi
cmake --build "$BUILD" --target "${targets[@]}" -j2 > /dev/null
EXPORT="$BUILD/bin/tessera-export"
MAKEDB="$BUILD/bin/make-demo-db"
FLOOR="$BUILD/bin/export-floor"
${CC:-cc} -O2 -o "$FLOOR" bench/export/floor.c -lsqlite3 -lm

# make_big DB ROWS [--pictures]: the six-column table `big`.
make_big() {
  local db=$1 rows=$2 pictures=${3:-}
  if [ "${REUSE:-0}" = 1 ] && [ -f "$db" ] &&
     [ "$(sqlite3 "$db" 'SELECT count(*) FROM big' 2>/dev/null)" = "$rows" ]; then
    return
  fi
  rm -f "$db"
  if [ -x "$MAKEDB" ] && "$MAKEDB" "$db" --large "$rows" $pictures > /dev/null 2>&1; then
    return
  fi
  rm -f "$db"
  local picture_column="" picture_value=""
  if [ -n "$pictures" ]; then
    picture_column=", picture GRAPHIC"
    picture_value=", X'$(bmp_hex)'"
  fi
  sqlite3 "$db" "CREATE TABLE big (id INTEGER PRIMARY KEY, amount FLOAT, price MONEY,
      name VARCHAR(30), stamp DATETIME, flag BOOLEAN $picture_column);
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
    INSERT INTO big SELECT i, i * 1.25, (i % 10000) / 100.0, 'Name ' || i,
      datetime(1700000000 - i * 37, 'unixepoch'), i % 2 $picture_value FROM n;"
}

# make_wide DB ROWS: the eight-column table `wide`, the rows bench/postgres loads.
make_wide() {
  local db=$1 rows=$2
  if [ "${REUSE:-0}" = 1 ] && [ -f "$db" ] &&
     [ "$(sqlite3 "$db" 'SELECT count(*) FROM wide' 2>/dev/null)" = "$rows" ]; then
    return
  fi
  rm -f "$db"
  sqlite3 "$db" "CREATE TABLE wide (id INTEGER PRIMARY KEY, name VARCHAR(30), qty INTEGER,
      amount FLOAT, price MONEY, stamp DATETIME, flag BOOLEAN, note VARCHAR(40));
    WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < $rows)
    INSERT INTO wide SELECT i, 'Name ' || i, i % 1000, i * 1.25, (i % 10000) / 100.0,
      datetime('2024-06-30 23:59:59', '-' || (i * 37) || ' seconds'), i % 2,
      'Note ' || (i % 97) FROM n;"
}

# A 64x64 24-bit BMP as hex digits.
bmp_hex() {
  python3 - <<'PY'
import struct
w = h = 64
stride = (w * 3 + 3) & ~3
pixels = b"".join(bytes((x * 4 % 256, y * 4 % 256, 128)) for y in range(h) for x in range(w))
rows = b"".join(pixels[y * w * 3:(y + 1) * w * 3].ljust(stride, b"\0") for y in range(h))
header = b"BM" + struct.pack("<IHHI", 54 + len(rows), 0, 0, 54)
info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
print((header + info + rows).hex())
PY
}

# make_table NAME DB ROWS
make_table() {
  if [ "$1" = big ]; then make_big "$2" "$3"; else make_wide "$2" "$3"; fi
}

# The header's WIDTH percentages of a document, comma-separated: the floor's argument.
widths_of() {
  tr -d '\r' < "$1" | sed -n 's/^<TH WIDTH="\([0-9]*\)%".*/\1/p' | paste -sd, -
}

# The options that give every column of table T in DB a width of its own:
# stored_widths DB T
stored_widths() {
  sqlite3 "$1" "SELECT name FROM pragma_table_info('$2')" |
    while read -r column; do printf -- '--column\n%s.Width=64\n' "$column"; done
}

# mean_ms N OUT CMD... : the mean wall time in milliseconds of N runs of CMD, one after
# another, each with its standard output written to OUT.
mean_ms() {
  local n=$1 out=$2 start end i
  shift 2
  start=$(date +%s%N)
  for ((i = 0; i < n; i++)); do "$@" > "$out"; done
  end=$(date +%s%N)
  awk -v a="$start" -v b="$end" -v n="$n" 'BEGIN {printf "%.1f", (b - a) / n / 1e6}'
}

# The floor writes the document the tool wrote, byte for byte, or the benchmark stops.
check_floor() {  # check_floor FLOOR_OUTPUT TOOL_OUTPUT
  if ! cmp -s "$1" "$2"; then
    echo "the floor's document $1 differs from tessera-export's $2:" >&2
    cmp "$1" "$2" >&2 || true
    exit 1
  fi
}

echo "making the $ROWS-row and 1000-row tables..."
TABLES=(big wide)
for t in "${TABLES[@]}"; do
  make_table "$t" "$WORK/$t.db" "$ROWS"
  make_table "$t" "$WORK/$t-small.db" 1000
done

# settle FILE: the run about to write FILE starts without it and with nothing left to
# write back: a document of a few hundred megabytes, overwritten or still dirty, would
# make whichever run comes next pay for the one before.
settle() {
  rm -f "$1"
  sync
}

for t in "${TABLES[@]}"; do
  ours=() theirs=() raw=() floor=() small=()
  db="$WORK/$t.db" sdb="$WORK/$t-small.db"
  mapfile -t widths < <(stored_widths "$sdb" "$t")
  for ((r = 1; r <= RUNS; r++)); do
    settle "$WORK/$t.htm"
    timed ours "$EXPORT" "$db" "$t" --set "HTMLFileName=$WORK/$t.htm"
    settle "$WORK/$t-raw.htm"
    timed raw "$EXPORT" "$db" "$t" --set "HTMLFileName=$WORK/$t-raw.htm" --set HTMLRawValues=True
    settle "$WORK/$t-sqlite.html"
    timed theirs sh -c "sqlite3 -html '$db' 'SELECT * FROM $t' > '$WORK/$t-sqlite.html'"
    settle "$WORK/$t-floor.htm"
    timed floor sh -c "'$FLOOR' '$db' '$t' '$(widths_of "$WORK/$t.htm")' > '$WORK/$t-floor.htm'"
    check_floor "$WORK/$t-floor.htm" "$WORK/$t.htm"
    timed small "$EXPORT" "$sdb" "$t" --set "HTMLFileName=$WORK/$t-small.htm"
  done
  s_sqlite=$(mean_ms "$STARTUP_RUNS" "$WORK/$t-small.html" sqlite3 -html "$sdb" "SELECT * FROM $t")
  s_default=$(mean_ms "$STARTUP_RUNS" /dev/null "$EXPORT" "$sdb" "$t" --set "HTMLFileName=$WORK/$t-small.htm")
  s_stored=$(mean_ms "$STARTUP_RUNS" /dev/null "$EXPORT" "$sdb" "$t" --set "HTMLFileName=$WORK/$t-small-stored.htm" "${widths[@]}")
  t_ours=$(median "${ours[@]}")
  t_theirs=$(median "${theirs[@]}")
  t_raw=$(median "${raw[@]}")
  t_floor=$(median "${floor[@]}")
  m_ours=$(median_kb "${ours[@]}")
  m_small=$(median_kb "${small[@]}")
  echo
  echo "table $t: rows: $ROWS, runs: $RUNS, load: $(uptime | sed 's/.*load average: //')"
  echo "tessera-export: median ${t_ours} s, peak RSS ${m_ours} KB   (runs: ${ours[*]})"
  echo "sqlite3 -html:  median ${t_theirs} s, peak RSS $(median_kb "${theirs[@]}") KB   (runs: ${theirs[*]})"
  echo "floor:          median ${t_floor} s (the same bytes as tessera-export, cmp checked each run)"
  awk -v a="$t_theirs" -v b="$t_ours" 'BEGIN {printf "speed ratio sqlite3/tessera-export: %.2f (target >= 2.0)\n", a / b}'
  awk -v a="$t_ours" -v b="$t_floor" 'BEGIN {printf "wall time tessera-export/floor: %.2f\n", a / b}'
  echo "tessera-export --set HTMLRawValues=True: median ${t_raw} s   (runs: ${raw[*]})"
  awk -v a="$t_ours" -v b="$t_raw" 'BEGIN {printf "escaping the values costs %+.1f%% of the unescaped time (target <= 3%%)\n", (a - b) / b * 100}'
  awk -v a="$m_ours" -v b="$m_small" 'BEGIN {printf "peak RSS %d rows minus 1000 rows: %.1f MB (target <= 16)\n", '"$ROWS"', (a - b) / 1024}'
  echo "start-up, 1000 rows, mean of $STARTUP_RUNS runs: sqlite3 -html ${s_sqlite} ms, tessera-export ${s_default} ms (default widths: measured, fonts loaded), ${s_stored} ms (widths given: Qt Core alone)"
  awk -v a="$s_default" -v s="$s_stored" -v b="$s_sqlite" 'BEGIN {printf "start-up ratio tessera-export/sqlite3: %.2f default widths, %.2f widths given (target <= 3)\n", a / b, s / b}'
  echo "document sizes: tessera $(stat -c %s "$WORK/$t.htm") bytes, sqlite3 $(stat -c %s "$WORK/$t-sqlite.html") bytes"
done

# instructions CMD... : the instructions callgrind counts for one run of CMD.
instructions() {
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null |
    sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}

if [ "$CALLGRIND_ROWS" -gt 0 ] && command -v valgrind > /dev/null; then
  echo
  echo "instructions per row (callgrind, ($CALLGRIND_ROWS rows - 1000 rows) / $((CALLGRIND_ROWS - 1000))):"
  for t in "${TABLES[@]}"; do
    cdb="$WORK/$t-callgrind.db"
    make_table "$t" "$cdb" "$CALLGRIND_ROWS"
    "$EXPORT" "$cdb" "$t" --set "HTMLFileName=$WORK/$t-cg.htm" > /dev/null
    "$EXPORT" "$WORK/$t-small.db" "$t" --set "HTMLFileName=$WORK/$t-cg-small.htm" > /dev/null
    "$FLOOR" "$cdb" "$t" "$(widths_of "$WORK/$t-cg.htm")" > "$WORK/$t-cg-floor.htm"
    check_floor "$WORK/$t-cg-floor.htm" "$WORK/$t-cg.htm"
    tool_big=$(instructions "$EXPORT" "$cdb" "$t" --set "HTMLFileName=$WORK/$t-cg.htm")
    tool_small=$(instructions "$EXPORT" "$WORK/$t-small.db" "$t" --set "HTMLFileName=$WORK/$t-cg-small.htm")
    floor_big=$(instructions "$FLOOR" "$cdb" "$t" "$(widths_of "$WORK/$t-cg.htm")")
    floor_small=$(instructions "$FLOOR" "$WORK/$t-small.db" "$t" "$(widths_of "$WORK/$t-cg-small.htm")")
    awk -v tb="$tool_big" -v ts="$tool_small" -v fb="$floor_big" -v fs="$floor_small" \
        -v n="$((CALLGRIND_ROWS - 1000))" -v t="$t" -v rows="$CALLGRIND_ROWS" 'BEGIN {
      tr = (tb - ts) / n; fr = (fb - fs) / n
      printf "table %s: tessera-export %.0f, floor %.0f: ratio %.2f (target <= 1.5)\n", t, tr, fr, tr / fr
      printf "  totals: tessera-export %d (%d rows), %d (1000 rows); floor %d, %d\n", tb, rows, ts, fb, fs
    }'
  done
  echo "start-up by instructions, 1000 rows:"
  for t in "${TABLES[@]}"; do
    sdb="$WORK/$t-small.db"
    mapfile -t widths < <(stored_widths "$sdb" "$t")
    tool_default=$(instructions "$EXPORT" "$sdb" "$t" --set "HTMLFileName=$WORK/$t-cg-small.htm")
    tool_stored=$(instructions "$EXPORT" "$sdb" "$t" --set "HTMLFileName=$WORK/$t-cg-small.htm" "${widths[@]}")
    shell=$(instructions sqlite3 -html "$sdb" "SELECT * FROM $t")
    awk -v d="$tool_default" -v s="$tool_stored" -v q="$shell" -v t="$t" 'BEGIN {
      printf "table %s: tessera-export %d (default widths: measured, fonts loaded), %d (widths given: Qt Core alone); sqlite3 -html %d\n", t, d, s, q
      printf "  ratio to sqlite3: %.2f default widths, %.2f widths given (target <= 3 with no font needed)\n", d / q, s / q
    }'
  done
fi

if [ "$PICTURE_ROWS" -gt 0 ]; then
  PDB="$WORK/pictures.db"
  echo
  echo "making $PICTURE_ROWS-row table with one 64x64 picture per row..."
  make_big "$PDB" "$PICTURE_ROWS" --pictures
  mkdir -p "$WORK/pictures" "$WORK/loop" "$WORK/blobs" "$WORK/ref"
  last="pics_$((PICTURE_ROWS - 1)).bmp"
  # Every run starts alike: no picture file of any run on the disk and nothing left to
  # write back, so that no run pays for another's files. The tool's first and last
  # pictures are kept aside for the checks.
  fresh() {
    find "$WORK/pictures" "$WORK/loop" "$WORK/blobs" -name "*.bmp" -delete
    sync
  }
  count() { find "$1" -name '*.bmp' | wc -l; }
  same_pictures() {
    check_floor "$1/pics_0.bmp" "$WORK/ref/pics_0.bmp"
    check_floor "$1/$last" "$WORK/ref/$last"
  }
  pics=() loop=() blobs=()
  for ((r = 1; r <= RUNS; r++)); do
    fresh
    timed pics "$EXPORT" "$PDB" big --set "HTMLFileName=$WORK/pictures/pics.htm"
    n=$(count "$WORK/pictures")
    cp "$WORK/pictures/pics_0.bmp" "$WORK/pictures/$last" "$WORK/ref/"
    fresh
    timed loop sh -c "'$FLOOR' '$PDB' big '$(widths_of "$WORK/pictures/pics.htm")' \
      '$WORK/loop' pics > '$WORK/loop/pics.htm'"
    n_loop=$(count "$WORK/loop")
    check_floor "$WORK/loop/pics.htm" "$WORK/pictures/pics.htm"
    same_pictures "$WORK/loop"
    fresh
    timed blobs "$FLOOR" --blobs "$PDB" big picture "$WORK/blobs" pics
    n_blobs=$(count "$WORK/blobs")
    same_pictures "$WORK/blobs"
  done
  t=$(median "${pics[@]}")
  t_loop=$(median "${loop[@]}")
  t_blobs=$(median "${blobs[@]}")
  awk -v n="$n" -v t="$t" 'BEGIN {printf "pictures: %d files in %.2f s = %.0f pictures/s\n", n, t, n / t}'
  awk -v n="$n_loop" -v t="$t_loop" 'BEGIN {printf "floor:    %d files in %.2f s = %.0f pictures/s (the same document and files, cmp checked)\n", n, t, n / t}'
  awk -v n="$n_blobs" -v t="$t_blobs" 'BEGIN {printf "blobs:    %d files in %.2f s = %.0f pictures/s (the files alone, no document)\n", n, t, n / t}'
  awk -v a="$t" -v b="$t_blobs" 'BEGIN {printf "pictures time tessera-export/blobs loop: %.2f (target <= 1.2)\n", a / b}'
  awk -v a="$t" -v b="$t_loop" 'BEGIN {printf "pictures time tessera-export/floor of the same output: %.2f\n", a / b}'
  echo "pictures peak RSS: $(median_kb "${pics[@]}") KB   (runs: ${pics[*]}; floor: ${loop[*]}; blobs: ${blobs[*]})"
fi
