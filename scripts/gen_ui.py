#!/usr/bin/env python3
"""Writes the screens' content: the main, merge, switch, rating, tutorial hand, world map, battle and
flying reward windows, the tap mark, the clips and controllers of the merge screen, the hand and the
flying reward, and the UI sprites of set "UI" (the map's pictures of the ports come from
scripts/gen_map_pictures). The files are committed; run this again after changing a number here:

    /usr/bin/python3 scripts/gen_ui.py

It reuses the port generator (scripts/gen_content.py) for the node helpers, the compact JSON writer,
the PNG writer and the crane templates, which the merge screen shows as models.

Layout numbers the screens' code relies on (reference canvas 1080 x 1920, y up, origin at the pivot):

- Main window: the sell button's anchoredPosition x moves between SELL_SHOWN_X and SELL_HIDDEN_X; its
  rectangle and looks reach at most SELL_RIGHT right of its pivot and SELL_LEFT left of it. The boost
  buttons' local x moves between 0 and BOOST_HIDDEN_X. The upgrade bar sits at anchoredPosition y
  BOTTOM_Y with exactly three children named after the upgrade types, in their order.
- Merge window: three source places under bg/fish/shipbox/fishbox_Rotat, each holding first a holder of
  nine crane models (level 1 first); bg/fish/shipbox/box holds the nine result models.
- Hand window: the code sets the world position of bg/Click to the centre of an upgrade item (pivoted
  at its centre for that) or of the sell button; nothing in the window is a raycast target.
- Map window: Root/BG/BG/List holds exactly one card per port, in world order, each with btnUnlock and
  its txtGO, imgOK and txtCount (the price's coin below txtCount).
- The flying reward: the code flies Root/FlyReward by its world position and shows the child of
  Root/FlyReward/Button/fly named after the reward (Bonus_3, the coins); Button/fly bobs under its own
  player. Its window's three advert buttons share one place; the code shows one.
"""

import math
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import gen_content as gc  # noqa: E402

CONTENT = gc.CONTENT
REF_W = 1080  # the reference canvas is 1080 x 1920
NOTCH_BAND = 132  # top band kept free of controls
HOME_BAND = 102  # bottom band kept free of controls
MARGIN = 24  # between two targets, and to the screen's edge

# The code tints the upgrade faces with ACCENT when affordable and "#A6A6A6" when not; their white text
# reads through a dark shadow. Our own faces carry white text at a contrast of at least 4.5:1.
ACCENT = "#F35FF2"
ACCENT_DEEP = gc.shade(ACCENT, 0.72)
SELL_GREEN = "#15803D"
AD_BLUE = "#2F5FD0"
NAVY = "#143152"
INK = "#1E2B47"
WHITE = "#FFFFFF"

SELL_SHOWN_X, SELL_HIDDEN_X = -73, 120
SELL_RIGHT, SELL_LEFT = 73, 115
BOOST_HIDDEN_X = 180
BOTTOM_Y = 80


# ----------------------------------------------------------------------------------------------------
# Contrast, as WCAG measures it


def luminance(h):
    def lin(c):
        c /= 255
        return c / 12.92 if c <= 0.03928 else ((c + 0.055) / 1.055) ** 2.4

    r, g, b = (lin(c) for c in gc.hex_rgb(h))
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((luminance(a), luminance(b)), reverse=True)
    return (la + 0.05) / (lb + 0.05)


# ----------------------------------------------------------------------------------------------------
# Sprites: shapes as signed distances (negative inside), painted with one pixel of smooth edge and
# composited over each other; designed in a 100 x 100 box with y down.


class Shape2D:
    def __init__(self, d, box):
        self.d = d  # (x, y) -> signed distance in design units
        self.box = box  # (x0, y0, x1, y1) in design units, enclosing the inside

    def grown(self, w):
        d = self.d
        x0, y0, x1, y1 = self.box
        return Shape2D(lambda x, y: d(x, y) - w, (x0 - w, y0 - w, x1 + w, y1 + w))

    def ring(self, w):
        """The band of width w centred on the outline."""
        d = self.d
        x0, y0, x1, y1 = self.box
        h = w / 2
        return Shape2D(lambda x, y: abs(d(x, y)) - h, (x0 - h, y0 - h, x1 + h, y1 + h))

    def clip(self, other):
        d, o = self.d, other.d
        a, b = self.box, other.box
        return Shape2D(lambda x, y: max(d(x, y), o(x, y)), (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3])))


def union(*shapes):
    ds = [s.d for s in shapes]
    box = (min(s.box[0] for s in shapes), min(s.box[1] for s in shapes), max(s.box[2] for s in shapes), max(s.box[3] for s in shapes))
    return Shape2D(lambda x, y: min(d(x, y) for d in ds), box)


def circle(cx, cy, r):
    return Shape2D(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, a, b):
    # Close to the true distance for the mild ellipses of coins seen from the side.
    m = min(a, b)
    return Shape2D(lambda x, y: (math.hypot((x - cx) / a, (y - cy) / b) - 1) * m, (cx - a, cy - b, cx + a, cy + b))


def rbox(x0, y0, x1, y1, r=0.0, angle=0.0):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hw, hh = (x1 - x0) / 2, (y1 - y0) / 2
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))

    def d(x, y):
        px, py = x - cx, y - cy
        px, py = px * c + py * s, -px * s + py * c
        qx, qy = abs(px) - hw + r, abs(py) - hh + r
        return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r

    e = math.hypot(hw, hh) if angle else 0
    box = (cx - e, cy - e, cx + e, cy + e) if angle else (x0, y0, x1, y1)
    return Shape2D(d, box)


def capsule(ax, ay, bx, by, r):
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey or 1e-9

    def d(x, y):
        wx, wy = x - ax, y - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
        return math.hypot(wx - ex * t, wy - ey * t) - r

    return Shape2D(d, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polygon(pts, r=0.0):
    """Any simple polygon, its corners rounded by r (which also grows it by r)."""
    n = len(pts)

    def d(x, y):
        best = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        sign = 1.0
        j = n - 1
        for i in range(n):
            xi, yi = pts[i]
            xj, yj = pts[j]
            ex, ey = xj - xi, yj - yi
            wx, wy = x - xi, y - yi
            ee = ex * ex + ey * ey or 1e-9
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / ee))
            bx, by = wx - ex * t, wy - ey * t
            best = min(best, bx * bx + by * by)
            c1, c2, c3 = y >= yi, y < yj, ex * wy > ey * wx
            if (c1 and c2 and c3) or not (c1 or c2 or c3):
                sign = -sign
            j = i
        return sign * math.sqrt(best) - r

    xs, ys = [p[0] for p in pts], [p[1] for p in pts]
    return Shape2D(d, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def arc(cx, cy, radius, a0, a1, w):
    """A stroke of width w along a circle from angle a0 to a1 (degrees, anticlockwise as seen)."""
    p0 = (cx + radius * math.cos(math.radians(a0)), cy - radius * math.sin(math.radians(a0)))
    p1 = (cx + radius * math.cos(math.radians(a1)), cy - radius * math.sin(math.radians(a1)))
    h = w / 2

    def d(x, y):
        a = math.degrees(math.atan2(-(y - cy), x - cx))
        while a < a0:
            a += 360
        if a <= a1:
            return abs(math.hypot(x - cx, y - cy) - radius) - h
        return min(math.hypot(x - p0[0], y - p0[1]), math.hypot(x - p1[0], y - p1[1])) - h

    return Shape2D(d, (cx - radius - h, cy - radius - h, cx + radius + h, cy + radius + h))


def star_points(cx, cy, outer, inner, n=5, turn=90):
    pts = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180 / n)
        rr = outer if i % 2 == 0 else inner
        pts.append((cx + rr * math.cos(a), cy - rr * math.sin(a)))
    return pts


def rgba(h, a=1.0):
    r, g, b = gc.hex_rgb(h)
    return (r / 255, g / 255, b / 255, a)


class Canvas2D:
    def __init__(self, size):
        self.size = size
        self.k = size / 100.0  # pixels per design unit
        self.px = [0.0] * (size * size * 4)  # premultiplied RGBA

    def paint(self, shape, color, alpha=1.0):
        """Paints the inside of `shape` with `color` ("#RRGGBB", or (x, y) -> "#RRGGBB") at `alpha`."""
        k, n, px = self.k, self.size, self.px
        x0, y0, x1, y1 = shape.box
        ix0, iy0 = max(0, int(x0 * k) - 2), max(0, int(y0 * k) - 2)
        ix1, iy1 = min(n, int(x1 * k) + 3), min(n, int(y1 * k) + 3)
        d = shape.d
        fixed = None if callable(color) else rgba(color)
        for iy in range(iy0, iy1):
            y = (iy + 0.5) / k
            row = iy * n
            for ix in range(ix0, ix1):
                x = (ix + 0.5) / k
                cov = 0.5 - d(x, y) * k
                if cov <= 0:
                    continue
                a = (cov if cov < 1 else 1.0) * alpha
                r, g, b, _ = fixed if fixed else rgba(color(x, y))
                i = (row + ix) * 4
                keep = 1 - a
                px[i] = r * a + px[i] * keep
                px[i + 1] = g * a + px[i + 1] * keep
                px[i + 2] = b * a + px[i + 2] * keep
                px[i + 3] = a + px[i + 3] * keep

    def field(self, f):
        """Paints every pixel by f(x, y) -> (hex, alpha) or None, over what is there."""
        k, n, px = self.k, self.size, self.px
        for iy in range(n):
            for ix in range(n):
                v = f((ix + 0.5) / k, (iy + 0.5) / k)
                if v is None:
                    continue
                r, g, b, _ = rgba(v[0])
                a = v[1]
                i = (iy * n + ix) * 4
                keep = 1 - a
                px[i] = r * a + px[i] * keep
                px[i + 1] = g * a + px[i + 1] * keep
                px[i + 2] = b * a + px[i + 2] * keep
                px[i + 3] = a + px[i + 3] * keep

    def rows(self):
        n, px = self.size, self.px
        out = []
        for iy in range(n):
            row = bytearray()
            for ix in range(n):
                i = (iy * n + ix) * 4
                a = px[i + 3]
                if a <= 1e-6:
                    row += b"\x00\x00\x00\x00"
                    continue
                row += bytes(max(0, min(255, int(round(px[i + c] / a * 255)))) for c in range(3))
                row.append(max(0, min(255, int(round(a * 255)))))
            out.append(bytes(row))
        return out


