#!/usr/bin/env bash
# Data-aware grid scale benchmark.
#
#   bench/dbgrid/run.sh [SMALL] [LARGE]      (defaults: 1000 and 1000000 rows)
#
# Builds make-demo-db and bench-dbgrid optimised in $BUILD_DIR (default
# build-bench-dbgrid), writes two databases whose table `big` has SMALL and LARGE rows
# (make-demo-db --large), runs bench-dbgrid on each offscreen in a process of its own,
# and reports for both: open + first paint of a grid about 40 rows high, the record
# count the scroll bar takes after that paint, paging from the first record to the
# last, resident memory before and after the paging, and the large/small ratios.
# The goals: the open + first paint ratio near 1, the memory ratio near 1.
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-dbgrid); the large database
# is kept there and reused while its row count matches.
set -euo pipefail
cd "$(dirname "$0")/../.."

SMALL=${1:-1000}
LARGE=${2:-1000000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-dbgrid}
BUILD=${BUILD_DIR:-build-bench-dbgrid}
mkdir -p "$WORK"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$BUILD" --target make-demo-db bench-dbgrid -j2 > /dev/null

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
export QT_QPA_PLATFORM=offscreen
"$BUILD/bin/bench-dbgrid" "$small_db" big > "$WORK/small.txt"
"$BUILD/bin/bench-dbgrid" "$large_db" big > "$WORK/large.txt"

python3 - "$WORK/small.txt" "$WORK/large.txt" "$SMALL" "$LARGE" <<'PY'
import sys
def read(p):
    return {k: float(v) for k, v in (line.split() for line in open(p) if line.strip())}
s, l = read(sys.argv[1]), read(sys.argv[2])
small, large = sys.argv[3], sys.argv[4]
rows = [
    ("open + first paint (ms, median)", "open_first_paint_ms"),
    ("scroll bar's record count after the paint (ms)", "scroll_bar_count_ms"),
    ("visible rows (records buffered)", "visible_rows"),
    ("Page Down presses, first to last record", "pages"),
    ("paging to the last record (ms)", "page_to_end_ms"),
    ("record number at the end", "last_record_no"),
    ("records held by the dataset at the end", "dataset_window_records"),
    ("resident memory before paging (KB)", "rss_before_scroll_kb"),
    ("resident memory after paging (KB)", "rss_after_scroll_kb"),
    ("peak resident memory (KB)", "rss_peak_kb"),
]
print(f"{'figure':50} {small + ' rows':>14} {large + ' rows':>16} {'ratio':>8}")
for label, key in rows:
    a, b = s.get(key, 0), l.get(key, 0)
    ratio = f"{b / a:.2f}" if a else "-"
    print(f"{label:50} {a:14.3f} {b:16.3f} {ratio:>8}")
PY
