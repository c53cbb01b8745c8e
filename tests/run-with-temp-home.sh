#!/usr/bin/env bash
# Runs one test with HOME and the XDG folders in a fresh temporary folder,
# removed afterwards: no test can read or change the player's own settings,
# save file or caches, and no test sees what another one left behind.
#   run-with-temp-home.sh COMMAND [ARGS...]
set -u
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillsong-test.XXXXXX") || exit 1
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/home" "$tmp/data" "$tmp/config" "$tmp/cache"
HOME="$tmp/home" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" "$@"
