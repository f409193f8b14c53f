# Shared steps of the scale benchmarks; sourced by bench/<name>/run.sh, never run.
#
# A benchmark sets SMALL, LARGE, WORK and BUILD, calls bench_build with its targets,
# makes its two databases with bench_make_db, runs its program on each, and prints
# the comparison with bench_report.

# Builds make-demo-db and the given targets optimised in $BUILD, without tests, so
# the figures never come from a Debug build.
bench_build() {  # bench_build TARGET...
  mkdir -p "$WORK"
  cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF > /dev/null
  cmake --build "$BUILD" --target make-demo-db "$@" -j2 > /dev/null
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
