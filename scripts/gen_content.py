#!/usr/bin/env python3
"""Writes the port's content: cranes, ships, containers, worlds, scenery, items, effects, clips and the
coin sprite, as JSON (and one PNG) under content/. The generated files are committed; run this again
after changing a number here:

    python3 scripts/gen_content.py

A crane level is a row of CRANE_LEVELS and a ship model a row of SHIPS: crane() and crane_clips() turn a
crane's row into its template and clips, ship() a ship's row into its template.

Layout numbers the game code relies on (world units, x right, y up, z forward):

- Quay tops at y = 0; sea surface at y = SEA_Y; the ship lane runs along x at z = 0 between two quays
  whose edges are at z = -QUAY_EDGE and z = +QUAY_EDGE.
- Crane places: 7 pairs at CRANE_PAIR_X, even places at z = -CRANE_Z (facing +z, the water), odd ones at
  z = +CRANE_Z (the code turns them by 180 degrees).
- A crane's truck parks 20 units behind it on its land side and stops at 13 to hand over; the crane's
  stock stands STOCK_Z behind it.
- Ships are placed at y = -8.43, turned (0, -90, 0): local +z (the bow) points to world -x.
"""

import json
import math
import random
import struct
import zlib
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
CONTENT = ROOT / "content"

SEA_Y = -9.0
SHIP_Y = -8.43
QUAY_EDGE = 12.0
QUAY_BACK = 62.0
CRANE_Z = 15.0
CRANE_PAIR_X = [-25, -40, -55, -70, -85, -100, -10]
STOCK_Z = -8.0
CRANE_LEG_Z = (-4.5, 2.0)
CONTAINER_L, CONTAINER_H, CONTAINER_W = 3.0, 1.6, 1.5
QUAY_X0, QUAY_X1 = -240.0, 170.0

LEVEL_COLORS = {
    1: "#F7C600",  # yellow
    2: "#F5821F",  # orange
    3: "#E2383F",  # red
    4: "#D63A9E",  # magenta
    5: "#8C52D9",  # purple
    6: "#2F76E0",  # blue
    7: "#12AFA3",  # teal
    8: "#46B83F",  # green
    9: "#D9A521",  # gold
}


# ----------------------------------------------------------------------------------------------------
# Numbers, colours, nodes


def r(v):
    v = round(float(v), 3)
    return 0 if v == 0 else (int(v) if v == int(v) else v)


def r3(v):
    return [r(a) for a in v]


def hex_rgb(h):
    return tuple(int(h[i : i + 2], 16) for i in (1, 3, 5))


def rgb_hex(c):
    return "#" + "".join(f"{max(0, min(255, int(round(a)))):02X}" for a in c)


def shade(h, f):
    return rgb_hex([a * f for a in hex_rgb(h)])


def tint(h, f):
    return rgb_hex([a + (255 - a) * f for a in hex_rgb(h)])


def mix(a, b, t):
    ca, cb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ca, cb)])


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None):
    n = {"name": name}
    if active is not None:
        n["active"] = active
    if pos is not None and any(abs(a) > 1e-9 for a in pos):
        n["position"] = r3(pos)
    if rot is not None and any(abs(a) > 1e-9 for a in rot):
        n["rotation"] = r3(rot)
    if scale is not None and any(abs(a - 1) > 1e-9 for a in scale):
        n["scale"] = r3(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def shape(kind, size, color, offset=None, smooth=False, segments=None, profile=None, shadow=True, alpha=None):
    c = {"type": "Shape", "shape": kind, "size": r3(size), "color": color}
    if alpha is not None:
        c["alpha"] = r(alpha)
    if smooth:
        c["smooth"] = True
    if offset is not None and any(abs(a) > 1e-9 for a in offset):
        c["offset"] = r3(offset)
    if segments is not None:
        c["segments"] = segments
    if profile is not None:
        c["profile"] = [[r(x), r(y)] for x, y in profile]
    if not shadow:
        c["castShadow"] = False
    return c


def box(name, pos, size, color, rot=None, **kw):
    return node(name, pos, rot, comps=[shape("box", size, color, **kw)])


def cyl(name, pos, diameter, height, color, rot=None, segments=12, **kw):
    return node(name, pos, rot, comps=[shape("cylinder", [diameter, height, diameter], color, segments=segments, **kw)])


def cone(name, pos, diameter, height, color, rot=None, segments=10, **kw):
    return node(name, pos, rot, comps=[shape("cone", [diameter, height, diameter], color, segments=segments, **kw)])


def sphere(name, pos, size, color, segments=10, **kw):
    if not isinstance(size, (list, tuple)):
        size = [size, size, size]
    return node(name, pos, comps=[shape("sphere", size, color, segments=segments, **kw)])


def group(name, children, pos=None, rot=None, scale=None):
    return node(name, pos, rot, scale, children=children)


def beam(name, a, b, thickness, color, depth=None):
    """A box from point a to point b (its long axis is the node's y)."""
    d = [b[i] - a[i] for i in range(3)]
    length = math.sqrt(sum(x * x for x in d))
    ux, uy, uz = (x / length for x in d)
    pitch = math.degrees(math.acos(max(-1.0, min(1.0, uy))))
    yaw = math.degrees(math.atan2(ux, uz)) if abs(ux) + abs(uz) > 1e-9 else 0.0
    mid = [(a[i] + b[i]) / 2 for i in range(3)]
    return box(name, mid, [thickness, length, depth if depth is not None else thickness], color, rot=[pitch, yaw, 0])


# ----------------------------------------------------------------------------------------------------
# Quaternions, as the engine turns Euler angles (z, then x, then y) into rotations


def q_axis(deg, axis):
    h = math.radians(deg) / 2
    s = math.sin(h)
    return (axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h))


def q_mul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return (
        aw * bx + ax * bw + ay * bz - az * by,
        aw * by - ax * bz + ay * bw + az * bx,
        aw * bz + ax * by - ay * bx + az * bw,
        aw * bw - ax * bx - ay * by - az * bz,
    )


def q_euler(e):
    return q_mul(q_mul(q_axis(e[1], (0, 1, 0)), q_axis(e[0], (1, 0, 0))), q_axis(e[2], (0, 0, 1)))


def q_rotate(q, v):
    x, y, z, w = q
    u = (x, y, z)

    def cross(a, b):
        return (a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0])

    t = tuple(2 * c for c in cross(u, v))
    c2 = cross(u, t)
    return tuple(v[i] + t[i] * w + c2[i] for i in range(3))


def q_inverse(q):
    return (-q[0], -q[1], -q[2], q[3])


# ----------------------------------------------------------------------------------------------------
# Containers (origin at the bottom centre, 1.6 high so stacks step by 1.6; long side along local x)


def container_parts(color):
    # A dark frame box with the coloured skin over its sides and roof, so the corner posts and the ends
    # (doors) show dark; a lighter band of ribs and a door panel on the +x end.
    L, H, W = CONTAINER_L, CONTAINER_H, CONTAINER_W
    return [
        box("Frame", [0, H / 2, 0], [L, H, W], shade(color, 0.55)),
        box("Skin", [0, H / 2 + 0.01, 0], [L - 0.22, H + 0.02, W + 0.02], color, shadow=False),
        box("Ribs", [0, H / 2, 0], [L * 0.56, H - 0.3, W + 0.04], shade(color, 0.82), shadow=False),
        box("Doors", [L / 2 + 0.01, H / 2, 0], [0.02, H - 0.25, W - 0.25], shade(color, 0.78), shadow=False),
    ]


def container_node(name, color, pos=None, rot=None, active=None):
    return node(name, pos, rot, children=container_parts(color), active=active)


def container_template(n):
    return container_node(f"container_{n}", LEVEL_COLORS[n])


def decor_stack(name, colors, pos):
    """A cheaper stack of containers for the yards: one box each, and dark ends for the whole stack."""
    L, H, W = CONTAINER_L, CONTAINER_H, CONTAINER_W
    kids = [box(f"Box{i}", [0, H * (i + 0.5), 0], [L - 0.16, H - 0.04, W], c) for i, c in enumerate(colors)]
    kids.append(box("Ends", [0, H * len(colors) / 2, 0], [L, H * len(colors) - 0.1, W - 0.12], "#3A3D42", shadow=False))
    return node(name, pos, children=kids)


# ----------------------------------------------------------------------------------------------------
# Cranes


