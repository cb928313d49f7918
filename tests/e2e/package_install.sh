#!/usr/bin/env bash
# The install package as a user gets it: cpack builds the .deb, dpkg -x unpacks it into a scratch
# root, and the unpacked game runs 60 ticks in a window (Xvfb without a display), finding its assets
# in share/brackenmaw with no --assets. The package holds the desktop entry, the icon at every
# theme size, and a licence file for the Debian package of every library the game links.
# Usage: package_install.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=$(cd "${1:?build dir}" && pwd)
src_dir=$(cd "${2:?source dir}" && pwd)
if [ ! -x "$build_dir/brackenmaw" ] || [ ! -f "$build_dir/CPackConfig.cmake" ]; then
  echo "package_install: the game or its package rules are not built yet; skipping"
  exit 0
fi
for tool in cpack dpkg-deb dpkg-shlibdeps readelf; do
  command -v "$tool" >/dev/null || { echo "package_install: no $tool (scripts/install-deps)"; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "package_install: $*"; fails=$((fails + 1)); }

if ! cpack --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log"
  exit 1
fi
deb=$(ls "$work"/out/brackenmaw_*.deb)
# Names only (some hold spaces), as dpkg -c lists them.
dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|' >"$work/list"
listed() { grep -qx -- "$1" "$work/list" || fail "the package has no $1"; }

listed /usr/bin/brackenmaw
listed /usr/share/applications/brackenmaw.desktop
listed /usr/share/doc/brackenmaw/copyright
for size in 16 22 24 32 48 64 128 256 512; do listed "/usr/share/icons/hicolor/${size}x${size}/apps/brackenmaw.png"; done
# Every asset the build made, and nothing of the build's own bookkeeping.
(cd "$build_dir/assets" && find . -type f ! -name '.*' | sed 's|^\.|/usr/share/brackenmaw|') | sort >"$work/assets"
grep '^/usr/share/brackenmaw/' "$work/list" | grep -v '/$' | sort >"$work/packed"
missing=$(comm -23 "$work/assets" "$work/packed" | sed -n '1,5p')
[ -z "$missing" ] || fail "assets left out of the package: $missing"
! grep -q '/\.[^/]*$' "$work/packed" || fail "the package holds stamp files: $(grep '/\.[^/]*$' "$work/packed" | head -3)"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done

root="$work/root"
dpkg -x "$deb" "$root"
game="$root/usr/bin/brackenmaw"
[ -x "$game" ] || { fail "no runnable game in the package"; exit 1; }

# The desktop entry starts the installed game by name, with the icon the package holds.
entry="$root/usr/share/applications/brackenmaw.desktop"
for line in "Type=Application" "Exec=brackenmaw" "Icon=brackenmaw" "Terminal=false"; do
  grep -qx "$line" "$entry" || fail "the desktop entry lacks $line"
done
grep -q "^Categories=.*Game;" "$entry" || fail "the desktop entry is not in the Game category"

# A licence for every library the binary asks for, under its Debian package's name.
libs=0
for needed in $(readelf -d "$game" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p'); do
  # Readers take all their input: a reader that stops early would kill the writer (pipefail).
  path=$(ldconfig -p | awk -v lib="$needed" '$1 == lib && !found { print $NF; found = 1 }')
  [ -n "$path" ] || { fail "cannot find $needed on this machine"; continue; }
  owner=$(dpkg -S "$(readlink -f "$path")" 2>/dev/null | sed -n '1s/:.*//p') ||
    owner=$(dpkg -S "$path" 2>/dev/null | sed -n '1s/:.*//p') || true
  [ -n "$owner" ] || { fail "no Debian package owns $path"; continue; }
  [ -s "$root/usr/share/doc/brackenmaw/licences/$owner" ] || fail "$needed comes from $owner, whose licence is not packed"
  libs=$((libs + 1))
done
[ "$libs" -ge 4 ] || fail "the game links only $libs libraries? readelf found too few"
if ls "$root/usr/share/brackenmaw/fonts/"Liberation* >/dev/null 2>&1; then
  [ -s "$root/usr/share/doc/brackenmaw/licences/fonts-liberation" ] || fail "the fonts ship without their licence"
fi

[ "$fails" -eq 0 ] || exit 1
# From outside the build: nothing of the build folder can stand in for the packed assets.
cd "$work"
BM_SMOKE_GAME="$game" BM_SMOKE_FRAMES=60 bash "$src_dir/tests/e2e/window_smoke.sh" "$build_dir" "$src_dir"
echo "package_install: $(basename "$deb"), $(wc -l <"$work/list") entries, licences for $libs linked libraries; the unpacked game ran 60 ticks"
