#!/usr/bin/env bash
# The licence files the builds carry are all there: every library the browser
# build compiles in (the pins of scripts/web-deps.sh) has its copyright file
# in licenses/, and every file licenses/index.html links is one the browser
# build copies beside the page (cmake/WebLicences.cmake).
#   licences_test.sh SOURCE_DIR
set -uo pipefail
src="$1"
failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
head -n 2 "$src/LICENSE" | grep -q 'GNU GENERAL PUBLIC LICENSE' || fail "LICENSE is not the GPL"
grep -q 'Version 3, 29 June 2007' "$src/LICENSE" || fail "LICENSE is not version 3 of the GPL"

pins=$(sed -n '/^pins=(/,/^)/ s/^  \([a-z0-9.+-]*\)=.*/\1/p' "$src/scripts/web-deps.sh")
[ -n "$pins" ] || fail "no pinned packages found in scripts/web-deps.sh"
for p in $pins; do
  [ -s "$src/licenses/$p.copyright" ] || fail "licenses/$p.copyright is missing (pinned in scripts/web-deps.sh)"
done

# What the page's licence folder will hold: licenses/ and the files named in cmake/WebLicences.cmake.
copied=$(ls "$src/licenses"; grep -o '${CMAKE_SOURCE_DIR}/[^ )]*' "$src/cmake/WebLicences.cmake" | grep -v '/licenses/' |
  sed 's|.*/||')
for f in $(grep -o 'href="[^"]*"' "$src/licenses/index.html" | sed 's/href="//; s/"$//'); do
  grep -qx "$f" <<<"$copied" || fail "licenses/index.html links $f, which the browser build does not copy"
done
for f in $(ls "$src/licenses"); do
  [ "$f" = index.html ] && continue
  grep -q "href=\"$f\"" "$src/licenses/index.html" || fail "licenses/index.html does not link $f"
done
[ "$failures" -eq 0 ] || exit 1
echo "ok   $(wc -w <<<"$pins") web libraries, every licence file linked"
