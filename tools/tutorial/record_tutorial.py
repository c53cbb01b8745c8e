#!/usr/bin/env python3
"""Records the tutorial video from our own scripted play.

The game runs headless with a fixed seed and a fixed step, so every run of the
same script plays the same. The tool plans the moves from the game's own state
dump and shows every gesture a new player needs, with the recording finger
(`EditorRecordingFingerCursor`, switched on for this run) on the pointer:
pick a card and drag its word onto free cells, cross a letter already on the
board, cross a letter a third time so that it wears out, go on until the bar
fills, then tap a marker to unlock a tile.

Every third frame is written as a screenshot. The view is framed square at
the game's own scale (no shrinking of the tall portrait view, so card text
stays legible in the panel): it shows the cards while a card is picked and
pans to the board for the drag. ffmpeg turns the frames into a silent H.264
video.

Usage: tools/tutorial/record_tutorial.py [--game build/app/quillsong]
                                         [--out assets/tutorial.mp4] [--seed 7]
                                         [--keep DIR]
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
WINDOW = (540, 960)  # the game's default portrait window
SIZE = 480          # the video is SIZE x SIZE
CROP = 540          # the square of the window shown: its full width
FOCUS = {"board": 0, "cards": WINDOW[1] - CROP}  # top of the square for each part
PAN_SHOTS = 8       # a pan takes this many pictures
MAX_BYTES = 1024 * 1024


class Recorder:
    def __init__(self, game, seed, work):
        self.game = game
        self.seed = seed
        self.work = work
        self.lines = ["frames 100"]  # let the first cards arrive and settle
        self.shots = 0
        self.focus = []  # per shot: "board" or "cards"
        self.looking_at = "cards"

    def run(self, extra_lines=(), dump=None):
        script = os.path.join(self.work, "play.txt")
        with open(script, "w") as f:
            f.write("\n".join(list(self.lines) + list(extra_lines)) + "\n")
        data = os.path.join(self.work, "data")
        shutil.rmtree(data, ignore_errors=True)
        cmd = [self.game, "--headless", "--scene", "Endless_new", "--seed", str(self.seed),
               "--data-dir", data, "--assets", os.path.join(ROOT, "assets"), "--script", script,
               "--window", "%dx%d" % WINDOW,
               # The finger shows where the player's finger goes; the desktop arrow stays out of the picture.
               "--set", "EditorRecordingFingerCursor.enableOnlyInEditor=false",
               "--set", 'CursorManager.pointerColor="#FFFFFF00"']
        if dump:
            cmd += ["--dump", dump]
        subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def state(self):
        dump = os.path.join(self.work, "state.json")
        self.run(["frames 1"], dump)
        with open(dump) as f:
            return json.load(f)

    def look(self, part):
        self.looking_at = part

    def shoot(self, frames=3):
        self.lines.append("frames %d" % frames)
        self.lines.append("screenshot %s" % os.path.join(self.work, "f%04d.png" % self.shots))
        self.focus.append(self.looking_at)
        self.shots += 1

    def hold(self, seconds):
        for _ in range(int(seconds * FPS)):
            self.shoot()


def paths_for(state, word, want):
    """Paths that write `word`: edge-adjacent playable cells, each free or
    holding the same letter. `want` picks what the move must show: "free"
    (no letter crossed), "cross" (a letter used once is crossed) or "wear"
    (a letter used twice is crossed, its third use). Fewest crossings first."""
    letters = {(c["x"], c["y"]): (c["letter"].upper(), c["overlap"]) for c in state["grid"]}
    cells = {tuple(c) for c in state["boardCells"]}
    word = word.upper()
    found = []

    def walk(path):
        if len(found) > 400:
            return
        i = len(path)
        if i == len(word):
            uses = [letters[c][1] for c in path if c in letters]
            ok = {"free": not uses, "cross": 1 in uses and 2 not in uses, "wear": 2 in uses}[want]
            if ok:
                found.append((len(uses), list(path)))
            return
        x, y = path[-1] if path else (None, None)
        nexts = sorted(cells) if not path else [(x, y + 1), (x, y - 1), (x - 1, y), (x + 1, y)]
        for c in nexts:
            if c not in cells or c in path:
                continue
            if c in letters and letters[c][0] != word[i]:
                continue
            walk(path + [c])

    walk([])
    found.sort(key=lambda f: f[0])
    return [p for _, p in found]


def pick_move(state, want):
    for i, card in enumerate(state["cards"]):
        if not card["interactable"]:
            continue
        paths = paths_for(state, card["word"], want)
        if paths:
            return i, paths[0]
    return None


def write_word(rec, card, path):
    # Pick the card (the view on the cards), then pan to the board and draw.
    rec.look("cards")
    rec.hold(0.5)
    rec.lines.append("tap-card %d" % card)
    rec.hold(0.6)
    rec.look("board")
    rec.hold(0.5)
    rec.lines.append("move %d,%d" % path[0])  # the finger comes to the first cell
    rec.hold(0.3)
    rec.lines.append("press %d,%d" % path[0])
    rec.shoot()
    for cell in path[1:]:
        rec.lines.append("move %d,%d" % cell)
        rec.shoot()
        rec.shoot()
    rec.lines.append("release")
    rec.hold(1.2)


def play(rec):
    rec.hold(0.6)
    shown = set()
    for _ in range(14):
        s = rec.state()
        if s["activationMode"] or s["levelUpPause"]:
            break
        # The gestures in teaching order: a free word, a crossing, a letter worn out; then whatever fits.
        move = None
        for want in ("free", "cross", "wear"):
            if want not in shown:
                move = pick_move(s, want)
                if move:
                    shown.add(want)
                    break
        if not move:
            move = pick_move(s, "free") or pick_move(s, "cross") or pick_move(s, "wear")
        if not move:
            sys.exit("record_tutorial: no card fits the board")
        write_word(rec, *move)
    missing = {"free", "cross", "wear"} - shown
    if missing:
        sys.exit("record_tutorial: the run never showed " + ", ".join(sorted(missing)))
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
    rec.lines.append("move %d,%d" % near[0])
    rec.hold(0.4)
    rec.lines.append("tap %d,%d" % near[0])
    rec.hold(1.8)


def pan_commands(rec):
    """The square's top for every picture, eased from one part to the next, as ffmpeg commands."""
    tops = []
    current = FOCUS[rec.focus[0]] if rec.focus else 0
    start, goal, step = current, current, PAN_SHOTS
    for part in rec.focus:
        target = FOCUS[part]
        if target != goal:
            start, goal, step = current, target, 0
        if step < PAN_SHOTS:
            step += 1
            t = step / PAN_SHOTS
            current = start + (goal - start) * (3 * t * t - 2 * t * t * t)  # smoothstep
        tops.append(int(round(current)))
    return "".join("%.3f crop y %d;\n" % (i / FPS, y) for i, y in enumerate(tops))


def encode(rec, out):
    pattern = os.path.join(rec.work, "f%04d.png")
    commands = os.path.join(rec.work, "pan.txt")
    with open(commands, "w") as f:
        f.write(pan_commands(rec))
    chain = ("sendcmd=f=%s,crop=%d:%d:0:%d,scale=%d:%d:flags=lanczos,format=yuv420p"
             % (commands, CROP, CROP, FOCUS[rec.focus[0]], SIZE, SIZE))
    for crf in (28, 32, 36, 40):
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-framerate", str(FPS),
                        "-i", pattern, "-vf", chain, "-c:v", "libx264", "-preset", "veryslow",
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
