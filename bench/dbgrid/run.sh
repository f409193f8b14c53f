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
# Last (FINDING=0 skips it), sorting, filtering and finding on SMALL and LARGE rows, in
# SQLite and in PostgreSQL (bench-finding): the records sorted by a column without an
# index and painted, the records above a value of another such column (a tenth of them)
# painted, their count, and Find of a name near the end from the first record; each
# beside the bare query in the sqlite3 shell and in psql (output to /dev/null): the whole
# sorted reading (as the grid keeps it) and its first page alone, the filter's rows, their
# count, and the search. Targets on LARGE rows: each within 1.5 times the bare query's
# time; resident memory after sorting and paging to the end at most 16 MB above SMALL's.
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-dbgrid); the large database
# is kept there and reused while its row count matches.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/common.sh

SMALL=${1:-1000}
LARGE=${2:-1000000}
WORK=${BENCH_DIR:-/tmp/tessera-bench-dbgrid}
BUILD=${BUILD_DIR:-build-bench-dbgrid}

bench_build bench-dbgrid bench-finding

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

# finding_report LABEL SMALL_FILE LARGE_FILE SHELL_FILE: bench-finding's figures for
# both sizes, and the large one's beside the shell's bare queries.
finding_report() {
  echo
  echo "Sort, filter and find, $1:"
  bench_report 50 "$2" "$3" <<'EOF'
sort_first_paint_ms sort by an unindexed column + paint (ms, median)
filter_first_paint_ms filter + paint (ms, median)
filter_count_ms count of the records that pass (ms, median)
filter_passing records that pass
find_near_end_ms Find near the end from the first record (ms, median)
find_found found
sorted_rss_after_scroll_kb resident memory, sorted, after paging (KB)
EOF
  python3 - "$3" "$4" "$2" <<'PY'
import sys
def read(p):
    return {k: float(v) for k, v in (line.split() for line in open(p) if line.strip())}
ours, shell, small = read(sys.argv[1]), read(sys.argv[2]), read(sys.argv[3])
pairs = [("sort + first paint", "sort_first_paint_ms", "sort_all_ms", "the whole sorted reading"),
         ("sort + first paint", "sort_first_paint_ms", "sort_page_ms", "its first page alone"),
         ("filter + first paint", "filter_first_paint_ms", "filter_ms", "the filter's rows"),
         ("count of the filter", "filter_count_ms", "count_ms", "count(*)"),
         ("Find near the end", "find_near_end_ms", "find_ms", "the search")]
for label, mine, theirs, what in pairs:
    print(f"{label:22} {ours[mine]:10.1f} ms vs {what:26} {shell[theirs]:10.1f} ms: "
          f"{ours[mine] / shell[theirs]:6.2f} (target <= 1.5)")
grown = (ours["sorted_rss_after_scroll_kb"] - small["sorted_rss_after_scroll_kb"]) / 1024
print(f"resident memory after sorting and paging, large minus small: {grown:.1f} MB (target <= 16)")
PY
}

# shell_figures FILE RUNNER SORT_ALL SORT_PAGE FILTER COUNT FIND: the median wall time of
# five runs of each bare query through RUNNER (a command taking the SQL last), in ms.
shell_figures() {
  local file=$1 runner=$2 key sql
  shift 2
  : > "$file"
  for key in sort_all_ms sort_page_ms filter_ms count_ms find_ms; do
    sql=$1
    shift
    local runs=()
    for _ in 1 2 3 4 5; do
      # shellcheck disable=SC2086
      timed runs $runner "$sql"
    done
    echo "$key $(median "${runs[@]}" | awk '{print $1 * 1000}')" >> "$file"
  done
}

if [ "${FINDING:-1}" = 1 ]; then
  bench_need sqlite3 /usr/bin/time
  # SQLite's big: sorted by name (text, no index), filtered on amount (a tenth above), and
  # a name five records from the end.
  for rows in "$SMALL" "$LARGE"; do
    db=$(bench_make_db "$rows")
    above=$(awk -v r="$rows" 'BEGIN {print r * 1.25 * 0.9}')
    "$BUILD/bin/bench-finding" "$db" big name amount "$above" name "Name $((rows - 5))" \
      > "$WORK/finding-$rows.txt"
  done
  above=$(awk -v r="$LARGE" 'BEGIN {print r * 1.25 * 0.9}')
  shell_figures "$WORK/finding-shell.txt" "sqlite3 $large_db" \
    "SELECT * FROM big ORDER BY name, id" "SELECT * FROM big ORDER BY name, id LIMIT 40" \
    "SELECT * FROM big WHERE amount > $above" "SELECT count(*) FROM big WHERE amount > $above" \
    "SELECT id FROM big WHERE id > 1 AND instr(name, 'Name $((LARGE - 5))') > 0 ORDER BY id LIMIT 1"
  finding_report "SQLite" "$WORK/finding-$SMALL.txt" "$WORK/finding-$LARGE.txt" \
    "$WORK/finding-shell.txt"

  if [ "${POSTGRES:-1}" = 1 ]; then
    if [ -z "${PG_CONNINFO:-}" ]; then
      bench_need psql python3
      bench_pg_start
      bench_pg_table t_small "$SMALL"
      bench_pg_table t "$LARGE"
    fi
    for pair in "t_small $SMALL" "t $LARGE"; do
      read -r name rows <<< "$pair"
      above=$(awk -v r="$rows" 'BEGIN {print r * 1.25 * 0.9}')
      "$BUILD/bin/bench-finding" PGBENCH "$name" name amount "$above" name "Name $((rows - 5))" \
        > "$WORK/pg-finding-$rows.txt"
    done
    above=$(awk -v r="$LARGE" 'BEGIN {print r * 1.25 * 0.9}')
    shell_figures "$WORK/pg-finding-shell.txt" \
      "psql -X -q -o /dev/null -h $PG_HOST -p $PG_PORT -U $PG_USER -d $PG_DBNAME -c" \
      "SELECT * FROM t ORDER BY name, id" "SELECT * FROM t ORDER BY name, id LIMIT 40" \
      "SELECT * FROM t WHERE amount > $above" "SELECT count(*) FROM t WHERE amount > $above" \
      "SELECT id FROM t WHERE id > 1 AND strpos(name, 'Name $((LARGE - 5))') > 0 ORDER BY id LIMIT 1"
    finding_report "PostgreSQL" "$WORK/pg-finding-$SMALL.txt" "$WORK/pg-finding-$LARGE.txt" \
      "$WORK/pg-finding-shell.txt"
  fi
fi