# The icons' one stroke and palette.
STROKE = 3.4  # outline width, design units (about 9 px at 256)
DETAIL = 2.4  # inner lines
GOLD, GOLD_LIGHT, GOLD_DARK = "#F5B623", "#FFE27A", "#C07F0A"
GREEN, GREEN_LIGHT, GREEN_DARK = "#3CC86A", "#8EE6A4", "#23964B"
BOLT, BOLT_LIGHT, BOLT_DARK = "#FFD23F", "#FFF1A6", "#FF9F1C"
RED = "#F0434B"
SKY = "#3D8BFF"
SHADE = "#DCE3EE"  # the shaded side of white icons, still light under a tint


def vgrad(top, bottom, y0, y1):
    def f(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return gc.mix(top, bottom, t)

    return f


def outlined(cv, parts, stroke=STROKE):
    """Paints the outline around every part, then the parts in order: (shape, colour) pairs."""
    for s, _ in parts:
        cv.paint(s.grown(stroke), INK)
    for s, c in parts:
        cv.paint(s, c)


def coin_face(cx, cy, r):
    """A gold coin seen face on: rim, face and a small star, as (shape, colour) pairs."""
    return [
        (circle(cx, cy, r), vgrad(GOLD_LIGHT, GOLD_DARK, cy - r, cy + r)),
        (circle(cx, cy, r * 0.74), vgrad(GOLD, GOLD_LIGHT, cy - r, cy + r)),
        (polygon(star_points(cx, cy, r * 0.46, r * 0.2), r * 0.04), GOLD_DARK),
    ]


def coin_side(cx, cy, a, b, h):
    """A coin lying flat, seen from above at an angle: its side band and its top, (shape, colour)."""
    side = union(rbox(cx - a, cy, cx + a, cy + h), ellipse(cx, cy + h, a, b))
    return [(side, GOLD_DARK), (ellipse(cx, cy, a, b), vgrad(GOLD_LIGHT, GOLD, cy - b, cy + b))]


def coin_stack(cx, base, a, count, step=7.0):
    b, h = a * 0.42, step * 0.8
    parts = []
    for i in range(count):
        parts += coin_side(cx, base - i * step, a, b, h)
    return parts


def sprite_cash():
    cv = Canvas2D(256)
    note = rbox(8, 26, 74, 66, 6, angle=-12)
    inner = rbox(16, 33, 66, 59, 4, angle=-12)
    stack = coin_stack(68, 80, 19, 4, 8.0)
    for s, _ in [(note, None)] + stack:
        cv.paint(s.grown(STROKE), INK)
    cv.paint(note, GREEN)
    cv.paint(inner.ring(DETAIL), GREEN_DARK)
    cv.paint(circle(40.5, 46, 8.5), GREEN_LIGHT)
    cv.paint(circle(40.5, 46, 8.5).ring(DETAIL), GREEN_DARK)
    for s, c in stack:
        cv.paint(s, c)
    for i in range(4):
        cv.paint(ellipse(68, 80 - i * 8.0, 19, 8).ring(1.6), GOLD_DARK)
    return cv


def sprite_boost():
    cv = Canvas2D(256)
    bolt = polygon([(62, 5), (19, 57), (45, 57), (35, 95), (81, 39), (55, 39), (68, 5)], 1.5)
    cv.paint(bolt.grown(STROKE), INK)
    cv.paint(bolt, vgrad(BOLT_LIGHT, BOLT_DARK, 5, 95))
    # A highlight along the upper stroke.
    cv.paint(polygon([(60, 12), (30, 50), (36, 50), (63, 14)], 0.6), WHITE, 0.55)
    return cv


def sprite_doubleincome():
    cv = Canvas2D(256)
    badge = rbox(6, 20, 94, 80, 16)
    cv.paint(badge.grown(STROKE), INK)
    cv.paint(badge, vgrad(GREEN_LIGHT, GREEN_DARK, 20, 80))
    t = 10.0
    x = union(capsule(16, 34, 40, 66, t / 2), capsule(40, 34, 16, 66, t / 2))
    two = union(arc(66, 42, 11, -40, 165, t), capsule(74.4, 49.1, 55, 66, t / 2), capsule(55, 66, 81, 66, t / 2))
    for g in (x, two):
        cv.paint(g.grown(STROKE * 0.8), INK)
    cv.paint(x, WHITE)
    cv.paint(two, WHITE)
    return cv


def sprite_map():
    cv = Canvas2D(256)
    panels = [
        polygon([(8, 30), (36, 22), (36, 88), (8, 96)], 1),
        polygon([(36, 22), (64, 30), (64, 96), (36, 88)], 1),
        polygon([(64, 30), (92, 22), (92, 88), (64, 96)], 1),
    ]
    pin = union(circle(68, 30, 15), polygon([(55, 38), (81, 38), (68, 62)], 1))
    for s in panels + [pin]:
        cv.paint(s.grown(STROKE), INK)
    for s, c in zip(panels, ("#9BE28F", "#C9F2B4", "#9BE28F")):
        cv.paint(s, c)
    # A river across the folds and a dashed route.
    river = union(capsule(8, 70, 24, 64, 3.2), capsule(24, 64, 40, 72, 3.2), capsule(40, 72, 56, 66, 3.2), capsule(56, 66, 64, 70, 3.2), capsule(64, 70, 92, 60, 3.2))
    cv.paint(river, SKY)
    for ax, ay, bx, by in ((14, 44, 20, 46), (26, 48, 32, 50), (40, 50, 46, 48), (52, 46, 58, 44)):
        cv.paint(capsule(ax, ay, bx, by, 1.5), "#E0564F")
    for fold in (36, 64):
        cv.paint(rbox(fold - 0.9, 22, fold + 0.9, 96), INK, 0.35)
    cv.paint(pin, vgrad("#FF7A7F", RED, 15, 62))
    cv.paint(circle(68, 30, 6), WHITE)
    return cv


def sprite_ad():
    cv = Canvas2D(256)
    body = rbox(8, 20, 92, 80, 16)
    cv.paint(body.grown(STROKE), INK)
    cv.paint(body, vgrad(WHITE, SHADE, 20, 80))
    play = polygon([(40, 34), (40, 66), (66, 50)], 3)
    cv.paint(play, RED)
    return cv


def sprite_crane():
    cv = Canvas2D(256)
    parts = [
        capsule(30, 90, 36, 44, 3.6),
        capsule(66, 90, 60, 44, 3.6),
        rbox(26, 40, 70, 48, 2),
        rbox(8, 26, 95, 34, 2),
        polygon([(38, 27), (47, 6), (51, 6), (60, 27)], 1),
        rbox(22, 86, 40, 94, 2),
        rbox(56, 86, 74, 94, 2),
        rbox(76, 33, 88, 39, 1),
        rbox(81, 38, 83, 56),
        rbox(71, 55, 93, 69, 2),
    ]
    stays = [capsule(49, 8, 92, 27, 1.6), capsule(49, 8, 12, 27, 1.6)]
    outlined(cv, [(s, WHITE) for s in stays + parts])
    cv.paint(rbox(26, 44, 70, 48), SHADE)
    cv.paint(rbox(8, 30, 95, 34, 2), SHADE)
    for x in (77, 82, 87):
        cv.paint(rbox(x - 0.8, 58, x + 0.8, 66), INK, 0.5)
    return cv


def sprite_merge():
    cv = Canvas2D(256)
    # Three sources whose lines meet in one arrow.
    sources = [circle(13, 18, 8), circle(11, 50, 8), circle(13, 82, 8)]
    lines = [capsule(13, 18, 46, 50, 4.5), capsule(11, 50, 46, 50, 4.5), capsule(13, 82, 46, 50, 4.5)]
    shaft = capsule(44, 50, 70, 50, 7)
    head = polygon([(64, 28), (95, 50), (64, 72)], 2)
    outlined(cv, [(s, WHITE) for s in lines + sources + [shaft, head]])
    cv.paint(polygon([(66, 52), (92, 52), (66, 69)], 0.5), SHADE)
    for c in sources:
        cv.paint(c.grown(-3.2), SHADE)
    return cv


def sprite_income():
    cv = Canvas2D(256)
    coin = coin_face(50, 62, 32)
    arrow = union(polygon([(30, 34), (50, 6), (70, 34)], 2), rbox(42, 30, 58, 58, 2))
    outlined(cv, coin)
    # The arrow's own outline cuts into the coin, so it reads in front of it.
    cv.paint(arrow.grown(STROKE), INK)
    cv.paint(arrow, WHITE)
    cv.paint(rbox(50, 30, 58, 58, 2), SHADE)
    return cv


def sprite_hand():
    cv = Canvas2D(256)
    parts = [
        capsule(44, 12, 44, 52, 8),
        capsule(56, 44, 56, 56, 7.5),
        capsule(67, 47, 67, 59, 7),
        capsule(77, 52, 77, 62, 6.5),
        rbox(32, 46, 84, 88, 14),
        capsule(34, 68, 22, 54, 7),
    ]
    cuff = rbox(34, 84, 80, 98, 3)
    outlined(cv, [(s, WHITE) for s in parts] + [(cuff, SKY)])
    for s in parts[1:4]:
        cv.paint(s.ring(1.6).clip(rbox(0, 0, 100, 52)), INK, 0.55)
    cv.paint(rbox(32, 74, 84, 86, 8), SHADE)
    cv.paint(cuff, SKY)
    cv.paint(circle(44, 14, 3.2), SHADE)
    return cv


def sprite_money24():
    cv = Canvas2D(256)
    stacks = ((26, 74, 4), (72, 78, 5), (49, 88, 6))
    parts = []
    for cx, base, count in stacks:
        parts += coin_stack(cx, base, 17, count, 7.5)
    # One coin stands face on in front of the stacks.
    front = coin_face(22, 80, 15)
    outlined(cv, parts + front[:1])
    for cx, base, count in stacks:
        for i in range(count):
            cv.paint(ellipse(cx, base - i * 7.5, 17, 17 * 0.42).ring(1.4), GOLD_DARK)
    for s, c in front:
        cv.paint(s, c)
    return cv


SACK, SACK_LIGHT, SACK_DARK = "#D39552", "#F2C488", "#9C6230"
ROPE, ROPE_DARK = "#E0483E", "#A8282A"


def sprite_coinsack():
    """The flying reward: a burlap sack of coins tied with a red cord, the game's coin on its belly and
    coins spilt at its foot."""
    cv = Canvas2D(256)
    body = union(ellipse(50, 66, 37, 28), polygon([(41, 31), (59, 31), (72, 50), (28, 50)], 3))
    crown = polygon([(33, 9), (42, 15), (50, 7), (58, 15), (67, 9), (62, 28), (38, 28)], 2.5)
    cord = rbox(36, 25, 64, 34, 4.5)
    emblem = coin_face(50, 67, 15)
    spilt = coin_stack(20, 85, 13, 2, 5.5)
    upright = coin_face(81, 83, 12)

    def burlap(x, y):
        return gc.mix(SACK_LIGHT, SACK_DARK, max(0.0, min(1.0, (x - 22) / 60 + (y - 60) / 160)))

    outlined(cv, [(body, burlap), (crown, burlap)])
    # The folds gathered under the cord, and a soft light on the left of the belly.
    for ax, ay, bx, by in ((44, 36, 39, 48), (56, 36, 61, 48), (50, 36, 50, 44)):
        cv.paint(capsule(ax, ay, bx, by, 1.1), SACK_DARK, 0.8)
    cv.paint(ellipse(31, 62, 6, 12), WHITE, 0.3)
    cv.paint(cord.grown(STROKE * 0.8), INK)
    cv.paint(cord, vgrad(ROPE, ROPE_DARK, 25, 34))
    cv.paint(circle(50, 29.5, 3.2), ROPE_DARK)
    # Coins in front of the sack: their own outlines cut into it.
    cv.paint(emblem[0][0].grown(STROKE * 0.8), INK)
    for s, c in emblem:
        cv.paint(s, c)
    outlined(cv, spilt + upright[:1])
    cv.paint(ellipse(20, 79.5, 13, 13 * 0.42).ring(1.4), GOLD_DARK)
    for s, c in upright:
        cv.paint(s, c)
    return cv


def sprite_star():
    cv = Canvas2D(256)
    star = polygon(star_points(50, 53, 46, 20), 3)
    cv.paint(star.grown(STROKE), INK)
    cv.paint(star, vgrad(GOLD_LIGHT, GOLD, 8, 92))
    # The lower right facets a shade darker.
    cv.paint(polygon([(50, 53), (95, 38), (78, 90), (50, 72)]).clip(star), GOLD_DARK, 0.45)
    return cv


def white_mark(mark):
    """A white mark with the ink outline, for the signs on coloured buttons."""
    cv = Canvas2D(256)
    cv.paint(mark.grown(STROKE), INK)
    cv.paint(mark, WHITE)
    return cv


def sprite_tick():
    return white_mark(union(capsule(18, 52, 40, 74, 8), capsule(40, 74, 82, 28, 8)))


def sprite_close():
    return white_mark(union(capsule(26, 26, 74, 74, 8), capsule(74, 26, 26, 74, 8)))


def sprite_ring():
    cv = Canvas2D(128)
    cv.paint(circle(50, 50, 44).ring(7), WHITE)
    return cv


def sprite_glow():
    cv = Canvas2D(128)

    def f(x, y):
        d = math.hypot(x - 50, y - 50) / 50
        if d >= 1:
            return None
        return (WHITE, (1 - d) ** 2)

    cv.field(f)
    return cv


RAY_COUNT = 14
RAY_TURN = 360 / RAY_COUNT  # a turn by one wedge looks the same: a loop that turns by it is seamless


def sprite_rays():
    cv = Canvas2D(256)
    rays = RAY_COUNT

    def f(x, y):
        dx, dy = x - 50, y - 50
        d = math.hypot(dx, dy) / 50
        if d >= 1 or d < 0.02:
            return None
        a = (math.degrees(math.atan2(dy, dx)) % (360 / rays)) / (360 / rays)
        # Soft-edged wedges, fading outwards.
        edge = min(a, 1 - a) * 2
        w = max(0.0, min(1.0, (edge - 0.45) * 12))
        alpha = w * (1 - d) ** 1.4
        return (WHITE, alpha) if alpha > 0 else None

    cv.field(f)
    return cv


SPRITES = {
    "cash": sprite_cash,
    "boost": sprite_boost,
    "doubleincome": sprite_doubleincome,
    "map": sprite_map,
    "ad": sprite_ad,
    "crane": sprite_crane,
    "merge": sprite_merge,
    "income": sprite_income,
    "hand": sprite_hand,
    "money24": sprite_money24,
    "coinsack": sprite_coinsack,
    "star": sprite_star,
    "tick": sprite_tick,
    "close": sprite_close,
    "ring": sprite_ring,
    "glow": sprite_glow,
    "rays": sprite_rays,
}


# ----------------------------------------------------------------------------------------------------
# Screen elements


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5), amax=None):
    c = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(amax or anchor)}
    if tuple(pivot) != (0.5, 0.5):
        c["pivot"] = list(pivot)
    c["anchoredPosition"] = gc.r3(pos)
    c["sizeDelta"] = gc.r3(size)
    return c


