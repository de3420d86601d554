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
source "$ROOT/tests/support/captura.sh"
OUT=$(realpath -m "${1:-.}")
mkdir -p "$OUT"

captura_prepara test_reversals_dialogo

for tela in 1280x1024 1024x768; do
  captura_em_tela "$tela" \
    KORVA_CAPTURA_TELA="$OUT/estorno-$tela.png" \
    "$BUILD/tests/reversals/test_reversals_dialogo" --gtest_filter='DialogoEstorno.CapturaDoDialogo'
done
