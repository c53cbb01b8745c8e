#!/usr/bin/env bash
# Installs what is missing, builds, and starts the game. Extra arguments go to the game.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --play
# The game alone: the tests and benchmarks need packages play does not install
# (test.sh turns them back on in the same folder).
"$root/scripts/build.sh" "$root/build" -DQS_BUILD_TESTS=OFF -DQS_BUILD_BENCH=OFF
exec "$root/build/app/quillsong" --assets "$root/assets" "$@"