def stretch(inset=(0, 0), offset=(0, 0)):
    """Fills the parent, less `inset` in total on each axis."""
    return rect((0, 0), offset, (-inset[0], -inset[1]), amax=(1, 1))


def el(name, rt, *comps, children=None, active=None, z=None):
    """A UI element; `z` moves it along the UI camera's view (away from the camera when positive)."""
    return gc.node(name, pos=[0, 0, z] if z else None, comps=[rt] + list(comps), children=children, active=active)


def img(color=WHITE, alpha=None, sprite=None, radius=None, raycast=False, aspect=False):
    c = {"type": "Image", "color": color}
    if alpha is not None:
        c["alpha"] = gc.r(alpha)
    if sprite:
        c["atlas"] = "UI"
        c["sprite"] = sprite
    if radius:
        c["cornerRadius"] = gc.r(radius)
    if aspect:
        c["preserveAspect"] = True
    c["raycastTarget"] = raycast
    return c


def txt(text, size, color=WHITE, bold=True, align="MiddleCenter"):
    c = {"type": "Text", "text": text, "fontSize": size, "color": color, "alignment": align}
    if bold:
        c["bold"] = True
    c["raycastTarget"] = False
    return c


def screen_texts():
    """The keys of the language table: the English screen texts that have a Chinese text."""
    lines = (CONTENT / "refdata" / "language").read_text(encoding="utf-8").splitlines()
    return {line.split("\t")[0].strip() for line in lines[2:] if line.strip()}


def localised(tree, code_set=()):
    """Puts a LangProxy beside every label whose layout text is a screen text, so it shows in the
    player's language; labels named in `code_set` have their texts set by code, which looks them up."""
    keys = screen_texts()

    def visit(n):
        comps = n.get("components", [])
        label = next((c for c in comps if c["type"] == "Text"), None)
        if label and label["text"] in keys and n["name"] not in code_set:
            if not any(c["type"] == "LangProxy" for c in comps):
                comps.append({"type": "LangProxy"})
        for child in n.get("children", []):
            visit(child)

    visit(tree)
    return tree


def shadow(dist=(0, -8), color="#00000066"):
    return {"type": "Shadow", "effectColor": color, "effectDistance": list(dist)}


TEXT_SHADOW = shadow((2, -3), "#000000A6")
BUTTON = {"type": "Button"}
PRESS = {"type": "ClickEffectProxy"}
# Scales a panel down on tablets and keeps it whole on tall phones.
ADAPT = {"type": "Adapt", "ipadScale": 0.85, "iphoneXScale": 1}
PANEL_TINT, LIST_TINT = "#F4F8FF", "#E3EBF6"


def popup_panel(name, children, adapt=True):
    """The white face of a pop-up, filling its root, with the soft drop shadow under it."""
    comps = [img(PANEL_TINT, radius=56, raycast=True), shadow((0, -12), "#00000066")]
    if adapt:
        comps.append(ADAPT)
    return el(name, stretch(), *comps, children=children)


def label_pill(text, width, size=34):
    """A short label on a dark pill across the lower edge of a round button."""
    return el("lbl", rect((0.5, 0), (0, 0), (width, 48)), img(NAVY, radius=24), children=[el("Text", stretch(), txt(text, size))])


def window_root(name, component, info, children):
    info = dict({"type": "WindowInfo"}, **info)
    return gc.node(name, comps=[stretch(), info, {"type": component}], children=children)


# ----------------------------------------------------------------------------------------------------
# The main window

TOP_Y = -(NOTCH_BAND + 18)  # the top bar and the map button start below the notch band
TOP_H = 132
MAP_SIZE = 150
ITEM_W, ITEM_H, ITEM_GAP = 320, 240, MARGIN
# The advert offer on an upgrade: inside the item's width (the next item is MARGIN away), raised so it
# barely covers the icon.
AD_W, AD_RISE = 160, 16
ITEM_BOTTOM = HOME_BAND - BOTTOM_Y  # the items' lower edge, inside the bar
SELL_Y, SELL_H, SELL_FACE_W = 540, 160, SELL_LEFT + SELL_RIGHT
BOOST_SIZE = 150
BOOST_LABEL_W = 156  # a little wider than the button, still off screen when hidden
BOOST_X = -(MARGIN + BOOST_SIZE / 2)  # the boost buttons' centres, from the right edge
RIGHT_Y = SELL_Y + SELL_H / 2 + 20
BOOST_YS = (95, 305)  # centres above the panel's foot: Boost, then DoubleIncome
AD_TOP = TOP_Y - MAP_SIZE - 44
HINT_Y = AD_TOP - 176 - 40  # below the countdowns
UPGRADES = [("AddCrane", "crane", "ADD CRANE", "20"), ("Merge", "merge", "MERGE", "50"), ("AddIncome", "income", "INCOME", "35")]


def top_bar():
    money = el(
        "txtMoney (1)",
        stretch((150, 0), (50, 0)),
        txt("1.25M", 68),
        shadow((0, -4), "#00000080"),
    )
    cash = el("imgCash", rect((0, 0.5), (62, 0), (132, 132)), img(sprite="cash", aspect=True))
    bg = el("bg", stretch(), img(NAVY, 0.92, radius=TOP_H / 2), shadow((0, -6)), ADAPT, children=[cash, money])
    return el("Top", rect((0.5, 1), (0, TOP_Y), (600, TOP_H), pivot=(0.5, 1)), children=[bg])


