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
source "$ROOT/tests/support/captura.sh"
OUT=$(realpath -m "${1:-parada.png}")
TELA=${2:-1280x1024}
IDIOMA=${3:-pt}

captura_prepara test_paradas

captura_em_tela "$TELA" \
  KORVA_CAPTURA_PARADA="$OUT" KORVA_CAPTURA_IDIOMA="$IDIOMA" \
  "$BUILD/tests/paradas/test_paradas" --gtest_filter='ControleParada.TheStopFormFitsTheStationsDisplayInEveryLanguage'
echo "$OUT"
