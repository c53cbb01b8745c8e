#!/usr/bin/env bash
# cpack builds a release-grade Debian package from the install rules: the
# same files under /usr, the game in /usr/games, stripped, with its symbols
# in a separate -dbgsym package; the copyright file, changelog, man page and
# software-centre entry; no maintainer scripts (nothing to run ldconfig);
# the fonts linked from the font packages it depends on; under 12 MB; and
# lintian, when it is there, finds no error in it, and every warning it
# gives is explained in docs/packaging.md.
#   debian_package_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
command -v dpkg-deb >/dev/null || {
  echo "dpkg-deb is missing"
  exit 77
}
(cd "$build" && cpack -G DEB -B "$tmp" >"$tmp/cpack.log" 2>&1) || {
  cat "$tmp/cpack.log"
  echo "FAIL: cpack failed"
  exit 1
}
deb=$(ls "$tmp"/quillsong_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || {
  echo "FAIL: no quillsong_*.deb was made"
  exit 1
}
dpkg-deb -c "$deb" >"$tmp/contents" || {
  echo "FAIL: $deb is not a Debian package"
  exit 1
}
field() { dpkg-deb -f "$deb" "$1"; }
version=$(field Version)

for f in ./usr/games/quillsong ./usr/share/quillsong/assets/scenes/build.json \
  ./usr/share/applications/quillsong.desktop ./usr/share/icons/hicolor/256x256/apps/quillsong.png \
  ./usr/share/doc/quillsong/copyright ./usr/share/doc/quillsong/changelog.gz ./usr/share/doc/quillsong/CREDITS.md \
  ./usr/share/man/man6/quillsong.6.gz ./usr/share/metainfo/quillsong.metainfo.xml; do
  grep -q " $f\$" "$tmp/contents" || fail "$f is not in the package"
done
grep -q ' ./usr/bin/' "$tmp/contents" && fail "a section games package keeps its executable in /usr/games, not /usr/bin"
[ "$(field Section)" = games ] || fail "the section is '$(field Section)', not games"
depends=$(field Depends)
grep -q 'libsdl2-2.0-0' <<<"$depends" || fail "the package does not depend on SDL2 (Depends: $depends)"
# The description has an extended part after its summary line.
[ "$(field Description | wc -l)" -ge 3 ] || fail "the description has no extended part: $(field Description)"

# The size of a release: a sanitizer or Debug build's code is several times larger.
size=$(stat -c %s "$deb")
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
if [ "$(cache_value QS_SANITIZE)" = ON ] || [ "$(cache_value CMAKE_BUILD_TYPE)" = Debug ]; then
  echo "note: a sanitizer or Debug build, so no size limit ($size bytes)"
else
  [ "$size" -lt $((12 * 1024 * 1024)) ] || fail "the package is $size bytes, over 12 MB"
fi

# No maintainer scripts: the modules are plugins, not libraries for ldconfig.
dpkg-deb -e "$deb" "$tmp/control"
for script in postinst postrm preinst prerm; do
  [ -e "$tmp/control/$script" ] && fail "the package has a $script: $(cat "$tmp/control/$script")"
done

dpkg-deb -x "$deb" "$tmp/root"
root="$tmp/root"
# Stripped, with the symbols in their own package.
if command -v file >/dev/null; then
  for f in "$root/usr/games/quillsong" "$root"/usr/lib/games/quillsong/*.so; do
    file "$f" | grep -q ', stripped' || fail "$f is not stripped: $(file "$f")"
  done
fi
ls "$tmp"/quillsong-dbgsym_*.ddeb >/dev/null 2>&1 || fail "no quillsong-dbgsym package was made"
[ -e "$root/usr/lib/quillsong" ] || fail "the modules cannot be found in /usr/lib/quillsong"

# One copy of each font: a shipped .ttf is a link into a font package the package depends on
# (copies only when the build was told to make them).
link_fonts=$(cache_value QS_LINK_SYSTEM_FONTS)
for font in "$root"/usr/share/quillsong/assets/fonts/*.ttf; do
  if [ -L "$font" ]; then
    target=$(readlink -m "$font")
    pkg=$(dpkg -S "${target#"$root"}" 2>/dev/null | cut -d: -f1)
    [ -n "$pkg" ] || fail "$(basename "$font") links to ${target#"$root"}, which no installed package holds"
    [ -n "$pkg" ] && ! grep -q "$pkg" <<<"$depends" && fail "$(basename "$font") is from $pkg, which the package does not depend on"
  elif [ "$link_fonts" != OFF ]; then
    fail "$(basename "$font") is a second copy of a Debian font package's file (install fonts-lato and" \
      "fonts-quicksand, or configure with -DQS_LINK_SYSTEM_FONTS=OFF to ship copies)"
  fi
done

# The changelog is a Debian changelog of this very version.
top=$(gzip -dc "$root/usr/share/doc/quillsong/changelog.gz" | head -n 1)
[[ "$top" == "quillsong ($version) "* ]] || fail "the changelog starts '$top', not with version $version"
# The copyright file is machine-readable and names every licence it uses.
copyright="$root/usr/share/doc/quillsong/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not machine-readable"
for part in 'Files: assets/fonts/Quicksand-' 'Files: assets/fonts/Lato-' 'Files: assets/words/' 'Files: nlohmann/' \
  'License: GPL-3+' 'License: OFL-1.1' 'License: Expat' 'License: SCOWL'; do
  grep -q "^$part" "$copyright" || fail "the copyright file has no '$part'"
done
gzip -dc "$root/usr/share/man/man6/quillsong.6.gz" | grep -q "^\\.TH QUILLSONG 6 .*Quillsong $version" ||
  fail "the man page does not name version $version"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --explain "$root/usr/share/metainfo/quillsong.metainfo.xml" >"$tmp/appstream.log" 2>&1 || {
    cat "$tmp/appstream.log"
    fail "the AppStream metainfo does not validate"
  }
fi
grep -q '<screenshot' "$root/usr/share/metainfo/quillsong.metainfo.xml" || fail "the metainfo shows no screenshot"

if command -v lintian >/dev/null; then
  lintian --no-cfg "$deb" >"$tmp/lintian.log" 2>&1
  if grep -q '^E: ' "$tmp/lintian.log"; then
    fail "lintian finds errors:"
    grep '^E: ' "$tmp/lintian.log"
  fi
  echo "lintian: $(grep -c '^E: ' "$tmp/lintian.log") errors, $(grep -c '^W: ' "$tmp/lintian.log") warnings"
  for tag in $(sed -n 's/^W: [^:]*: \([a-z0-9-]*\).*/\1/p' "$tmp/lintian.log" | sort -u); do
    grep -q -- "\`$tag\`" "$source/docs/packaging.md" ||
      fail "lintian warns $tag, and docs/packaging.md does not explain it: $(grep "^W: [^:]*: $tag" "$tmp/lintian.log")"
  done
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok   $(basename "$deb"): $(wc -l <"$tmp/contents") entries, $size bytes; Depends: $depends"