def map_button():
    tip = el(
        "iconTip",
        rect((1, 1), (-16, -16), (48, 48)),
        img(WHITE, radius=24),
        shadow((0, -3), "#00000055"),
        # The hint dot pulses, so the second port's affordability catches the eye.
        {"type": "ScaleProxy", "MinScale": 0.85, "MaxScale": 1.2, "Speed": 5},
        children=[el("dot", rect(size=(36, 36)), img("#F0343C", radius=18))],
    )
    return el(
        "btnMap",
        rect((0, 1), (MARGIN + MAP_SIZE / 2, TOP_Y - MAP_SIZE / 2), (MAP_SIZE, MAP_SIZE)),
        img(WHITE, radius=MAP_SIZE / 2, raycast=True),
        shadow(),
        BUTTON,
        PRESS,
        children=[
            el("icon", rect(pos=(0, 10), size=(104, 104)), img(sprite="map", aspect=True)),
            label_pill("MAP", 112),
            tip,
        ],
    )


def speed_up_hint():
    return el("txtAcceleration", rect((0.5, 1), (0, HINT_Y), (960, 110)), txt("TAP TO SPEED UP!", 64, "#FFE45C"), shadow((4, -5), "#000000B3"), {"type": "FlickerProxy"})


def countdowns():
    def pill(name, icon):
        return el(
            name,
            rect(size=(280, 80)),
            img(NAVY, 0.9, radius=40),
            shadow((0, -5)),
            active=False,
            children=[
                el("icon", rect((0, 0.5), (46, 0), (68, 68)), img(sprite=icon, aspect=True)),
                el("Text", stretch((100, 0), (44, 0)), txt("05:00", 44, align="MiddleLeft")),
            ],
        )

    grid = {
        "type": "GridLayoutGroup",
        "cellSize": [280, 80],
        "spacing": [0, 16],
        "constraint": "FixedColumnCount",
        "constraintCount": 1,
        "startCorner": "UpperLeft",
        "startAxis": "Vertical",
        "childAlignment": "UpperLeft",
    }
    return el("AD", rect((0, 1), (MARGIN, AD_TOP), (300, 176), pivot=(0, 1)), grid, children=[pill("DoubleIncome", "doubleincome"), pill("Boost", "boost")])


def boost_panel():
    def unit(name, button, icon, label, y):
        b = el(
            button,
            rect(size=(BOOST_SIZE, BOOST_SIZE)),
            img(AD_BLUE, radius=40, raycast=True),
            shadow(),
            BUTTON,
            PRESS,
            children=[
                el("icon", rect(pos=(-8, 10), size=(96, 96)), img(sprite=icon, aspect=True)),
                el("ad", rect((1, 1), (-4, -2), (60, 60), pivot=(1, 1)), img(sprite="ad", aspect=True)),
                label_pill(label, BOOST_LABEL_W, size=33),
            ],
        )
        return el(name, rect((1, 0), (BOOST_X, y), (BOOST_SIZE, BOOST_SIZE)), children=[b])

    return el(
        "Right",
        rect((1, 0), (0, RIGHT_Y), (200, 420), pivot=(1, 0)),
        children=[unit("Boost", "btnAd (2)", "boost", "SPEED", BOOST_YS[0]), unit("DoubleIncome", "btnAd (3)", "doubleincome", "INCOME", BOOST_YS[1])],
    )


def sell_button():
    face = el(
        "btn",
        rect(pos=((SELL_RIGHT - SELL_LEFT) / 2, 0), size=(SELL_FACE_W, SELL_H)),
        img(SELL_GREEN, radius=40, raycast=True),
        shadow(),
        children=[
            el("imgCoin", rect((0.5, 1), (-54, -40), (46, 46)), img(sprite="coin_02", aspect=True)),
            el("lbl", rect((0.5, 1), (30, -40), (104, 52)), txt("SELL", 40, align="MiddleLeft")),
            el("txtMoney", rect((0.5, 0), (0, 46), (176, 60)), txt("1.25K", 46), TEXT_SHADOW),
        ],
    )
    return el(
        "btnSell",
        rect((1, 0), (SELL_SHOWN_X, SELL_Y), (2 * SELL_RIGHT, SELL_H)),
        img(alpha=0, raycast=True),
        BUTTON,
        PRESS,
        children=[face],
    )


def upgrade_item(name, icon, label, price, x):
    face = el(
        "btn",
        stretch(),
        img(WHITE, radius=56),
        shadow((0, -8), "#00000059"),
        children=[
            el("iconBg", rect((0.5, 1), (0, -66), (112, 112)), img(WHITE, 0.25, radius=56)),
            el("icon", rect((0.5, 1), (0, -66), (100, 100)), img(sprite=icon, aspect=True)),
            el("lbl", rect((0.5, 1), (0, -146), (300, 44)), txt(label, 36), TEXT_SHADOW),
            el("imgCoin", rect((0.5, 0), (-84, 46), (52, 52)), img(sprite="coin_02", aspect=True)),
            el("txtMoney", rect((0.5, 0), (30, 46), (170, 60)), txt(price, 46, align="MiddleLeft"), TEXT_SHADOW),
        ],
    )
    ad = el(
        "btnAd",
        rect((1, 1), (-AD_W / 2, AD_RISE), (AD_W, 132)),
        img(alpha=0, raycast=True),
        BUTTON,
        children=[
            el(
                "bg",
                rect(size=(AD_W, 76)),
                img(AD_BLUE, radius=38),
                shadow((0, -5)),
                children=[
                    el("ad", rect((0, 0.5), (34, 0), (50, 50)), img(sprite="ad", aspect=True)),
                    el("Text", rect((0, 0.5), (107, 0), (94, 50)), txt("FREE", 34)),
                ],
            )
        ],
    )
    # Pivoted at its centre: the tutorial's hand points at an item's position.
    return el(
        name,
        rect((0.5, 0), (x, ITEM_BOTTOM + ITEM_H / 2), (ITEM_W, ITEM_H)),
        img(alpha=0, raycast=True),
        BUTTON,
        PRESS,
        children=[face, ad],
    )


def upgrade_bar():
    step = ITEM_W + ITEM_GAP
    items = [upgrade_item(n, i, l, p, (k - 1) * step) for k, (n, i, l, p) in enumerate(UPGRADES)]
    width = 3 * ITEM_W + 2 * ITEM_GAP
    return el("Bottom", rect((0.5, 0), (0, BOTTOM_Y), (width, 330), pivot=(0.5, 0)), children=items)


# The flying reward: the code moves Root/FlyReward's world position over the port (it enters from just
# off the right edge and wanders between x -2 and 2, y -4 and 2 in the UI camera's units) and shows the
# look of its reward among Button/fly's children; Button/fly bobs under its own player, so the bob
# never fights the code's path.
FLY_SIZE = 180  # the tap target, and the glow round the look
FLY_SACK, FLY_SACK_Y = 136, 12  # the sack's size and its centre above the target's
FLY_RAYS = 300
FLY_TAG_W, FLY_TAG_H, FLY_TAG_Y = 160, 52, 6  # the tag's lower edge above the target's
FLY_CYCLE = 1.6
FLY_BOB = 10  # how far the look rises at the top of its bob
FLY_PULSE = 1.04  # the sack's scale at the top of its bob


def fly_reward():
    tag = el(
        "tag",
        rect((0.5, 0), (0, FLY_TAG_Y), (FLY_TAG_W, FLY_TAG_H)),
        img(AD_BLUE, radius=FLY_TAG_H / 2),
        shadow((0, -4)),
        children=[
            el("ad", rect((0, 0.5), (34, 0), (46, 46)), img(sprite="ad", aspect=True)),
            el("Text", rect((0, 0.5), (107, 0), (94, 46)), txt("FREE", 34)),
        ],
    )
    sack = el(
        "Bonus_3",
        stretch(),
        children=[
            el("rays", rect(size=(FLY_RAYS, FLY_RAYS)), img("#FFE27A", sprite="rays")),
            el("sack", rect(pos=(0, FLY_SACK_Y), size=(FLY_SACK, FLY_SACK)), img(sprite="coinsack", aspect=True), shadow((0, -6), "#00000040")),
            tag,
        ],
    )
    button = el(
        "Button",
        rect(size=(FLY_SIZE, FLY_SIZE)),
        img("#FFC93C", sprite="glow", raycast=True),
        BUTTON,
        PRESS,
        # The look bobs about its place (one cycle of the clip's pulse) while the flight moves the button.
        children=[
            el(
                "fly",
                stretch(),
                {"type": "AnimationPlayer", "controller": "FlyReward"},
                {"type": "FloatProxy", "FloatMul": FLY_BOB / 2, "FloatSpeed": gc.r(2 * math.pi / FLY_CYCLE)},
                children=[sack],
            )
        ],
    )
    # Inactive: the code shows it when a reward flies.
    return el("FlyReward", rect(size=(FLY_SIZE, FLY_SIZE)), active=False, children=[button])


def fly_reward_clip():
    top = FLY_CYCLE / 2
    curves = [
        curve("Bonus_3/sack", "scale", [(0, 1), (top, FLY_PULSE), (FLY_CYCLE, 1)]),
        curve("Bonus_3/rays", "rotation", [(0, (0, 0, 0)), (FLY_CYCLE, (0, 0, -RAY_TURN))], "linear"),
    ]
    return {"name": "fly_reward", "length": FLY_CYCLE, "loop": True, "curves": curves}


FLY_REWARD_CONTROLLER = {
    "name": "FlyReward",
    "defaultState": "Bob",
    "states": [{"name": "Bob", "clip": "fly_reward"}],
}


CONFETTI = [
    "#FF4D6D",  # red
    "#FFD23F",  # yellow
    "#3BCEAC",  # teal
    "#4D8BFF",  # blue
    "#B45CFF",  # purple
    "#FF8C42",  # orange
]