# One row a crane level, its numbers from the ground up:
# - height: the boom node over the quay; reach: the boom's tip in front of the crane (its back end is
#   fixed at BOOM_BACK); halfWidth: half the gantry's width; leg: the legs' thickness; legs: legs a side
#   (a middle one for the tallest);
# - braces: tiers of cross bracing on each side, brace: their thickness; apexRise: the A-frame's top
#   over the boom, apexBeam: its beams' thickness;
# - girders: one box girder (girder: its width) or two (girder: their height, with ties across);
#   house: the machinery house's width; spreader: its colour;
# - extras: "portalMid" (a middle portal beam at the back), "backBrace" (a cross at the back),
#   "midStays" (a third pair of stays), "beacons" (lights on the apex), "tipLight" (a light at the tip).
CRANE_LEVELS = {
    1: dict(height=10.5, reach=18.5, halfWidth=3.42, leg=0.5, legs=2, braces=0, brace=0.24, apexRise=3.85, apexBeam=0.45,
            girders=1, girder=1.05, house=2.48, spreader="#3C4148", extras=()),
    2: dict(height=11.25, reach=18.85, halfWidth=3.54, leg=0.55, legs=2, braces=0, brace=0.26, apexRise=4.2, apexBeam=0.48,
            girders=1, girder=1.1, house=2.56, spreader="#F2B705", extras=()),
    3: dict(height=12.0, reach=19.2, halfWidth=3.66, leg=0.6, legs=2, braces=0, brace=0.28, apexRise=4.55, apexBeam=0.51,
            girders=1, girder=1.15, house=2.64, spreader="#F2B705", extras=("portalMid",)),
    4: dict(height=12.75, reach=19.55, halfWidth=3.78, leg=0.65, legs=2, braces=1, brace=0.3, apexRise=4.9, apexBeam=0.54,
            girders=2, girder=1.36, house=2.72, spreader="#F2B705", extras=("portalMid",)),
    5: dict(height=13.5, reach=19.9, halfWidth=3.9, leg=0.7, legs=2, braces=1, brace=0.32, apexRise=5.25, apexBeam=0.57,
            girders=2, girder=1.4, house=2.8, spreader="#F2B705", extras=("portalMid", "midStays", "tipLight")),
    6: dict(height=14.25, reach=20.25, halfWidth=4.02, leg=0.75, legs=2, braces=1, brace=0.34, apexRise=5.6, apexBeam=0.6,
            girders=2, girder=1.44, house=2.88, spreader="#F2B705", extras=("portalMid", "backBrace", "midStays", "tipLight")),
    7: dict(height=15.0, reach=20.6, halfWidth=4.14, leg=0.8, legs=3, braces=2, brace=0.36, apexRise=5.95, apexBeam=0.63,
            girders=2, girder=1.48, house=2.96, spreader="#F2B705",
            extras=("portalMid", "backBrace", "midStays", "tipLight", "beacons")),
    8: dict(height=15.75, reach=20.95, halfWidth=4.26, leg=0.85, legs=3, braces=2, brace=0.38, apexRise=6.3, apexBeam=0.66,
            girders=2, girder=1.52, house=3.04, spreader="#F2B705",
            extras=("portalMid", "backBrace", "midStays", "tipLight", "beacons")),
    9: dict(height=16.5, reach=21.3, halfWidth=4.38, leg=0.9, legs=3, braces=2, brace=0.4, apexRise=6.65, apexBeam=0.69,
            girders=2, girder=1.56, house=3.12, spreader="#F2B705",
            extras=("portalMid", "backBrace", "midStays", "tipLight", "beacons")),
}
BOOM_BACK = -11.0


class CraneRig:
    """A crane level's row with the numbers its template and its clips share."""

    def __init__(self, n):
        self.n = n
        self.__dict__.update(CRANE_LEVELS[n])
        self.H = self.height
        self.zStock = STOCK_Z  # trolley over the stock
        self.zShip = CRANE_Z  # trolley over the lane centre
        self.boomBack = BOOM_BACK
        self.boomFront = self.reach
        # Hook drop below the trolley: raised, at the stock (box bottom just over a full stock) and over
        # the ship (box bottom a little above the quay top, clear of the tallest bridge house).
        self.hookToBox = 1.9  # hook node to the bottom of the box it carries
        self.dropRaised = 1.3
        self.dropStock = self.H - self.hookToBox - (3 * CONTAINER_H + 0.2)
        self.dropShip = self.H - self.hookToBox - 1.2
        self.cableTop = 0.35

    def has(self, extra):
        return extra in self.extras


