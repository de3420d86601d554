#!/usr/bin/env bash
# The station's Debian package, made by CPack from a built tree: its files (exactly these, with
# their modes), its control fields (dependencies from the linked libraries, the port map as a
# conffile), installed with dpkg into a scratch root, and its programs run from there against the
# package's own libraries.
#
#   pacote.sh BUILD_DIR LIBDIR      (LIBDIR: the multiarch library folder below /usr)
set -euo pipefail
BUILD=$1
LIBDIR=$2
PKG=korva-desossa

tmp=$(mktemp -d "${TMPDIR:-/tmp}/korva-pacote.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
falhas=0
falha() { echo "FALHA: $*" >&2; falhas=$((falhas + 1)); }

# ---- the package ---------------------------------------------------------------------------
if ! timeout 300 cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$tmp/saida" >"$tmp/cpack.log" 2>&1; then
  cat "$tmp/cpack.log" >&2
  exit 1
fi
debs=("$tmp"/saida/*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "cpack made no single .deb" >&2; ls -la "$tmp/saida" >&2; exit 1; }
deb=${debs[0]}

# ---- contents: every file, and nothing else --------------------------------------------------
cat >"$tmp/esperado" <<LISTA
-rw-r--r-- ./etc/korva/portas.ini
-rw-r--r-- ./usr/$LIBDIR/libkorva_app.so
-rw-r--r-- ./usr/$LIBDIR/libkorva_desossa.so
-rw-r--r-- ./usr/share/applications/korva-desossa.desktop
-rw-r--r-- ./usr/share/doc/$PKG/examples/99-korva-dispositivos.rules
-rw-r--r-- ./usr/share/korva/sons/Erro.wav
-rw-r--r-- ./usr/share/korva/sons/Ok.wav
-rw-r--r-- ./usr/share/korva/traducoes/korva_en.qm
-rw-r--r-- ./usr/share/korva/traducoes/korva_es.qm
-rwxr-xr-x ./usr/bin/korva-desossa
-rwxr-xr-x ./usr/bin/korva-reader-sim
-rwxr-xr-x ./usr/bin/korva-scale-sim
-rwxr-xr-x ./usr/bin/korva-station
LISTA
dpkg-deb --contents "$deb" >"$tmp/conteudo"
# regular files: mode and path (owners checked apart)
awk '$1 !~ /^d/ {print $1, $6}' "$tmp/conteudo" | sort >"$tmp/arquivos"
sort -o "$tmp/esperado" "$tmp/esperado"
if ! diff -u "$tmp/esperado" "$tmp/arquivos" >&2; then
  falha "dpkg-deb --contents: the files differ from the list above (- expected, + in the package)"
fi
if awk '$2 != "root/root" {exit 1}' "$tmp/conteudo"; then :; else
  falha "files not owned by root/root: $(awk '$2 != "root/root"' "$tmp/conteudo")"
fi

# ---- control fields ---------------------------------------------------------------------------
depends=$(dpkg-deb -f "$deb" Depends)
nomes=" $(sed 's/ *([^)]*)//g; s/,/ /g' <<<"$depends") "
for lib in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6network6 libqt6serialport6 \
           libqt6printsupport6 libqt6multimedia6 libpq5 libcups2; do
  [[ $nomes == *" $lib "* ]] || falha "Depends lacks $lib: $depends"
done
grep -q "korva" <<<"$depends" && falha "Depends names the package's own libraries: $depends"
[ "$(dpkg-deb -f "$deb" Package)" = "$PKG" ] || falha "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Architecture)" = "$(dpkg --print-architecture)" ] || falha "architecture: $(dpkg-deb -f "$deb" Architecture)"
[ "$(dpkg-deb -I "$deb" conffiles 2>/dev/null)" = "/etc/korva/portas.ini" ] || falha "conffiles: $(dpkg-deb -I "$deb" conffiles 2>&1)"

# ---- installed with dpkg into a scratch root ------------------------------------------------
raiz=$tmp/raiz
mkdir -p "$raiz/var/lib/dpkg/info" "$raiz/var/lib/dpkg/updates" "$raiz/var/lib/dpkg/triggers"
: >"$raiz/var/lib/dpkg/status"
: >"$raiz/var/lib/dpkg/available"
forcas=(--force-depends --force-script-chrootless)
[ "$(id -u)" -eq 0 ] || forcas+=(--force-not-root)
if ! timeout 120 dpkg --root="$raiz" --log=/dev/null "${forcas[@]}" -i "$deb" >"$tmp/dpkg.log" 2>&1; then
  cat "$tmp/dpkg.log" >&2
  falha "dpkg --root -i failed"
fi
grep -q "^Status: install ok installed" <(dpkg --root="$raiz" -s "$PKG" 2>&1) || falha "dpkg does not list $PKG as installed"

bib=$raiz/usr/$LIBDIR
for elf in "$raiz"/usr/bin/* "$bib"/*.so; do
  # no RUNPATH into the build tree: the programs must find the package's libraries
  if readelf -d "$elf" | grep -Eq 'R(UN)?PATH'; then
    falha "$(basename "$elf") keeps a library path: $(readelf -d "$elf" | grep -E 'R(UN)?PATH')"
  fi
  faltam=$(LD_LIBRARY_PATH=$bib ldd "$elf" | grep "not found" || true)
  [ -z "$faltam" ] || falha "$(basename "$elf") misses libraries: $faltam"
  proprias=$(LD_LIBRARY_PATH=$bib ldd "$elf" | grep -F "libkorva" | grep -vF "$bib/" || true)
  [ -z "$proprias" ] || falha "$(basename "$elf") takes a library from outside the package: $proprias"
done
desktop-file-validate "$raiz/usr/share/applications/$PKG.desktop" || falha "desktop entry does not validate"

roda() { env -i PATH=/usr/bin:/bin HOME="$tmp" LD_LIBRARY_PATH="$bib" QT_QPA_PLATFORM=offscreen timeout 30 "$@"; }
for p in korva-station korva-scale-sim korva-reader-sim; do
  if ! roda "$raiz/usr/bin/$p" --ajuda >"$tmp/$p.txt" 2>&1; then
    cat "$tmp/$p.txt" >&2
    falha "$p --ajuda failed"
  fi
done
grep -q "^uso: korva-station" "$tmp/korva-station.txt" || falha "korva-station --ajuda: $(head -3 "$tmp/korva-station.txt")"

if [ "$falhas" -ne 0 ]; then
  echo "$falhas failures; package contents:" >&2
  cat "$tmp/conteudo" >&2
  exit 1
fi
echo "ok: $(basename "$deb"), $(wc -l <"$tmp/arquivos") files, $(du -k "$deb" | cut -f1) KiB"
