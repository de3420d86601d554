#!/usr/bin/env bash
# Runs the module on the embedded default: installs what is missing, builds, starts the private
# database cluster with the demo plant (rebuilt when db/ changed) and starts the host program,
# which loads the module library and opens its first screen.
#
#   scripts/run.sh [--xvfb] [--tela LxA] [--paradas[=MIN]] [host options]
#
#   --xvfb                 run on a virtual display (xvfb-run), for machines without one
#   --tela LxA             the virtual display's size with --xvfb (default 1280x1024)
#   --paradas[=MIN]        the demo company's production stop control on for this run, with MIN
#                          idle minutes before a stop opens (default 1); without it, it is off
#                          (the demo's own setting)
#   host options           --nao-modal, --idioma pt|es|en, --empresa N, --captura FILE.png, ...
#                          (korva-desossa --help)
#
# The demo plant's orders are the day's: the demo database is loaded again when db/ changed or
# when the day changed since it was loaded (what was weighed in the demo the day before is gone).
#
# The demo station is DESOSSA01 (ClientName), unless ClientName is set already. Its devices are
# simulated unless KORVA_PORTAS names a port map of real devices: a serial scale on COM1 and a
# network scale on 127.0.0.1:4001 (12.5 kg, stable), a barcode reader on COM2. Other weights:
#   echo "peso 8.75" > /tmp/korva-devices-$USER/balanca.ctl      (also "move", "estavel", "zero")
# and codes for the reader:
#   echo "R100000000000111" > /tmp/korva-devices-$USER/leitor.ctl
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}

xvfb=0
tela=1280x1024
paradas=0
ocioso=1
args=()
while [ $# -gt 0 ]; do
  case "$1" in
    --xvfb) xvfb=1 ;;
    --tela) tela=${2:?--tela LxA}; shift ;;
    --tela=*) tela=${1#--tela=} ;;
    --paradas) paradas=1 ;;
    --paradas=*) paradas=1; ocioso=${1#--paradas=} ;;
    *) args+=("$1") ;;
  esac
  shift
done

"$ROOT/scripts/setup-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD"

"$ROOT/scripts/db.sh" start
eval "$("$ROOT/scripts/db.sh" env)"
# the files and the day: the demo's orders are of the day it was loaded
stamp=$( (cat "$ROOT"/db/*.sql "$ROOT"/db/*/*.sql "$ROOT"/db/demo/logins 2>/dev/null; date +%F) | md5sum | cut -c1-32)
stampfile="$(dirname "$PGPASSFILE")/korva.stamp"
if [ "$(cat "$stampfile" 2>/dev/null)" != "$stamp" ]; then
  echo "Carregando a base de demonstração..." >&2
  "$ROOT/scripts/db.sh" load korva demo
  echo "$stamp" >"$stampfile"
fi

# production stop control of the demo company, as this run asks
[[ "$ocioso" =~ ^[0-9]+$ ]] || { echo "--paradas=MIN: minutos inteiros" >&2; exit 2; }
if [ "$paradas" = 1 ]; then
  parametros="utiliza_controle_paradas = 1, tempo_ocioso_ctrl_paradas = $ocioso"
else
  parametros="utiliza_controle_paradas = 0"
fi
"$ROOT/scripts/db.sh" psql -q -d korva -c \
  "UPDATE korva_pcp.parametros SET $parametros WHERE codigo_empresa = 1" >/dev/null

export KORVA_CONNINFO=${KORVA_CONNINFO:-"dbname=korva user=OPERADOR"}
export ClientName=${ClientName:-DESOSSA01}
HOST="$BUILD/apps/host/korva-desossa"

if [ "$xvfb" = 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${QT_QPA_PLATFORM:-}" ]; then
  echo "Sem display gráfico: use scripts/run.sh --xvfb para um display virtual." >&2
  exit 1
fi

# Simulated devices of the demo station, stopped when the host ends.
sims=()
stop_sims() { [ ${#sims[@]} -eq 0 ] || kill "${sims[@]}" 2>/dev/null || true; }
trap stop_sims EXIT
if [ -z "${KORVA_PORTAS:-}" ]; then
  dev=/tmp/korva-devices-${USER:-$(id -un)}
  mkdir -p "$dev"
  printf '[Portas]\nCOM1=%s/COM1\nCOM2=%s/COM2\n' "$dev" "$dev" >"$dev/portas.ini"
  export KORVA_PORTAS=$dev/portas.ini
  for f in balanca.ctl rede.ctl leitor.ctl; do [ -p "$dev/$f" ] || { rm -f "$dev/$f"; mkfifo "$dev/$f"; }; done
  # each simulator reads its control lines from a fifo held open, so it never sees an end
  "$BUILD/tools/devsim/korva-scale-sim" --pty "$dev/COM1" 3<>"$dev/balanca.ctl" <&3 >/dev/null & sims+=($!)
  "$BUILD/tools/devsim/korva-scale-sim" --tcp 4001 3<>"$dev/rede.ctl" <&3 >/dev/null & sims+=($!)
  "$BUILD/tools/devsim/korva-reader-sim" --pty "$dev/COM2" 3<>"$dev/leitor.ctl" <&3 >/dev/null & sims+=($!)
  for _ in $(seq 50); do
    [ -e "$dev/COM1" ] && [ -e "$dev/COM2" ] && break
    sleep 0.1
  done
fi

if [ "$xvfb" = 1 ]; then
  xvfb-run -a -s "-screen 0 ${tela}x24" env QT_QPA_PLATFORM=xcb "$HOST" "${args[@]}"
else
  "$HOST" "${args[@]}"
fi
