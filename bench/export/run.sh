#!/usr/bin/env bash
# Export benchmark: tessera-export against the sqlite3 shell's HTML mode.
#
#   bench/export/run.sh [ROWS] [RUNS]        (defaults: 1000000 rows, 5 runs each)
#
# Builds tessera-export (and make-demo-db when present) optimised in build-bench/,
# makes a ROWS-row table `big` (integer, float, currency, string, date-time and Boolean
# columns) with make-demo-db --large (or the sqlite3 shell when the tool is missing),
# then runs, alternating, `tessera-export DB big` and `sqlite3 -html DB "SELECT * FROM
# big"` RUNS times each, and reports each side's median wall time and peak resident
# memory (/usr/bin/time -f %M), and the speed ratio (sqlite3 / tessera-export; the
# target is at least 1.5). The export also runs with HTMLRawValues=True, which writes the
# values unescaped: the difference is what escaping costs (the target: next to nothing). The memory check repeats the export on a 1,000-row table:
# the 1,000,000-row peak should be within 16 MB of it.
#
# A second part makes a 100,000-row table with one 64x64 BMP per row and reports
# pictures written per second (PICTURE_ROWS overrides the count; 0 skips it).
#
# REUSE=1 keeps tables of the right size from an earlier run.
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-export); nothing else is
# touched. Needs cmake, ninja, sqlite3, python3 and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/common.sh

ROWS=${1:-1000000}
RUNS=${2:-5}
PICTURE_ROWS=${PICTURE_ROWS:-100000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-export}
BUILD=${BUILD_DIR:-build-bench}
mkdir -p "$WORK"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
targets=(tessera-export)
if [ -d tools/make-demo-db ]; then targets+=(make-demo-db); fi
cmake --build "$BUILD" --target "${targets[@]}" -j2 > /dev/null
EXPORT="$BUILD/bin/tessera-export"
MAKEDB="$BUILD/bin/make-demo-db"

# make_table DB ROWS [--pictures]
make_table() {
  local db=$1 rows=$2 pictures=${3:-}
  # REUSE=1 keeps a table made by an earlier run of the same size.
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

DB="$WORK/big.db"
SMALL="$WORK/small.db"
echo "making $ROWS-row and 1000-row tables..."
make_table "$DB" "$ROWS"
make_table "$SMALL" 1000

ours=() theirs=() small=() raw=()
for ((r = 1; r <= RUNS; r++)); do
  timed ours "$EXPORT" "$DB" big --set "HTMLFileName=$WORK/out.htm"
  timed raw "$EXPORT" "$DB" big --set "HTMLFileName=$WORK/raw.htm" --set HTMLRawValues=True
  timed theirs sh -c "sqlite3 -html '$DB' 'SELECT * FROM big' > '$WORK/sqlite.html'"
  timed small "$EXPORT" "$SMALL" big --set "HTMLFileName=$WORK/small.htm"
done
t_ours=$(median "${ours[@]}")
t_theirs=$(median "${theirs[@]}")
t_raw=$(median "${raw[@]}")
m_ours=$(median_kb "${ours[@]}")
m_theirs=$(median_kb "${theirs[@]}")
m_small=$(median_kb "${small[@]}")
echo "rows: $ROWS, runs: $RUNS"
echo "tessera-export: median ${t_ours} s, peak RSS ${m_ours} KB   (runs: ${ours[*]})"
echo "sqlite3 -html:  median ${t_theirs} s, peak RSS ${m_theirs} KB   (runs: ${theirs[*]})"
awk -v a="$t_theirs" -v b="$t_ours" 'BEGIN {printf "speed ratio sqlite3/tessera-export: %.2f (target >= 1.5)\n", a / b}'
echo "tessera-export --set HTMLRawValues=True: median ${t_raw} s   (runs: ${raw[*]})"
awk -v a="$t_ours" -v b="$t_raw" 'BEGIN {printf "escaping the values costs %+.1f%% of the unescaped time\n", (a - b) / b * 100}'
awk -v a="$m_ours" -v b="$m_small" 'BEGIN {printf "peak RSS %d rows minus 1000 rows: %.1f MB (target <= 16)\n", '"$ROWS"', (a - b) / 1024}'
echo "document sizes: tessera $(stat -c %s "$WORK/out.htm") bytes, sqlite3 $(stat -c %s "$WORK/sqlite.html") bytes"

if [ "$PICTURE_ROWS" -gt 0 ]; then
  PDB="$WORK/pictures.db"
  echo "making $PICTURE_ROWS-row table with one 64x64 picture per row..."
  make_table "$PDB" "$PICTURE_ROWS" --pictures
  mkdir -p "$WORK/pictures"
  find "$WORK/pictures" -name "*.bmp" -delete
  pics=()
  timed pics "$EXPORT" "$PDB" big --set "HTMLFileName=$WORK/pictures/pics.htm"
  t=$(median "${pics[@]}")
  n=$(find "$WORK/pictures" -name '*.bmp' | wc -l)
  awk -v n="$n" -v t="$t" 'BEGIN {printf "pictures: %d files in %.2f s = %.0f pictures/s\n", n, t, n / t}'
  echo "pictures peak RSS: $(median_kb "${pics[@]}") KB"
fi