def crane(n):
    rig = CraneRig(n)
    col = LEVEL_COLORS[n]
    dark = shade(col, 0.55)
    deep = shade(col, 0.75)
    steel = "#3C4148"
    white = "#F2F2EE"
    H = rig.H
    xs = rig.halfWidth
    lt = rig.leg
    zBackLeg, zFrontLeg = CRANE_LEG_Z
    legZs = [zBackLeg, zFrontLeg] + ([-1.0] if rig.legs == 3 else [])

    legs = []
    bogies = []
    for side, sx in (("L", -xs), ("R", xs)):
        for i, z in enumerate(legZs):
            legs.append(box(f"Leg{side}{i}", [sx, H / 2, z], [lt, H, lt], col))
            bogies.append(box(f"Bogie{side}{i}", [sx, 0.35, z], [lt + 0.5, 0.7, 1.7], steel))
            for k, dz in enumerate((-0.55, 0.55)):
                bogies.append(
                    cyl(f"Wheel{side}{i}{k}", [sx, 0.3, z + dz], 0.6, lt + 0.62, "#23262B", rot=[0, 0, 90], segments=10)
                )
    frame = []
    span = zFrontLeg - zBackLeg
    for side, sx in (("L", -xs), ("R", xs)):
        frame.append(box(f"Sill{side}", [sx, 1.2, (zBackLeg + zFrontLeg) / 2], [lt * 0.9, 0.7, span + lt], deep))
        frame.append(box(f"Top{side}", [sx, H - 0.5, (zBackLeg + zFrontLeg) / 2], [lt * 0.9, 0.8, span + lt], deep))
    for k, z in (("B", zBackLeg), ("F", zFrontLeg)):
        frame.append(box(f"Portal{k}", [0, H - 0.45, z], [2 * xs + lt, 0.9, lt * 0.95], deep))
    if rig.has("portalMid"):
        frame.append(box("PortalMid", [0, H * 0.55, zBackLeg], [2 * xs, 0.55, lt * 0.8], deep))
    # Cross bracing on both sides, in one tier or two.
    tiers = {0: [], 1: [(1.8, H - 1.0)], 2: [(1.8, H * 0.52), (H * 0.52, H - 1.0)]}[rig.braces]
    for side, sx in (("L", -xs), ("R", xs)):
        for t, (y0, y1) in enumerate(tiers):
            frame.append(beam(f"Brace{side}{t}a", [sx, y0, zBackLeg], [sx, y1, zFrontLeg], rig.brace, dark))
            frame.append(beam(f"Brace{side}{t}b", [sx, y0, zFrontLeg], [sx, y1, zBackLeg], rig.brace, dark))
    if rig.has("backBrace"):
        y0, y1 = H * 0.55, H - 0.9
        frame.append(beam("BackBraceA", [-xs, y0, zBackLeg], [xs, y1, zBackLeg], 0.3, dark))
        frame.append(beam("BackBraceB", [xs, y0, zBackLeg], [-xs, y1, zBackLeg], 0.3, dark))
    # A-frame and stays.
    apexY = H + rig.apexRise
    apexZ = -1.0
    for side, sx in (("L", -1.0), ("R", 1.0)):
        frame.append(beam(f"Apex{side}F", [sx * xs * 0.7, H, zFrontLeg], [sx, apexY, apexZ], rig.apexBeam, col))
        frame.append(beam(f"Apex{side}B", [sx * xs * 0.7, H, zBackLeg], [sx, apexY, apexZ], rig.apexBeam, col))
        frame.append(beam(f"Stay{side}F", [sx * 0.8, apexY, apexZ], [sx * 0.7, H + 1.1, rig.boomFront - 1.2], 0.16, steel))
        frame.append(beam(f"Stay{side}B", [sx * 0.8, apexY, apexZ], [sx * 0.7, H + 1.1, rig.boomBack + 1.2], 0.16, steel))
        if rig.has("midStays"):
            frame.append(
                beam(f"Stay{side}M", [sx * 0.8, apexY, apexZ], [sx * 0.7, H + 1.1, rig.boomFront * 0.55], 0.14, steel)
            )
    frame.append(box("ApexTop", [0, apexY, apexZ], [2.6, 0.6, 0.8], deep))
    if rig.has("beacons"):
        for side, sx in (("L", -1.1), ("R", 1.1)):
            frame.append(sphere(f"Beacon{side}", [sx, apexY + 0.55, apexZ], 0.45, "#FF5A3C", segments=8))

    # The boom and what runs on it.
    boomLen = rig.boomFront - rig.boomBack
    boomMid = (rig.boomFront + rig.boomBack) / 2
    boom = []
    if rig.girders == 1:
        boom.append(box("Girder", [0, 0.65, boomMid], [rig.girder, 1.1, boomLen], col))
    else:
        for side, sx in (("L", -0.85), ("R", 0.85)):
            boom.append(box(f"Girder{side}", [sx, 0.7, boomMid], [0.5, rig.girder, boomLen], col))
        # The ties sit a little below the girders' top.
        ties = int(boomLen // 4)
        for i in range(ties + 1):
            z = rig.boomBack + 0.4 + i * (boomLen - 0.8) / ties
            boom.append(box(f"Tie{i}", [0, 0.65 + rig.girder / 2, z], [2.2, 0.18, 0.3], dark))
    boom.append(box("Tip", [0, 0.65, rig.boomFront - 0.2], [2.3, 1.3, 0.4], dark))
    # The machinery house rides over the back legs, clear of the stock below the back reach.
    houseW = rig.house
    houseZ = zBackLeg + 0.6
    boom.append(box("House", [0, 2.0, houseZ], [houseW, 1.6, 2.6], white))
    boom.append(box("HouseStripe", [0, 1.75, houseZ], [houseW + 0.04, 0.3, 2.64], col, shadow=False))
    boom.append(box("HouseRoof", [0, 2.86, houseZ], [houseW + 0.16, 0.12, 2.76], "#9AA2AA"))
    if rig.has("tipLight"):
        boom.append(sphere("TipLight", [0, 1.5, rig.boomFront - 0.2], 0.4, "#FFE27A", segments=8))

    ropes = [cyl(f"Rope{s}", [x, 0, 0], 0.09, 1, "#26292E", segments=6, offset=[0, -0.5, 0]) for s, x in (("L", -0.6), ("R", 0.6))]
    box_node = container_node("Box", col, pos=[0, -rig.hookToBox, 0])
    hook = node(
        "Hook",
        [0, -rig.dropRaised, 0],
        children=[
            box("Spreader", [0, -0.15, 0], [CONTAINER_L + 0.15, 0.3, CONTAINER_W - 0.2], rig.spreader),
            box("Headblock", [0, 0.15, 0], [1.5, 0.35, 0.6], steel),
            box_node,
        ],
    )
    trolley = node(
        "Trolley",
        [0, 0, rig.zStock],
        children=[
            box("Body", [0, 0.05, 0], [2.4, 0.7, 2.0], steel),
            box("Cab", [-1.55, -0.75, 0.2], [1.0, 1.1, 1.2], white),
            box("CabGlass", [-1.55, -0.7, 0.82], [0.85, 0.6, 0.05], "#2B4A6B", shadow=False),
            node("Cable", [0, -rig.cableTop, 0], scale=[1, rig.dropRaised - rig.cableTop, 1], children=ropes),
            hook,
        ],
    )
    boom.append(trolley)

    stock = [container_node(f"C{i}", col, pos=[0, i * CONTAINER_H, rig.zStock]) for i in range(3)]
    get = [
        container_node("G0", col, pos=[-3.4, 0, -9.5], rot=[0, 90, 0]),
        container_node("G1", col, pos=[3.4, 0, -9.5], rot=[0, 90, 0]),
    ]

    comps = [{"type": "GetObjectProxy", "object1": "Boom/Trolley/Hook/Box"}]
    player = {"type": "AnimationPlayer", "controller": "Crane"}
    if n > 1:
        player["override"] = {"crane_01_Get": f"crane_0{n}_Get", "crane_01_Put": f"crane_0{n}_Put"}
    comps.append(player)
    return node(
        f"Crane_{n}",
        comps=comps,
        children=[
            group("Legs", legs),
            group("Bogies", bogies),
            group("Frame", frame),
            node("Boom", [0, H, 0], children=boom),
            group("Containers", stock),
            group("Get", get),
        ],
    )


def curve(path, prop, keys, interpolation="smooth"):
    c = {"path": path, "property": prop}
    if interpolation != "linear":
        c["interpolation"] = interpolation
    c["keys"] = [{"time": r(t), "value": r3(v)} for t, v in keys]
    return c


def hoist_curves(rig, drops):
    """The hook's place and the matching cable length for a list of (time, drop) keys."""
    return [
        curve("Boom/Trolley/Hook", "position", [(t, [0, -d, 0]) for t, d in drops]),
        curve("Boom/Trolley/Cable", "scale", [(t, [1, d - rig.cableTop, 1]) for t, d in drops]),
    ]


def crane_clips(n):
    rig = CraneRig(n)
    raised, atStock, atShip = rig.dropRaised, rig.dropStock, rig.dropShip
    # Both clips start and end with the hook raised over the stock, so Get may follow Put or itself.
    get = {
        "name": f"crane_0{n}_Get",
        "length": 2.4,
        "loop": False,
        "curves": [curve("Boom/Trolley", "position", [(0, [0, 0, rig.zStock])])]
        + hoist_curves(rig, [(0, raised), (0.25, raised), (1.35, atStock), (2.0, atStock), (2.4, raised)]),
    }
    put = {
        "name": f"crane_0{n}_Put",
        "length": 2.6,
        "loop": False,
        "curves": [
            curve(
                "Boom/Trolley",
                "position",
                [(0, [0, 0, rig.zStock]), (0.15, [0, 0, rig.zStock]), (1.0, [0, 0, rig.zShip]), (2.0, [0, 0, rig.zShip]), (2.6, [0, 0, rig.zStock])],
            )
        ]
        + hoist_curves(rig, [(0, raised), (0.9, raised), (1.5, atShip), (1.85, atShip), (2.25, raised), (2.6, raised)]),
    }
    return get, put


CRANE_CONTROLLER = {
    "name": "Crane",
    "parameters": [{"name": "CanPut", "type": "bool", "default": False}],
    "defaultState": "Get",
    "states": [{"name": "Get", "clip": "crane_01_Get"}, {"name": "Put", "clip": "crane_01_Put"}],
    "transitions": [
        {"from": "Get", "to": "Put", "exitTime": 1.0, "conditions": [{"parameter": "CanPut", "mode": "true"}]},
        {"from": "Get", "to": "Get", "exitTime": 1.0, "conditions": [{"parameter": "CanPut", "mode": "false"}]},
        {"from": "Put", "to": "Get", "exitTime": 1.0},
    ],
}


# ----------------------------------------------------------------------------------------------------
# Ships (bow along local +z; the game turns them by (0, -90, 0) so the bow leads towards -x)

# One row a ship model:
# - cols x rows of container slots, aftRows of them behind the bridge;
# - beam, free (freeboard: the deck over the waterline), bow (the bow taper's length);
# - bridge: the bridge house's length, decks: its storeys, house: its width;
# - funnelW, funnelH: the funnel's width and height;
# - hull, funnel, deck: colours.
SHIPS = {
    1: dict(cols=2, rows=2, aftRows=0, beam=5.2, free=1.4, bow=4.5, bridge=3.3, decks=3, house=3.7, funnelW=1.3, funnelH=2.05, hull="#2D6CB5", funnel="#F2C230", deck="#8D9AA3"),
    2: dict(cols=2, rows=3, aftRows=0, beam=6.0, free=1.6, bow=5.0, bridge=3.6, decks=3, house=4.2, funnelW=1.4, funnelH=2.3, hull="#2E8B57", funnel="#E2383F", deck="#9AA59E"),
    3: dict(cols=3, rows=3, aftRows=0, beam=7.0, free=1.8, bow=5.5, bridge=3.9, decks=4, house=4.7, funnelW=1.5, funnelH=2.55, hull="#22395C", funnel="#F5821F", deck="#8A949C"),
    4: dict(cols=3, rows=4, aftRows=1, beam=7.6, free=2.0, bow=6.0, bridge=4.2, decks=4, house=5.2, funnelW=1.6, funnelH=2.8, hull="#D8772A", funnel="#2F76E0", deck="#9A8F86"),
    5: dict(cols=4, rows=4, aftRows=1, beam=8.8, free=2.2, bow=6.5, bridge=4.5, decks=5, house=5.7, funnelW=1.7, funnelH=3.05, hull="#3B4754", funnel="#12AFA3", deck="#8E979F"),
    6: dict(cols=4, rows=5, aftRows=1, beam=9.6, free=2.5, bow=7.0, bridge=4.8, decks=5, house=6.2, funnelW=1.8, funnelH=3.3, hull="#1B2838", funnel="#E2383F", deck="#7E8A94"),
}
ROW_STEP = CONTAINER_L + 0.45
COL_STEP = CONTAINER_W + 0.3


class ShipPlan:
    def __init__(self, n):
        s = SHIPS[n]
        self.n = n
        self.__dict__.update(s)
        self.bridgeLen = self.bridge
        self.sternLen = 1.6 if self.aftRows == 0 else 2.4
        frontRows = self.rows - self.aftRows
        cargoFront = frontRows * ROW_STEP
        cargoAft = self.aftRows * ROW_STEP
        self.length = self.bow + cargoFront + 0.6 + self.bridgeLen + 0.6 + cargoAft + self.sternLen
        L = self.length
        self.zBow = L / 2
        self.zStern = -L / 2
        # Rows in front of the bridge run from the bow taper backwards; the bridge follows, then the rest.
        self.cargoFrontStart = self.zBow - self.bow
        self.zBridgeFront = self.cargoFrontStart - cargoFront - 0.6
        self.zBridgeBack = self.zBridgeFront - self.bridgeLen
        self.rowZs = [self.cargoFrontStart - ROW_STEP * (i + 0.5) for i in range(frontRows)]
        self.rowZs += [self.zBridgeBack - 0.6 - ROW_STEP * (i + 0.5) for i in range(self.aftRows)]
        self.colXs = [COL_STEP * (c - (self.cols - 1) / 2) for c in range(self.cols)]
        self.deckY = self.free + 0.06
        self.slotY = self.deckY + 0.22


def hull_profile(halfBeam, zStern, zBow, bowLen, scale=1.0):
    """Plan outline (x, z) of the hull, anticlockwise seen from above, pointed at the bow."""
    b = halfBeam * scale
    zs = zStern + (1 - scale) * 0.6
    zb = zBow - (1 - scale) * 2.0
    taper = zb - bowLen
    return [
        (0, zb),
        (-b * 0.55, zb - bowLen * 0.3),
        (-b * 0.9, zb - bowLen * 0.65),
        (-b, taper),
        (-b, zs + 1.0),
        (-b * 0.8, zs),
        (b * 0.8, zs),
        (b, zs + 1.0),
        (b, taper),
        (b * 0.9, zb - bowLen * 0.65),
        (b * 0.55, zb - bowLen * 0.3),
    ]


def hull_layer(name, profile, y0, y1, color, shadow=True):
    # The hull shape extrudes its outline along local z; turned by 90 degrees about x, the outline lies
    # flat and the extrusion stands up.
    return node(
        name,
        [0, (y0 + y1) / 2, 0],
        [90, 0, 0],
        comps=[shape("hull", [1, 1, y1 - y0], color, profile=profile, shadow=shadow)],
    )


def ship(n):
    p = ShipPlan(n)
    hb = p.beam / 2
    white = "#F4F4F0"
    parts = []
    prof = hull_profile(hb, p.zStern, p.zBow, p.bow)
    parts.append(hull_layer("HullBottom", hull_profile(hb, p.zStern, p.zBow, p.bow, 0.97), -1.6, 0.0, "#B3362C"))
    parts.append(hull_layer("Hull", prof, 0.0, p.free - 0.28, p.hull))
    parts.append(hull_layer("Sheer", prof, p.free - 0.28, p.free, white, shadow=False))
    parts.append(hull_layer("Deck", hull_profile(hb, p.zStern, p.zBow, p.bow, 0.92), p.free, p.deckY, p.deck, shadow=False))
    # Forecastle and its mast.
    parts.append(hull_layer("Forecastle", hull_profile(hb, p.zBow - p.bow - 0.4, p.zBow, p.bow, 0.9), p.free, p.free + 0.7, p.hull))
    parts.append(cyl("Mast", [0, p.free + 1.9, p.zBow - p.bow * 0.55], 0.16, 2.6, "#E8E8E2", segments=6))
    parts.append(sphere("MastLight", [0, p.free + 3.25, p.zBow - p.bow * 0.55], 0.22, "#FFCF4A", segments=6))
    # Hatch covers under the slots.
    hatchW = p.cols * COL_STEP + 0.1
    for i, z in enumerate(p.rowZs):
        parts.append(box(f"Hatch{i}", [0, p.deckY + 0.11, z], [hatchW, 0.22, CONTAINER_L + 0.25], "#5E6B75"))
    # Bridge house: decks stacked up, windows at the front, wings at the top, funnel behind.
    decks = p.decks
    deckH = 1.0
    bw = p.house
    bz = (p.zBridgeFront + p.zBridgeBack) / 2
    house = []
    for d in range(decks):
        y = p.deckY + deckH * (d + 0.5)
        w = bw * (1 - 0.04 * d)
        house.append(box(f"Deck{d}", [0, y, bz], [w, deckH, p.bridgeLen * (1 - 0.05 * d)], white))
        house.append(box(f"Windows{d}", [0, y + 0.12, bz + p.bridgeLen * (1 - 0.05 * d) / 2 + 0.01], [w * 0.8, 0.3, 0.04], "#2A4866", shadow=False))
    topY = p.deckY + deckH * decks
    house.append(box("Wings", [0, topY + 0.3, p.zBridgeFront - 0.7], [p.beam * 0.98, 0.6, 1.4], white))
    house.append(box("BridgeGlass", [0, topY + 0.35, p.zBridgeFront + 0.01], [p.beam * 0.9, 0.28, 0.04], "#2A4866", shadow=False))
    house.append(box("Roof", [0, topY + 0.65, p.zBridgeFront - 0.7], [p.beam, 0.1, 1.5], "#C9CCCF"))
    house.append(cyl("Radar", [0, topY + 1.05, p.zBridgeFront - 1.1], 0.12, 0.8, "#E8E8E2", segments=6))
    house.append(box("RadarBar", [0, topY + 1.45, p.zBridgeFront - 1.1], [1.2, 0.08, 0.12], "#3C4148"))
    # Lifeboats on both sides.
    for side, sx in (("L", -1), ("R", 1)):
        house.append(
            node(f"Lifeboat{side}", [sx * (bw / 2 + 0.3), p.deckY + deckH * 1.6, bz], comps=[shape("sphere", [0.6, 0.5, 2.0], "#F26A1B", segments=8)])
        )
    parts.append(group("Bridge", house))
    # Funnel: on the bridge house for small ships, over the engine room aft for big ones.
    if p.aftRows == 0:
        fz = p.zBridgeBack + 0.7
        fy = topY
    else:
        fz = p.zStern + p.sternLen * 0.5 + 0.2
        fy = p.deckY
    fh, fw = p.funnelH, p.funnelW
    parts.append(box("Funnel", [0, fy + fh / 2, fz], [fw, fh, 1.4], p.funnel))
    parts.append(box("FunnelBand", [0, fy + fh * 0.62, fz], [fw + 0.04, 0.35, 1.44], white, shadow=False))
    parts.append(box("FunnelTop", [0, fy + fh + 0.1, fz], [fw + 0.02, 0.2, 1.42], "#1E1F22"))
    # Stern flag staff.
    parts.append(cyl("FlagStaff", [0, p.free + 0.8, p.zStern + 0.5], 0.08, 1.6, "#E8E8E2", segments=5))
    parts.append(box("Flag", [0, p.free + 1.35, p.zStern + 0.15], [0.04, 0.45, 0.7], p.funnel, shadow=False))

    slots = []
    for ri, z in enumerate(p.rowZs):
        for ci, x in enumerate(p.colXs):
            slots.append(node(f"Slot_{len(slots)}", [x, p.slotY, z]))
    markers = [
        node("PutRangeUp", [0, p.deckY, p.zBow - 2.0]),
        node("PutRangeDown", [0, p.deckY, p.zStern + 2.0]),
        node("ShipRangeUp", [0, p.deckY, p.zBow]),
        node("ShipRangeDown", [0, p.deckY, p.zStern]),
        node("Container", children=slots),
    ]
    return node(f"ship_0{n}", children=[node("ship", children=markers + [group("Model", parts)])])


# ----------------------------------------------------------------------------------------------------
# Port items


def forklift():
    body = "#F2B705"
    dark = "#2B2E33"
    parts = [
        box("Chassis", [0, 0.75, -0.6], [1.9, 0.7, 3.0], body),
        box("Counterweight", [0, 1.2, -1.9], [2.0, 1.3, 0.7], shade(body, 0.75)),
        box("Seat", [0, 1.35, -0.75], [0.7, 0.5, 0.6], dark),
        box("GuardPostFL", [-0.8, 2.05, 0.5], [0.1, 1.9, 0.1], dark),
        box("GuardPostFR", [0.8, 2.05, 0.5], [0.1, 1.9, 0.1], dark),
        box("GuardPostBL", [-0.8, 2.05, -1.45], [0.1, 1.9, 0.1], dark),
        box("GuardPostBR", [0.8, 2.05, -1.45], [0.1, 1.9, 0.1], dark),
        box("Roof", [0, 3.05, -0.45], [1.8, 0.12, 2.2], body),
        box("MastL", [-0.7, 2.6, 1.05], [0.18, 4.5, 0.25], dark),
        box("MastR", [0.7, 2.6, 1.05], [0.18, 4.5, 0.25], dark),
        box("MastTop", [0, 4.8, 1.05], [1.6, 0.18, 0.25], dark),
        box("Carriage", [0, 0.55, 1.3], [3.0, 0.3, 0.18], "#4A4F57"),
        box("ForkL", [-0.9, 0.14, 2.15], [0.18, 0.1, 1.6], "#4A4F57"),
        box("ForkR", [0.9, 0.14, 2.15], [0.18, 0.1, 1.6], "#4A4F57"),
        box("Light", [0, 3.2, -0.45], [0.35, 0.16, 0.35], "#FF8A1E"),
    ]
    for k, (x, z, d) in enumerate([(-0.95, 0.55, 0.95), (0.95, 0.55, 0.95), (-0.95, -1.5, 0.8), (0.95, -1.5, 0.8)]):
        parts.append(cyl(f"Wheel{k}", [x, d / 2, z], d, 0.4, "#1E2024", rot=[0, 0, 90], segments=10))
    driver = [
        box("Torso", [0, 1.95, -0.7], [0.45, 0.55, 0.3], "#F57C1F"),
        sphere("Head", [0, 2.4, -0.7], 0.32, "#E8B48A"),
        sphere("Hat", [0, 2.55, -0.7], [0.38, 0.2, 0.38], "#FFFFFF", segments=8),
    ]
    return node(
        "forklift",
        children=[
            group("Model", parts + driver),
            # The load bed: containers sit on the forks, long side across the truck.
            node("Container", [0, 0.2, 2.3]),
        ],
    )


def worker():
    vest = "#FFB21E"
    return node(
        "worker",
        children=[
            box("LegL", [-0.1, 0.22, 0], [0.14, 0.44, 0.16], "#2F3D59"),
            box("LegR", [0.1, 0.22, 0], [0.14, 0.44, 0.16], "#2F3D59"),
            box("Body", [0, 0.66, 0], [0.38, 0.46, 0.24], "#3E5C8A"),
            box("Vest", [0, 0.68, 0], [0.41, 0.36, 0.27], vest),
            box("VestStripe", [0, 0.62, 0], [0.42, 0.06, 0.28], "#E8F0F2", shadow=False),
            box("ArmL", [-0.25, 0.66, 0], [0.11, 0.4, 0.13], "#3E5C8A"),
            box("ArmR", [0.25, 0.66, 0], [0.11, 0.4, 0.13], "#3E5C8A"),
            sphere("Head", [0, 1.0, 0], 0.24, "#E8B48A"),
            sphere("HardHat", [0, 1.1, 0], [0.28, 0.16, 0.28], "#FFFFFF", segments=8),
            cyl("HatBrim", [0, 1.06, 0.02], 0.32, 0.03, "#FFFFFF", segments=10, shadow=False),
        ],
    )


# The floating income text: the game places and turns its root (ENERGY_ANGLE), so the clip moves the text
# along world up expressed in the root's own axes.
ENERGY_ANGLE = (50, 110, 5)


def energy_text():
    return node(
        "Energy_text",
        comps=[{"type": "AnimationPlayer", "controller": "Energy_text"}],
        children=[
            node(
                "Energy_text",
                comps=[{"type": "Text3D", "text": "+0", "size": 1.5, "color": "#FFF6C8", "bold": True, "outline": "#5A3A00"}],
            )
        ],
    )


def energy_text_clip():
    up = q_rotate(q_inverse(q_euler(ENERGY_ANGLE)), (0, 1, 0))
    rise = [(0, 0), (0.5, 1.0), (1.5, 2.2)]
    return {
        "name": "Energy_text_Show",
        "length": 1.5,
        # It loops so that a text shown again from the pool goes on from the start of a pass.
        "loop": True,
        "curves": [
            curve("Energy_text", "position", [(t, [u * h for u in up]) for t, h in rise]),
            curve(
                "Energy_text",
                "scale",
                [(0, [0.5] * 3), (0.12, [1.2] * 3), (0.25, [1.0] * 3), (1.05, [1.0] * 3), (1.5, [0.0] * 3)],
            ),
        ],
    }


ENERGY_CONTROLLER = {
    "name": "Energy_text",
    "defaultState": "Show",
    "states": [{"name": "Show", "clip": "Energy_text_Show"}],
    "transitions": [],
}


def fx_fly():
    return node(
        "FxFly",
        comps=[{"type": "RectTransform", "sizeDelta": [80, 80]}],
        children=[
            node(
                "imgIcon",
                comps=[
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "atlas": "UI", "sprite": "coin_02", "raycastTarget": False},
                ],
            )
        ],
    )


