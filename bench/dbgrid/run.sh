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
source bench/common.sh

SMALL=${1:-1000}
LARGE=${2:-1000000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-dbgrid}
BUILD=${BUILD_DIR:-build-bench-dbgrid}

bench_build bench-dbgrid

small_db=$(bench_make_db "$SMALL")
large_db=$(bench_make_db "$LARGE")
export QT_QPA_PLATFORM=offscreen
"$BUILD/bin/bench-dbgrid" "$small_db" big > "$WORK/small.txt"
"$BUILD/bin/bench-dbgrid" "$large_db" big > "$WORK/large.txt"

bench_report 50 "$WORK/small.txt" "$WORK/large.txt" <<'FIGURES'
open_first_paint_ms open + first paint (ms, median)
scroll_bar_count_ms scroll bar's record count after the paint (ms)
visible_rows visible rows (records buffered)
pages Page Down presses, first to last record
page_to_end_ms paging to the last record (ms)
last_record_no record number at the end
dataset_window_records records held by the dataset at the end
rss_before_scroll_kb resident memory before paging (KB)
rss_after_scroll_kb resident memory after paging (KB)
rss_peak_kb peak resident memory (KB)
FIGURES
