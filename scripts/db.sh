#!/usr/bin/env bash
# The project's private PostgreSQL 15 cluster.
#
#   scripts/db.sh start            create (first time) and start the cluster; reuse it when running
#   scripts/db.sh stop             stop it
#   scripts/db.sh status           exit 0 when running
#   scripts/db.sh load NAME [demo] (re)build database NAME from db/: schema, server routines, and
#                                  the demo plant when "demo" is given. A second load drops and
#                                  rebuilds NAME, so it always starts from the files.
#   scripts/db.sh templates        (re)build the templates korva_schema and korva_demo that tests
#                                  copy with CREATE DATABASE ... TEMPLATE (marked as test databases)
#   scripts/db.sh env              print the environment (PGHOST, PGPASSFILE, ...) for clients
#   scripts/db.sh cmake-env        the same as a CMake list
#   scripts/db.sh psql [ARGS]      psql as the cluster owner
#
# The cluster lives in .local/pg of the work tree (KORVA_PG_DIR overrides it) and listens only on a
# unix socket in a folder that only the server's system user may enter (the user who runs the
# scripts; "postgres" when they run as root), so no other system user reaches it. The owner role
# "postgres" logs in by peer authentication: the system user who runs the scripts (and, when that
# is root, the server's own system user) maps to it through pg_ident.conf; every other role gives
# its password (operators' verification logins are real logins). pg_hba.conf, pg_ident.conf and
# the socket's mode are rewritten at every start, so a cluster made by an older copy of this
# script is closed the same way.
set -euo pipefail

ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
PGBIN=${PGBIN:-/usr/lib/postgresql/15/bin}
# The cluster's folder: .local/pg of the work tree, unless KORVA_PG_DIR says otherwise or the
# server's system user cannot reach the work tree (a checkout under /root, say).
if [ -n "${KORVA_PG_DIR:-}" ]; then
  BASE=$KORVA_PG_DIR
else
  BASE=$ROOT/.local/pg
  if [ "$(id -u)" -eq 0 ] && ! runuser -u postgres -- test -x "$ROOT" 2>/dev/null; then
    BASE=/var/tmp/korva-pg-$(printf '%s' "$ROOT" | md5sum | cut -c1-12)
  fi
