#!/usr/bin/env bash
# A throwaway PostgreSQL server for the test suite.
#
#   pg-test-cluster.sh start INFO_FILE   creates a cluster in a new temporary folder,
#                                        starts it on 127.0.0.1 at a free port and writes
#                                        INFO_FILE (key=value lines, see below)
#   pg-test-cluster.sh stop INFO_FILE    stops the cluster INFO_FILE names, deletes its
#                                        folder and INFO_FILE
#
# INFO_FILE holds host, port, dbname, user and password of the one role the tests use
# (a non-superuser that owns its database and logs in with a scram-sha-256 password
# over TCP), and dir, the cluster's folder; replica_port names a hot standby of the
# cluster that streams from it (taken by pg_basebackup -R, in dir/replica), for the
# same role and database. The role may use postgres_fdw, which the database has. When the server programs are not installed
# INFO_FILE holds only "absent=<reason>", and the tests that need the server skip.
# The server refuses to run as root, so as root the cluster belongs to the postgres
# user; TCP connections need the password, the superuser reaches the cluster only
# through the Unix socket inside its own folder.
set -euo pipefail

action=${1:-}
info=${2:-}
if [ -z "$action" ] || [ -z "$info" ]; then
  echo "usage: $0 {start|stop} INFO_FILE" >&2
  exit 64
fi

role=tessera_test
database=tessera_test

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u postgres -- "$@"; else "$@"; fi
}

stop_cluster() {
  [ -f "$info" ] || return 0
  local dir data
  dir=$(sed -n 's/^dir=//p' "$info")
  if [ -n "$dir" ] && [ -d "$dir" ]; then
    for data in "$dir/replica" "$dir/data"; do
      if [ -f "$data/postmaster.pid" ]; then
        as_owner "$bindir/pg_ctl" -D "$data" -m immediate -w stop >/dev/null 2>&1 || true
      fi
    done
    rm -rf -- "$dir"
  fi
  rm -f -- "$info"
}

bindir=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1 || true)
if [ -z "$bindir" ] && command -v pg_config >/dev/null 2>&1; then bindir=$(pg_config --bindir); fi

case "$action" in
  stop)
    stop_cluster
    exit 0
    ;;
  start) ;;
  *)
    echo "usage: $0 {start|stop} INFO_FILE" >&2
    exit 64
    ;;
esac

mkdir -p "$(dirname "$info")"
stop_cluster  # a cluster left by an interrupted run goes first
if [ -z "$bindir" ] || [ ! -x "$bindir/initdb" ] || [ ! -x "$bindir/pg_ctl" ]; then
  echo "absent=the PostgreSQL server programs (initdb, pg_ctl) are not installed" >"$info"
  echo "PostgreSQL server programs not found; tests that need the server will skip" >&2
  exit 0
fi
if [ "$(id -u)" -eq 0 ] && ! id postgres >/dev/null 2>&1; then
  echo "running as root but there is no postgres user to own the cluster" >&2
  exit 1
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/tessera-pg.XXXXXX")
chmod 0755 "$dir"
# From here on a failure removes what was made.
trap 'rc=$?; if [ $rc -ne 0 ]; then printf "dir=%s\n" "$dir" >"$info"; stop_cluster; fi' EXIT
[ "$(id -u)" -eq 0 ] && chown postgres: "$dir"

password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
as_owner "$bindir/initdb" -D "$dir/data" -U postgres --auth-local=trust \
  --auth-host=scram-sha-256 -E UTF8 --locale=C.UTF-8 >"$dir/initdb.log" 2>&1 ||
  { cat "$dir/initdb.log" >&2; exit 1; }

# Starts the cluster in folder $1 on 127.0.0.1 at a free port with the server options $3,
# its log in $2; prints the port, or the log on standard error when it never starts.
start_at_free_port() {
  local candidate
  for attempt in $(seq 1 20); do
    candidate=$((20000 + RANDOM % 40000))
    # Something answering there already (the cluster's own primary too): try another.
    if (exec 3<>"/dev/tcp/127.0.0.1/$candidate") 2>/dev/null; then continue; fi
    if as_owner "$bindir/pg_ctl" -D "$1" -l "$2" -w -t 30 \
      -o "-c listen_addresses=127.0.0.1 -p $candidate $3" start >/dev/null 2>&1; then
      echo "$candidate"
      return 0
    fi
  done
  cat "$2" >&2 || true
  return 1
}

port=$(start_at_free_port "$dir/data" "$dir/server.log" \
  "-k $dir -c fsync=off -c synchronous_commit=off -c full_page_writes=off") ||
  { echo "the test server did not start" >&2; exit 1; }

as_owner "$bindir/psql" -X -q -v ON_ERROR_STOP=1 -h "$dir" -p "$port" -U postgres -d postgres <<SQL
SET password_encryption = 'scram-sha-256';
CREATE ROLE $role LOGIN PASSWORD '$password';
CREATE DATABASE $database OWNER $role;
\c $database
CREATE EXTENSION postgres_fdw;
GRANT USAGE ON FOREIGN DATA WRAPPER postgres_fdw TO $role;
SQL

# The standby: a base backup that streams from the cluster and takes no writes.
as_owner "$bindir/pg_basebackup" -h "$dir" -p "$port" -U postgres -D "$dir/replica" -R -X stream \
  >"$dir/basebackup.log" 2>&1 || { cat "$dir/basebackup.log" >&2; exit 1; }
replica=$(start_at_free_port "$dir/replica" "$dir/replica.log" "-k $dir/replica -c hot_standby=on") ||
  { echo "the test server's standby did not start" >&2; exit 1; }

umask 077
cat >"$info" <<INFO
host=127.0.0.1
port=$port
dbname=$database
user=$role
password=$password
dir=$dir
replica_port=$replica
INFO
trap - EXIT
echo "PostgreSQL test server on 127.0.0.1:$port ($dir)"
