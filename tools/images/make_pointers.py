#!/usr/bin/env python3
"""Draws the two pointer sprites from geometry, so both are ours.

  assets/images/cursor.png  the desktop mouse cursor: a white arrow with a
                            dark outline, its tip (the hotspot) at (4, 4)
  assets/images/finger.png  the pointing hand of the first level's tutorial
                            and of screen recordings: index finger up, the
                            fingertip (hotspot) at (54, 6)

Both are white and near-black only, so a sprite colour can tint them. The
shapes are signed-distance outlines (capsules, rounded boxes, a polygon):
the fill is where the distance is below -outline, the dark rim up to 0.
Same PNG writer and edge sampling as make_images.py; no time stamps.

Run from anywhere:  python3 tools/images/make_pointers.py
Check only:         python3 tools/images/make_pointers.py --check
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_images import coverage, png, write_or_check  # noqa: E402

INK = (26, 30, 44)  # the outline: the board's navy, darker


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)
    t = max(0.0, min(1.0, t))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def polygon_sdf(verts):
    def sdf(x, y):
        d = min(seg_dist(x, y, *verts[i], *verts[(i + 1) % len(verts)]) for i in range(len(verts)))
        inside = False
        j = len(verts) - 1
        for i in range(len(verts)):
            xi, yi = verts[i]
            xj, yj = verts[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                inside = not inside
            j = i
        return -d if inside else d

    return sdf


def capsule(ax, ay, bx, by, r):
    return lambda x, y: seg_dist(x, y, ax, ay, bx, by) - r


def rounded_box(left, top, right, bottom, r):
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - r, (bottom - top) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

    return sdf


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def sprite(size, sdf, rim):
    """White fill, dark rim of `rim` pixels, transparent outside."""
    outer = coverage(size, lambda x, y: sdf(x, y) <= 0)
    inner = coverage(size, lambda x, y: sdf(x, y) <= -rim)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            a, w = outer[y][x], inner[y][x]
            # Under the rim the colour is the ink; where the fill covers, white.
            k = w / a if a > 0 else 1.0
            color = [round(i + (255 - i) * k) for i in INK]
            row += color + [round(255 * a)]
        rows.append(row)
    return png(size, size, 6, rows)


def cursor():
    """64 px arrow; the tip sits on the pointer."""
    arrow = polygon_sdf([(4, 4), (4, 50), (15.5, 39.5), (24, 58.5), (32.5, 54.5), (24, 36), (39, 36)])
    return sprite(64, arrow, 3.2)


def finger():
    """128 px pointing hand: index finger up, three folded fingers, a thumb."""
    index = capsule(54, 17, 54, 70, 11.5)
    palm = rounded_box(38, 58, 100, 122, 18)
    folded = [capsule(x, 66, x, 74, 9.5) for x in (70.5, 84, 96)]
    thumb = capsule(42, 92, 24, 72, 10)
    return sprite(128, union(index, palm, thumb, *folded), 4.5)


IMAGES = {
    os.path.join("assets", "images", "cursor.png"): cursor,
    os.path.join("assets", "images", "finger.png"): finger,
}


def main():
    return write_or_check(IMAGES, __doc__)

if __name__ == "__main__":
    sys.exit(main())
