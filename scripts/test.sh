#!/usr/bin/env bash
# The whole test suite on a fresh machine: installs what is missing, builds, starts the private
# database cluster, runs every test, and stops what it started. Exits non-zero on any failure.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
BUILD=${KORVA_BUILD_DIR:-$ROOT/build}

"$ROOT/scripts/setup-deps.sh"
cmake -S "$ROOT" -B "$BUILD" -G Ninja >/dev/null
cmake --build "$BUILD"
trap '"$ROOT/scripts/test-cluster.sh" cleanup "$BUILD" || true' EXIT
ctest --test-dir "$BUILD" --output-on-failure -j "$(nproc)" "$@"