def particle(name, **fields):
    return node(name, comps=[dict({"type": "ParticleEffect"}, **fields)])


# The game turns the crane effects by (-90, 0, 0), which lays the emitters' local +y along the crane's -z;
# the effects therefore rise by negative gravity (world space) and use shapes that work in any turn.
def fx_ad_money():
    return particle(
        "fx_ADMoney",
        duration=1.0,
        loop=True,
        emissionRate=30,
        maxParticles=80,
        startLifetime=[1.1, 1.7],
        startSpeed=[0.1, 0.4],
        startSize=[0.7, 1.3],
        # 10 wide along the crane's x, 9 deep along its z, 2 high (half of it below the quay top).
        shape={"type": "box", "size": [10, 9, 2]},
        gravity=-0.6,
        space="world",
        sizeOverLife=[{"t": 0, "size": 0.2}, {"t": 0.2, "size": 1}, {"t": 0.8, "size": 1}, {"t": 1, "size": 0}],
        colorOverLife=[
            {"t": 0, "color": "#FFF2A8", "alpha": 0},
            {"t": 0.15, "color": "#FFD84A", "alpha": 1},
            {"t": 0.7, "color": "#FFB300", "alpha": 1},
            {"t": 1, "color": "#FF9500", "alpha": 0},
        ],
    )


