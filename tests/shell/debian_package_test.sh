#!/usr/bin/env bash
# cpack builds a Debian package from the install rules: it holds the same
# files under /usr and depends on the SDL2 libraries the executable links.
#   debian_package_test.sh BUILD_DIR
set -uo pipefail
build="$1"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}
command -v dpkg-deb >/dev/null || {
  echo "dpkg-deb is missing"
  exit 77
}
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || {
  cat "$tmp/cpack.log"
  fail "cpack failed"
}
deb=$(ls "$tmp"/quillsong_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no quillsong_*.deb was made"
dpkg-deb -c "$deb" >"$tmp/contents" || fail "$deb is not a Debian package"
for f in ./usr/bin/quillsong ./usr/share/quillsong/assets/scenes/build.json \
  ./usr/share/applications/quillsong.desktop ./usr/share/icons/hicolor/256x256/apps/quillsong.png; do
  grep -q " $f\$" "$tmp/contents" || fail "$f is not in the package"
done
depends=$(dpkg-deb -f "$deb" Depends)
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "the package does not depend on SDL2 (Depends: $depends)"
echo "ok   $(basename "$deb"): $(wc -l <"$tmp/contents") entries; Depends: $depends"
