#!/usr/bin/env python3
"""The game's icon set, drawn from its look: the red hospital cross of the entrance
sign on a white badge, the three specialty colours under it, on the grass green of
the grounds.

    tools/icons/make_icons.py [--out DIR] [--sizes 16,32,180,192,512] [--maskable 192,512]

writes icon-<size>.png for every size (rounded corners, transparent outside) and
icon-maskable-<size>.png for every maskable size (the full square, the badge kept
inside the safe circle a launcher may cut out). Shapes are signed distance fields
with one pixel of anti-aliasing, so every size is drawn sharp rather than scaled."""
import argparse
import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"))
from build_world import SPECIALTY_COLOURS  # noqa: E402
from content_lib import encode_png  # noqa: E402

DEFAULT_OUT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "web", "icons"))
GRASS_TOP, GRASS_BOTTOM = (0.62, 0.82, 0.5), (0.42, 0.66, 0.36)
BADGE, BADGE_SHADE = (0.99, 0.98, 0.96), (0.0, 0.0, 0.0)
CROSS = (0.92, 0.25, 0.28)


def rounded_box(px, py, cx, cy, hw, hh, r):
    """Signed distance from (px, py) to a rounded box centred at (cx, cy)."""
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - r


def circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def over(dst, colour, coverage):
    """`colour` over the premultiplied-free RGBA `dst` with the given coverage (0..1)."""
    if coverage <= 0:
        return dst
    r, g, b, a = dst
    out_a = coverage + a * (1 - coverage)
    if out_a <= 0:
        return dst
    mix = lambda c, d: (c * coverage + d * a * (1 - coverage)) / out_a  # noqa: E731
    return (mix(colour[0], r), mix(colour[1], g), mix(colour[2], b), out_a)


def draw(size, maskable):
    """The icon at `size` pixels as a pixel function for encode_png."""
    s = float(size)
    px_w = 1.0 / s  # one pixel in unit coordinates
    # A maskable icon keeps everything inside the middle 80 % circle.
    scale = 0.72 if maskable else 0.86
    accents = [SPECIALTY_COLOURS[k][:3] for k in sorted(SPECIALTY_COLOURS)]
    small = size <= 32

    def cover(d):
        return min(max(0.5 - d / px_w, 0.0), 1.0)

    def pixel(x, y):
        u, v = (x + 0.5) / s, (y + 0.5) / s
        c = (0.0, 0.0, 0.0, 0.0)
        grass = tuple(GRASS_TOP[i] + (GRASS_BOTTOM[i] - GRASS_TOP[i]) * v for i in range(3))
        bg = -1.0 if maskable else rounded_box(u, v, 0.5, 0.5, 0.5, 0.5, 0.22)
        c = over(c, grass, cover(bg))
        # The badge with a soft shadow under it.
        hw = 0.5 * scale * 0.82
        by = 0.5 - (0.0 if small else 0.04 * scale)
        shadow = rounded_box(u, v, 0.5, by + 0.03 * scale, hw, hw, 0.2 * hw)
        c = over(c, BADGE_SHADE, 0.22 * min(max(0.5 - shadow / (0.05 * scale), 0.0), 1.0) * cover(bg))
        c = over(c, BADGE, cover(rounded_box(u, v, 0.5, by, hw, hw, 0.22 * hw)))
        # The cross, a little above the middle to leave room for the three dots.
        cy = by - (0.0 if small else 0.12 * hw)
        arm, thick = 0.62 * hw, 0.21 * hw
        cross = min(rounded_box(u, v, 0.5, cy, arm, thick, 0.35 * thick),
                    rounded_box(u, v, 0.5, cy, thick, arm, 0.35 * thick))
        c = over(c, CROSS, cover(cross))
        if not small:
            for i, colour in enumerate(accents):
                c = over(c, colour, cover(circle(u, v, 0.5 + (i - 1) * 0.36 * hw, by + 0.78 * hw, 0.11 * hw)))
        return tuple(int(round(min(max(ch, 0.0), 1.0) * 255)) for ch in c)

    return pixel


def write(path, size, maskable):
    with open(path, "wb") as f:
        f.write(encode_png(size, size, draw(size, maskable)))
    print("make_icons:", path)


def main(argv=None):
    parser = argparse.ArgumentParser(description="Draws the game's icons (PNG) from its look.")
    parser.add_argument("--out", default=DEFAULT_OUT, help="folder for the PNGs (default: web/icons)")
    parser.add_argument("--sizes", default="16,32,180,192,512", help="sizes of the rounded icons, comma-separated")
    parser.add_argument("--maskable", default="192,512", help="sizes of the full-square maskable icons ('' for none)")
    args = parser.parse_args(argv)
    try:
        sizes = [int(v) for v in args.sizes.split(",") if v.strip()]
        maskable = [int(v) for v in args.maskable.split(",") if v.strip()]
    except ValueError:
        parser.error("sizes are whole numbers separated by commas, e.g. 32,192")
    if any(n < 8 or n > 2048 for n in sizes + maskable):
        parser.error("every size must be between 8 and 2048 pixels")
    os.makedirs(args.out, exist_ok=True)
    for n in sizes:
        write(os.path.join(args.out, "icon-%d.png" % n), n, False)
    for n in maskable:
        write(os.path.join(args.out, "icon-maskable-%d.png" % n), n, True)


if __name__ == "__main__":
    main()
