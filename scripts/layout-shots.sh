#!/usr/bin/env bash
# Screenshots of the board, the menu, the end screen, the tutorial panel and a
# level at the window sizes the layout is checked at, into docs/images/layouts/.
# Usage: layout-shots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
game="$build/app/quillsong"
out="$root/docs/images/layouts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

for size in 360x640 412x915 390x844 768x1024 1080x2400 915x412; do
  run() { "$game" --headless --seed 3 --window "$size" "$@" >"$work/log" 2>&1 || { cat "$work/log"; exit 1; }; }
  rm -rf "$work/data" && run --data-dir "$work/data" --seconds 2.5 --screenshot "$out/board_$size.png"
  printf 'wait 2\nmenu\nwait 1\nscreenshot %s\npress-object TutorialButton\nwait 1.5\nscreenshot %s\n' \
    "$out/menu_$size.png" "$out/tutorial_$size.png" >"$work/menu.txt"
  rm -rf "$work/data" && run --data-dir "$work/data" --script "$work/menu.txt"
  # A run that is already lost: every playable cell holds a letter no card has.
  rm -rf "$work/data" && run --data-dir "$work/data" --frames 200
  python3 - "$work/data/save.json" <<'PY'
import json, sys
path = sys.argv[1]
run = json.load(open(path))
run["gridCells"] = [{"x": x, "y": y, "letter": ord("Q"), "overlap": 1} for x in range(1, 5) for y in range(1, 5)]
json.dump(run, open(path, "w"))
PY
  run --data-dir "$work/data" --seconds 2.5 --screenshot "$out/end_$size.png"
  rm -rf "$work/data" && run --data-dir "$work/data" --scene Level_03 --seconds 3 --screenshot "$out/level_$size.png"
done
echo "written to $out"
