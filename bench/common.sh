# Shared steps of the scale benchmarks; sourced by bench/<name>/run.sh, never run.
#
# A benchmark sets SMALL, LARGE, WORK and BUILD, calls bench_build with its targets,
# makes its two databases with bench_make_db, runs its program on each, and prints
# the comparison with bench_report.

# Configures $BUILD optimised, without tests and with the benchmark programs, so the
# figures never come from a Debug build.
bench_configure() {
  mkdir -p "$WORK"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
    -DTESSERA_BENCH=ON > /dev/null
}

# Builds make-demo-db and the given targets in the tree bench_configure makes.
bench_build() {  # bench_build TARGET...
  bench_configure
  cmake --build "$BUILD" --target make-demo-db "$@" -j2 > /dev/null
}

# Stops the benchmark before any work when a program it runs is missing (a name looked
# up on PATH, or a full path such as /usr/bin/time, which the package time installs).
bench_need() {  # bench_need PROGRAM...
  local program missing=()
  for program in "$@"; do
    command -v "$program" > /dev/null || missing+=("$program")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "missing: ${missing[*]} (install them and run again)" >&2
    exit 1
  fi
}

# Writing ten million rows takes minutes, so a database is kept in $WORK and reused
# while its table `big` still holds the asked row count.
bench_make_db() {  # bench_make_db ROWS -> path
  local rows=$1 db="$WORK/big-$1.db"
  if [ ! -f "$db" ] || [ "$(sqlite3 "$db" 'SELECT count(*) FROM big' 2>/dev/null)" != "$rows" ]; then
    local start=$SECONDS
    "$BUILD/bin/make-demo-db" "$db" --large "$rows" >&2
    echo "wrote $db ($rows rows) in $((SECONDS - start)) s" >&2
  fi
  echo "$db"
}

# Prints one line per figure: its value for the small and the large database and
# their ratio. The figures come on standard input, one "key label" a line, in
# the order shown; the result files hold "key value" lines.
bench_report() {  # bench_report LABEL_WIDTH SMALL_FILE LARGE_FILE < figures
  local figures
  figures=$(cat)
  python3 - "$1" "$2" "$3" "$SMALL" "$LARGE" "$figures" <<'PY'
import sys
width = int(sys.argv[1])
def read(p):
    return {k: float(v) for k, v in (line.split() for line in open(p) if line.strip())}
s, l = read(sys.argv[2]), read(sys.argv[3])
small, large = sys.argv[4], sys.argv[5]
rows = [line.split(None, 1) for line in sys.argv[6].splitlines() if line.strip()]
print(f"{'figure':{width}} {small + ' rows':>14} {large + ' rows':>16} {'ratio':>8}")
for key, label in rows:
    a, b = s.get(key, 0), l.get(key, 0)
    ratio = f"{b / a:.2f}" if a else "-"
    print(f"{label:{width}} {a:14.3f} {b:16.3f} {ratio:>8}")
PY
}

# timed OUTVAR CMD... : runs CMD, appends "seconds kilobytes" (wall time, peak resident
# memory) to the array OUTVAR. Needs GNU time as /usr/bin/time (the shell's own keyword
# reports no memory): a script that times calls bench_need /usr/bin/time first.
timed() {
  local -n out=$1
  shift
  local f
  f=$(mktemp)
  /usr/bin/time -o "$f" -f "%e %M" "$@" > /dev/null 2>&1 || echo "failed: $*" >&2
  out+=("$(tail -1 "$f")")
  rm -f "$f"
}

median() {  # median of the first field of the given "a b" lines
  printf '%s\n' "$@" | awk '{print $1}' | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
}
median_kb() {  # median of the second field
  printf '%s\n' "$@" | awk '{print $2}' | sort -g | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
}

# A throwaway PostgreSQL cluster (the test suite's, scripts/pg-test-cluster.sh) for the
# rest of the script: stopped and deleted when the script exits, however it exits.
# Afterwards PG_CONNINFO names its database, PGPASSWORD holds the role's password (so
# psql and tessera-export find it as libpq does), and $WORK/aliases.ini, named by
# TESSERA_ALIASES, holds the alias PGBENCH for it, without a password.
bench_pg_start() {
  PG_INFO="$WORK/pg-server.ini"
  trap 'scripts/pg-test-cluster.sh stop "$PG_INFO"' EXIT
  scripts/pg-test-cluster.sh start "$PG_INFO" >&2
  if grep -q '^absent=' "$PG_INFO"; then
    echo "no PostgreSQL server: $(sed -n 's/^absent=//p' "$PG_INFO")" >&2
    exit 1
  fi
  local key
  for key in host port dbname user; do
    printf -v "PG_${key^^}" '%s' "$(sed -n "s/^$key=//p" "$PG_INFO")"
  done
  export PGPASSWORD
  PGPASSWORD=$(sed -n 's/^password=//p' "$PG_INFO")
  PG_CONNINFO="host=$PG_HOST port=$PG_PORT dbname=$PG_DBNAME user=$PG_USER"
  printf '[PGBENCH]\ndriver=postgresql\nhost=%s\nport=%s\ndbname=%s\nuser=%s\n' \
    "$PG_HOST" "$PG_PORT" "$PG_DBNAME" "$PG_USER" > "$WORK/aliases.ini"
  export TESSERA_ALIASES="$WORK/aliases.ini"
}

# The PostgreSQL benchmark table: ROWS rows of the export benchmark's eight columns
# (integer key, varchar, integer, double, money, timestamp, boolean, varchar), made by
# COPY from rows generated here. With "keyless" the same columns and rows without a
# primary key, so the table is read by place rather than paged by its key.
bench_pg_table() {  # bench_pg_table NAME ROWS [keyless]
  local name=$1 rows=$2 start=$SECONDS key=" PRIMARY KEY"
  if [ "${3:-}" = keyless ]; then key=; fi
  psql -X -q -v ON_ERROR_STOP=1 "$PG_CONNINFO" -c "DROP TABLE IF EXISTS $name" \
    -c "CREATE TABLE $name (id integer$key, name varchar(30), qty integer,
        amount double precision, price money, stamp timestamp, flag boolean, note varchar(40))"
  python3 - "$rows" <<'PY' | psql -X -q -v ON_ERROR_STOP=1 "$PG_CONNINFO" -c "COPY $name FROM STDIN"
import sys, datetime
rows = int(sys.argv[1])
base = datetime.datetime(2024, 6, 30, 23, 59, 59)
out = sys.stdout
for i in range(1, rows + 1):
    stamp = base - datetime.timedelta(seconds=i * 37)
    out.write(f"{i}\tName {i}\t{i % 1000}\t{i * 1.25}\t{(i % 10000) / 100:.2f}\t"
              f"{stamp:%Y-%m-%d %H:%M:%S}\t{'t' if i % 2 else 'f'}\tNote {i % 97}\n")
PY
  psql -X -q "$PG_CONNINFO" -c "VACUUM ANALYZE $name"
  echo "loaded $name ($rows rows) in $((SECONDS - start)) s" >&2
}
