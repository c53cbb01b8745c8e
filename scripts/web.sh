#!/usr/bin/env bash
# Builds the game for the browser into build-web/ and puts it together as a
# site in build-web/site/ (content-hashed names, brotli and gzip copies, the
# service worker and the manifest), then serves that on a local port with
# our own small server (web/serve.py: precompressed files, cache headers).
#   scripts/web.sh [--port N]     build, then serve on http://localhost:N/ (default 8080)
#   scripts/web.sh --no-serve     only build
# The libraries come from Debian's source packages, built once into a cache
# outside the checkout (scripts/web-deps.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
serve=1
port="${QS_WEB_PORT:-8080}"
while [ $# -gt 0 ]; do
  case "$1" in
    --no-serve) serve=0 ;;
    --port) port="$2"; shift ;;
    *) echo "usage: web.sh [--no-serve] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

"$root/scripts/install-deps.sh" --web
prefix=$("$root/scripts/web-deps.sh")
# Node 20 does not look in Debian's module folder by itself; emcc's tools need it.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
dir="$root/build-web"
if [ ! -f "$dir/CMakeCache.txt" ]; then
  emcmake cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQS_WEB_PREFIX="$prefix" -DQS_WERROR=ON \
    -DQS_BUILD_TESTS=OFF -DQS_BUILD_BENCH=OFF -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
else
  cmake "$dir" -DQS_WEB_PREFIX="$prefix" -DQS_WERROR=ON >/dev/null
fi
jobs="${QS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$dir" --target quillsong_site -j "$jobs"
echo "The site: $dir/site/ (index.html, sw.js and the hashed files)"
if [ "$serve" = 1 ]; then
  echo "Play at http://localhost:$port/ (Ctrl-C stops the server)"
  exec python3 "$root/web/serve.py" "$dir/site" --port "$port"
fi
