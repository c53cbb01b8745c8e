#!/usr/bin/env python3
"""Measures every level with the autoplayer and writes the table into docs/levels.md.

Each level is played from a fresh start once per seed (seeds 1..N) by
level_stats (built with the game: build/tools/levels/level_stats). A try is
lost when no card fits the board before every locked tile is open. The table
gives the share of lost tries and the words the won tries took; it replaces
what stands between the two marker lines in docs/levels.md.

    python3 tools/levels/measure_levels.py [--seeds 50] [--jobs 4] [--build build] [--print]
"""

import argparse
import json
import pathlib
import statistics
import subprocess
import sys
from concurrent.futures import ThreadPoolExecutor

ROOT = pathlib.Path(__file__).resolve().parents[2]
DOC = ROOT / "docs" / "levels.md"
BEGIN = "<!-- measured levels: begin (tools/levels/measure_levels.py writes this table) -->"
END = "<!-- measured levels: end -->"

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
from make_levels import LEVELS  # noqa: E402


def measure(tool, level, seeds):
    out = subprocess.run([str(tool), str(ROOT / "assets"), str(level), str(level), str(seeds)],
                         check=True, capture_output=True, text=True).stdout
    return [json.loads(line) for line in out.splitlines() if line.startswith("{")]


def table(results):
    rows = ["| level | board | locked | bar | bank | lengths | lost | words to win (median, 10-90 %) | note |",
            "|---|---|---|---|---|---|---|---|---|"]
    for level in sorted(results):
        tries = results[level]
        d = LEVELS[level - 1]
        won = sorted(t["words"] for t in tries if t["won"])
        lost = 100 * sum(not t["won"] for t in tries) / len(tries)
        if won:
            q = lambda p: won[min(len(won) - 1, int(p * len(won)))]  # noqa: E731
            words = f"{statistics.median(won):g} ({q(0.1)}-{q(0.9)})"
        else:
            words = "-"
        cells = sum(r.count("#") for r in d.rows)
        rows.append(f"| {level} | {cells} cells | {tries[0]['locked']} | {d.segments} | "
                    f"{d.bank[:d.start]}+{len(d.bank) - d.start} | {d.min_len}-{d.max_len} | {lost:.0f} % | "
                    f"{words} | {d.note} |")
    return "\n".join(rows)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--seeds", type=int, default=50)
    ap.add_argument("--jobs", type=int, default=4)
    ap.add_argument("--build", default=str(ROOT / "build"))
    ap.add_argument("--levels", default=f"1-{len(LEVELS)}")
    ap.add_argument("--print", action="store_true", help="print the table, leave docs/levels.md alone")
    args = ap.parse_args()
    tool = pathlib.Path(args.build) / "tools" / "levels" / "level_stats"
    if not tool.exists():
        sys.exit(f"{tool} is missing: build the game first (scripts/build.sh)")
    a, b = (int(x) for x in args.levels.split("-"))
    with ThreadPoolExecutor(args.jobs) as pool:
        results = dict(zip(range(a, b + 1), pool.map(lambda n: measure(tool, n, args.seeds), range(a, b + 1))))
    text = table(results) + f"\n\nMeasured over seeds 1-{args.seeds} per level."
    if args.print:
        print(text)
        return
    doc = DOC.read_text()
    if BEGIN in doc and END in doc:
        head, rest = doc.split(BEGIN, 1)
        doc = head + BEGIN + "\n" + text + "\n" + END + rest.split(END, 1)[1]
    else:
        doc += "\n" + BEGIN + "\n" + text + "\n" + END + "\n"
    DOC.write_text(doc)
    print(text)


if __name__ == "__main__":
    main()
