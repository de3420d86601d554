#!/usr/bin/env bash
# A picture of the weighing screen showing the live weight of a simulated scale (a stable
# 24.685 kg on the demo station's serial scale), taken on a virtual display (xvfb-run).
#
#   tests/weighing/captura-tela-pesagem.sh [FILE.png]      (default: ./tela-pesagem.png)
#
# Uses the build of KORVA_BUILD_DIR (default build/) and the private cluster of KORVA_PG_DIR, which
# it starts when needed (and stops again afterwards). The picture is not part of the repository.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}
OUT=$(realpath -m "${1:-tela-pesagem.png}")

cmake --build "$BUILD" --target test_weighing_screen korva-scale-sim >/dev/null

started=0
if ! "$ROOT/scripts/db.sh" status >/dev/null 2>&1; then
  "$ROOT/scripts/db.sh" start >/dev/null
  started=1
fi
trap '[ "$started" = 1 ] && "$ROOT/scripts/db.sh" stop >/dev/null' EXIT
"$ROOT/scripts/db.sh" templates >/dev/null
eval "$("$ROOT/scripts/db.sh" env)"

xvfb-run -a -s "-screen 0 1600x1000x24" \
  env QT_QPA_PLATFORM=xcb KORVA_CAPTURA_TELA="$OUT" \
  "$BUILD/tests/weighing/test_weighing_screen" --gtest_filter='TelaPesagem.CapturaTheLiveWeightOfASimulatedScale'
echo "$OUT"