fi
DATA=$BASE/data
SOCK=$BASE/run
# a unix socket's path has a short limit
if [ ${#SOCK} -gt 90 ]; then
  SOCK=/tmp/korva-pg-$(printf '%s' "$BASE" | md5sum | cut -c1-12)
fi
LOG=$BASE/server.log
PORT=${KORVA_PG_PORT:-5432}

# PostgreSQL refuses to run as root: when root, the server runs as the "postgres" system user.
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

# The system user the server runs as, and the one who runs the scripts.
server_user() { if [ "$(id -u)" -eq 0 ]; then echo postgres; else id -un; fi; }

ensure_dirs() {
  mkdir -p "$BASE" "$SOCK"
  if [ "$(id -u)" -eq 0 ]; then
    chown postgres:postgres "$BASE" "$SOCK"
  fi
  chmod 700 "$BASE" "$SOCK"
}

# Who may connect, and how: written at every start (a reload applies it to a running server).
write_access() {
  local runner
  runner=$(id -un)
  as_owner tee "$DATA/pg_ident.conf" >/dev/null <<IDENT
# MAPNAME   SYSTEM-USERNAME   PG-USERNAME
korva       $runner   postgres
korva       $(server_user)   postgres
IDENT
  as_owner tee "$DATA/pg_hba.conf" >/dev/null <<HBA
# owner of the private cluster: the system user who runs the scripts (scripts/db.sh)
local   all           postgres   peer map=korva
local   replication   postgres   peer map=korva
# everybody else logs in with a password
local   all           all        scram-sha-256
HBA
  as_owner tee "$DATA/korva-acesso.conf" >/dev/null <<CONF
unix_socket_permissions = 0700
CONF
  if ! grep -q "^include_if_exists = 'korva-acesso.conf'" "$DATA/postgresql.conf"; then
    echo "include_if_exists = 'korva-acesso.conf'" | as_owner tee -a "$DATA/postgresql.conf" >/dev/null
  fi
}

init_cluster() {
  ensure_dirs
  if [ ! -f "$DATA/PG_VERSION" ]; then
    as_owner "$PGBIN/initdb" -D "$DATA" -U postgres -E UTF8 --locale=C.UTF-8 \
      --auth-local=peer --auth-host=reject >"$BASE/initdb.log" 2>&1 || {
      cat "$BASE/initdb.log" >&2; exit 1; }
    as_owner tee -a "$DATA/postgresql.conf" >/dev/null <<CONF
listen_addresses = ''
unix_socket_directories = '$SOCK'
port = $PORT
max_connections = 120
password_encryption = 'scram-sha-256'
datestyle = 'iso, dmy'
CONF
  fi
}

# libpq reads a password file only when nobody else may read it, which a checkout cannot keep:
# the demo logins (db/demo/logins) are copied to .local with mode 0600.
write_pgpass() {
  local out=$BASE/pgpass
  umask 077
  : >"$out.tmp"
  if [ -f "$ROOT/db/demo/logins" ]; then
    grep -v '^#' "$ROOT/db/demo/logins" | while IFS=: read -r user pass; do
      [ -n "$user" ] && printf '*:*:*:%s:%s\n' "$user" "$pass" >>"$out.tmp"
    done
  fi
  mv "$out.tmp" "$out"
}

# Commits are durable: fsync, synchronous_commit and full_page_writes keep PostgreSQL's defaults
# (a test that needs speed relaxes synchronous_commit in its own sessions). A cluster made by an
# older version of this script had them off: those lines go (start reloads a running server).
durable_settings() {
  as_owner sed -i -E '/^[[:space:]]*(fsync|synchronous_commit|full_page_writes)[[:space:]]*=[[:space:]]*off/d' \
    "$DATA/postgresql.conf"
}

running() {
  as_owner "$PGBIN/pg_ctl" -D "$DATA" status >/dev/null 2>&1
}

start() {
  init_cluster
  durable_settings
  write_access
  write_pgpass
  if running; then
    as_owner "$PGBIN/pg_ctl" -D "$DATA" reload >/dev/null
    return 0
  fi
  as_owner "$PGBIN/pg_ctl" -D "$DATA" -l "$LOG" -w -t 60 start >/dev/null || {
    tail -20 "$LOG" >&2; exit 1; }
}

stop() {
  if [ -f "$DATA/PG_VERSION" ] && running; then
    as_owner "$PGBIN/pg_ctl" -D "$DATA" -m fast -w stop >/dev/null
  fi
}

export PGOPTIONS="${PGOPTIONS:-} -c client_min_messages=warning"
PSQL=(psql -X -q -v ON_ERROR_STOP=1 -h "$SOCK" -p "$PORT" -U postgres)

load() {
  local name=$1 demo=${2:-}
  start
  "${PSQL[@]}" -d postgres -c "UPDATE pg_database SET datistemplate = false WHERE datname = '$name'" \
    -c "DROP DATABASE IF EXISTS \"$name\" WITH (FORCE)" \
    -c "CREATE DATABASE \"$name\" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C.UTF-8' LC_CTYPE 'C.UTF-8'"
  local files=()
  local f
  for f in "$ROOT"/db/schema/*.sql "$ROOT"/db/routines/*.sql; do files+=(-f "$f"); done
  if [ "$demo" = demo ]; then
    for f in "$ROOT"/db/demo/*.sql; do [ -e "$f" ] && files+=(-f "$f"); done
  fi
  files+=(-f "$ROOT/db/grants.sql")
  "${PSQL[@]}" -d "$name" -1 "${files[@]}" >/dev/null
  create_logins
}

# Cluster-wide login roles of db/demo/logins, members of korva_user (created by the schema).
create_logins() {
  [ -f "$ROOT/db/demo/logins" ] || return 0
  grep -v '^#' "$ROOT/db/demo/logins" | while IFS=: read -r user pass; do
    [ -n "$user" ] || continue
    "${PSQL[@]}" -d postgres -v u="$user" -v p="$pass" >/dev/null <<'SQL'
SELECT NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = :'u') AS novo \gset
\if :novo
CREATE ROLE :"u" LOGIN;
\endif
ALTER ROLE :"u" LOGIN PASSWORD :'p';
GRANT korva_user TO :"u";
SQL
  done
}

# The test templates are test databases (compat.base_de_teste): there, and only there, a session
# may move the server clock (sysdate()). The databases made by "load" are not.
templates() {
  load korva_schema
  load korva_demo demo
  local t
  for t in korva_schema korva_demo; do
    "${PSQL[@]}" -d "$t" -c "INSERT INTO compat.base_de_teste DEFAULT VALUES"
  done
  "${PSQL[@]}" -d postgres -c "ALTER DATABASE korva_schema IS_TEMPLATE true" \
    -c "ALTER DATABASE korva_demo IS_TEMPLATE true"
}

client_env() {
  cat <<ENV
export PGHOST='$SOCK'
export PGPORT='$PORT'
export PGPASSFILE='$BASE/pgpass'
ENV
}

# The same, as a CMake list (the build passes it to the tests).
cmake_env() {
  printf 'PGHOST=%s;PGPORT=%s;PGPASSFILE=%s' "$SOCK" "$PORT" "$BASE/pgpass"
}

cmd=${1:-}
shift || true
case "$cmd" in
  start) start ;;
  stop) stop ;;
  status) running ;;
  load) load "$@" ;;
  templates) templates ;;
  env) client_env ;;
  cmake-env) cmake_env ;;
  psql) start; "${PSQL[@]}" "$@" ;;
  *) sed -n '2,20p' "${BASH_SOURCE[0]}"; exit 2 ;;
esac
