#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need, skipping
# what is already there. Uses sudo when not run as root; when neither root nor
# a working sudo is there, prints the one command to run as root and stops.
#   install-deps.sh          everything the README's commands need: the native
#                            build, its tests and benchmarks, the install and
#                            the Debian package (cpack, lintian)
#   install-deps.sh --play   only what building and playing need (play.sh)
#   install-deps.sh --fuzz   also clang for the fuzz targets
#   install-deps.sh --web    also the browser build (emscripten, Debian's source
#                            packages, Chromium and Node for the browser test)
set -euo pipefail

# Building the game and playing it.
play_packages=(
  build-essential cmake ninja-build pkg-config git
  nlohmann-json3-dev
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libsdl2-image-dev libvorbis-dev
  libavformat-dev libavcodec-dev libswscale-dev libavutil-dev
)
packages=(
  "${play_packages[@]}"
  # The tests and the benchmarks.
  libgtest-dev libgmock-dev libbenchmark-dev libtweeny-dev
  xvfb xauth sox
  python3 scowl wordnet-base
  ffmpeg
  # The Debian package: cpack reads the binaries with file; the package
  # links the fonts of these two; its test runs lintian and checks the
  # AppStream entry.
  file fonts-lato fonts-quicksand lintian appstream
)

web=0
case "${1:-}" in
  --play) packages=("${play_packages[@]}") ;;
  --fuzz) packages+=(clang libclang-rt-14-dev) ;;
  # dpkg-dev unpacks source packages; python3 serves the page.
  --web) packages+=(emscripten dpkg-dev python3 chromium nodejs npm brotli); web=1 ;;
esac

# The browser build compiles Debian's source packages: apt needs their index.
src_list=/etc/apt/sources.list.d/quillsong-deb-src.sources
# The source entries mirror the binary ones (deb822 or one-line format).
src_entries() {
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list
  fi
}
src_command="sed 's/^Types: deb\$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > $src_list"
if [ ! -f /etc/apt/sources.list.d/debian.sources ]; then
  src_list=/etc/apt/sources.list.d/quillsong-deb-src.list
  src_command="sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > $src_list"
fi
need_src=0
if [ "$web" = 1 ] && ! grep -rqs '^Types:.*deb-src\|^deb-src ' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_src=1
fi

installed() {
  # nodejs from another archive may bring npm inside it.
  if [ "$1" = npm ] && command -v npm >/dev/null 2>&1; then return 0; fi
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ] && [ "$need_src" = 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  # A working sudo: one that runs without asking, or one that may ask on a terminal.
  if command -v sudo >/dev/null 2>&1 && { sudo -n true 2>/dev/null || { [ -t 0 ] && sudo -v; }; }; then
    sudo_cmd=(sudo)
  else
    {
      echo "quillsong: these Debian packages are missing: ${missing[*]:-(none)}"
      echo "quillsong: this is not root and there is no working sudo, so they cannot be installed from here."
      echo "Run this as root, then start this script again:"
      echo
      if [ "$need_src" = 1 ]; then
        echo "  $src_command && \\"
      fi
      if [ ${#missing[@]} -gt 0 ]; then
        echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
      else
        echo "  apt-get update"
      fi
    } >&2
    exit 1
  fi
fi

export DEBIAN_FRONTEND=noninteractive
if [ "$need_src" = 1 ]; then
  echo "Adding Debian's source package index ($src_list)"
  src_entries | "${sudo_cmd[@]}" tee "$src_list" >/dev/null
fi
echo "Installing: ${missing[*]:-(nothing; updating the package index)}"
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