def confetti():
    # Each piece is born with one colour of the palette and keeps it, fading out at the end of its life.
    # Canvas units: 1 world unit of the UI camera is a tenth of the screen height, 192 reference pixels.
    keys = [{"t": 0, "color": "#FFFFFF"}, {"t": 0.85, "color": "#FFFFFF"}, {"t": 1, "color": "#FFFFFF", "alpha": 0}]
    fx = {
        "type": "ParticleEffect",
        "duration": 1,
        "loop": False,
        "playOnAwake": False,
        "emissionRate": 0,
        "bursts": [{"time": 0, "count": 80}],
        "maxParticles": 100,
        "startLifetime": [1.5, 2.5],
        "startSpeed": [2.5, 5.0],
        "startSize": [0.08, 0.15],
        "shape": {"type": "cone", "angle": 55, "radius": 0.8},
        "gravity": 0.45,
        "space": "world",
        "sizeOverLife": [{"t": 0, "size": 0.4}, {"t": 0.08, "size": 1}, {"t": 0.85, "size": 1}, {"t": 1, "size": 0.6}],
        "colorOverLife": keys,
        "startColor": CONFETTI,
    }
    return gc.node("fx_ConfettiUI", pos=[0, 380, 0], comps=[fx])


def main_window():
    root = el(
        "Root",
        stretch(),
        children=[speed_up_hint(), top_bar(), countdowns(), map_button(), boost_panel(), sell_button(), upgrade_bar(), fly_reward()],
    )
    return window_root(
        "Win_MainWindow",
        "MainWindow",
        {"windowType": "Normal", "group": 0, "openAnimType": "None", "mask": False},
        [
            el("imgCtrl", stretch(), img(alpha=0, raycast=True), {"type": "EventTrigger"}),
            el("Point", rect()),
            root,
            confetti(),
        ],
    )
# ----------------------------------------------------------------------------------------------------
# Crane models for the merge screen: the visual parts of the port's crane templates, centred, turned to
# a three-quarter view and scaled to a height in canvas units. The UI camera looks along +z with y up.

CRANE_PARTS = ("Legs", "Bogies", "Frame", "Boom")  # the stock and pick-up containers stay on the quay
VIEW_PITCH = -14  # looking down a little: the top leans towards the camera
SOURCE_HEIGHT, RESULT_HEIGHT = 440, 650


def shapes_only(n):
    """A copy of a node and its subtree with no component but its shapes."""
    out = {k: v for k, v in n.items() if k in ("name", "active", "position", "rotation", "scale")}
    comps = [c for c in n.get("components", []) if c["type"] == "Shape"]
    if comps:
        out["components"] = comps
    kids = [shapes_only(c) for c in n.get("children", [])]
    if kids:
        out["children"] = kids
    return out


def shape_corners(c):
    sx, sy, sz = c.get("size", [1, 1, 1])
    ox, oy, oz = c.get("offset", [0, 0, 0])
    if c.get("shape") == "hull":
        xs = [p[0] * sx for p in c["profile"]]
        ys = [p[1] * sy for p in c["profile"]]
        lo, hi = (min(xs), min(ys), -sz / 2), (max(xs), max(ys), sz / 2)
    else:
        lo, hi = (-sx / 2, -sy / 2, -sz / 2), (sx / 2, sy / 2, sz / 2)
    return [
        (ox + (hi[0] if i & 1 else lo[0]), oy + (hi[1] if i & 2 else lo[1]), oz + (hi[2] if i & 4 else lo[2]))
        for i in range(8)
    ]


def model_points(n, place=lambda p: p):
    """Corners of every shape below `n`, in the space `place` maps n's parent space to."""
    q = gc.q_euler(n.get("rotation", [0, 0, 0]))
    t = n.get("position", [0, 0, 0])
    k = n.get("scale", [1, 1, 1])

    def here(p):
        v = gc.q_rotate(q, (p[0] * k[0], p[1] * k[1], p[2] * k[2]))
        return place((v[0] + t[0], v[1] + t[1], v[2] + t[2]))

    pts = []
    for c in n.get("components", []):
        if c["type"] == "Shape":
            pts += [here(p) for p in shape_corners(c)]
    for child in n.get("children", []):
        pts += model_points(child, here)
    return pts


def bounds(pts):
    return [min(p[i] for p in pts) for i in range(3)], [max(p[i] for p in pts) for i in range(3)]


MODEL_DEPTH = [0.0]  # the deepest half-extent along z of any model, canvas units, for the report


def crane_model(level, height, yaw):
    tmpl = gc.crane(level)
    parts = [shapes_only(c) for c in tmpl["children"] if c["name"] in CRANE_PARTS]
    lo, hi = bounds([p for c in parts for p in model_points(c)])
    centre = [(a + b) / 2 for a, b in zip(lo, hi)]
    q_yaw = gc.q_euler([0, yaw, 0])
    q_view = gc.q_mul(gc.q_euler([VIEW_PITCH, 0, 0]), q_yaw)
    seen = [gc.q_rotate(q_view, tuple(p[i] - centre[i] for i in range(3))) for c in parts for p in model_points(c)]
    vlo, vhi = bounds(seen)
    k = height / (vhi[1] - vlo[1])
    MODEL_DEPTH[0] = max(MODEL_DEPTH[0], k * max(abs(vlo[2]), abs(vhi[2])))
    shift = gc.q_rotate(q_yaw, tuple(-a for a in centre))
    view = gc.node("View", pos=shift, rot=[0, yaw, 0], children=parts)
    return gc.node(f"Crane_{level}", rot=[VIEW_PITCH, 0, 0], scale=[k, k, k], children=[view], active=level == 1)


def crane_holder(name, height, yaw):
    return gc.node(name, children=[crane_model(n, height, yaw) for n in range(1, 10)])


# ----------------------------------------------------------------------------------------------------
# The merge window and its clip

MERGE_PLACES = [  # name, canvas position (z: farther from the camera), the model's yaw
    ("Back", (0, 280, 120), 200),
    ("Left", (-260, -60, 0), 215),
    ("Right", (260, -60, 0), 145),
]
RESULT_POS = (0, 40, 0)
MERGE_MEET = (0, 60)
MERGE_LENGTH = 2.4
MERGE_REVEAL = 1.3  # the result appears; the merge is carried out
SOURCES = "fish/shipbox/fishbox_Rotat"
RESULT = "fish/shipbox/box"


def fx_burst():
    fx = {
        "type": "ParticleEffect",
        "duration": 1,
        "loop": False,
        "playOnAwake": True,
        "emissionRate": 0,
        "bursts": [{"time": 0, "count": 40}],
        "maxParticles": 50,
        "startLifetime": [0.5, 1.0],
        "startSpeed": [1.5, 3.5],
        "startSize": [0.06, 0.14],
        "shape": {"type": "sphere", "radius": 0.3},
        "gravity": 0.15,
        "space": "world",
        "sizeOverLife": [{"t": 0, "size": 1}, {"t": 1, "size": 0.3}],
        "colorOverLife": [{"t": 0, "color": "#FFFFFF"}, {"t": 0.4, "color": "#FFE27A"}, {"t": 1, "color": "#FFB020", "alpha": 0}],
    }
    return gc.node("fx_Burst", pos=[RESULT_POS[0], RESULT_POS[1], -400], comps=[fx], active=False)


def merge_window():
    places = [
        el(name, rect(pos=pos[:2], size=(SOURCE_HEIGHT, SOURCE_HEIGHT)), z=pos[2], children=[crane_holder("Cranes", SOURCE_HEIGHT, yaw)])
        for name, pos, yaw in MERGE_PLACES
    ]
    result = gc.node("box", pos=RESULT_POS, children=[crane_model(n, RESULT_HEIGHT, 215) for n in range(1, 10)])
    shipbox = el("shipbox", stretch(), children=[el("fishbox_Rotat", stretch(), children=places), result])
    title = txt("MERGE!", 110, "#FFFFFF")
    bg = el(
        "bg",
        stretch(),
        img("#0B1A2E", 0.25, raycast=True),
        {"type": "AnimationPlayer", "controller": "MergeWindow"},
        {"type": "AnimCallback"},
        children=[
            el("rays", rect(pos=RESULT_POS[:2], size=(1300, 1300)), img("#FFE9A6", 0.55, sprite="rays"), active=False),
            el("glow", rect(pos=RESULT_POS[:2], size=(1000, 1000)), img("#FFD66B", 0.7, sprite="glow")),
            el("fish", stretch(), ADAPT, children=[shipbox]),
            el("flash", rect(pos=RESULT_POS[:2], size=(700, 700)), img(WHITE, 0.95, sprite="glow"), active=False),
            fx_burst(),
            el("txtMerge", rect(pos=(0, 640), size=(960, 150)), title, shadow((5, -7), "#000000A0")),
            el("txtLevelUp", rect(pos=(0, 640), size=(960, 150)), txt("LEVEL UP!", 110, "#FFE45C"), shadow((5, -7), "#000000A0"), active=False),
        ],
    )
    return window_root("Win_MergeWindow", "MergeWindow", {"windowType": "Modal", "group": 0, "mask": True, "closeOnEmpty": False}, [bg])


def v3(a):
    return [a, a, a] if not isinstance(a, (list, tuple)) else list(a)


def keys(prop_keys, kind="vec"):
    if kind == "bool":
        return [{"time": gc.r(t), "value": v} for t, v in prop_keys]
    return [{"time": gc.r(t), "value": gc.r3(v3(v))} for t, v in prop_keys]


def curve(path, prop, pts, interpolation="smooth"):
    c = {"path": path, "property": prop}
    if prop == "active":
        c["keys"] = keys(pts, "bool")
        return c
    if interpolation != "linear":
        c["interpolation"] = interpolation
    c["keys"] = keys(pts)
    return c