def fx_ad_speed():
    return particle(
        "fx_ADSpeed",
        duration=1.0,
        loop=True,
        emissionRate=70,
        maxParticles=90,
        startLifetime=[0.45, 0.75],
        startSpeed=[0.4, 1.2],
        startSize=[0.35, 0.65],
        # A thin layer over the crane's footprint (9 by 9), shooting up fast.
        shape={"type": "box", "size": [9, 9, 1]},
        gravity=-1.3,
        space="world",
        sizeOverLife=[{"t": 0, "size": 0.6}, {"t": 0.3, "size": 1.2}, {"t": 1, "size": 0.2}],
        colorOverLife=[
            {"t": 0, "color": "#FFFFFF", "alpha": 0},
            {"t": 0.1, "color": "#E6F7FF", "alpha": 1},
            {"t": 0.6, "color": "#7CC8FF", "alpha": 0.9},
            {"t": 1, "color": "#2F76E0", "alpha": 0},
        ],
    )


def fx_smoke_add():
    return particle(
        "fx_SmokeAdd",
        duration=1.5,
        loop=False,
        emissionRate=0,
        bursts=[{"time": 0, "count": 26}, {"time": 0.1, "count": 12}],
        maxParticles=48,
        startLifetime=[0.8, 1.4],
        startSpeed=[2.5, 5],
        startSize=[1.2, 2.2],
        shape={"type": "sphere", "radius": 2.5},
        gravity=-0.25,
        space="world",
        sizeOverLife=[{"t": 0, "size": 0.4}, {"t": 0.3, "size": 1}, {"t": 1, "size": 1.5}],
        colorOverLife=[
            {"t": 0, "color": "#FFFFFF", "alpha": 0.95},
            {"t": 0.6, "color": "#E4E8EC", "alpha": 0.7},
            {"t": 1, "color": "#C8CED4", "alpha": 0},
        ],
    )


def fx_smoke_merge():
    return particle(
        "fx_SmokeMerge",
        duration=1.5,
        loop=False,
        emissionRate=0,
        bursts=[{"time": 0, "count": 44}, {"time": 0.12, "count": 24}, {"time": 0.3, "count": 16}],
        maxParticles=96,
        startLifetime=[0.9, 1.5],
        startSpeed=[3.5, 7.5],
        startSize=[1.4, 2.8],
        shape={"type": "sphere", "radius": 3.5},
        gravity=-0.35,
        space="world",
        sizeOverLife=[{"t": 0, "size": 0.4}, {"t": 0.25, "size": 1.1}, {"t": 1, "size": 1.7}],
        colorOverLife=[
            {"t": 0, "color": "#FFF3B0", "alpha": 1},
            {"t": 0.2, "color": "#FFC94A", "alpha": 0.95},
            {"t": 0.5, "color": "#FF8FD0", "alpha": 0.8},
            {"t": 1, "color": "#F4F0FF", "alpha": 0},
        ],
    )


# ----------------------------------------------------------------------------------------------------
# Worlds


def crane_place_positions():
    places = []
    for x in CRANE_PAIR_X:
        places.append((x, 0.0, -CRANE_Z))
        places.append((x, 0.0, CRANE_Z))
    return places


WORKER_SPOTS = [(x, 0, z) for z in (-24.5, 24.5) for x in (-17.5, -32.5, -47.5, -62.5)]


class Theme:
    def __init__(self, **kw):
        self.__dict__.update(kw)


THEMES = {
    0: Theme(
        concrete="#CFCBC2",
        coping="#E6E2D8",
        wall="#A9A49A",
        apron="#C4C0B6",
        road="#54585E",
        yard="#8E9298",
        back="#7BC25A",
        line="#F6D13B",
        rail="#5A5F66",
        fender="#2A2C30",
        wet="#5F7A63",
        yardColors=["#D9534F", "#3E7CB1", "#F0AD4E", "#5CB85C", "#8E6AC8", "#E8E8E8", "#2BB3A0", "#C9803A"],
        shed="#E8E4DA",
        shedRoof="#4E86B8",
        tree="#3F9E3A",
        treeDark="#2F7D2E",
        trunk="#7A5230",
        snow=False,
    ),
    1: Theme(
        concrete="#BFC4CA",
        coping="#F4F7FA",
        wall="#7A838E",
        apron="#E4EAF0",
        road="#3E4248",
        yard="#C9D1D9",
        back="#F2F6F9",
        line="#F2A33A",
        rail="#4A4F56",
        fender="#22252A",
        wet="#56636E",
        yardColors=["#A8322D", "#2A5D8C", "#C98A2B", "#3D7A4A", "#6A4E8C", "#D8DCE0", "#1F8A80", "#8C5A3A"],
        shed="#A4473A",
        shedRoof="#EEF3F7",
        tree="#2D5E3A",
        treeDark="#244D30",
        trunk="#5A3E2A",
        snow=True,
    ),
}


