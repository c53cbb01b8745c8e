#!/usr/bin/env bash
# Runs ctest with HOME (and the XDG data folder under it) on a watched
# folder that holds what a player's would: a settings file with a best score. Every test gets its own temporary HOME
# (run-with-temp-home.sh); a test that misses it and writes into the watched
# folder, or anything else that does, fails the run here and is named.
#   check-home-untouched.sh BUILD_DIR [CTEST_ARGS...]
set -uo pipefail
build="$1"
shift
watch=$(mktemp -d "${TMPDIR:-/tmp}/quillsong-watched-home.XXXXXX")
trap 'rm -rf "$watch"' EXIT
data="$watch/.local/share/Quillsong"
mkdir -p "$data"
printf '{"values": {"EndlessHighScore": {"int": 41}}}\n' >"$data/settings.json"
listing() { (cd "$watch" && find . -printf '%p %y %s %m %T@\n' | sort && find . -type f -exec sha256sum {} + | sort); }
before=$(listing)
(cd "$build" && env HOME="$watch" XDG_DATA_HOME="$watch/.local/share" ctest "$@")
status=$?
after=$(listing)
if [ "$before" != "$after" ]; then
  echo "FAIL: the tests changed the HOME they were given ($watch):"
  diff <(echo "$before") <(echo "$after") | sed 's/^/  /'
  exit 1
fi
echo "ok   the tests left the HOME they were given untouched"
exit "$status"
