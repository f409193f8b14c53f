#!/usr/bin/env bash
# Data layer scale benchmark.
#
#   bench/data/run.sh [SMALL] [LARGE]      (defaults: 1000 and 10000000 rows)
#
# Builds make-demo-db and bench-data optimised in $BUILD_DIR (default
# build-bench-data), writes two databases whose table `big` has SMALL and LARGE rows
# (make-demo-db --large), runs bench-data on each in a process of its own, and
# reports for both: open + first window of 40 records, the walk First..Eof (rows,
# time, forward cursors), resident memory after the walk, and the large/small ratios.
# The goals: the open ratio near 1, the memory ratio near 1, one cursor per walk.
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-data); the large database
# is kept there and reused while its row count matches.
set -euo pipefail
cd "$(dirname "$0")/../.."

SMALL=${1:-1000}
LARGE=${2:-10000000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-data}
BUILD=${BUILD_DIR:-build-bench-data}
mkdir -p "$WORK"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$BUILD" --target make-demo-db bench-data -j2 > /dev/null

make_db() {  # make_db ROWS -> path
  local rows=$1 db="$WORK/big-$1.db"
  if [ ! -f "$db" ] || [ "$(sqlite3 "$db" 'SELECT count(*) FROM big' 2>/dev/null)" != "$rows" ]; then
    local start=$SECONDS
    "$BUILD/bin/make-demo-db" "$db" --large "$rows" >&2
    echo "wrote $db ($rows rows) in $((SECONDS - start)) s" >&2
  fi
  echo "$db"
}

small_db=$(make_db "$SMALL")
large_db=$(make_db "$LARGE")
"$BUILD/bin/bench-data" "$small_db" big > "$WORK/small.txt"
"$BUILD/bin/bench-data" "$large_db" big > "$WORK/large.txt"

python3 - "$WORK/small.txt" "$WORK/large.txt" "$SMALL" "$LARGE" <<'PY'
import sys
def read(p):
    return {k: float(v) for k, v in (line.split() for line in open(p) if line.strip())}
s, l = read(sys.argv[1]), read(sys.argv[2])
small, large = sys.argv[3], sys.argv[4]
rows = [
    ("open + first window of 40 (ms, median)", "open_first_window_ms"),
    ("walk First..Eof: rows", "walk_rows"),
    ("walk First..Eof: ms", "walk_ms"),
    ("walk: rows per second", "walk_rows_per_s"),
    ("walk: forward cursors opened", "walk_cursors"),
    ("records held in the window", "window_records"),
    ("resident memory before the walk (KB)", "rss_before_walk_kb"),
    ("resident memory after the walk (KB)", "rss_after_walk_kb"),
    ("peak resident memory (KB)", "rss_peak_kb"),
    ("Last + window (ms)", "last_ms"),
    ("GotoBookmark near the end + window (ms)", "goto_bookmark_ms"),
    ("RecNo after that bookmark (ms)", "recno_after_bookmark_ms"),
    ("RecordCount (ms, counted once)", "record_count_ms"),
    ("MoveBy from First to the middle + window (ms)", "moveby_half_ms"),
]
print(f"{'figure':45} {small + ' rows':>14} {large + ' rows':>16} {'ratio':>8}")
for label, key in rows:
    a, b = s.get(key, 0), l.get(key, 0)
    ratio = f"{b / a:.2f}" if a else "-"
    print(f"{label:45} {a:14.3f} {b:16.3f} {ratio:>8}")
PY
