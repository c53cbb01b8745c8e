#!/usr/bin/env bash
# Copies the assets for the page's data package: the same tree, with the
# music re-encoded at Vorbis quality 0 (about 50 kbps instead of about 70).
# The whole download has a budget of 8 MB compressed and the music is most of
# it; effects, fonts, scenes and words are copied as they are.
#   pack-assets.sh SOURCE_ASSETS OUT_FOLDER
set -euo pipefail
src="$1"
out="$2"
rm -rf "$out.tmp"
mkdir -p "$out.tmp"
cp -r "$src/." "$out.tmp/"
find "$out.tmp/audio/music" -name '*.ogg' -print0 2>/dev/null | while IFS= read -r -d '' f; do
  sox "$f" -C 0 "$f.web.ogg"
  mv "$f.web.ogg" "$f"
done
rm -rf "$out"
mv "$out.tmp" "$out"
