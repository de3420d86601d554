#!/usr/bin/env bash
# A picture of the production stop form (a stop of the demo station, the category "Falta de
# Matéria-Prima" chosen), taken on a virtual display (xvfb-run) of the station's size, in one of
# the form's languages.
#
#   tests/paradas/captura-parada.sh [FILE.png] [LxA] [pt|es|en]
#                                   (defaults: ./parada.png, 1280x1024, pt)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster of KORVA_PG_DIR, which
# it starts when needed (and stops again afterwards). The picture is not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:-parada.png}")
TELA=${2:-1280x1024}
IDIOMA=${3:-pt}

cmake --build "$BUILD" --target test_paradas >/dev/null

started=0
if ! "$ROOT/scripts/db.sh" status >/dev/null 2>&1; then
  "$ROOT/scripts/db.sh" start >/dev/null
  started=1
fi
trap '[ "$started" = 1 ] && "$ROOT/scripts/db.sh" stop >/dev/null' EXIT
"$ROOT/scripts/db.sh" templates >/dev/null
eval "$("$ROOT/scripts/db.sh" env)"

xvfb-run -a -s "-screen 0 ${TELA}x24" \
  env QT_QPA_PLATFORM=xcb KORVA_CAPTURA_PARADA="$OUT" KORVA_CAPTURA_IDIOMA="$IDIOMA" \
  "$BUILD/tests/paradas/test_paradas" --gtest_filter='ControleParada.TheStopFormFitsTheStationsDisplayInEveryLanguage'
echo "$OUT"
