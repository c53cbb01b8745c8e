#!/usr/bin/env bash
# Regenerates every sound of the game: builds our synthesiser (tools/audio),
# renders the 33 effects and the music playlist into assets/audio/, rewrites
# docs/audio.md, then cross-checks the music loudness with ffmpeg if present.
# Usage: tools/audio/make_all.sh [BUILD_DIR]   (default: build-synth)
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="${1:-$root/build-synth}"

generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root/tools/audio" -B "$build" -DCMAKE_BUILD_TYPE=Release "${generator[@]}" >/dev/null
fi
cmake --build "$build" --target qs_synth >/dev/null

rm -f "$root"/assets/audio/sfx/*.wav "$root"/assets/audio/music/*.ogg
"$build/qs_synth" --out "$root/assets/audio" --doc "$root/docs/audio.md"

if command -v ffmpeg >/dev/null 2>&1; then
  for f in "$root"/assets/audio/music/*.ogg; do
    summary="$(ffmpeg -hide_banner -nostats -i "$f" -af ebur128=peak=true -f null - 2>&1 | sed -n '/Summary:/,$p')"
    lufs="$(echo "$summary" | awk '/I:/ {print $2; exit}')"
    peak="$(echo "$summary" | awk '/Peak:/ {print $2; exit}')"
    echo "ffmpeg ebur128: $(basename "$f"): integrated $lufs LUFS, true peak $peak dBFS"
  done
fi
