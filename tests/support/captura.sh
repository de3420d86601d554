# What the picture scripts (tests/*/captura-*.sh) share; sourced by them after they set ROOT.
#
#   captura_prepara TARGET...       build the targets in BUILD (KORVA_BUILD_DIR, default build/);
#                                   start the private cluster when it is not running (and stop it
#                                   again when the script ends), fresh templates, its environment
#   captura_em_tela LxA [VAR=VALUE...] PROGRAM [ARGS...]
#                                   run a test program on the xcb platform of a virtual display of
#                                   that size (xvfb-run), with the variables given
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}

captura_prepara() {
  local alvos=()
  for alvo in "$@"; do alvos+=(--target "$alvo"); done
  cmake --build "$BUILD" "${alvos[@]}" >/dev/null
  "$ROOT/scripts/test-cluster.sh" setup "$BUILD" >/dev/null
  trap '"$ROOT/scripts/test-cluster.sh" cleanup "$BUILD" >/dev/null' EXIT
  eval "$("$ROOT/scripts/db.sh" env)"
}

captura_em_tela() {
  local tela=$1
  shift
  xvfb-run -a -s "-screen 0 ${tela}x24" env QT_QPA_PLATFORM=xcb KORVA_SOURCE_DIR="$ROOT" "$@"
}
