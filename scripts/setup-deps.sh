#!/usr/bin/env bash
# Installs every Debian package the project needs, when missing.
# Safe to run again: it does nothing when all packages are present.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-multimedia-dev
  qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools linguist-qt6
  libgl-dev libxkbcommon-dev
  libpq-dev postgresql-15 postgresql-15-orafce
  libcups2-dev cups cups-client cups-bsd poppler-utils zbar-tools
  libgtest-dev googletest
  socat xvfb xauth fonts-liberation xdotool imagemagick
  clang libclang-rt-14-dev
  dpkg-dev file desktop-file-utils
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -ne 0 ]; then
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  echo "Installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# npm packages of the test tools, pinned by their package-lock.json (Node.js and npm are on the
# machine): the label renderer of tools/zpl-render. Installed again when the lock file changed.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
for tool in "$ROOT/tools/zpl-render"; do
  if [ ! -f "$tool/node_modules/.package-lock.json" ] || ! cmp -s "$tool/package-lock.json" "$tool/node_modules/.lock-instalado"; then
    if ! command -v npm >/dev/null; then
      echo "npm is missing: $tool cannot be installed" >&2
      exit 1
    fi
    (cd "$tool" && npm ci --no-audit --no-fund --loglevel=error >&2 && cp package-lock.json node_modules/.lock-instalado)
  fi
done
