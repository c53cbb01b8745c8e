#!/usr/bin/env bash
# Copies the assets for the page: the first frame's data package gets every
# asset but the music; the music tracks go to a folder of their own, which
# the page fetches after the first frame (web/make-site.py names them). The
# tracks are the desktop game's own files, unchanged, so the browser sounds
# the same.
#   pack-assets.sh SOURCE_ASSETS OUT_FOLDER MUSIC_OUT_FOLDER
set -euo pipefail
src="$1"
out="$2"
music="$3"
rm -rf "$out.tmp" "$music.tmp"
mkdir -p "$out.tmp" "$music.tmp"
cp -r "$src/." "$out.tmp/"
find "$out.tmp/audio/music" -name '*.ogg' -print0 2>/dev/null | while IFS= read -r -d '' f; do
  mv "$f" "$music.tmp/"
done
rm -rf "$out" "$music"
mv "$out.tmp" "$out"
mv "$music.tmp" "$music"
