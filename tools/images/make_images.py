#!/usr/bin/env python3
"""Draws the game's two bitmap images from geometry, so both are ours.

  assets/images/letter_plate.png      the rounded plate under every letter
                                      (white, tinted by the sprite colour)
  assets/templates/ShowcaseSprite.png the star coin of the showcase scene

Plain Python 3, standard library only. Edges are anti-aliased by 8 x 8
supersampling of each edge pixel; the PNG files carry no time stamp, so every run
writes the same bytes.

Run from anywhere:  python3 tools/images/make_images.py
Check only:         python3 tools/images/make_images.py --check
"""

import argparse
import math
import os
import struct
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
SUB = 8  # supersamples per pixel along each axis


def coverage(size, inside):
    """Share of each pixel's area for which inside(x, y) holds; x and y in
    pixel units, the origin at the image's top-left corner."""
    out = []
    for py in range(size):
        row = []
        for px in range(size):
            # Every shape here is wider than a pixel, so a pixel whose corners
            # and centre agree is wholly in or out; only edge pixels are sampled.
            probe = [inside(px + dx, py + dy) for dx, dy in ((0, 0), (1, 0), (0, 1), (1, 1), (0.5, 0.5))]
            if all(probe) or not any(probe):
                row.append(1.0 if probe[0] else 0.0)
                continue
            hits = 0
            for sy in range(SUB):
                y = py + (sy + 0.5) / SUB
                for sx in range(SUB):
                    if inside(px + (sx + 0.5) / SUB, y):
                        hits += 1
            row.append(hits / (SUB * SUB))
        out.append(row)
    return out


def rounded_square(left, right, radius):
    def inside(x, y):
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, left + radius), right - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius and left <= x <= right and left <= y <= right

    return inside


def star(cx, cy, outer, inner, points=5):
    """A regular star, one point straight up."""
    verts = []
    for k in range(points * 2):
        r = outer if k % 2 == 0 else inner
        a = -math.pi / 2 + k * math.pi / points
        verts.append((cx + r * math.cos(a), cy + r * math.sin(a)))

    def inside(x, y):
        # even-odd rule over the outline
        hit = False
        j = len(verts) - 1
        for i in range(len(verts)):
            xi, yi = verts[i]
            xj, yj = verts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    return inside


def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def png(width, height, color_type, rows):
    """A PNG of 8-bit samples, each row filtered with "none"; no time stamp."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    ihdr = struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0)
    return (
        b"\x89PNG\r\n\x1a\n"
        + chunk(b"IHDR", ihdr)
        + chunk(b"IDAT", zlib.compress(raw, 9))
        + chunk(b"IEND", b"")
    )


def letter_plate():
    """256 px, white with alpha: an 8 px margin and 48 px corners, so the
    plate sits inside its cell with a little air and reads as a chip."""
    size = 256
    cov = coverage(size, rounded_square(8, 248, 48))
    rows = [[v for c in row for v in (255, round(255 * c))] for row in cov]
    return png(size, size, 4, rows)  # grey + alpha


def showcase_sprite():
    """128 px star coin: a gold disc with a darker ring and a cream star."""
    size = 128
    c = size / 2
    gold, ring, cream = (246, 189, 96), (227, 155, 59), (255, 246, 224)
    coin = coverage(size, disc(c, c, 59.5))
    ring_out = coverage(size, disc(c, c, 50))
    ring_in = coverage(size, disc(c, c, 47))
    mark = coverage(size, star(c, c, 40, 17))
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            band = max(0.0, ring_out[y][x] - ring_in[y][x])
            color = [g + (r - g) * band for g, r in zip(gold, ring)]
            color = [v + (w - v) * mark[y][x] for v, w in zip(color, cream)]
            row += [round(v) for v in color] + [round(255 * coin[y][x])]
        rows.append(row)
    return png(size, size, 6, rows)  # RGBA


IMAGES = {
    os.path.join("assets", "images", "letter_plate.png"): letter_plate,
    os.path.join("assets", "templates", "ShowcaseSprite.png"): showcase_sprite,
}


def write_or_check(images, description):
    """Writes each image of `images` (path -> maker), or with --check reports the stale ones."""
    ap = argparse.ArgumentParser(description=description, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--check", action="store_true", help="fail if a committed image differs")
    args = ap.parse_args()
    stale = 0
    for rel, make in images.items():
        data = make()
        path = os.path.join(ROOT, rel)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                print(f"{rel} is out of date; run {sys.argv[0]}", file=sys.stderr)
                stale += 1
            continue
        with open(path, "wb") as f:
            f.write(data)
        print(f"wrote {rel}", file=sys.stderr)
    return 1 if stale else 0


def main():
    return write_or_check(IMAGES, __doc__)

if __name__ == "__main__":
    sys.exit(main())
