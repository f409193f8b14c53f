#!/usr/bin/env bash
# PostgreSQL export benchmark: tessera-export against psql's HTML output, on one server.
#
#   bench/postgres/run.sh [ROWS] [RUNS]      (defaults: 1000000 rows, 5 runs each)
#
# Builds tessera-export optimised in $BUILD_DIR (default build-bench), starts a
# throwaway PostgreSQL cluster (the test suite's scripts/pg-test-cluster.sh, deleted on
# exit) and loads by COPY, each of ROWS rows and of 1,000 rows, of the export
# benchmark's eight columns (integer key, varchar, integer, double, money, timestamp,
# boolean, varchar):
#   t, t_small              keyed on id: paged by its key
#   t_nokey, t_nokey_small  the same rows without a key: read by place through a cursor
# and two queries over the keyed tables, each leaving out every thousandth row: one in
# the key's reverse order, which its index serves, and one sorted on the server by a
# column without an index (the server sorts every row before it sends the first):
#   SELECT * FROM t WHERE qty <> 0 ORDER BY id DESC
#   SELECT * FROM t WHERE qty <> 0 ORDER BY stamp, id
# For each of the four it runs, alternating, RUNS times each:
#   tessera-export PGBENCH t  (or --query SQL)            (the alias reaches the server)
#   psql -H -v FETCH_COUNT=10000 -c 'SELECT ...'          (an HTML table, fetched in chunks)
#   psql -c '\copy (SELECT ...) TO STDOUT'                (the floor: moving the rows)
#   tessera-export on the 1,000-row table (or the query over it)
# and reports each one's median wall time and peak resident memory (/usr/bin/time), the
# speed ratio psql -H / tessera-export (target at least 1.5) and how far the peak memory
# of the ROWS-row export lies above the 1,000-row one (target at most 16 MB).
# Work files go to $BENCH_DIR (default /tmp/tessera-bench-postgres). Needs cmake, ninja,
# the PostgreSQL server programs and psql, python3 and /usr/bin/time.
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/common.sh

ROWS=${1:-1000000}
RUNS=${2:-5}
WORK=${BENCH_DIR:-/tmp/tessera-bench-postgres}
BUILD=${BUILD_DIR:-build-bench}
bench_need cmake ninja psql python3 /usr/bin/time

bench_configure
cmake --build "$BUILD" --target tessera-export -j2 > /dev/null
EXPORT="$BUILD/bin/tessera-export"

bench_pg_start
echo "loading $ROWS-row and 1000-row tables, keyed and keyless..."
bench_pg_table t "$ROWS"
bench_pg_table t_small 1000
bench_pg_table t_nokey "$ROWS" keyless
bench_pg_table t_nokey_small 1000 keyless

query_of() {  # query_of TABLE ORDER
  echo "SELECT * FROM $1 WHERE qty <> 0 ORDER BY $2"
}

# bench_source LABEL LARGE_SELECT SMALL_SELECT LARGE_ARGS SMALL_ARGS: the four runs above on
# one relation; the ARGS name it to tessera-export (TABLE, or --query SQL), the SELECTs
# to psql.
bench_source() {
  local label=$1 select=$2 small_select=$3
  local -a args small_args
  read -r -a args <<< "$4"
  read -r -a small_args <<< "$5"
  local ours=() psqlh=() floor=() small=()
  local r
  for ((r = 1; r <= RUNS; r++)); do
    timed ours "$EXPORT" PGBENCH "${args[@]}" --set "HTMLFileName=$WORK/out.htm"
    timed psqlh sh -c "psql -X -H -v FETCH_COUNT=10000 -c '$select' '$PG_CONNINFO' > '$WORK/psql.html'"
    timed floor sh -c "psql -X -c '\\copy ($select) TO STDOUT' '$PG_CONNINFO' > '$WORK/copy.txt'"
    timed small "$EXPORT" PGBENCH "${small_args[@]}" --set "HTMLFileName=$WORK/small.htm"
  done
  local t_ours t_psql t_floor m_ours m_small
  t_ours=$(median "${ours[@]}")
  t_psql=$(median "${psqlh[@]}")
  t_floor=$(median "${floor[@]}")
  m_ours=$(median_kb "${ours[@]}")
  m_small=$(median_kb "${small[@]}")
  echo
  echo "$label: $select"
  echo "tessera-export:       median ${t_ours} s, peak RSS ${m_ours} KB   (runs: ${ours[*]})"
  echo "psql -H FETCH_COUNT:  median ${t_psql} s, peak RSS $(median_kb "${psqlh[@]}") KB   (runs: ${psqlh[*]})"
  echo "psql \\copy (floor):   median ${t_floor} s, peak RSS $(median_kb "${floor[@]}") KB   (runs: ${floor[*]})"
  echo "tessera-export 1000:  median $(median "${small[@]}") s, peak RSS ${m_small} KB"
  awk -v a="$t_psql" -v b="$t_ours" 'BEGIN {printf "speed ratio psql -H / tessera-export: %.2f (target >= 1.5)\n", a / b}'
  awk -v a="$t_ours" -v b="$t_floor" 'BEGIN {printf "tessera-export / \\copy floor: %.2f\n", a / b}'
  awk -v a="$m_ours" -v b="$m_small" 'BEGIN {printf "peak RSS %d rows minus 1000 rows: %.1f MB (target <= 16)\n", '"$ROWS"', (a - b) / 1024}'
  echo "rows written: tessera $(grep -c '^<TR' "$WORK/out.htm" || true) (with the title row), psql -H $(grep -c '^  <tr' "$WORK/psql.html" || true) (with the header row)"
  echo "document sizes: tessera $(stat -c %s "$WORK/out.htm") bytes, psql -H $(stat -c %s "$WORK/psql.html") bytes"
}

echo "rows: $ROWS, runs: $RUNS"
bench_source "keyed table" "SELECT * FROM t" "SELECT * FROM t_small" "t" "t_small"
bench_source "keyless table" "SELECT * FROM t_nokey" "SELECT * FROM t_nokey_small" \
  "t_nokey" "t_nokey_small"
# A query goes to tessera-export as one argument: read -a would split it, so it is passed
# through a file (--query @FILE).
for order in "id DESC" "stamp, id"; do
  query_of t "$order" > "$WORK/query.sql"
  query_of t_small "$order" > "$WORK/query-small.sql"
  bench_source "query" "$(query_of t "$order")" "$(query_of t_small "$order")" \
    "--query @$WORK/query.sql" "--query @$WORK/query-small.sql"
done
