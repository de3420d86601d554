#!/usr/bin/env bash
# A picture of the weighing screen showing the live weight of a simulated scale (a stable
# 24.685 kg on the demo station's serial scale), taken on a virtual display (xvfb-run) of the
# station's size, in one of the screen's languages.
#
#   tests/weighing/captura-tela-pesagem.sh [FILE.png] [LxA] [pt|es|en]
#                                          (defaults: ./tela-pesagem.png, 1280x1024, pt)
#   KORVA_CAPTURA_SEM_SINAL=1 ...           a product chosen and the scale silent instead
#   KORVA_CAPTURA_LEITURA=1 ...             instead, the screen after a box label was read in the
#                                          reader and scale mode (the weighing opened)
#   KORVA_CAPTURA_BANCO=1 ...               instead, the screen in manual mode with the band
#                                          "Banco de dados inacessível! Reconectando..." shown (its
#                                          database session ended by the server)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster of KORVA_PG_DIR, which
# it starts when needed (and stops again afterwards). The picture is not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/support/captura.sh"
OUT=$(realpath -m "${1:-tela-pesagem.png}")
TELA=${2:-1280x1024}
IDIOMA=${3:-pt}

PROGRAMA=test_weighing_screen
FILTRO='TelaPesagem.CapturaTheLiveWeightOfASimulatedScale'
if [ -n "${KORVA_CAPTURA_LEITURA:-}" ]; then
  PROGRAMA=test_weighing_leitura
  FILTRO='LeituraNaTela.InReaderAndScaleModeAWedgeReadOpensTheWeighingAndTheScalesStableWeightRecordsIt'
elif [ -n "${KORVA_CAPTURA_BANCO:-}" ]; then
  PROGRAMA=test_weighing_confirmation
  FILTRO='ConfirmacaoPesagem.WhileTheDatabaseIsLostABandSaysSoAndConfirmingIsRefusedUntilItIsBackByItself'
fi
captura_prepara "$PROGRAMA" korva-scale-sim

captura_em_tela "$TELA" \
  KORVA_CAPTURA_TELA="$OUT" KORVA_CAPTURA_IDIOMA="$IDIOMA" \
  ${KORVA_CAPTURA_SEM_SINAL:+KORVA_CAPTURA_SEM_SINAL=1} \
  "$BUILD/tests/weighing/$PROGRAMA" --gtest_filter="$FILTRO"
echo "$OUT"
