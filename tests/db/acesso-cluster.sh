#!/usr/bin/env bash
# Who reaches the private cluster of scripts/db.sh: only the system user who runs the scripts (and
# the server's own) enters the socket's folder; the owner role logs in by peer authentication,
# every other role with its password; no rule trusts anybody. Another system user ("nobody") is
# refused at the socket, whatever role and password it tries.
set -uo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
eval "$("$ROOT/scripts/db.sh" env)"
falhas=0
falha() { echo "FAIL: $*" >&2; falhas=$((falhas + 1)); }
ok() { echo "ok: $*"; }

servidor=$( [ "$(id -u)" -eq 0 ] && echo postgres || id -un )
modo=$(stat -c '%a %U' "$PGHOST")
[ "$modo" = "700 $servidor" ] && ok "socket folder $modo" || falha "socket folder is '$modo', expected '700 $servidor'"
sock=$PGHOST/.s.PGSQL.$PGPORT
modo=$(stat -c '%a' "$sock")
[ "$modo" = 700 ] && ok "socket $modo" || falha "socket mode is $modo, expected 700"

# the owner by peer, without a password
PGPASSFILE=/nonexistent/pgpass psql -X -w -At -h "$PGHOST" -p "$PGPORT" -U postgres -d postgres -c 'select 1' >/dev/null 2>&1 \
  && ok "owner by peer" || falha "the owner cannot log in without a password"
regras=$(PGPASSFILE=/nonexistent/pgpass psql -X -w -At -h "$PGHOST" -p "$PGPORT" -U postgres -d postgres -F ' ' \
  -c "select type, array_to_string(user_name, ','), auth_method from pg_hba_file_rules order by line_number")
echo "$regras" | grep -q 'trust' && falha "a rule trusts: $regras"
echo "$regras" | grep -qx 'local postgres peer' && ok "owner rule is peer" || falha "no peer rule for the owner: $regras"
# a login without its password is refused
if PGPASSFILE=/nonexistent/pgpass psql -X -w -h "$PGHOST" -p "$PGPORT" -U OPERADOR -d postgres -c 'select 1' >/dev/null 2>&1; then
  falha "OPERADOR logged in without a password"
else
  ok "OPERADOR needs its password"
fi

if [ "$(id -u)" -eq 0 ] && id nobody >/dev/null 2>&1; then
  for papel in postgres OPERADOR; do
    saida=$(runuser -u nobody -- env PGPASSWORD=operador psql -X -w -h "$PGHOST" -p "$PGPORT" -U "$papel" -d postgres \
      -c 'select 1' 2>&1)
    if [ $? -eq 0 ]; then
      falha "nobody connected as $papel"
    elif echo "$saida" | grep -q 'Permission denied'; then
      ok "nobody refused at the socket as $papel"
    else
      falha "nobody refused, but not at the socket: $saida"
    fi
  done
else
  echo "(another system user is probed only when the tests run as root)"
fi
exit $((falhas > 0))
