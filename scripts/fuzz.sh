#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a short time.
#   scripts/fuzz.sh [SECONDS_PER_TARGET]   (default 20)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-20}"
"$root/scripts/install-deps.sh" --fuzz
dir="$root/build-fuzz"
generator=()
if command -v ninja >/dev/null 2>&1; then generator=(-G Ninja); fi
if [ ! -f "$dir/CMakeCache.txt" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$dir" "${generator[@]}" -DQS_BUILD_FUZZ=ON -DQS_BUILD_TESTS=OFF \
    -DQS_BUILD_BENCH=OFF -DQS_WITH_SDL=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQS_WERROR=ON
fi
targets=$(cd "$root/fuzz" && ls *.cpp | sed 's/\.cpp$//')
for t in $targets; do cmake --build "$dir" --target "fuzz_$t" -j "$(nproc 2>/dev/null || echo 2)"; done
for t in $targets; do
  corpus="$dir/corpus/$t"
  mkdir -p "$corpus"
  echo "fuzzing $t for ${seconds}s"
  "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
done
