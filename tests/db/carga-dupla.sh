#!/usr/bin/env bash
# Loading db/ twice in a row into the same database succeeds (the second load rebuilds it), with
# and without the demo plant.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
nome=korva_carga_dupla_$$
trap '"$ROOT/scripts/db.sh" psql -d postgres -c "DROP DATABASE IF EXISTS $nome WITH (FORCE)" >/dev/null' EXIT
for demo in "" demo "" demo; do
  "$ROOT/scripts/db.sh" load "$nome" $demo
done
caixas=$("$ROOT/scripts/db.sh" psql -d "$nome" -At -c "select count(*) from korva_pcp.lote_entrada")
test "$caixas" -gt 0 || { echo "the demo plant has no stock boxes after the second load" >&2; exit 1; }
echo "loaded twice; $caixas stock boxes"
