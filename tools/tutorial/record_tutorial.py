#!/usr/bin/env python3
"""Records the tutorial video from our own scripted play.

The game runs headless with a fixed seed and a fixed step, so every run of the
same script plays the same. The tool plans the moves from the game's own state
dump: it takes cards one after another and draws each word along a free row of
the board until the bar fills, then taps an activation marker next to the board.
Every third frame is written as a screenshot; ffmpeg turns them into a square,
silent H.264 video (the portrait game view centred on the background colour).

Usage: tools/tutorial/record_tutorial.py [--game build/app/quillsong]
                                         [--out assets/tutorial.mp4] [--seed 7]
Needs the built game and Debian's ffmpeg command.
"""

import argparse
import json
import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
FPS = 20            # one screenshot every three game frames at 60 per second
SIZE = 480          # the video is SIZE x SIZE
BACKGROUND = "0x1B2233"
MAX_BYTES = 1024 * 1024


class Recorder:
    def __init__(self, game, seed, work):
        self.game = game
        self.seed = seed
        self.work = work
        self.lines = ["frames 100"]  # let the first cards arrive and settle
        self.shots = 0

    def run(self, extra_lines=(), dump=None):
        script = os.path.join(self.work, "play.txt")
        with open(script, "w") as f:
            f.write("\n".join(list(self.lines) + list(extra_lines)) + "\n")
        data = os.path.join(self.work, "data")
        shutil.rmtree(data, ignore_errors=True)
        cmd = [self.game, "--headless", "--scene", "Endless_new", "--seed", str(self.seed),
               "--data-dir", data, "--assets", os.path.join(ROOT, "assets"), "--script", script]
        if dump:
            cmd += ["--dump", dump]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def state(self):
        dump = os.path.join(self.work, "state.json")
        self.run(["frames 1"], dump)
        with open(dump) as f:
            return json.load(f)

    def shoot(self, frames=3):
        self.lines.append("frames %d" % frames)
        self.lines.append("screenshot %s" % os.path.join(self.work, "f%04d.png" % self.shots))
        self.shots += 1

    def hold(self, seconds):
        for _ in range(int(seconds * FPS)):
            self.shoot()


def free_row_path(state, length):
    """A row of `length` free cells of the board, left to right."""
    taken = {(c["x"], c["y"]) for c in state["grid"]}
    cells = {tuple(c) for c in state["boardCells"]}
    for y in sorted({c[1] for c in cells}, reverse=True):
        row = sorted(x for (x, yy) in cells if yy == y and (x, y) not in taken)
        for i in range(len(row) - length + 1):
            run = row[i:i + length]
            if run[-1] - run[0] == length - 1:
                return [(x, y) for x in run]
    return None


def play(rec):
    rec.hold(0.6)
    for _ in range(8):
        s = rec.state()
        if s["activationMode"] or s["levelUpPause"]:
            break
        move = None
        for i, card in enumerate(s["cards"]):
            if card["interactable"]:
                path = free_row_path(s, len(card["word"]))
                if path:
                    move = (i, path)
                    break
        if not move:
            sys.exit("record_tutorial: no card fits the board")
        i, path = move
        # Pick the card, then draw its word cell by cell.
        rec.lines.append("tap-card %d" % i)
        rec.hold(0.4)
        rec.lines.append("press %d,%d" % path[0])
        rec.shoot()
        for cell in path[1:]:
            rec.lines.append("move %d,%d" % cell)
            rec.shoot()
            rec.shoot()
        rec.lines.append("release")
        rec.hold(1.0)
    # Wait for the level-up, then tap a marker next to the board.
    for _ in range(10):
        s = rec.state()
        if s["activationMode"]:
            break
        rec.hold(0.3)
    if not s["activationMode"]:
        sys.exit("record_tutorial: the bar did not fill")
    cells = {tuple(c) for c in s["boardCells"]}
    near = [tuple(m) for m in s["indicators"]
            if any(abs(m[0] - x) + abs(m[1] - y) == 1 for (x, y) in cells)]
    rec.lines.append("tap %d,%d" % near[0])
    rec.hold(1.6)


def encode(rec, out):
    pattern = os.path.join(rec.work, "f%04d.png")
    scale = ("scale=-2:%d:flags=lanczos,pad=%d:%d:(ow-iw)/2:0:color=%s,format=yuv420p"
             % (SIZE, SIZE, SIZE, BACKGROUND))
    for crf in (28, 32, 36, 40):
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(FPS),
                        "-i", pattern, "-vf", scale, "-c:v", "libx264", "-preset", "veryslow",
                        "-crf", str(crf), "-tune", "animation", "-g", str(FPS * 2), "-an",
                        "-movflags", "+faststart", "-map_metadata", "-1", "-fflags", "+bitexact",
                        "-flags:v", "+bitexact", out], check=True)
        if os.path.getsize(out) < MAX_BYTES:
            return
    sys.exit("record_tutorial: the video stays over 1 MB")


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "app", "quillsong"))
    ap.add_argument("--out", default=os.path.join(ROOT, "assets", "tutorial.mp4"))
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--keep", help="keep the frames in this folder")
    args = ap.parse_args()
    if not shutil.which("ffmpeg"):
        sys.exit("record_tutorial: needs the ffmpeg command (apt-get install ffmpeg)")
    work = args.keep or tempfile.mkdtemp(prefix="qs-tutorial-")
    os.makedirs(work, exist_ok=True)
    try:
        rec = Recorder(args.game, args.seed, work)
        play(rec)
        rec.run()  # the whole script once more, writing every screenshot
        encode(rec, args.out)
        print("%s: %d frames, %.1f s, %d bytes" % (args.out, rec.shots, rec.shots / FPS,
                                                   os.path.getsize(args.out)))
    finally:
        if not args.keep:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
