#!/usr/bin/env bash
# Runs the module on the embedded default: installs what is missing, builds, starts the private
# database cluster with the demo plant (rebuilt when db/ changed) and starts the host program,
# which loads the module library and opens its first screen.
#
#   scripts/run.sh [--xvfb] [host options]
#
#   --xvfb                 run on a virtual display (xvfb-run), for machines without one
#   host options           --nao-modal, --idioma pt|es|en, --empresa N, --captura FILE.png, ...
#                          (korva-desossa --help)
#
# The demo station is DESOSSA01 (ClientName), unless ClientName is set already.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}

xvfb=0
args=()
for a in "$@"; do
  case "$a" in
    --xvfb) xvfb=1 ;;
    *) args+=("$a") ;;
  esac
done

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
export ClientName=${ClientName:-DESOSSA01}
HOST="$BUILD/apps/host/korva-desossa"

if [ "$xvfb" = 1 ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" env QT_QPA_PLATFORM=xcb "$HOST" "${args[@]}"
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem display gráfico: use scripts/run.sh --xvfb para um display virtual." >&2
  exit 1
fi
exec "$HOST" "${args[@]}"
