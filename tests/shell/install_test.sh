#!/usr/bin/env bash
# cmake --install --strip into a temporary prefix gives the stripped
# executable and modules, the assets (fonts linked or copied, each the file
# the game ships), the menu entry, the icon, the man page and the licences in
# their places, and the installed game starts (headless) on the installed
# assets without being told where they are.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$1"
source="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
prefix="$tmp/usr"
fail() {
  echo "FAIL: $*"
  exit 1
}

cmake --install "$build" --prefix "$prefix" --strip >"$tmp/install.log" 2>&1 || {
  cat "$tmp/install.log"
  fail "cmake --install failed"
}
game="$prefix/games/quillsong"
for f in games/quillsong share/quillsong/assets/scenes/build.json share/applications/quillsong.desktop \
  share/icons/hicolor/256x256/apps/quillsong.png share/metainfo/quillsong.metainfo.xml share/man/man6/quillsong.6.gz \
  share/doc/quillsong/copyright share/doc/quillsong/CREDITS.md share/doc/quillsong/LICENSE \
  share/doc/quillsong/changelog.gz; do
  [ -e "$prefix/$f" ] || fail "$f was not installed"
done
[ -x "$game" ] || fail "games/quillsong is not executable"
# A module the build made is installed where the game looks for it.
for m in "$build"/lib/quillsong/*.so; do
  [ -e "$m" ] || continue
  [ -e "$prefix/lib/quillsong/$(basename "$m")" ] || fail "lib/quillsong/$(basename "$m") was not installed"
done
# --strip strips the game and its modules (what file(1) says of each).
if command -v file >/dev/null; then
  for f in "$game" "$prefix"/lib/games/quillsong/*.so; do
    file -L "$f" | grep -q ', stripped' || fail "$f is not stripped: $(file -L "$f")"
  done
fi
# Every font resolves to the very file the game ships, linked or copied.
for font in "$source"/assets/fonts/*.ttf; do
  cmp -s "$font" "$prefix/share/quillsong/assets/fonts/$(basename "$font")" ||
    fail "the installed $(basename "$font") is not the shipped font"
done
gzip -dc "$prefix/share/man/man6/quillsong.6.gz" | grep -q '^\.TH QUILLSONG 6' || fail "the man page is not a section 6 page"
grep -qx 'Exec=quillsong' "$prefix/share/applications/quillsong.desktop" || fail "the menu entry does not start quillsong"
grep -qx 'Icon=quillsong' "$prefix/share/applications/quillsong.desktop" || fail "the menu entry names no icon"
head -c 8 "$prefix/share/icons/hicolor/256x256/apps/quillsong.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' ||
  fail "the icon is not a PNG"

# Started from elsewhere, with no --assets: the installed copy is what it reads.
cd "$tmp"
"$game" --headless --frames 30 --data-dir "$tmp/data" --dump "$tmp/dump.json" >"$tmp/run.log" 2>&1
status=$?
[ "$status" -eq 0 ] || {
  cat "$tmp/run.log"
  fail "the installed game exited with $status"
}
grep -qF "Assets $prefix/share/quillsong/assets" "$tmp/run.log" || {
  cat "$tmp/run.log"
  fail "the installed game did not use the installed assets"
}
grep -q '"scene": *"Endless_new"' "$tmp/dump.json" || fail "the installed game did not open the first scene"

# A headless run without pixels loads no SDL and no FFmpeg at all; one that
# draws loads the installed window module and writes its picture.
if ldd "$game" | grep -Eq 'libSDL2|libavcodec'; then
  fail "the installed game links what only its modules need: $(ldd "$game" | grep -E 'libSDL2|libav')"
fi
if [ -e "$build/lib/quillsong/qs_platform_sdl.so" ]; then
  # Under the sanitizers, the GL driver keeps allocations until exit in libraries it
  # unloads (as in the render tests): no leak check for this run.
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}" \
    "$game" --headless --frames 1 --scene Showcase \
    --data-dir "$tmp/data" --screenshot "$tmp/shot.png" >"$tmp/shot.log" 2>&1 || {
    cat "$tmp/shot.log"
    fail "the installed game could not draw a screenshot"
  }
  head -c 8 "$tmp/shot.png" | od -An -tx1 | grep -q '89 50 4e 47 0d 0a 1a 0a' || fail "the screenshot is not a PNG"
fi
echo "ok   install into $prefix and start"
