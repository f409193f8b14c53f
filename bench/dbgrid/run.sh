#!/usr/bin/env bash
# Data-aware grid scale benchmark.
#
#   bench/dbgrid/run.sh [SMALL] [LARGE]      (defaults: 1000 and 1000000 rows)
#
# Builds make-demo-db and bench-dbgrid optimised in $BUILD_DIR (default
# build-bench-dbgrid), writes two databases whose table `big` has SMALL and LARGE rows
# (make-demo-db --large), runs bench-dbgrid on each offscreen in a process of its own,
# and reports for both: open + first paint of a grid about 40 rows high, the record
# count the scroll bar takes after that paint (alone), the walk from the first record
# to the last by Page Down (a paint every 100 pages: a walk through the records and
# their memory, not a paint figure), one page's paint, resident memory before and after
# the walk, and the large/small ratios; timings are medians of bench-dbgrid's rounds
# but the walk, which is made once.
# The goals: the open + first paint ratio near 1, the memory ratio near 1.
#
# Then the same on PostgreSQL (POSTGRES=0 skips it): a throwaway cluster (the test
# suite's scripts/pg-test-cluster.sh, deleted on exit) with tables of SMALL and LARGE
# rows loaded by COPY (the PostgreSQL export benchmark's eight columns), keyed (t_small,
# t) and keyless (t_nokey_small, t_nokey), and two queries over the keyed ones, each
# opened through an alias. Targets, for each of the four: open + first paint of LARGE rows
# within 1.5 times that of SMALL rows; resident memory after paging at most 16 MB above
# SMALL's.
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

FIGURES="open_first_paint_ms open + first paint (ms, median)
scroll_bar_count_ms scroll bar's record count, alone (ms, median)
scroll_bar_maximum scroll bar's maximum after the count
visible_rows visible rows (records buffered)
pages Page Down presses, first to last record
page_walk_to_end_ms walk to the last record, a paint per 100 pages (ms)
one_page_paint_ms one page's paint at the end (ms, median)
last_record_no record number at the end
dataset_window_records records held by the dataset at the end
rss_before_scroll_kb resident memory before the walk (KB)
rss_after_scroll_kb resident memory after the walk (KB)
rss_peak_kb peak resident memory (KB)
"

small_db=$(bench_make_db "$SMALL")
large_db=$(bench_make_db "$LARGE")
export QT_QPA_PLATFORM=offscreen
"$BUILD/bin/bench-dbgrid" "$small_db" big > "$WORK/small.txt"
"$BUILD/bin/bench-dbgrid" "$large_db" big > "$WORK/large.txt"

bench_report 50 "$WORK/small.txt" "$WORK/large.txt" <<< "$FIGURES"

# pg_report LABEL SMALL_FILE LARGE_FILE: the comparison of one PostgreSQL source and its
# two targets' figures.
pg_report() {
  echo
  echo "PostgreSQL, $1:"
  bench_report 50 "$2" "$3" <<< "$FIGURES"
  awk -v small="$2" -v large="$3" '
    $1 == "open_first_paint_ms" {p[FILENAME] = $2}
    $1 == "rss_after_scroll_kb" {v[FILENAME] = $2}
    END {
      printf "open + first paint, %s rows / %s rows: %.2f (target <= 1.5)\n",
        "'"$LARGE"'", "'"$SMALL"'", p[large] / p[small]
      printf "resident memory after paging, %s rows minus %s rows: %.1f MB (target <= 16)\n",
        "'"$LARGE"'", "'"$SMALL"'", (v[large] - v[small]) / 1024
    }' "$2" "$3"
}

# Then PostgreSQL: a table keyed on id (paged by its key), the same rows without a key
# (read by place through a cursor), and two queries over the keyed table, each leaving
# out every thousandth row: one in the key's reverse order, which its index serves, one
# sorted on the server by a column without an index (the server sorts every row before
# it sends the first); each at SMALL and LARGE rows.
if [ "${POSTGRES:-1}" = 1 ]; then
  bench_need psql python3
  bench_pg_start
  bench_pg_table t_small "$SMALL"
  bench_pg_table t "$LARGE"
  bench_pg_table t_nokey_small "$SMALL" keyless
  bench_pg_table t_nokey "$LARGE" keyless
  "$BUILD/bin/bench-dbgrid" PGBENCH t_small > "$WORK/pg-small.txt"
  "$BUILD/bin/bench-dbgrid" PGBENCH t > "$WORK/pg-large.txt"
  pg_report "keyed table" "$WORK/pg-small.txt" "$WORK/pg-large.txt"
  "$BUILD/bin/bench-dbgrid" PGBENCH t_nokey_small > "$WORK/pg-nokey-small.txt"
  "$BUILD/bin/bench-dbgrid" PGBENCH t_nokey > "$WORK/pg-nokey-large.txt"
  pg_report "keyless table" "$WORK/pg-nokey-small.txt" "$WORK/pg-nokey-large.txt"
  for order in "id DESC" "stamp, id"; do
    query="SELECT * FROM %s WHERE qty <> 0 ORDER BY $order"
    # shellcheck disable=SC2059
    "$BUILD/bin/bench-dbgrid" PGBENCH --query "$(printf "$query" t_small)" > "$WORK/pg-query-small.txt"
    # shellcheck disable=SC2059
    "$BUILD/bin/bench-dbgrid" PGBENCH --query "$(printf "$query" t)" > "$WORK/pg-query-large.txt"
    # shellcheck disable=SC2059
    pg_report "query $(printf "$query" t)" "$WORK/pg-query-small.txt" "$WORK/pg-query-large.txt"
  done
fi