def quay_side(t, side, rng):
    """One quay (side -1: z < 0, the even crane places; +1: z > 0, the odd ones)."""
    s = side
    parts = []
    length = QUAY_X1 - QUAY_X0
    cx = (QUAY_X0 + QUAY_X1) / 2
    depth = QUAY_BACK - QUAY_EDGE
    zc = s * (QUAY_EDGE + depth / 2)
    bottom = -13.0
    parts.append(box("Block", [cx, (bottom - 0.1) / 2, zc], [length, -0.1 - bottom, depth], t.wall))
    # Surface bands, flush at y = 0, none overlapping.
    bands = [
        ("Coping", QUAY_EDGE, QUAY_EDGE + 0.9, t.coping),
        ("Apron", QUAY_EDGE + 0.9, 40.0, t.apron),
        ("Road", 40.0, 46.0, t.road),
        ("Yard", 46.0, 56.0, t.yard),
        ("Back", 56.0, QUAY_BACK, t.back),
    ]
    for name, a, b, color in bands:
        parts.append(box(name, [cx, -0.05, s * (a + b) / 2], [length, 0.1, b - a], color, shadow=False))
    # Markings a little above the surface.
    mk = []
    mk.append(box("EdgeLine", [cx, 0.01, s * (QUAY_EDGE + 1.3)], [length, 0.02, 0.25], t.line, shadow=False))
    # Crane rails under the legs' bogies (the legs stand at local z CRANE_LEG_Z of a crane facing the water).
    for k, lz in enumerate(CRANE_LEG_Z):
        mk.append(box(f"Rail{k}", [-55, 0.03, s * (CRANE_Z - lz)], [124, 0.06, 0.3], t.rail, shadow=False))
    lineColor = "#F4F4F4" if not t.snow else t.line
    for x in CRANE_PAIR_X:
        if t.snow:
            # The truck drives are ploughed clear down to the dark paving.
            mk.append(box(f"Cleared{x}", [x, 0.005, s * 30.0], [5.0, 0.01, 19.0], "#5A6068", shadow=False))
        for k, dx in enumerate((-2.2, 2.2)):
            mk.append(box(f"Lane{x}_{k}", [x + dx, 0.015, s * 31.5], [0.18, 0.02, 13.0], lineColor, shadow=False))
        mk.append(box(f"Stop{x}", [x, 0.015, s * 38.2], [4.6, 0.02, 0.3], lineColor, shadow=False))
        mk.append(box(f"Hatching{x}", [x, 0.01, s * 23.0], [3.6, 0.02, 2.0], shade(t.apron, 0.86), shadow=False))
    for i in range(int(length // 8)):
        x = QUAY_X0 + 4 + i * 8
        mk.append(box(f"Dash{i}", [x, 0.01, s * 43.0], [3.2, 0.02, 0.2], "#EDEDED", shadow=False))
    parts.append(group("Markings", mk))
    # Edge furniture: bollards between the cranes, fenders and a wet band on the wall.
    edge = []
    bx = [x for x in range(int(QUAY_X0) + 6, int(QUAY_X1), 10) if all(abs(x - c) > 6 for c in CRANE_PAIR_X)]
    for i, x in enumerate(bx):
        edge.append(cyl(f"Bollard{i}", [x, 0.35, s * (QUAY_EDGE + 0.5)], 0.5, 0.7, "#2E3136", segments=8))
    for i, x in enumerate(range(int(QUAY_X0) + 4, int(QUAY_X1), 9)):
        edge.append(box(f"Fender{i}", [x, -5.6, s * (QUAY_EDGE - 0.2)], [1.1, 4.2, 0.4], t.fender))
    edge.append(box("WetBand", [cx, SEA_Y + 0.35, s * (QUAY_EDGE - 0.03)], [length, 1.1, 0.06], t.wet, shadow=False))
    edge.append(box("CopingLip", [cx, -0.25, s * (QUAY_EDGE - 0.1)], [length, 0.5, 0.2], t.coping))
    parts.append(group("Edge", edge))
    # Light masts along the road.
    lights = []
    # Only on the far quay: on the near one they would stand between the camera and the cranes.
    for i, x in enumerate(range(-130, 40, 30) if s > 0 else []):
        lx = x + 7.5
        lights.append(cyl(f"Mast{i}", [lx, 8, s * 41], 0.35, 16, "#8A9099", segments=8))
        lights.append(box(f"Lamp{i}", [lx, 16.2, s * 41], [2.4, 0.5, 1.0], "#FFE58A"))
    parts.append(group("LightMasts", lights))
    # The yard: rows of stacked containers.
    yard = []
    k = 0
    for x0 in range(-150, 60, 18):
        for row in range(2):
            for j in range(4):
                h = rng.choice([1, 1, 2, 2, 3])
                colors = [rng.choice(t.yardColors) for _ in range(h)]
                pos = [x0 + j * (CONTAINER_L + 0.2) - 4.5, 0, s * (48.0 + row * 3.6)]
                yard.append(decor_stack(f"Stack{k}", colors, pos))
                k += 1
    parts.append(group("Yard", yard))
    # Buildings and greenery at the back.
    back = []
    for i, x in enumerate((-160, -118, -32, 30, 78)):
        w = rng.uniform(14, 20)
        back.append(shed(f"Shed{i}", t, [x, 0, s * 59.0], w, s))
    back.append(office("Office", t, [-75, 0, s * 58.0], s))
    for i in range(28):
        x = QUAY_X0 + 10 + i * 14 + rng.uniform(-3, 3)
        if any(abs(x - bx) < 11 for bx in (-160, -118, -32, 30, 78, -75)):
            continue
        back.append(tree(f"Tree{i}", t, [x, 0, s * (QUAY_BACK - 2.5 + rng.uniform(-1.5, 1.0))], rng))
    parts.append(group("Back", back))
    return group("QuaySouth" if s < 0 else "QuayNorth", parts)


def shed(name, t, pos, w, s):
    d, h = 7.0, 5.5
    kids = [
        box("Walls", [0, h / 2, 0], [w, h, d], t.shed),
        box("Roof", [0, h + 0.25, 0], [w + 0.6, 0.5, d + 0.6], t.shedRoof),
        box("RoofRidge", [0, h + 0.75, 0], [w + 0.6, 0.5, d * 0.5], shade(t.shedRoof, 0.9)),
        box("Door", [0, 1.8, -s * (d / 2 + 0.02)], [w * 0.35, 3.6, 0.05], shade(t.shed, 0.7), shadow=False),
        box("Windows", [0, h - 1.2, -s * (d / 2 + 0.02)], [w * 0.85, 0.6, 0.05], "#3A5A78", shadow=False),
    ]
    if t.snow:
        kids.append(box("Snow", [0, h + 1.05, 0], [w + 0.7, 0.15, d * 0.6], "#FFFFFF", shadow=False))
    return node(name, pos, children=kids)


def office(name, t, pos, s):
    floors = 4
    kids = []
    for f in range(floors):
        kids.append(box(f"Floor{f}", [0, 1.5 + f * 3.0, 0], [12, 3.0, 7], "#F1EFEA" if not t.snow else "#D9DDE2"))
        kids.append(box(f"Glass{f}", [0, 1.7 + f * 3.0, -s * 3.53], [11, 1.3, 0.06], "#4C7FA8", shadow=False))
    kids.append(box("Roof", [0, floors * 3.0 + 0.2, 0], [12.4, 0.4, 7.4], "#7D858D"))
    kids.append(cyl("FlagPole", [7.5, 4.5, -s * 3.0], 0.14, 9, "#DADADA", segments=6))
    kids.append(box("Flag", [8.3, 8.3, -s * 3.0], [1.6, 1.0, 0.05], "#2F76E0" if not t.snow else "#E2383F", shadow=False))
    return node(name, pos, children=kids)


def tree(name, t, pos, rng):
    h = rng.uniform(3.0, 4.6)
    kids = [cyl("Trunk", [0, 0.6, 0], 0.35, 1.2, t.trunk, segments=6)]
    if t.snow:
        kids.append(cone("Crown", [0, 1.0 + h / 2, 0], 2.4, h, t.tree, segments=7))
        kids.append(cone("SnowCap", [0, 1.0 + h * 0.8, 0], 1.2, h * 0.42, "#FFFFFF", segments=7))
    else:
        kids.append(sphere("Crown", [0, 1.2 + h * 0.45, 0], [2.6, h * 0.9, 2.6], rng.choice([t.tree, t.treeDark]), segments=7))
    return node(name, pos, children=kids)


def world(index):
    t = THEMES[index]
    rng = random.Random(1000 + index)
    places = [node(f"Point_{i}", p) for i, p in enumerate(crane_place_positions())]
    spots = [node(f"Spot_{i}", p) for i, p in enumerate(WORKER_SPOTS)]
    scenery = [quay_side(t, -1, rng), quay_side(t, 1, rng)]
    if index == 0:
        scenery.append(world0_props(rng))
    else:
        scenery.append(world1_props(rng))
        # The second port's props and yard stacks drop into place the first time the player enters it
        # after buying it.
        unlocking = [scenery[2]] + [p for quay in scenery[:2] for p in quay["children"] if p["name"] == "Yard" and p.get("children")]
        for pieces in unlocking:
            pieces.setdefault("components", []).append({"type": "UnlockAnimProxy"})
    w = node(
        f"World_{index}",
        children=[
            node("ShipRoot"),
            node("CraneRoot"),
            node("OtherRoot"),
            node("CranePointRoot", children=places),
            node("WorkerSpots", children=spots),
            # Dock workers walk between the spots on the quay's walkable ground.
            {"name": "Workers", "components": [{"type": "DockCrew", "template": "Item/worker", "count": 4}]},
            group("Scenery", scenery),
        ],
    )
    w.setdefault("components", []).append({"type": "NavSurface", "ground": f"Nav/World_{index}"})
    return w


def world0_props(rng):
    kids = []
    # Flower beds and benches on the green back strip, a little harbour office by the water.
    for i, x in enumerate((-140, -95, -52, 8, 52)):
        kids.append(
            node(
                f"Bed{i}",
                [x, 0, 58.5],
                children=[
                    box("Soil", [0, 0.1, 0], [4, 0.2, 1.6], "#6B4A2E", shadow=False),
                    sphere("FlowersA", [-1, 0.4, 0], [1.4, 0.6, 1.0], "#F26A8D", segments=6),
                    sphere("FlowersB", [1, 0.4, 0], [1.4, 0.6, 1.0], "#FFD23F", segments=6),
                ],
            )
        )
    # A tug boat moored at the channel end and a few fuel tanks.
    for i, x in enumerate((-205, -195)):
        kids.append(
            node(
                f"Tank{i}",
                [x, 0, -50],
                children=[
                    cyl("Body", [0, 3.0, 0], 7, 6, "#E8E8E2", segments=16),
                    cyl("Top", [0, 6.1, 0], 7.2, 0.25, "#B8BEC4", segments=16),
                    box("Band", [0, 4.2, -3.52], [3, 0.6, 0.05], "#2E8B57", shadow=False),
                ],
            )
        )
    return group("Props", kids)


def world1_props(rng):
    kids = []
    # Silos and chimneys with smoke, snow piles on the aprons.
    for i, x in enumerate((-212, -204, -196)):
        kids.append(
            node(
                f"Silo{i}",
                [x, 0, 52],
                children=[
                    cyl("Body", [0, 7, 0], 6, 14, "#C8CCD0", segments=16),
                    cone("Cap", [0, 15, 0], 6.2, 2, "#EEF3F7", segments=16),
                ],
            )
        )
    for i, x in enumerate((-138, -50, 52)):
        kids.append(
            node(
                f"Chimney{i}",
                [x, 0, 60],
                children=[
                    cyl("Stack", [0, 9, 0], 2.2, 18, "#8C3A30", segments=10),
                    cyl("BandA", [0, 15.5, 0], 2.3, 0.8, "#F2F2EE", segments=10),
                    cyl("BandB", [0, 17.3, 0], 2.3, 0.8, "#F2F2EE", segments=10),
                    node(
                        "Smoke",
                        [0, 18.3, 0],
                        comps=[
                            {
                                "type": "ParticleEffect",
                                "duration": 4,
                                "loop": True,
                                "emissionRate": 5,
                                "maxParticles": 40,
                                "startLifetime": [4, 6],
                                "startSpeed": [1.0, 1.6],
                                "startSize": [1.6, 2.6],
                                "shape": {"type": "cone", "angle": 12, "radius": 0.6},
                                "gravity": -0.03,
                                "space": "world",
                                "sizeOverLife": [{"t": 0, "size": 0.6}, {"t": 1, "size": 2.4}],
                                "colorOverLife": [
                                    {"t": 0, "color": "#E8ECF0", "alpha": 0.9},
                                    {"t": 1, "color": "#C0C6CC", "alpha": 0},
                                ],
                            }
                        ],
                    ),
                ],
            )
        )
    for side in (-1, 1):
        for i, x in enumerate([x + 7.5 for x in CRANE_PAIR_X if x + 7.5 not in (-17.5, -32.5, -47.5, -62.5)] + [-117.5, 17.5]):
            kids.append(
                node(
                    f"SnowPile{'S' if side < 0 else 'N'}{i}",
                    [x, 0, side * 35.5],
                    children=[sphere("Pile", [0, 0.2, 0], [3.2, 1.0, 2.2], "#FFFFFF", segments=7)],
                )
            )
    # Ice floes along the quay walls, clear of the ships' lane, and on the open water beyond the quays.
    for i in range(16):
        x = -140 + i * 10 + rng.uniform(-3, 3)
        z = rng.choice([-1, 1]) * rng.uniform(8.0, 10.5)
        d = rng.uniform(1.6, 2.8)
        kids.append(cyl(f"Drift{i}", [x, SEA_Y + 0.05, z], d, 0.25, "#F4F8FB", segments=6, shadow=False))
    for i in range(10):
        x = rng.uniform(-200, 80)
        z = rng.choice([-1, 1]) * rng.uniform(66, 95)
        d = rng.uniform(3, 8)
        kids.append(cyl(f"Floe{i}", [x, SEA_Y + 0.05, z], d, 0.3, "#F4F8FB", segments=7, shadow=False))
    return group("Props", kids)


def env():
    # The renderer draws the object named "Sea" and everything below it as water. A band of deeper water
    # along the lane makes the channel read from above.
    sea = box("Sea", [-40, SEA_Y - 0.1, 0], [1200, 0.2, 900], "#2C9ED0", shadow=False)
    sea["children"] = [box("Channel", [5, 0.05, 0], [440, 0.1, 2 * QUAY_EDGE - 0.2], "#2890C2", shadow=False)]
    kids = [sea]
    rng = random.Random(7)
    islands = []
    spots = [(-230, 110), (-160, 130), (-95, 102), (-30, 124), (40, 108), (110, 128), (-260, -110), (60, -120)]
    for i, (x, z) in enumerate(spots):
        w = rng.uniform(24, 40)
        h = rng.uniform(10, 22)
        isl = [
            cyl("Beach", [0, SEA_Y + 0.3, 0], w * 1.15, 0.8, "#E9D8A6", segments=14),
            sphere("Hill", [0, SEA_Y + 0.4, 0], [w, h * 2, w * 0.7], "#5DAA4C", segments=12),
            sphere("HillTop", [w * 0.12, SEA_Y + h * 0.55, 0], [w * 0.5, h * 1.1, w * 0.4], "#4C9640", segments=10),
            sphere("Rock", [-w * 0.42, SEA_Y + 0.5, w * 0.2], [4, 2.6, 3], "#8C8F94", segments=6),
        ]
        islands.append(node(f"Island{i}", [x, 0, z], children=isl))
    kids.append(group("Islands", islands))
    lh = [
        sphere("Rocks", [0, SEA_Y + 0.4, 0], [10, 3.5, 9], "#8C8F94", segments=8),
        cyl("Base", [0, SEA_Y + 2.2, 0], 3.6, 1.6, "#F2F2EE", segments=12),
    ]
    for k in range(5):
        lh.append(cyl(f"Tower{k}", [0, SEA_Y + 3.6 + k * 2.2, 0], 2.6 - k * 0.2, 2.2, "#E2383F" if k % 2 == 0 else "#F7F7F2", segments=12))
    top = SEA_Y + 3.6 + 5 * 2.2
    lh += [
        cyl("Gallery", [0, top - 0.6, 0], 2.8, 0.3, "#2E3136", segments=12),
        cyl("Lantern", [0, top + 0.2, 0], 1.4, 1.4, "#FFF0A0", segments=10),
        cone("Cap", [0, top + 1.4, 0], 1.9, 1.2, "#E2383F", segments=10),
    ]
    kids.append(node("Lighthouse", [-62, 0, 84], children=lh))
    buoys = []
    for i, (x, z, c) in enumerate([(-130, 70, "#E2383F"), (-100, 72, "#2E8B57"), (-10, 70, "#E2383F"), (20, 72, "#2E8B57")]):
        buoys.append(
            node(
                f"Buoy{i}",
                [x, SEA_Y, z],
                children=[
                    cyl("Float", [0, 0.4, 0], 1.4, 1.2, c, segments=10),
                    cone("Top", [0, 1.5, 0], 0.9, 1.0, c, segments=8),
                ],
            )
        )
    kids.append(group("Buoys", buoys))
    return node("Env", children=kids)


# ----------------------------------------------------------------------------------------------------
# The camera of the launch scene

CAMERA = {"position": [-25, 54, -58], "rotation": [48, 0, 0], "fieldOfView": 60, "backgroundColor": "#9BD7F2"}


def update_launch_camera():
    path = CONTENT / "Scene" / "Launch.json"
    scene = json.loads(path.read_text())
    for root in scene["roots"]:
        if root.get("name") != "Main Camera":
            continue
        root["position"] = CAMERA["position"]
        root["rotation"] = CAMERA["rotation"]
        for c in root.get("components", []):
            if c.get("type") == "Camera":
                c["fieldOfView"] = CAMERA["fieldOfView"]
                c["backgroundColor"] = CAMERA["backgroundColor"]
    path.write_text(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")


# ----------------------------------------------------------------------------------------------------
# The coin sprite, drawn pixel by pixel (4 x 4 samples a pixel) and written as an RGBA PNG


def coin_pixels(size=128):
    c = size / 2
    R = size * 0.46
    star = [(math.cos(math.radians(90 + i * 36)) * (0.42 if i % 2 == 0 else 0.18), math.sin(math.radians(90 + i * 36)) * (0.42 if i % 2 == 0 else 0.18)) for i in range(10)]

    def inside_star(x, y):
        # Even-odd test against the ten-point outline.
        hit = False
        j = len(star) - 1
        for i in range(len(star)):
            xi, yi = star[i]
            xj, yj = star[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                hit = not hit
            j = i
        return hit

    def sample(px, py):
        dx, dy = (px - c) / R, (c - py) / R
        d = math.hypot(dx, dy)
        if d > 1:
            return None
        light = 0.5 + 0.5 * (-dx * 0.45 + dy * 0.65)
        if d > 0.86:
            base = mix("#B8740E", "#F5C542", light)
        elif d > 0.8:
            base = mix("#8F5606", "#D99A1E", light)
        else:
            base = mix("#E8A317", "#FFE27A", 0.35 + 0.65 * light)
            if inside_star(dx, dy):
                base = mix("#C27F0C", "#FFF3B8", 0.25 + 0.75 * light)
            elif inside_star(dx + 0.035, dy + 0.035):
                base = "#A86A08"
        rgb = hex_rgb(base)
        # A soft gloss in the upper left.
        g = math.hypot(dx + 0.35, dy - 0.4)
        if g < 0.3:
            k = (0.3 - g) / 0.3 * 0.55
            rgb = tuple(a + (255 - a) * k for a in rgb)
        return rgb

    rows = []
    n = 4
    for y in range(size):
        row = bytearray()
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(n):
                for sx in range(n):
                    s = sample(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
                    if s is not None:
                        cover += 1
                        for i in range(3):
                            acc[i] += s[i]
            if cover:
                row += bytes(int(round(a / cover)) for a in acc) + bytes([int(round(255 * cover / (n * n)))])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return rows


def write_png(path, rows, width, height):
    raw = b"".join(b"\x00" + r for r in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(png)


# ----------------------------------------------------------------------------------------------------
# Writing


def compact(obj, indent=0, width=110):
    """JSON with nested objects on their own lines and short arrays and objects kept on one line."""
    one = json.dumps(obj, ensure_ascii=False)
    if len(one) + indent <= width or not isinstance(obj, (dict, list)):
        return one
    pad = " " * (indent + 2)
    if isinstance(obj, dict):
        items = [f"{pad}{json.dumps(k)}: {compact(v, indent + 2, width)}" for k, v in obj.items()]
        return "{\n" + ",\n".join(items) + "\n" + " " * indent + "}"
    items = [pad + compact(v, indent + 2, width) for v in obj]
    return "[\n" + ",\n".join(items) + "\n" + " " * indent + "]"


def write(rel, obj):
    path = CONTENT / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(compact(obj) + "\n")


# ----------------------------------------------------------------------------------------------------
# Preview scenes: a copy of content/ whose launch scene lays the port out as play would (cranes on their
# places, trucks parked, ships with cargo in the lane), for looking at the content in the window:
#
#     python3 scripts/gen_content.py --preview /tmp/preview port
#     quayside --offscreen --content-dir /tmp/preview --script shots.txt


def placed(tmpl, pos, rot=(0, 0, 0)):
    n = json.loads(json.dumps(tmpl))
    n["position"] = r3(pos)
    if any(rot):
        n["rotation"] = r3(rot)
    return n


def ship_slot_world(plan, x, slot):
    # Turned by (0, -90, 0): local +z goes to world -x and local +x to world +z.
    sx, sy, sz = slot
    return (x - sz, SHIP_Y + sy, sx)


def preview_roots(view, worldIndex, camera):
    rng = random.Random(3)
    roots = []
    cam = {
        "name": "Main Camera",
        "position": camera["position"],
        "rotation": camera["rotation"],
        "components": [
            {"type": "Camera", "fieldOfView": camera["fieldOfView"], "nearClipPlane": 0.3, "farClipPlane": 500, "backgroundColor": CAMERA["backgroundColor"]}
        ],
    }
    roots.append(cam)
    if view in ("port", "far"):
        roots.append(env())
        roots.append(world(worldIndex))
        places = crane_place_positions()
        levels = [1, 3, 2, 5, 4, 6, 7, 8, 9, 9, 8, 7, 6, 5]
        for i, p in enumerate(places):
            n = levels[i]
            roots.append(placed(crane(n), p, (0, 180 if p[2] > 0 else 0, 0)))
            side = 1 if p[2] > 0 else -1
            park = (p[0], 0, p[2] + side * 20)
            truck = placed(forklift(), park, (0, 0 if side > 0 else 180, 0))
            roots.append(truck)
            if i in (0, 3):
                fx = placed(fx_ad_money() if i == 0 else fx_ad_speed(), p, (-90, 0, 0))
                roots.append(fx)
        ships = [(2, -22), (5, -58), (6, -100), (3, 8)]
        for m, x in ships:
            plan = ShipPlan(m)
            roots.append(placed(ship(m), (x, SHIP_Y, 0), (0, -90, 0)))
            for si, (ri, ci) in enumerate([(r_, c_) for r_ in range(len(plan.rowZs)) for c_ in range(plan.cols)]):
                slot = (plan.colXs[ci], plan.slotY, plan.rowZs[ri])
                wx, wy, wz = ship_slot_world(plan, x, slot)
                for k in range(rng.choice([0, 1, 1, 2, 3])):
                    roots.append(placed(container_template(rng.randint(1, 9)), (wx, wy + k * CONTAINER_H, wz)))
        for i, spot in enumerate(WORKER_SPOTS):
            roots.append(placed(worker(), spot, (0, rng.uniform(0, 360), 0)))
        t = energy_text()
        t["children"][0]["components"][0]["text"] = "+1.25K"
        roots.append(placed(t, (-25, 0, 0)))
    elif view == "cranes":
        roots.append(box("Ground", [0, -0.05, 0], [200, 0.1, 80], "#CFCBC2", shadow=False))
        for n in range(1, 10):
            roots.append(placed(crane(n), ((n - 5) * 14, 0, 0)))
    elif view == "ships":
        roots.append(box("Sea", [0, SEA_Y - 0.1, 0], [300, 0.2, 300], "#2C9ED0", shadow=False))
        for m in range(1, 7):
            z = (m - 3.5) * 14
            roots.append(placed(ship(m), (0, SHIP_Y, z), (0, -90, 0)))
    elif view == "items":
        roots.append(box("Ground", [0, -0.05, 0], [80, 0.1, 80], "#CFCBC2", shadow=False))
        for n in range(1, 10):
            roots.append(placed(container_template(n), ((n - 5) * 3.4, 0, 4)))
        roots.append(placed(forklift(), (-5, 0, -2), (0, 30, 0)))
        lift = placed(forklift(), (4, 0, -2), (0, -20, 0))
        lift["children"][1]["children"] = [container_template(3), placed(container_template(6), (0, 1.8, 0))]
        roots.append(lift)
        for i in range(3):
            roots.append(placed(worker(), (-1 + i * 1.2, 0, -4), (0, 160 + i * 20, 0)))
    return {"roots": roots}


PREVIEW_CAMERAS = {
    "port": CAMERA,
    "far": {"position": [-40, 95, -95], "rotation": [45, 0, 0], "fieldOfView": 80},
    "cranes": {"position": [0, 26, -70], "rotation": [15, 0, 0], "fieldOfView": 60},
    "ships": {"position": [-48, 22, 0], "rotation": [22, 90, 0], "fieldOfView": 60},
    "items": {"position": [0, 9, -16], "rotation": [28, 0, 0], "fieldOfView": 60},
}


def write_preview(folder, view, worldIndex=0):
    import shutil

    out = Path(folder)
    if out.exists():
        shutil.rmtree(out)
    shutil.copytree(CONTENT, out)
    scene = preview_roots(view, worldIndex, PREVIEW_CAMERAS[view])
    (out / "Scene" / "Launch.json").write_text(compact(scene) + "\n")


def main():
    for n in range(1, 10):
        write(f"Prefab/Crane/Crane_{n}.json", crane(n))
        get, put = crane_clips(n)
        write(f"AnimationClip/crane_0{n}_Get.json", get)
        write(f"AnimationClip/crane_0{n}_Put.json", put)
        write(f"Prefab/Container/container_{n}.json", container_template(n))
    write("AnimationController/Crane.json", CRANE_CONTROLLER)
    for n in range(1, 7):
        write(f"Prefab/Ship/ship_0{n}.json", ship(n))
    write("Prefab/Env.json", env())
    for i in (0, 1):
        write(f"Prefab/World/World_{i}.json", world(i))
    write("Prefab/Item/forklift.json", forklift())
    write("Prefab/Item/worker.json", worker())
    write("Prefab/Item/Energy_text.json", energy_text())
    write("AnimationClip/Energy_text_Show.json", energy_text_clip())
    write("AnimationController/Energy_text.json", ENERGY_CONTROLLER)
    write("Prefab/Particle/FxFly.json", fx_fly())
    write("Prefab/Particle/fx_ADMoney.json", fx_ad_money())
    write("Prefab/Particle/fx_ADSpeed.json", fx_ad_speed())
    write("Prefab/Particle/fx_SmokeAdd.json", fx_smoke_add())
    write("Prefab/Particle/fx_SmokeMerge.json", fx_smoke_merge())
    write_png(CONTENT / "Atlas" / "UI" / "coin_02.png", coin_pixels(128), 128, 128)
    update_launch_camera()
    for n in range(1, 7):
        p = ShipPlan(n)
        print(f"ship_0{n}: length {p.length:.1f}, beam {p.beam}, slots {p.cols * p.rows}")


if __name__ == "__main__":
    import sys

    if len(sys.argv) >= 4 and sys.argv[1] == "--preview":
        write_preview(sys.argv[2], sys.argv[3], int(sys.argv[4]) if len(sys.argv) > 4 else 0)
    else:
        main()
