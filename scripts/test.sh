#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test.
#   scripts/test.sh              normal build in build/
#   scripts/test.sh --sanitize   AddressSanitizer + UBSan build in build-asan/
#   scripts/test.sh --release    plain Release build in build-release/
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
dir="$root/build"
# Tests and benchmarks on, also in a folder play.sh built without them.
extra=(-DQS_BUILD_TESTS=ON -DQS_BUILD_BENCH=ON)
sanitize=
if [ "${1:-}" = "--sanitize" ]; then
  sanitize=1
  dir="$root/build-asan"
  extra=(-DQS_SANITIZE=ON -DQS_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug)
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [ "${1:-}" = "--release" ]; then
  dir="$root/build-release"
  extra=(-DCMAKE_BUILD_TYPE=Release -DQS_BUILD_BENCH=OFF)
fi
"$root/scripts/build.sh" "$dir" "${extra[@]}"
# No sound card or display is needed: the tests run on the null backend, and
# anything that opens SDL uses its dummy/offscreen drivers.
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
# ctest runs on a watched HOME that must come out untouched.
check_home="$root/tests/check-home-untouched.sh"
jobs="${QS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
if [ -n "$sanitize" ]; then
  # The software GL driver and SDL's device drivers keep allocations until the
  # process ends (in libraries they unload, so no suppression can name them):
  # the tests that open SDL devices run without the leak check; everything
  # else runs with it.
  "$check_home" "$dir" --output-on-failure -j "$jobs" -LE 'render|audio'
  ASAN_OPTIONS="detect_leaks=0:abort_on_error=1" "$check_home" "$dir" --output-on-failure -j "$jobs" -L 'render|audio'
else
  "$check_home" "$dir" --output-on-failure -j "$jobs"
fi
