#!/usr/bin/env bash
# CTest fixture for the tests that need the private cluster.
#   setup BUILD_DIR    start the cluster when it is not running (remembering that it did) and
#                      rebuild the test templates from db/
#   cleanup BUILD_DIR  stop the cluster if setup started it
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
marker=${2:?build dir}/.cluster-started-by-tests
case ${1:-} in
  setup)
    if ! "$ROOT/scripts/db.sh" status; then
      "$ROOT/scripts/db.sh" start
      touch "$marker"
    fi
    "$ROOT/scripts/db.sh" templates
    ;;
  cleanup)
    if [ -f "$marker" ]; then
      rm -f "$marker"
      "$ROOT/scripts/db.sh" stop
    fi
    ;;
  *) echo "usage: $0 setup|cleanup BUILD_DIR" >&2; exit 2 ;;
esac
