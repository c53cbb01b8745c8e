#!/usr/bin/env bash
# Builds the browser build and plays it in Debian's Chromium (Node with
# puppeteer-core from npm, no browser download). The screenshots go to
# artefacts/. Extra arguments go to node --test.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh" --web
"$root/scripts/web.sh" --no-serve
cd "$root/tests/browser"
# The locked versions; puppeteer-core brings no browser.
npm ci --no-audit --no-fund --loglevel=error
export QS_ARTEFACTS="${QS_ARTEFACTS:-$root/artefacts}"
node --test "$@" "$root/tests/browser/play.test.mjs"
