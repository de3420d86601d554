#!/usr/bin/env bash
# Pictures of the printer-choice form and of the GRF package form over the weighing screen, on
# virtual displays of 1280x1024 and 1024x768 (xvfb-run).
#
#   tests/weighing/captura-etiquetas.sh [FOLDER]      (default: the current folder)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster, which it starts when
# needed (and stops again afterwards). The pictures are not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:-.}")
mkdir -p "$OUT"

cmake --build "$BUILD" --target test_weighing_labels >/dev/null

started=0
if ! "$ROOT/scripts/db.sh" status >/dev/null 2>&1; then
  "$ROOT/scripts/db.sh" start >/dev/null
  started=1
fi
trap '[ "$started" = 1 ] && "$ROOT/scripts/db.sh" stop >/dev/null' EXIT
"$ROOT/scripts/db.sh" templates >/dev/null
eval "$("$ROOT/scripts/db.sh" env)"

for tela in 1280x1024 1024x768; do
  xvfb-run -a -s "-screen 0 ${tela}x24" \
    env QT_QPA_PLATFORM=xcb KORVA_SOURCE_DIR="$ROOT" KORVA_CAPTURA_TELA="$OUT/etiquetas-$tela.png" \
    "$BUILD/tests/weighing/test_weighing_labels" --gtest_filter='EtiquetaPesagem.CapturaDasFormas'
done