def merge_clip():
    curves = []
    meet = (MERGE_MEET[0], MERGE_MEET[1])
    gather0, gather1 = 0.35, 1.1
    for name, pos, _ in MERGE_PLACES:
        path = f"{SOURCES}/{name}"
        curves.append(curve(path, "position", [(0, pos), (gather0, pos), (gather1, (meet[0], meet[1], pos[2]))]))
        curves.append(curve(path, "scale", [(0, 0.6), (0.22, 1.06), (0.32, 1), (0.75, 1), (1.15, 0.04)]))
        curves.append(curve(f"{path}/Cranes", "rotation", [(0, (0, 0, 0)), (gather0, (0, 0, 0)), (1.15, (0, 360, 0))]))
    curves.append(curve(SOURCES, "active", [(0, True), (1.18, False)]))
    r = MERGE_REVEAL
    # Shown a moment before the event, so that the merge is carried out with the result on screen.
    curves.append(curve(RESULT, "active", [(0, False), (r - 0.06, True)]))
    curves.append(curve(RESULT, "scale", [(0, 0.02), (r - 0.06, 0.02), (r + 0.25, 1.14), (r + 0.4, 0.95), (r + 0.55, 1)]))
    curves.append(curve(RESULT, "rotation", [(0, (0, -120, 0)), (r, (0, -120, 0)), (r + 0.55, (0, 0, 0))]))
    curves.append(curve("flash", "active", [(0, False), (r - 0.18, True), (r + 0.14, False)]))
    curves.append(curve("flash", "scale", [(0, 0.2), (r - 0.18, 0.2), (r, 1.6), (r + 0.14, 2.1)]))
    curves.append(curve("glow", "scale", [(0, 0.5), (1.1, 0.7), (r + 0.05, 1.3), (r + 0.5, 1), (MERGE_LENGTH, 1)]))
    curves.append(curve("rays", "active", [(0, False), (r - 0.05, True)]))
    curves.append(curve("rays", "scale", [(0, 0.3), (r - 0.05, 0.3), (r + 0.2, 1.05), (r + 0.4, 1)]))
    curves.append(curve("rays", "rotation", [(0, (0, 0, 0)), (r - 0.05, (0, 0, 0)), (MERGE_LENGTH, (0, 0, -45))], "linear"))
    curves.append(curve("fx_Burst", "active", [(0, False), (r - 0.02, True)]))
    curves.append(curve("txtMerge", "active", [(0, True), (1.15, False)]))
    curves.append(curve("txtMerge", "scale", [(0, 0.3), (0.18, 1.15), (0.3, 1), (0.9, 1), (1.15, 0.6)]))
    curves.append(curve("txtLevelUp", "active", [(0, False), (r + 0.1, True)]))
    curves.append(curve("txtLevelUp", "scale", [(0, 0.3), (r + 0.1, 0.3), (r + 0.28, 1.15), (r + 0.4, 1)]))
    return {
        "name": "merge_window",
        "length": MERGE_LENGTH,
        "loop": False,
        "curves": curves,
        "events": [{"time": r, "function": "MergeOver"}, {"time": MERGE_LENGTH, "function": "CloseMergeWindow"}],
    }


MERGE_CONTROLLER = {
    "name": "MergeWindow",
    "defaultState": "Merge",
    "states": [{"name": "Merge", "clip": "merge_window"}],
}


# ----------------------------------------------------------------------------------------------------
# The rating window, the world switch cover and the tap mark


def rate_window():
    stars = [el(f"star{i + 1}", rect((0, 0.5), (63 + i * 150, 0), (126, 126)), img(sprite="star", aspect=True)) for i in range(5)]
    yes = el(
        "btnYes",
        rect((0.5, 0), (0, 289), (780, 160)),
        img(ACCENT_DEEP, radius=44, raycast=True),
        shadow(),
        BUTTON,
        PRESS,
        children=[el("Text", stretch(), txt("RATE NOW", 52))],
    )
    no = el(
        "btnNo",
        rect((0.5, 0), (0, 110), (780, 150)),
        img("#E4E8EF", radius=40, raycast=True),
        shadow((0, -6), "#00000040"),
        BUTTON,
        PRESS,
        children=[el("Text", stretch(), txt("LATER", 46, "#3A4456"))],
    )
    panel = popup_panel(
        "BG",
        [
            el("txtTitle", rect((0.5, 1), (0, -110), (840, 90)), txt("Enjoying Quayside?", 64, INK)),
            el("txtDesc", rect((0.5, 1), (0, -200), (820, 70)), txt("Would you rate us in the store?", 42, "#4A5670", bold=False)),
            el("Stars", rect((0.5, 1), (0, -340), (726, 130)), children=stars),
            yes,
            no,
        ],
    )
    root = el("Root", rect(pos=(0, 60), size=(900, 860)), children=[panel])
    return window_root(
        "Win_RateWindow",
        "RateWindow",
        {"windowType": "Modal", "group": 0, "openAnimType": "Custom", "closeAnimType": "None", "animTime": 0.3, "mask": True},
        [root],
    )


def switch_window():
    return window_root(
        "Win_SwitchWindow",
        "SwitchWindow",
        {"windowType": "Tips", "group": 0, "openAnimType": "None", "mask": False},
        [el("Switch", stretch(), img("#0E2A47", raycast=True))],
    )


def pill_button(name, label, face, y, text_color=WHITE):
    return el(
        name,
        rect((0.5, 0), (0, y), (700, 160)),
        img(face, radius=44, raycast=True),
        shadow(),
        BUTTON,
        PRESS,
        children=[el("Text", stretch(), txt(label, 52, text_color))],
    )


def game_over_window():
    # The frame's end-of-level window: the port game never ends a level, but the state exists.
    def view(name, title, line, button):
        return popup_panel(
            name,
            [
                el("txtTitle", rect((0.5, 1), (0, -120), (800, 100)), txt(title, 72, INK)),
                el("txtDesc", rect((0.5, 1), (0, -220), (800, 70)), txt(line, 42, "#4A5670", bold=False)),
                button,
            ],
        )

    win = view("win", "WELL DONE!", "The port is ready for more.", pill_button("btnNext", "NEXT", ACCENT_DEEP, 110))
    lose = view("lose", "TRY AGAIN", "The port is waiting for you.", pill_button("btnRestart", "RESTART", AD_BLUE, 110))
    root = el("Root", rect(pos=(0, 60), size=(860, 560)), children=[win, lose])
    return window_root(
        "Win_GameOverWindow",
        "GameOverWindow",
        {"windowType": "Modal", "group": 0, "openAnimType": "Custom", "closeAnimType": "None", "animTime": 0.3, "mask": True},
        [root],
    )


def setting_window():
    # Opened by nothing in the port game: the frame's settings, with no behaviour of their own; a tap
    # outside closes the window (the framework's empty-close area).
    panel = popup_panel(
        "BG",
        [
            el("txtTitle", rect((0.5, 1), (0, -110), (700, 90)), txt("SETTINGS", 64, INK)),
            el("txtDesc", rect((0.5, 0.5), (0, -10), (760, 70)), txt("Your progress is kept on this device.", 42, "#4A5670", bold=False)),
            el("txtHint", rect((0.5, 0), (0, 70), (760, 60)), txt("Tap outside to close", 36, "#7A869A", bold=False)),
        ],
    )
    root = el("Root", rect(pos=(0, 60), size=(860, 520)), children=[panel])
    return window_root(
        "Win_SettingWindow",
        "SettingWindow",
        {"windowType": "Modal", "group": 0, "openAnimType": "Scale", "closeAnimType": "None", "animTime": 0.25, "mask": True, "closeOnEmpty": True},
        [root],
    )


TAP_EXPAND = 0.35  # seconds the mark takes to open
TAP_FADE = (0.16, 0.24, 0.32, 0.40)  # when the dot, then each ring layer, leaves


def tap_mark():
    # The ring opens by its scale; it fades by layers that leave the clip one after another, each
    # activation starting over (UIEnableAnim plays on every enable).
    def leaves(at):
        return {"type": "UIEnableAnim", "UIAnimType": "Position", "StartPos": [0, 0], "EndPos": [0, 1000], "DelayTime": at, "AnimTime": 0}

    layers = [el(f"ring{i + 1}", stretch(), img(WHITE, 0.34, sprite="ring"), leaves(at)) for i, at in enumerate(TAP_FADE[1:])]
    dot = el("dot", rect(size=(40, 40)), img(WHITE, 0.6, radius=20), leaves(TAP_FADE[0]))
    clip = el("clip", stretch(), {"type": "RectMask2D"}, children=layers + [dot])
    return gc.node(
        "Click_BG",
        comps=[rect(size=(120, 120)), {"type": "UIEnableAnim", "UIAnimType": "Scale", "DelayTime": 0, "AnimTime": TAP_EXPAND}],
        children=[clip],
    )


# ----------------------------------------------------------------------------------------------------
# The tutorial's hand, the world map and the battle window

# The code puts bg/Click on the centre of the pointed-at button: an upgrade item, or the sell button,
# whose centre is SELL_RIGHT from the right edge. The hand hangs from its fingertip (its pivot) and is
# tilted so that it comes from the lower left: it never passes the right edge over the sell button.
HAND_SIZE = 184
HAND_TIP = (0.44, 0.975)  # the fingertip in the sprite, fractions from its lower left
HAND_TILT = -24  # degrees about z: the finger points up and a little to the right
HAND_PULL = 20  # how far the hand draws back along its finger between two taps
HAND_SHADOW = (7, -9)
HAND_CYCLE = 0.8
HAND_PRESS = (0.26, 0.4)  # the fingertip touches at the first time and lifts at the second
HAND_PRESSED = 0.9  # the hand's scale while it presses
RING_SIZE = 150
RING_FROM, RING_TO = 0.3, 0.95  # the ring's scale as it opens from the touch
RING_FADE = (0.52, 0.62, 0.72)  # when each faint layer of the ring leaves


def hand_finger():
    """The direction the finger points, in canvas units: the sprite's up, turned by HAND_TILT."""
    a = math.radians(HAND_TILT)
    return (-math.sin(a), math.cos(a))


def hand_rest():
    ux, uy = hand_finger()
    return (-ux * HAND_PULL, -uy * HAND_PULL)


def hand_window():
    layers = [el(f"ring{i + 1}", stretch(), img(WHITE, 0.55, sprite="ring")) for i in range(len(RING_FADE))]
    ring = el("ring", rect(size=(RING_SIZE, RING_SIZE)), active=False, children=layers)
    hand = gc.node(
        "hand",
        rot=[0, 0, HAND_TILT],
        comps=[rect(pos=hand_rest(), size=(HAND_SIZE, HAND_SIZE), pivot=HAND_TIP), img(sprite="hand"), shadow(HAND_SHADOW, "#00000066")],
    )
    click = el("Click", rect(size=(20, 20)), {"type": "AnimationPlayer", "controller": "HandWindow"}, children=[ring, hand])
    return window_root(
        "Win_HandWindow",
        "HandWindow",
        {"windowType": "Tips", "group": 0, "openAnimType": "None", "mask": False, "closeOnEmpty": False},
        [el("bg", stretch(), children=[click])],
    )


