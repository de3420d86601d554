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
source "$ROOT/tests/support/captura.sh"
OUT=$(realpath -m "${1:-.}")
mkdir -p "$OUT"

captura_prepara test_weighing_labels

for tela in 1280x1024 1024x768; do
  captura_em_tela "$tela" \
    KORVA_CAPTURA_TELA="$OUT/etiquetas-$tela.png" \
    "$BUILD/tests/weighing/test_weighing_labels" --gtest_filter='EtiquetaPesagem.CapturaDasFormas'
done
