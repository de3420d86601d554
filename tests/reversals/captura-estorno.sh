#!/usr/bin/env bash
# Pictures of the label reversal dialog with a box label read, on virtual displays of 1280x1024
# and 1024x768 (xvfb-run).
#
#   tests/reversals/captura-estorno.sh [FOLDER]      (default: the current folder)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster, which it starts when
# needed (and stops again afterwards). The pictures are not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:-.}")
mkdir -p "$OUT"

cmake --build "$BUILD" --target test_reversals_dialogo >/dev/null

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
    env QT_QPA_PLATFORM=xcb KORVA_CAPTURA_TELA="$OUT/estorno-$tela.png" \
    "$BUILD/tests/reversals/test_reversals_dialogo" --gtest_filter='DialogoEstorno.CapturaDoDialogo'
done