def hand_clip():
    rest = (*hand_rest(), 0)
    down, up = HAND_PRESS
    curves = [
        curve("hand", "position", [(0, rest), (down, (0, 0, 0)), (up, (0, 0, 0)), (HAND_CYCLE, rest)]),
        curve("hand", "scale", [(0, 1), (down, HAND_PRESSED), (up, HAND_PRESSED), (HAND_CYCLE, 1)]),
        curve("ring", "active", [(0, False), (down, True)]),
        curve("ring", "scale", [(0, RING_FROM), (down, RING_FROM), (RING_FADE[-1], RING_TO)], "linear"),
    ]
    # The ring fades by layers that leave one after another; they all come back at the loop's start.
    for i, at in enumerate(RING_FADE):
        curves.append(curve(f"ring/ring{i + 1}", "active", [(0, True), (at, False)]))
    return {"name": "guide_hand", "length": HAND_CYCLE, "loop": True, "curves": curves}


HAND_CONTROLLER = {
    "name": "HandWindow",
    "defaultState": "Tap",
    "states": [{"name": "Tap", "clip": "guide_hand"}],
}

# The world map: a white panel over the dimmed screen; a list of one card per port in world order, each
# with its picture (Atlas/UI/port_N, made by scripts/gen_map_pictures from the running game), its name
# and the button that buys it, travels there or shows that it is the port being played.
MAP_W, MAP_H = 960, 1240
MAP_TITLE_H = 150
MAP_PAD = 24
LIST_W, LIST_H = MAP_W - 2 * MAP_PAD, MAP_H - MAP_TITLE_H - MAP_PAD
CARD_W, CARD_H, CARD_GAP = LIST_W - 2 * MAP_PAD, 490, 24
CARD_PAD = 28
NAME_H = 72
PICTURE_W, PICTURE_H = 500, 325  # the pictures are 400 x 260
PICTURE_SOURCE = (400, 260)
GO_W, GO_H = 280, 150
CLOSE_SIZE, CLOSE_IN = 140, 34  # the close button's centre lies CLOSE_IN inside the panel's corner
SUBTLE = "#56627A"
CLOSE_RED = "#E5484D"


def close_button(name):
    """The round red close button in a pop-up's top right corner."""
    return el(
        name,
        rect((1, 1), (-CLOSE_IN, -CLOSE_IN), (CLOSE_SIZE, CLOSE_SIZE)),
        img(CLOSE_RED, radius=CLOSE_SIZE / 2, raycast=True),
        shadow(),
        BUTTON,
        PRESS,
        children=[el("icon", rect(size=(76, 76)), img(sprite="close", aspect=True))],
    )


# The code's colours for the button's face and its shadow: usable, and locked.
GO_GREEN, GO_GREEN_SHADOW = "#27DA1D", "#1E9917"
MAP_PORTS = [("SUNNY HARBOUR", "Port 1"), ("SNOWY PORT", "Port 2")]
GO_TEXT_SHADOW = shadow((0, -4), "#000000A6")


def port_button():
    go = el("txtGO", stretch(), txt("GO", 66), GO_TEXT_SHADOW, active=False)
    here = el("Text", rect((1, 0.5), (78, 0), (132, 64)), txt("HERE", 46), GO_TEXT_SHADOW)
    ok = el("imgOK", rect(pos=(-66, 0), size=(84, 84)), img(sprite="tick", aspect=True), children=[here])
    # The coin is the price's child: the code hides the price, coin and all, once the port is bought.
    coin = el("imgCoin", rect((0, 0.5), (-36, 0), (60, 60)), img(sprite="coin_02", aspect=True))
    count = el("txtCount", rect(pos=(44, 0), size=(150, 70)), txt("80M", 56, align="MiddleLeft"), GO_TEXT_SHADOW, children=[coin], active=False)
    return el(
        "btnUnlock",
        rect((1, 0), (-CARD_PAD - GO_W / 2, CARD_PAD + PICTURE_H / 2), (GO_W, GO_H)),
        img(GO_GREEN, radius=40, raycast=True),
        shadow((0, -8), GO_GREEN_SHADOW),
        BUTTON,
        PRESS,
        children=[go, ok, count],
    )


def map_card(index, name, line, y):
    button = port_button()
    if index > 0:
        # A fresh save: the first port is played, the others wait to be bought (the code decides).
        ok, count = button["children"][1], button["children"][2]
        ok["active"] = False
        count.pop("active")
    return el(
        f"World{index}",
        rect(pos=(0, y), size=(CARD_W, CARD_H)),
        img(WHITE, radius=44),
        shadow((0, -6), "#0000002E"),
        children=[
            el("txtName", rect((0, 1), (CARD_PAD + 4, -24), (540, NAME_H), pivot=(0, 1)), txt(name, 54, INK, align="MiddleLeft")),
            el("txtDesc", rect((1, 1), (-CARD_PAD - 4, -24), (220, NAME_H), pivot=(1, 1)), txt(line, 40, SUBTLE, bold=False, align="MiddleRight")),
            el("imgPort", rect((0, 0), (CARD_PAD + PICTURE_W / 2, CARD_PAD + PICTURE_H / 2), (PICTURE_W, PICTURE_H)), img(sprite=f"port_{index}", radius=28), shadow((0, -6), "#00000040")),
            button,
        ],
    )


def map_window():
    step = CARD_H + CARD_GAP
    cards = [map_card(i, name, line, (len(MAP_PORTS) - 1) * step / 2 - i * step) for i, (name, line) in enumerate(MAP_PORTS)]
    title_y = -MAP_TITLE_H / 2 - 4
    close = close_button("btnClose")
    panel = popup_panel(
        "BG",
        [
            el("icon", rect((0.5, 1), (-282, title_y), (104, 104)), img(sprite="map", aspect=True)),
            el("txtTitle", rect((0.5, 1), (60, title_y), (560, 100)), txt("WORLD MAP", 76, INK)),
            el("BG", rect((0.5, 1), (0, -MAP_TITLE_H), (LIST_W, LIST_H), pivot=(0.5, 1)), img(LIST_TINT, radius=40), children=[el("List", stretch(), children=cards)]),
            close,
        ],
    )
    return window_root(
        "Win_MapWindow",
        "MapWindow",
        {"windowType": "Modal", "group": 1, "openAnimType": "Custom", "closeAnimType": "None", "animTime": 0.3, "mask": True, "closeOnEmpty": True},
        [el("Root", rect(size=(MAP_W, MAP_H)), children=[panel])],
    )


# The flying reward's window: a white panel over the dimmed screen, the reward in a card of its own
# (the icon in a burst of light, the amount below it), one line on what a boost does, and one advert
# button at the foot: the code fills the texts, sets the icon, shows the button of the reward and
# scales the panel in itself.
REWARD_W, REWARD_H = 900, 1000
REWARD_TITLE_Y = -95  # the title's centre, from the panel's top
REWARD_CARD_TOP, REWARD_CARD_W, REWARD_CARD_H = 175, 780, 460
REWARD_ICON, REWARD_ICON_Y = 250, 70  # the icon's centre above the card's centre
REWARD_COUNT_H, REWARD_COUNT_Y = 110, 80  # the amount's centre above the card's lower edge
REWARD_DESC_Y, REWARD_DESC_H = -697, 70
REWARD_BUTTON_W, REWARD_BUTTON_H, REWARD_FOOT = 560, 160, 72  # the button's lower edge above the panel's
REWARD_RAYS_CYCLE = 4.0
REWARD_BUTTONS = [("btnCollect", "COLLECT"), ("btnDoubleIncome", "GET X2"), ("btnBoost", "BOOST")]


def reward_button(name, label, shown):
    return el(
        name,
        rect((0.5, 0), (0, REWARD_FOOT + REWARD_BUTTON_H / 2), (REWARD_BUTTON_W, REWARD_BUTTON_H)),
        img(AD_BLUE, radius=44, raycast=True),
        shadow(),
        BUTTON,
        PRESS,
        active=None if shown else False,
        children=[
            el("ad", rect((0, 0.5), (76, 0), (92, 92)), img(sprite="ad", aspect=True)),
            el("Text", stretch((150, 0), (55, 0)), txt(label, 62), shadow((0, -4), "#00000066")),
        ],
    )


def fly_reward_window():
    icon_y = REWARD_ICON_Y
    card = el(
        "BG",
        rect((0.5, 1), (0, -REWARD_CARD_TOP), (REWARD_CARD_W, REWARD_CARD_H), pivot=(0.5, 1)),
        img(LIST_TINT, radius=40),
        {"type": "RectMask2D"},
        {"type": "AnimationPlayer", "controller": "FlyRewardWindow"},
        children=[
            el("rays", rect(pos=(0, icon_y), size=(620, 620)), img("#FFE9A6", 0.9, sprite="rays")),
            el("glow", rect(pos=(0, icon_y), size=(420, 420)), img("#FFD66B", 0.8, sprite="glow")),
            el("imgIcon", rect(pos=(0, icon_y), size=(REWARD_ICON, REWARD_ICON)), img(sprite="money24", aspect=True)),
            el("txtCount", rect((0.5, 0), (0, REWARD_COUNT_Y), (REWARD_CARD_W - 80, REWARD_COUNT_H)), txt("150", 100, INK)),
        ],
    )
    close = close_button("btnclose")
    buttons = [reward_button(name, label, i == 0) for i, (name, label) in enumerate(REWARD_BUTTONS)]
    panel = popup_panel(
        "BG",
        [
            el("title", rect((0.5, 1), (0, REWARD_TITLE_Y), (640, 100)), txt("FREE CASH", 76, INK)),
            card,
            # Shown for the boosts only: the coins need no words.
            el("Text (1)", rect((0.5, 1), (0, REWARD_DESC_Y), (REWARD_CARD_W, REWARD_DESC_H)), txt("INCOME X2 FOR 5 MIN!", 46, SUBTLE), active=False),
            *buttons,
            close,
        ],
        adapt=False,
    )
    return window_root(
        "Win_FlyRewardWindow",
        "FlyRewardWindow",
        {"windowType": "Modal", "group": 1, "openAnimType": "None", "closeAnimType": "None", "mask": True, "closeOnEmpty": False},
        [el("Root", rect(size=(REWARD_W, REWARD_H)), children=[panel])],
    )


