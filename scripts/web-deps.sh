#!/usr/bin/env bash
# Builds the C libraries of the browser build from Debian's source packages
# with Debian's emscripten, into one prefix cached outside the checkout, and
# prints that prefix. The prefix is named after the pinned versions, so it is
# rebuilt only when they change (or when it was never finished).
#   web-deps.sh            build when needed, print the prefix
# QS_WEB_CACHE overrides the cache folder (default ~/.cache/quillsong).
set -euo pipefail

# Source package = version, as Debian's archive has them. The security
# updates of zlib and libpng are not on every mirror: these versions are.
pins=(
  libsdl2=2.26.5+dfsg-1
  libsdl2-ttf=2.20.1+dfsg-2
  libsdl2-mixer=2.6.2+dfsg-2
  libsdl2-image=2.6.3+dfsg-1
  freetype=2.12.1+dfsg-5+deb12u4
  harfbuzz=6.0.0+dfsg-3
  libogg=1.3.5-3
  libvorbis=1.3.7-1
  libpng1.6=1.6.39-2+deb12u5
  zlib=1:1.2.13.dfsg-1
)
# Bumped when the way the libraries are built changes.
recipe=2

cache="${QS_WEB_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/quillsong}"
emver=$(emcc --version 2>/dev/null | head -n 1 || true)
if [ -z "$emver" ]; then
  echo "web-deps: emcc not found (./scripts/install-deps.sh --web installs it)" >&2
  exit 1
fi
key=$(printf '%s\n' "${pins[@]}" "recipe $recipe" "$emver" | sha256sum | cut -c1-12)
prefix="$cache/web-prefix-$key"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

jobs="${QS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
work="$cache/web-work-$key"
rm -rf "$work" "$prefix"
mkdir -p "$work/src" "$work/build" "$work/log" "$prefix/include" "$prefix/lib"
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"
start=$(date +%s)

# --- sources ---
(
  cd "$work/src"
  if ! apt-get source --download-only -qq "${pins[@]}" >"$work/log/fetch.log" 2>&1; then
    echo "web-deps: could not fetch the source packages (is there a deb-src entry? ./scripts/install-deps.sh --web adds one)" >&2
    cat "$work/log/fetch.log" >&2
    exit 1
  fi
  for p in "${pins[@]}"; do
    name=${p%%=*}
    dpkg-source -x --no-check ./"${name}"_*.dsc "$name" >"$work/log/unpack-$name.log" 2>&1
  done
)
>&2 echo "web-deps: sources fetched and unpacked ($(($(date +%s) - start)) s)"

# Every library is static, optimised for size and speed alike, without samples or tests.
common=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=OFF
  "-DCMAKE_C_FLAGS=-O2" "-DCMAKE_CXX_FLAGS=-O2"
  -DCMAKE_CROSSCOMPILING_EMULATOR="/usr/bin/node;--no-experimental-fetch"
)

# cmake_lib NAME [cmake args...]: configure, build and install one source package.
cmake_lib() {
  local name="$1"
  shift
  local t0 log="$work/log/$name.log"
  t0=$(date +%s)
  if ! {
    emcmake cmake -S "$work/src/$name" -B "$work/build/$name" "${common[@]}" "$@" &&
      cmake --build "$work/build/$name" -j "$jobs" &&
      cmake --install "$work/build/$name"
  } >"$log" 2>&1; then
    echo "web-deps: $name failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  >&2 echo "web-deps: $name built ($(($(date +%s) - t0)) s)"
}

zlib() {
  local t0 log="$work/log/zlib.log"
  t0=$(date +%s)
  # Its CMake file needs a file Debian removed; its own configure works.
  if ! (cd "$work/src/zlib" && emconfigure ./configure --static --prefix="$prefix" &&
    emmake make -j "$jobs" libz.a && emmake make install) >"$log" 2>&1; then
    echo "web-deps: zlib failed; the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  >&2 echo "web-deps: zlib built ($(($(date +%s) - t0)) s)"
}

# The size checks of libogg run programs, which cmake cannot do for wasm: give them.
ogg_sizes=(-DINT16_SIZE=2 -DUINT16_SIZE=2 -DU_INT16_SIZE=2 -DINT32_SIZE=4 -DUINT32_SIZE=4 -DU_INT32_SIZE=4
  -DINT64_SIZE=8 -DSHORT_SIZE=2 -DINT_SIZE=4 -DLONG_SIZE=4 -DLONG_LONG_SIZE=8)

# zlib first: libpng and freetype both use it (freetype without it would
# carry its own copy, whose symbols clash with zlib's at link time).
chain_zlib() {
  zlib || return 1
  local pids=() failed=0
  cmake_lib libpng1.6 -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DZLIB_ROOT="$prefix" &
  pids+=($!)
  {
    cmake_lib freetype -DFT_REQUIRE_ZLIB=ON -DZLIB_ROOT="$prefix" -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
      -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON &&
      cmake_lib harfbuzz -DHB_HAVE_FREETYPE=ON -DHB_BUILD_SUBSET=OFF -DHB_BUILD_TESTS=OFF
  } &
  pids+=($!)
  for p in "${pids[@]}"; do wait "$p" || failed=1; done
  return "$failed"
}
chain_vorbis() { cmake_lib libogg "${ogg_sizes[@]}" -DINSTALL_DOCS=OFF && cmake_lib libvorbis; }
chain_sdl() {
  cmake_lib libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL2_DISABLE_SDL2MAIN=ON
}

# SDL2 is the long one (its configure checks run one after another): the
# other chains build beside it.
pids=()
chain_sdl & pids+=($!)
chain_zlib & pids+=($!)
chain_vorbis & pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" = 0 ] || exit 1

sdl=(-DSDL2_DIR="$prefix/lib/cmake/SDL2")
pids=()
cmake_lib libsdl2-ttf "${sdl[@]}" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON &
pids+=($!)
cmake_lib libsdl2-mixer "${sdl[@]}" -DSDL2MIXER_SAMPLES=OFF -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF \
  -DSDL2MIXER_VORBIS=VORBISFILE -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_MIDI=OFF \
  -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_CMD=OFF -DSDL2MIXER_WAVE=ON &
pids+=($!)
cmake_lib libsdl2-image "${sdl[@]}" -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_BACKEND_STB=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF \
  -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_SVG=OFF -DSDL2IMAGE_XCF=OFF -DSDL2IMAGE_GIF=OFF \
  -DSDL2IMAGE_LBM=OFF -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_TGA=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF &
pids+=($!)
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" = 0 ] || exit 1

# nlohmann-json is header-only: a copy keeps /usr/include off the wasm include path.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

printf '%s\n' "${pins[@]}" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$work"
>&2 echo "web-deps: all libraries built in $(($(date +%s) - start)) s into $prefix"
echo "$prefix"
