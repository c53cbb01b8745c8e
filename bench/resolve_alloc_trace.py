#!/usr/bin/env python3
"""Resolves the allocation stacks a benchmark prints with QS_BENCH_ALLOC_TRACE=1.

    QS_BENCH_ALLOC_TRACE=1 build/bench/bench_endless_frame \\
        --benchmark_filter=Autoplay 2> trace.txt
    bench/resolve_alloc_trace.py < trace.txt            # every frame, every stack
    bench/resolve_alloc_trace.py --group < trace.txt    # same stacks counted once

Frames outside the project (the standard library, Google Benchmark, libc)
are left out of each stack; --depth limits how many of the rest are shown.
"""
import argparse
import collections
import os
import re
import subprocess
import sys

LINE = re.compile(r"^(?P<module>[^(\s]+)\((?P<symbol>[^+)]*)\+0x(?P<offset>[0-9a-f]+)\)\[0x[0-9a-f]+\]$")


class Resolver:
    def __init__(self):
        self.cache = {}

    def __call__(self, module, offset):
        key = (module, offset)
        if key not in self.cache:
            # The offset is a return address: one less lands on the call itself.
            out = subprocess.run(["addr2line", "-Cfpi", "-e", module, hex(offset - 1)],
                                 capture_output=True, text=True).stdout
            self.cache[key] = [l.strip().removeprefix("(inlined by) ") for l in out.splitlines()]
        return self.cache[key]


def project_frames(lines, root):
    kept = []
    for l in lines:
        if " at " not in l:
            continue
        where = l.rsplit(" at ", 1)[1]
        if root in where:
            kept.append(l.replace(root, ""))
    return kept


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--group", action="store_true", help="count identical stacks over the whole run")
    ap.add_argument("--depth", type=int, default=8, help="project frames shown per stack")
    ap.add_argument("--root", default=None, help="source folder prefix (default: this checkout)")
    args = ap.parse_args()
    root = args.root or os.path.dirname(os.path.dirname(os.path.abspath(__file__))) + "/"
    resolve = Resolver()
    frames = []  # (heading, [(bytes line, [stack lines])])
    for raw in sys.stdin:
        raw = raw.rstrip("\n")
        if raw.startswith("== "):
            frames.append((raw[3:], []))
        elif raw.startswith("-- ") and frames:
            frames[-1][1].append((raw[3:], []))
        elif frames and frames[-1][1]:
            m = LINE.match(raw)
            if m and not m["symbol"]:  # named symbols are outside the project's binary
                frames[-1][1][-1][1].extend(resolve(m["module"], int(m["offset"], 16)))
    groups = collections.Counter()
    for heading, allocs in frames:
        if not args.group:
            print(heading)
        for size, stack in allocs:
            shown = tuple(project_frames(stack, root)[: args.depth])
            if args.group:
                groups[shown] += 1
            else:
                print("  " + size)
                for l in shown:
                    print("    " + l)
    for stack, n in groups.most_common():
        print(f"{n} x")
        for l in stack:
            print("    " + l)


if __name__ == "__main__":
    main()
