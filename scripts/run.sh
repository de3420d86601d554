#!/usr/bin/env bash
# Runs the module on the embedded default: installs what is missing, builds, starts the private
# database cluster with the demo plant (rebuilt when db/ changed) and starts the host program.
# Extra arguments go to the host program.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}

"$ROOT/scripts/setup-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD"

"$ROOT/scripts/db.sh" start
eval "$("$ROOT/scripts/db.sh" env)"
stamp=$(cat "$ROOT"/db/*.sql "$ROOT"/db/*/*.sql "$ROOT"/db/demo/logins 2>/dev/null | md5sum | cut -c1-32)
stampfile="$(dirname "$PGPASSFILE")/korva.stamp"
if [ "$(cat "$stampfile" 2>/dev/null)" != "$stamp" ]; then
  echo "Carregando a base de demonstração..." >&2
  "$ROOT/scripts/db.sh" load korva demo
  echo "$stamp" >"$stampfile"
fi

export KORVA_CONNINFO=${KORVA_CONNINFO:-"dbname=korva user=OPERADOR"}
exec "$BUILD/apps/host/korva-desossa" "$@"