def reward_rays_clip():
    return {
        "name": "fly_reward_window",
        "length": REWARD_RAYS_CYCLE,
        "loop": True,
        "curves": [curve("rays", "rotation", [(0, (0, 0, 0)), (REWARD_RAYS_CYCLE, (0, 0, -RAY_TURN))], "linear")],
    }


FLY_REWARD_WINDOW_CONTROLLER = {
    "name": "FlyRewardWindow",
    "defaultState": "Shine",
    "states": [{"name": "Shine", "clip": "fly_reward_window"}],
}


def battle_window():
    return window_root(
        "Win_BattleWindow",
        "BattleWindow",
        {"windowType": "Normal", "group": 0, "openAnimType": "None", "mask": False},
        [el("imgCtrl", stretch(), img(alpha=0, raycast=True), {"type": "EventTrigger"})],
    )


# ----------------------------------------------------------------------------------------------------
# Checks of the numbers the code and the look rely on, and writing


def check_layout():
    for face, name in ((SELL_GREEN, "sell"), (AD_BLUE, "advert"), (ACCENT_DEEP, "rate now"), (NAVY, "labels")):
        assert contrast(face, WHITE) >= 4.5, f"white on the {name} face: {contrast(face, WHITE):.2f}"
    assert contrast("#E4E8EF", "#3A4456") >= 4.5
    # The sell button: shown at its edge, wholly off screen when hidden.
    assert SELL_SHOWN_X + SELL_RIGHT <= 0 and SELL_HIDDEN_X - SELL_LEFT > 0
    # The boost buttons slide by BOOST_HIDDEN_X; hidden, their left edge is past the screen's right edge.
    assert BOOST_X + BOOST_HIDDEN_X - max(BOOST_SIZE, BOOST_LABEL_W) / 2 > 0
    assert ITEM_BOTTOM + BOTTOM_Y >= HOME_BAND and -TOP_Y >= NOTCH_BAND
    assert 3 * ITEM_W + 2 * ITEM_GAP <= REF_W - 2 * MARGIN
    check_hand()
    check_map()
    check_fly_reward()


HAND_REACH = []  # the hand's reach round the point it shows, for the report


def hand_reach():
    """The least and greatest x and y the hand's painted pixels and shadow reach from the Click point,
    over one tap (canvas units)."""
    cv = sprite_hand()
    n = cv.size
    tip = (HAND_TIP[0] * n, (1 - HAND_TIP[1]) * n)  # pixels, y down
    a = math.radians(HAND_TILT)
    c, s = math.cos(a), math.sin(a)
    rest = hand_rest()
    lo, hi = [1e9, 1e9], [-1e9, -1e9]
    # Along one row a turned coordinate changes linearly, so its extremes lie at the row's painted ends.
    ends = []
    for iy in range(n):
        xs = [ix for ix in range(n) if cv.px[(iy * n + ix) * 4 + 3] > 0.02]
        if xs:
            ends += [(xs[0], iy), (xs[-1] + 1, iy), (xs[0], iy + 1), (xs[-1] + 1, iy + 1)]
    for t in (0.0, 0.25, 0.5, 0.75, 1.0):
        k = HAND_SIZE / n * (1 - t * (1 - HAND_PRESSED))
        ox, oy = rest[0] * (1 - t), rest[1] * (1 - t)
        for px, py in ends:
            x, y = (px - tip[0]) * k, (tip[1] - py) * k
            x, y = x * c - y * s + ox, x * s + y * c + oy
            for sx, sy in ((0, 0), HAND_SHADOW):
                lo = [min(lo[0], x + sx), min(lo[1], y + sy)]
                hi = [max(hi[0], x + sx), max(hi[1], y + sy)]
    return lo, hi


def check_hand():
    lo, hi = hand_reach()
    # Over the sell button, shown against the right edge: the hand and its ring stay on screen.
    assert hi[0] <= -SELL_SHOWN_X - 8, f"the hand reaches {hi[0]:.0f} right of the sell button's centre"
    assert RING_SIZE * RING_TO / 2 <= -SELL_SHOWN_X, "the ring passes the right edge"
    # Over the first upgrade item: the hand stays above the screen's lower edge and right of its left one.
    crane = (REF_W / 2 - (ITEM_W + ITEM_GAP), BOTTOM_Y + ITEM_BOTTOM + ITEM_H / 2)
    assert crane[1] + lo[1] >= 0 and crane[0] + lo[0] >= 0, f"the hand reaches {lo[0]:.0f}, {lo[1]:.0f}"
    HAND_REACH[:] = [lo, hi]


def check_map():
    assert contrast(INK, WHITE) >= 4.5 and contrast(SUBTLE, WHITE) >= 4.5
    assert CLOSE_SIZE >= 132 and GO_H >= 144 and GO_W >= 144
    overhang = CLOSE_SIZE / 2 - CLOSE_IN  # the close button's reach beyond the panel's corner
    assert MAP_W + 2 * overhang <= REF_W - 2 * MARGIN
    assert MAP_H + 2 * overhang <= 1920 - NOTCH_BAND - HOME_BAND
    assert len(MAP_PORTS) * CARD_H + (len(MAP_PORTS) - 1) * CARD_GAP <= LIST_H - 2 * MARGIN
    # A card: the name's row above the picture; the picture and the button side by side.
    assert CARD_PAD + PICTURE_H + MARGIN + 24 + NAME_H <= CARD_H
    assert 2 * CARD_PAD + PICTURE_W + MARGIN + GO_W <= CARD_W
    assert abs(PICTURE_W / PICTURE_H - PICTURE_SOURCE[0] / PICTURE_SOURCE[1]) < 0.01


def check_fly_reward():
    # The flying reward: a thumb's target that holds the sack through its whole bob and the tag.
    assert FLY_SIZE >= 144
    assert FLY_SACK_Y + FLY_SACK * FLY_PULSE / 2 + FLY_BOB <= FLY_SIZE / 2 + 8, "the sack rises out of its target"
    assert FLY_TAG_Y >= 0 and FLY_TAG_W <= FLY_SIZE and FLY_TAG_H >= 44
    # The window: panel and the close button's overhang within the screen; title, card, the boosts' line
    # and the button stacked without touching; the icon and the amount inside the card.
    assert contrast(INK, PANEL_TINT) >= 4.5 and contrast(INK, LIST_TINT) >= 4.5 and contrast(SUBTLE, PANEL_TINT) >= 4.5
    assert REWARD_BUTTON_H >= 144 and REWARD_BUTTON_W >= 144
    overhang = CLOSE_SIZE / 2 - CLOSE_IN
    assert REWARD_W + 2 * overhang <= REF_W - 2 * MARGIN
    assert REWARD_H + 2 * overhang <= 1920 - NOTCH_BAND - HOME_BAND
    title_bottom = -REWARD_TITLE_Y + 50
    card_bottom = REWARD_CARD_TOP + REWARD_CARD_H
    desc_top, desc_bottom = -REWARD_DESC_Y - REWARD_DESC_H / 2, -REWARD_DESC_Y + REWARD_DESC_H / 2
    button_top = REWARD_H - REWARD_FOOT - REWARD_BUTTON_H
    assert title_bottom + MARGIN <= REWARD_CARD_TOP and card_bottom + MARGIN <= desc_top and desc_bottom + MARGIN <= button_top
    icon_bottom = REWARD_CARD_H / 2 - REWARD_ICON_Y + REWARD_ICON / 2  # from the card's top
    assert REWARD_CARD_H / 2 - REWARD_ICON_Y - REWARD_ICON / 2 >= MARGIN
    assert icon_bottom <= REWARD_CARD_H - REWARD_COUNT_Y - REWARD_COUNT_H / 2
    assert REWARD_COUNT_Y - REWARD_COUNT_H / 2 >= MARGIN


def main():
    check_layout()
    gc.write("ui/Win_MainWindow.json", localised(main_window()))
    gc.write("ui/Win_MergeWindow.json", localised(merge_window()))
    gc.write("ui/Win_SwitchWindow.json", localised(switch_window()))
    gc.write("ui/Win_RateWindow.json", localised(rate_window()))
    gc.write("Prefab/Item/Click_BG.json", tap_mark())
    gc.write("AnimationClip/merge_window.json", merge_clip())
    gc.write("AnimationController/MergeWindow.json", MERGE_CONTROLLER)
    gc.write("ui/Win_HandWindow.json", localised(hand_window()))
    gc.write("AnimationClip/guide_hand.json", hand_clip())
    gc.write("AnimationController/HandWindow.json", HAND_CONTROLLER)
    gc.write("ui/Win_MapWindow.json", localised(map_window()))
    gc.write("ui/Win_BattleWindow.json", localised(battle_window()))
    gc.write("ui/Win_GameOverWindow.json", localised(game_over_window()))
    gc.write("ui/Win_SettingWindow.json", localised(setting_window()))
    gc.write("AnimationClip/fly_reward.json", fly_reward_clip())
    gc.write("AnimationController/FlyReward.json", FLY_REWARD_CONTROLLER)
    gc.write("ui/Win_FlyRewardWindow.json", localised(fly_reward_window(), ("title", "Text (1)")))
    gc.write("AnimationClip/fly_reward_window.json", reward_rays_clip())
    gc.write("AnimationController/FlyRewardWindow.json", FLY_REWARD_WINDOW_CONTROLLER)
    write_sprites()
    print(f"merge models reach {MODEL_DEPTH[0]:.0f} canvas units in front of and behind their places")
    lo, hi = HAND_REACH
    print(f"the hand reaches from ({lo[0]:.0f}, {lo[1]:.0f}) to ({hi[0]:.0f}, {hi[1]:.0f}) round the point it shows")


def write_sprites(names=None):
    for name, make in SPRITES.items():
        if names and name not in names:
            continue
        cv = make()
        gc.write_png(CONTENT / "Atlas" / "UI" / f"{name}.png", cv.rows(), cv.size, cv.size)


if __name__ == "__main__":
    if len(sys.argv) > 2 and sys.argv[1] == "--sprites":
        write_sprites(sys.argv[2:])
    else:
        main()
