#!/usr/bin/env bash
# PostgreSQL export benchmark: tessera-export against psql's HTML output, on one server.
#
#   bench/postgres/run.sh [ROWS] [RUNS]      (defaults: 1000000 rows, 5 runs each)
#
# Builds tessera-export optimised in $BUILD_DIR (default build-bench), starts a
# throwaway PostgreSQL cluster (the test suite's scripts/pg-test-cluster.sh, deleted on
# exit), loads by COPY a table t of ROWS rows and a table t_small of 1,000 rows, both of
# the export benchmark's eight columns (integer key, varchar, integer, double, money,
# timestamp, boolean, varchar), then runs, alternating, RUNS times each:
#   tessera-export PGBENCH t                              (the alias reaches the server)
#   psql -H -v FETCH_COUNT=10000 -c 'SELECT * FROM t'     (an HTML table, fetched in chunks)
#   psql -c '\copy t TO STDOUT'                           (the floor: moving the rows)
#   tessera-export PGBENCH t_small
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
mkdir -p "$WORK"

cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
cmake --build "$BUILD" --target tessera-export -j2 > /dev/null
EXPORT="$BUILD/bin/tessera-export"

bench_pg_start
echo "loading $ROWS-row and 1000-row tables..."
bench_pg_table t "$ROWS"
bench_pg_table t_small 1000

ours=() psqlh=() floor=() small=()
for ((r = 1; r <= RUNS; r++)); do
  timed ours "$EXPORT" PGBENCH t --set "HTMLFileName=$WORK/out.htm"
  timed psqlh sh -c "psql -X -H -v FETCH_COUNT=10000 -c 'SELECT * FROM t' '$PG_CONNINFO' > '$WORK/psql.html'"
  timed floor sh -c "psql -X -c '\\copy t TO STDOUT' '$PG_CONNINFO' > '$WORK/copy.txt'"
  timed small "$EXPORT" PGBENCH t_small --set "HTMLFileName=$WORK/small.htm"
done
t_ours=$(median "${ours[@]}")
t_psql=$(median "${psqlh[@]}")
t_floor=$(median "${floor[@]}")
m_ours=$(median_kb "${ours[@]}")
m_small=$(median_kb "${small[@]}")
echo "rows: $ROWS, runs: $RUNS"
echo "tessera-export:       median ${t_ours} s, peak RSS ${m_ours} KB   (runs: ${ours[*]})"
echo "psql -H FETCH_COUNT:  median ${t_psql} s, peak RSS $(median_kb "${psqlh[@]}") KB   (runs: ${psqlh[*]})"
echo "psql \\copy (floor):   median ${t_floor} s, peak RSS $(median_kb "${floor[@]}") KB   (runs: ${floor[*]})"
echo "tessera-export 1000:  median $(median "${small[@]}") s, peak RSS ${m_small} KB"
awk -v a="$t_psql" -v b="$t_ours" 'BEGIN {printf "speed ratio psql -H / tessera-export: %.2f (target >= 1.5)\n", a / b}'
awk -v a="$t_ours" -v b="$t_floor" 'BEGIN {printf "tessera-export / \\copy floor: %.2f\n", a / b}'
awk -v a="$m_ours" -v b="$m_small" 'BEGIN {printf "peak RSS %d rows minus 1000 rows: %.1f MB (target <= 16)\n", '"$ROWS"', (a - b) / 1024}'
echo "document sizes: tessera $(stat -c %s "$WORK/out.htm") bytes, psql -H $(stat -c %s "$WORK/psql.html") bytes"
