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
source bench/common.sh

SMALL=${1:-1000}
LARGE=${2:-10000000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-data}
BUILD=${BUILD_DIR:-build-bench-data}

bench_build bench-data

small_db=$(bench_make_db "$SMALL")
large_db=$(bench_make_db "$LARGE")
"$BUILD/bin/bench-data" "$small_db" big > "$WORK/small.txt"
"$BUILD/bin/bench-data" "$large_db" big > "$WORK/large.txt"

bench_report 45 "$WORK/small.txt" "$WORK/large.txt" <<'FIGURES'
open_first_window_ms open + first window of 40 (ms, median)
walk_rows walk First..Eof: rows
walk_ms walk First..Eof: ms
walk_rows_per_s walk: rows per second
walk_cursors walk: forward cursors opened
window_records records held in the window
rss_before_walk_kb resident memory before the walk (KB)
rss_after_walk_kb resident memory after the walk (KB)
rss_peak_kb peak resident memory (KB)
last_ms Last + window (ms)
goto_bookmark_ms GotoBookmark near the end + window (ms)
recno_after_bookmark_ms RecNo after that bookmark (ms)
record_count_ms RecordCount (ms, counted once)
moveby_half_ms MoveBy from First to the middle + window (ms)
FIGURES
