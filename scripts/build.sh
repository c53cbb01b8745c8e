#!/usr/bin/env bash
# Configures and builds into a build folder. Usage: build.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="${1:-$root/build}"
shift || true
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
# Warnings are errors for developers and CI; later arguments may override it.
if [ ! -f "$dir/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$dir" "${generator[@]}" -DQS_WERROR=ON "$@"
else
  cmake "$dir" -DQS_WERROR=ON "$@" >/dev/null
fi
jobs="${QS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cmake --build "$dir" -j "$jobs"
