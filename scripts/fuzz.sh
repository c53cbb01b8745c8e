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
jobs="${QS_JOBS:-$(nproc 2>/dev/null || echo 2)}"
for t in $targets; do cmake --build "$dir" --target "fuzz_$t" -j "$jobs"; done
status=0
for t in $targets; do
  # New inputs go to the build folder's corpus; the committed seeds in
  # fuzz/corpus/<target>/ are read, never written.
  corpus="$dir/corpus/$t"
  seeds="$root/fuzz/corpus/$t"
  mkdir -p "$corpus"
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $t for ${seconds}s"
  log="$dir/fuzz-$t.log"
  if ! "$dir/fuzz/fuzz_$t" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/crash-$t-" \
      "$corpus" $seeds >"$log" 2>&1; then
    echo "fuzz_$t failed: see $log"
    tail -n 40 "$log"
    status=1
  fi
  grep -E '^stat::(number_of_executed_units|new_units_added|peak_rss_mb)' "$log" || true
  grep -E '^#[0-9]+ *DONE' "$log" | tail -n 1 || true
done
exit $status
