#!/usr/bin/env bash
# A picture of the report preview (the demo's closed order 1004, analytic, with the quality break)
# on a virtual display of the given size (xvfb-run).
#
#   tests/report/captura-previa.sh [WIDTHxHEIGHT] [FILE.png]   (default: 1280x1024 ./previa.png)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster of KORVA_PG_DIR, which
# it starts when needed (and stops again afterwards). The picture is not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
source "$ROOT/tests/support/captura.sh"
SIZE=${1:-1280x1024}
OUT=$(realpath -m "${2:-previa.png}")

captura_prepara test_report_pesagem

captura_em_tela "$SIZE" \
  KORVA_CAPTURA_TELA="$OUT" \
  "$BUILD/tests/report/test_report_pesagem" --gtest_filter='RelatorioPesagem.ThePreviewShowsTheAnalyticReportAndWritesItsPdfWithPortugueseFigures'
echo "$OUT"
