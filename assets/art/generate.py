#!/usr/bin/env python3
"""Writes the program's SVG artwork next to this script.

Every drawing of the machine is made in the main window's coordinates, in twips (one logical
pixel is 15 twips). A picture laid over the background (a pressed key, a lit lamp, a lock, a part
of the open machine) uses as its viewBox the rectangle the window really gives it, that is the
twip rectangle rounded down to whole pixels, so that rendered at one twip in fifteen it falls
exactly on the background beneath it.

Run: python3 assets/art/generate.py  (the output is deterministic and committed).
"""

import math
import os
import random

HERE = os.path.dirname(os.path.abspath(__file__))
FONT = "Liberation Sans"
TPP = 15  # twips per logical pixel

# letter: (pressed-key rectangle, lit-lamp rectangle), x, y, width, height in twips.
KEYS = {
    "Q": ((550, 4500, 390, 375), (645, 2970, 375, 375)),
    "W": ((1080, 4490, 390, 390), (1155, 2990, 375, 340)),
    "E": ((1600, 4520, 390, 375), (1680, 2940, 375, 375)),
    "R": ((2160, 4530, 375, 350), (2190, 2990, 375, 330)),
    "T": ((2710, 4520, 380, 375), (2660, 2940, 450, 375)),
    "Z": ((3240, 4560, 385, 350), (3210, 2970, 375, 375)),
    "U": ((3800, 4560, 375, 350), (3795, 2980, 360, 350)),
    "I": ((4360, 4560, 410, 360), (4290, 2970, 375, 375)),
    "O": ((4920, 4560, 380, 375), (4840, 2970, 375, 375)),
    "A": ((720, 5040, 375, 375), (760, 3400, 400, 375)),
    "S": ((1270, 5040, 375, 360), (1310, 3420, 375, 350)),
    "D": ((1830, 5040, 375, 375), (1800, 3430, 375, 350)),
    "F": ((2370, 5040, 375, 360), (2350, 3420, 375, 375)),
    "G": ((2910, 5030, 375, 375), (2880, 3420, 375, 375)),
    "H": ((3450, 5070, 375, 375), (3420, 3440, 375, 350)),
    "J": ((4000, 5070, 375, 375), (3960, 3420, 375, 375)),
    "K": ((4560, 5080, 375, 350), (4500, 3440, 375, 375)),
    "P": ((370, 5520, 375, 375), (460, 3900, 375, 350)),
    "Y": ((920, 5520, 375, 375), (960, 3870, 375, 375)),
    "X": ((1440, 5520, 375, 375), (1470, 3910, 375, 330)),
    "C": ((1990, 5530, 375, 350), (1980, 3900, 375, 375)),
    "V": ((2550, 5540, 350, 350), (2520, 3870, 375, 375)),
    "B": ((3120, 5520, 375, 375), (3050, 3890, 375, 375)),
    "N": ((3640, 5550, 375, 375), (3600, 3880, 375, 375)),
    "M": ((4160, 5550, 375, 375), (4140, 3880, 375, 375)),
    "L": ((4720, 5570, 375, 375), (4660, 3900, 375, 375)),
}

# Twip rectangles of the other controls drawn on or over the machine.
ROTOR_WINDOWS = [(1600, 1800, 255, 230), (2190, 1800, 255, 230), (2760, 1800, 255, 230)]
ROTOR_DOWN = [(1920, 720, 200, 255), (2500, 720, 200, 255), (3120, 720, 200, 255)]
ROTOR_UP = [(1920, 2400, 210, 255), (2520, 2400, 210, 255), (3085, 2400, 210, 255)]
# The M4's thin wheel, left of the left rotor: its window, "-", "+" and the picture of them.
FOURTH_WINDOW = (1010, 1800, 255, 230)
FOURTH_DOWN = (1330, 720, 200, 255)
FOURTH_UP = (1330, 2400, 210, 255)
FOURTH_WHEEL = (940, 660, 645, 2040)
# The model's plate on the lid, below the quit plate's maker's line.
MODEL_PLATE = (3900, 1800, 610, 180)
LOCK_LEFT = (600, 2025, 555, 510)
LOCK_RIGHT = (3950, 2050, 645, 495)
QUIT_AREA = (3810, 990, 790, 780)  # 3810 < x < 4600, 990 < y < 1770
OPEN_MACHINE = (-190, 0, 6045, 4215)
PART_ROTORS = (1450, 360, 1755, 2055)
PART_REFLECTOR = (800, 760, 675, 1425)
PART_ENTRY = (3220, 930, 420, 1065)

DRAWING = (0, 0, 5790, 6510)  # the 386 x 434 pixels of the drawing (x < 5800)
SPLASH = (0, 0, 5370, 5355)
ROTOR_PHOTO = (0, 0, 2475, 5820)
REFLECTOR_PHOTO = (0, 0, 3825, 5745)
ENTRY_PHOTO = (0, 0, 3345, 4020)
ICON = (0, 0, 3840, 3840)

# Bands of the closed machine.
CASE_INNER = (230, 120, 5330, 5950)  # black top plate inside the wooden case
LID = (300, 190, 5190, 2560)
LAMP_PANEL = (300, 2860, 5190, 1460)
KEY_DECK = (300, 4400, 5190, 1610)
FRONT_STRIP_Y = 6250

KEY_WELL_R = 168
KEY_CAP_R = 148
LAMP_BEZEL_R = 162
LAMP_GLASS_R = 126


def snap(v):
    """Rounds a twip coordinate towards zero to a whole pixel, as the window does."""
    return int(v / TPP) * TPP


def placed(rect):
    x, y, w, h = rect
    return (snap(x), snap(y), snap(w), snap(h))


def centre(rect):
    x, y, w, h = placed(rect)
    return (x + w / 2.0, y + h / 2.0)


def f(v):
    s = ("%.1f" % v).rstrip("0").rstrip(".")
    return "0" if s == "-0" else s


class Svg:
    def __init__(self, view):
        self.view = view
        self.defs = []
        self.body = []
        self.ids = set()

    def gradient(self, gid, text):
        if gid not in self.ids:
            self.ids.add(gid)
            self.defs.append(text)
        return "url(#%s)" % gid

    def add(self, text):
        self.body.append(text)

    def text(self):
        x, y, w, h = self.view
        out = ['<svg xmlns="http://www.w3.org/2000/svg" version="1.2" baseProfile="tiny" '
               'width="%s" height="%s" viewBox="%s %s %s %s">' % (f(w / TPP), f(h / TPP), f(x),
                                                                    f(y), f(w), f(h))]
        if self.defs:
            out.append("<defs>")
            out.extend(self.defs)
            out.append("</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def write(self, name):
        path = os.path.join(HERE, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as out:
            out.write(self.text())


def stops(pairs):
    out = []
    for offset, colour, *rest in pairs:
        opacity = rest[0] if rest else 1
        out.append('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(offset), colour,
                                                                             f(opacity)))
    return "".join(out)


def linear(svg, gid, x1, y1, x2, y2, pairs):
    return svg.gradient(gid, '<linearGradient id="%s" gradientUnits="userSpaceOnUse" x1="%s" '
                        'y1="%s" x2="%s" y2="%s">%s</linearGradient>'
                        % (gid, f(x1), f(y1), f(x2), f(y2), stops(pairs)))


def radial(svg, gid, cx, cy, r, pairs, fx=None, fy=None):
    fx = cx if fx is None else fx
    fy = cy if fy is None else fy
    return svg.gradient(gid, '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" '
                        'cy="%s" r="%s" fx="%s" fy="%s">%s</radialGradient>'
                        % (gid, f(cx), f(cy), f(r), f(fx), f(fy), stops(pairs)))


def rect(x, y, w, h, fill, rx=0, extra=""):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s" %s/>' % (
        f(x), f(y), f(w), f(h), f(rx), fill, extra)


def circle(cx, cy, r, fill, extra=""):
    return '<circle cx="%s" cy="%s" r="%s" fill="%s" %s/>' % (f(cx), f(cy), f(r), fill, extra)


def ellipse(cx, cy, rx, ry, fill, extra=""):
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" %s/>' % (f(cx), f(cy), f(rx),
                                                                         f(ry), fill, extra)


def label(x, y, size, fill, content, weight="bold", anchor="middle", extra=""):
    return ('<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" '
            'text-anchor="%s" fill="%s" %s>%s</text>' % (f(x), f(y), FONT, f(size), weight,
                                                        anchor, fill, extra, content))


def path(d, fill="none", extra=""):
    return '<path d="%s" fill="%s" %s/>' % (d, fill, extra)


# ---------------------------------------------------------------- textures


def wood(svg, x, y, w, h, seed, vertical=False):
    """A board of walnut: base gradient, then long wavy grain lines of varying weight."""
    rng = random.Random(seed)
    gid = "wood%d" % seed
    if vertical:
        fill = linear(svg, gid, x, 0, x + w, 0,
                      [(0, "#5a3119"), (0.35, "#7b4725"), (0.7, "#6a3b1f"), (1, "#4a2813")])
    else:
        fill = linear(svg, gid, 0, y, 0, y + h,
                      [(0, "#5a3119"), (0.4, "#7e4a27"), (0.75, "#6c3c20"), (1, "#4b2914")])
    svg.add(rect(x, y, w, h, fill))
    length = h if vertical else w
    across = w if vertical else h
    lines = max(4, int(across / 22))
    dark, light = [], []
    for i in range(lines):
        base = (i + rng.random()) * across / lines
        amp = rng.uniform(4, 18)
        wave = rng.uniform(600, 1800)
        phase = rng.uniform(0, 6.3)
        pts = []
        steps = max(6, int(length / 90))
        for s in range(steps + 1):
            t = s * length / steps
            d = base + amp * math.sin(t / wave * 6.283 + phase) + rng.uniform(-2, 2)
            pts.append((x + d, y + t) if vertical else (x + t, y + d))
        seg = "M" + " L".join("%d %d" % (px, py) for px, py in pts)
        (dark if rng.random() < 0.65 else light).append(seg)
    svg.add(path(" ".join(dark), extra='stroke="#3a1d0c" stroke-width="5" stroke-opacity="0.45"'))
    svg.add(path(" ".join(light), extra='stroke="#a86d3f" stroke-width="4" stroke-opacity="0.3"'))
    # A knot or two of darker figure.
    for _ in range(1 if length < 3000 else 2):
        kx = x + rng.uniform(0.15, 0.85) * w
        ky = y + rng.uniform(0.15, 0.85) * h
        rs = min(w, h) * 0.35
        svg.add(ellipse(kx, ky, rs * (0.5 if vertical else 1.8), rs * (1.8 if vertical else 0.5),
                        "#2e1608", 'fill-opacity="0.12"'))
    # Varnish sheen.
    sheen = linear(svg, gid + "s", x, y, x + w, y + h,
                   [(0, "#ffffff", 0.10), (0.5, "#ffffff", 0), (1, "#000000", 0.15)])
    svg.add(rect(x, y, w, h, sheen))


def crackle(svg, x, y, w, h, seed, rx=0, inset=0):
    """Black wrinkle finish: a dark plate under a fine irregular mesh of lighter ridges."""
    rng = random.Random(seed)
    base = linear(svg, "plate%d" % seed, x, y, x + w * 0.3, y + h,
                  [(0, "#2a2a2a"), (0.5, "#1a1a1a"), (1, "#111111")])
    svg.add(rect(x, y, w, h, base, rx))
    cell = 62
    # The mesh keeps clear of rounded corners by the inset.
    x, y, w, h = x + inset, y + inset, w - 2 * inset, h - 2 * inset
    cols, rows = int(w / cell) + 1, int(h / cell) + 1
    pts = [[(x + (c + rng.uniform(0.1, 0.9)) * cell * w / (cols * cell),
             y + (r + rng.uniform(0.1, 0.9)) * cell * h / (rows * cell))
            for c in range(cols)] for r in range(rows)]
    ridge, hollow = [], []
    for r in range(rows):
        for c in range(cols):
            px, py = pts[r][c]
            for dr, dc in ((0, 1), (1, 0), (1, 1)):
                rr, cc = r + dr, c + dc
                if rr < rows and cc < cols and rng.random() < (0.75 if dr + dc == 1 else 0.2):
                    qx, qy = pts[rr][cc]
                    mx = (px + qx) / 2 + rng.uniform(-10, 10)
                    my = (py + qy) / 2 + rng.uniform(-10, 10)
                    seg = "M%d %dL%d %dL%d %d" % (px, py, mx, my, qx, qy)
                    (ridge if rng.random() < 0.7 else hollow).append(seg)
    svg.add(path("".join(ridge), extra='stroke="#5d5d5d" stroke-width="7" stroke-opacity="0.32" '
                 'stroke-linejoin="round"'))
    svg.add(path("".join(hollow), extra='stroke="#000000" stroke-width="9" stroke-opacity="0.45"'))
    x, y, w, h = x - inset, y - inset, w + 2 * inset, h + 2 * inset
    gloss = linear(svg, "gloss%d" % seed, x, y, x + w * 0.4, y + h,
                   [(0, "#ffffff", 0.07), (0.45, "#ffffff", 0.0), (1, "#000000", 0.2)])
    svg.add(rect(x, y, w, h, gloss, rx))


def bevel(svg, x, y, w, h, rx, gid, width=26):
    """A raised edge: light towards the top left, dark towards the bottom right."""
    edge = linear(svg, gid, x, y, x + w * 0.25, y + h,
                  [(0, "#8a8a8a", 0.7), (0.5, "#404040", 0.5), (1, "#000000", 0.8)])
    svg.add(rect(x, y, w, h, "none", rx, 'stroke="%s" stroke-width="%d"' % (edge, width)))


def screw(svg, cx, cy, r, angle, gid="screw"):
    head = radial(svg, gid, 0, 0, 1, [(0, "#f2e2a0"), (0.55, "#c49a45"), (1, "#6d5020")],
                  -0.35, -0.35)
    svg.add(circle(cx + r * 0.12, cy + r * 0.18, r * 1.05, "#000000", 'fill-opacity="0.45"'))
    svg.add('<g transform="translate(%s %s) scale(%s)">' % (f(cx), f(cy), f(r)) +
            circle(0, 0, 1, head) +
            '<rect x="-0.85" y="-0.12" width="1.7" height="0.24" fill="#4a3510" '
            'transform="rotate(%s)"/></g>' % f(angle))


# ---------------------------------------------------------------- keys and lamps


def key_well(svg, cx, cy):
    well = radial(svg, "well", 0, 0, 1, [(0, "#000000", 0.95), (0.82, "#050505", 0.9),
                                         (1, "#1a1a1a", 1)])
    svg.add('<g transform="translate(%s %s) scale(%s)">' % (f(cx), f(cy), f(KEY_WELL_R)) +
            circle(0, 0, 1, well) + "</g>")


def key_cap(svg, cx, cy, letter, pressed):
    """A round key: chromed and white rim, black glass top, white letter."""
    r = KEY_CAP_R * (0.95 if pressed else 1.0)
    dy = 16 if pressed else 0
    rim = radial(svg, "rim", 0, 0, 1, [(0, "#ffffff"), (0.8, "#e9e6dc"), (0.93, "#b7b3a8"),
                                       (1, "#6e6b64")], -0.3, -0.4)
    face = radial(svg, "keyface", 0, 0, 1, [(0, "#3c3c3c"), (0.7, "#161616"), (1, "#050505")],
                  -0.25, -0.35)
    shine = radial(svg, "keyshine", 0, 0, 1, [(0, "#ffffff", 0.55), (1, "#ffffff", 0)])
    g = ['<g transform="translate(%s %s)">' % (f(cx), f(cy + dy))]
    if not pressed:
        # Cast shadow down and to the right, kept inside the well.
        g.append(circle(7, 13, r + 6, "#000000", 'fill-opacity="0.55"'))
    else:
        g.append(circle(0, 0, r + 4, "#000000", 'fill-opacity="0.35"'))
    g.append('<g transform="scale(%s)">' % f(r) + circle(0, 0, 1, rim) + "</g>")
    g.append(circle(0, 0, r * 0.8, "#9c9a93"))
    g.append('<g transform="scale(%s)">' % f(r * 0.76) + circle(0, 0, 1, face) + "</g>")
    g.append('<g transform="translate(%s %s) scale(%s %s)">' % (f(-r * 0.28), f(-r * 0.38),
                                                                  f(r * 0.32), f(r * 0.16)) +
             circle(0, 0, 1, shine, 'fill-opacity="%s"' % ("0.5" if pressed else "1")) + "</g>")
    g.append(label(0, r * 0.3, r * 0.84, "#d6d2c6" if pressed else "#fbfaf4", letter))
    if pressed:
        g.append(circle(0, 0, r, "#000000", 'fill-opacity="0.22"'))
    g.append("</g>")
    svg.add("".join(g))


def key(svg, letter, pressed):
    cx, cy = centre(KEYS[letter][0])
    key_well(svg, cx, cy)
    key_cap(svg, cx, cy, letter, pressed)


def lamp(svg, letter, lit):
    """A lamp: a black bezel ring holding a frosted glass cap with the letter."""
    cx, cy = centre(KEYS[letter][1])
    bezel = radial(svg, "bezel", 0, 0, 1, [(0, "#000000"), (0.76, "#0a0a0a"), (0.84, "#6f6f6f"),
                                           (0.9, "#2b2b2b"), (1, "#111111")], -0.2, -0.3)
    g = ['<g transform="translate(%s %s)">' % (f(cx), f(cy))]
    g.append('<g transform="scale(%s)">' % f(LAMP_BEZEL_R) + circle(0, 0, 1, bezel) + "</g>")
    if lit:
        glass = radial(svg, "glasslit", 0, 0, 1, [(0, "#fffbe0"), (0.35, "#ffe98a"),
                                                  (0.75, "#ffbf2e"), (1, "#d9790a")], -0.1, -0.15)
        halo = radial(svg, "halo", 0, 0, 1, [(0, "#ffcc40", 0), (0.75, "#ffb020", 0),
                                             (0.8, "#ffc640", 0.75), (1, "#ff9a00", 0)])
        g.append('<g transform="scale(%s)">' % f(LAMP_BEZEL_R) + circle(0, 0, 1, halo) + "</g>")
        g.append('<g transform="scale(%s)">' % f(LAMP_GLASS_R) + circle(0, 0, 1, glass) + "</g>")
        ink = "#5a2a00"
    else:
        glass = radial(svg, "glass", 0, 0, 1, [(0, "#e9e6da"), (0.6, "#c9c5b6"), (0.92, "#8d8a80"),
                                               (1, "#55534d")], -0.3, -0.35)
        g.append('<g transform="scale(%s)">' % f(LAMP_GLASS_R) + circle(0, 0, 1, glass) + "</g>")
        ink = "#3b3a36"
    g.append(label(0, LAMP_GLASS_R * 0.36, LAMP_GLASS_R * 1.0, ink, letter))
    gleam = radial(svg, "gleam", 0, 0, 1, [(0, "#ffffff", 0.8), (1, "#ffffff", 0)])
    g.append('<g transform="translate(%s %s) scale(%s %s)">' % (
        f(-LAMP_GLASS_R * 0.4), f(-LAMP_GLASS_R * 0.5), f(LAMP_GLASS_R * 0.3),
        f(LAMP_GLASS_R * 0.16)) + circle(0, 0, 1, gleam) + "</g>")
    g.append("</g>")
    svg.add("".join(g))


# ---------------------------------------------------------------- the closed machine


def rotor_window(svg, window):
    x, y, w, h = placed(window)
    m = 55
    frame = linear(svg, "winframe", 0, y - m, 0, y + h + m,
                   [(0, "#e8e8e8"), (0.45, "#8c8c8c"), (0.55, "#5a5a5a"), (1, "#d0d0d0")])
    svg.add(rect_shadow(x - m + 14, y - m + 20, w + 2 * m, h + 2 * m, 40))
    svg.add(rect(x - m, y - m, w + 2 * m, h + 2 * m, frame, 40))
    svg.add(rect(x - 22, y - 22, w + 44, h + 44, "#050505", 18))
    ring = linear(svg, "winring", 0, y - 22, 0, y + h + 22,
                  [(0, "#3a3020"), (0.3, "#d8cfb4"), (0.5, "#f3ecd9"), (0.7, "#d8cfb4"),
                   (1, "#3a3020")])
    svg.add(rect(x - 8, y - 14, w + 16, h + 28, ring, 10))


def rect_shadow(x, y, w, h, rx):
    return rect(x, y, w, h, "#000000", rx, 'fill-opacity="0.5"')


def thumbwheel_slot(svg, cx, top, bottom, seed):
    """The slot in the lid through which a rotor's ribbed thumbwheel shows."""
    w = 150
    svg.add(rect(cx - w / 2 - 30, top - 30, w + 60, bottom - top + 60, "#000000", 40,
                 'fill-opacity="0.6"'))
    svg.add(rect(cx - w / 2 - 22, top - 22, w + 44, bottom - top + 44, "none", 36,
                 'stroke="#9a9a9a" stroke-width="14"'))
    wheel = linear(svg, "wheel%d" % seed, 0, top, 0, bottom,
                   [(0, "#050505"), (0.2, "#3e3e3e"), (0.5, "#8e8e8e"), (0.8, "#3e3e3e"),
                    (1, "#050505")])
    svg.add(rect(cx - w / 2, top, w, bottom - top, wheel, 20))
    ribs = []
    n = 24
    for i in range(n + 1):
        # Ribs crowd together towards the ends, as on a cylinder seen from above.
        a = -math.pi / 2 + math.pi * i / n
        yy = (top + bottom) / 2 + math.sin(a) * (bottom - top) / 2
        ribs.append("M%d %dH%d" % (cx - w / 2 + 10, yy, cx + w / 2 - 10))
    svg.add(path("".join(ribs), extra='stroke="#0b0b0b" stroke-width="14" stroke-opacity="0.8"'))


def lock(svg, place):
    """A lid lock: an oval brass escutcheon with a turning knob."""
    x, y, w, h = placed(place)
    cx, cy = x + w / 2, y + h / 2
    svg.add(ellipse(cx + 16, cy + 22, w / 2 - 30, h / 2 - 40, "#000000", 'fill-opacity="0.55"'))
    svg.add('<g transform="translate(%s %s) scale(%s %s)">' % (f(cx), f(cy), f(w / 2 - 36),
                                                                 f(h / 2 - 46)) +
            '<ellipse cx="0" cy="0" rx="1" ry="1" fill="%s" stroke="#4d370f" '
            'stroke-width="0.03"/>' % linear(svg, "lockoval", 0, -1, 0, 1,
                                            [(0, "#f1dc95"), (0.45, "#c89b3c"),
                                             (1, "#7a5a1c")]) + "</g>")
    knob = radial(svg, "lockknob", 0, 0, 1, [(0, "#dcdcdc"), (0.6, "#8a8a8a"), (1, "#2d2d2d")],
                  -0.35, -0.4)
    r = min(w, h) * 0.27
    svg.add(circle(cx + 14, cy + 20, r, "#000000", 'fill-opacity="0.5"'))
    svg.add('<g transform="translate(%s %s) scale(%s)">' % (f(cx), f(cy), f(r)) +
            circle(0, 0, 1, knob) +
            '<rect x="-0.22" y="-0.95" width="0.44" height="1.9" rx="0.2" fill="%s"/>'
            % linear(svg, "lockgrip", -0.2, 0, 0.2, 0, [(0, "#f0f0f0"), (1, "#3a3a3a")]) +
            "</g>")
    for sx in (-1, 1):
        screw(svg, cx + sx * (w / 2 - 80), cy, 26, 30 * sx)


def quit_plate(svg):
    x, y, w, h = QUIT_AREA
    x, y, w, h = x + 40, y + 40, w - 80, h - 80
    brass = linear(svg, "nameplate", x, y, x + w, y + h,
                   [(0, "#f6e6a8"), (0.35, "#d0a54a"), (0.7, "#b88a34"), (1, "#7c5b1e")])
    svg.add(rect(x + 18, y + 26, w, h, "#000000", 30, 'fill-opacity="0.55"'))
    svg.add(rect(x, y, w, h, brass, 30, 'stroke="#5b4214" stroke-width="10"'))
    svg.add(rect(x + 45, y + 45, w - 90, h - 90, "none", 18,
                 'stroke="#6e5118" stroke-width="8" stroke-opacity="0.7"'))
    cx = x + w / 2
    # A small rocker switch in the middle of the plate.
    svg.add(rect(cx - 95, y + 300, 190, 250, "#1a1a1a", 20, 'stroke="#3b2c0c" stroke-width="8"'))
    rocker = linear(svg, "rocker", 0, y + 310, 0, y + 540,
                    [(0, "#8a8a8a"), (0.45, "#262626"), (1, "#050505")])
    svg.add(rect(cx - 70, y + 320, 140, 210, rocker, 14))
    svg.add(label(cx, y + 215, 118, "#3d2c0a", "VEXMAL", extra='letter-spacing="6"'))
    svg.add(label(cx, y + 640, 70, "#4d3810", "N\u00b0 0426", weight="normal"))
    for sx, sy in ((x + 55, y + 55), (x + w - 55, y + 55), (x + 55, y + h - 55),
                   (x + w - 55, y + h - 55)):
        screw(svg, sx, sy, 24, 45)


def rotor_controls(svg, window, down, up, seed):
    """A rotor's window in the lid, its thumbwheel slot and the bezels of its buttons."""
    rotor_window(svg, window)
    dx, dy, dw, dh = placed(down)
    ux, uy, uw, uh = placed(up)
    cx = (dx + dw / 2 + ux + uw / 2) / 2
    wy = placed(window)[1]
    thumbwheel_slot(svg, cx, wy - 560, wy + 380, seed)
    for bx, by, bw, bh in ((dx, dy, dw, dh), (ux, uy, uw, uh)):
        svg.add(rect(bx - 30, by - 30, bw + 60, bh + 60, "#000000", 34, 'fill-opacity="0.5"'))
        svg.add(rect(bx - 22, by - 22, bw + 44, bh + 44, "none", 30,
                     'stroke="#8e8e8e" stroke-width="12"'))


def model_plate(svg, text):
    """The naval model's small brass plate, screwed to the lid."""
    x, y, w, h = placed(MODEL_PLATE)
    x, y, w, h = x + 10, y + 10, w - 20, h - 20
    brass = linear(svg, "modelplate", x, y, x + w, y + h,
                   [(0, "#f6e6a8"), (0.35, "#d0a54a"), (0.7, "#b88a34"), (1, "#7c5b1e")])
    svg.add(rect(x + 14, y + 18, w, h, "#000000", 20, 'fill-opacity="0.55"'))
    svg.add(rect(x, y, w, h, brass, 20, 'stroke="#5b4214" stroke-width="8"'))
    svg.add(label(x + w / 2, y + h * 0.68, h * 0.44, "#3d2c0a", text, extra='letter-spacing="2"'))
    for sx in (x + 36, x + w - 36):
        screw(svg, sx, y + h / 2, 18, 45)


def lid(svg):
    x, y, w, h = LID
    svg.add(rect(x + 20, y + 30, w, h, "#000000", 70, 'fill-opacity="0.6"'))
    crackle(svg, x, y, w, h, 11, 70)
    bevel(svg, x + 12, y + 12, w - 24, h - 24, 60, "lidbevel")
    # Hinge line at the back and the fold towards the lamp panel at the front.
    svg.add(rect(x + 200, y + 40, w - 400, 26, "#000000", 13, 'fill-opacity="0.5"'))
    for k in range(3):
        rotor_controls(svg, ROTOR_WINDOWS[k], ROTOR_DOWN[k], ROTOR_UP[k], k)
    quit_plate(svg)
    lock(svg, LOCK_LEFT)
    lock(svg, LOCK_RIGHT)
    for sx, sy in ((x + 110, y + 120), (x + w - 110, y + 120), (x + 110, y + h - 110),
                   (x + w - 110, y + h - 110)):
        screw(svg, sx, sy, 30, 20)


def lamp_panel(svg):
    x, y, w, h = LAMP_PANEL
    svg.add(rect(x, y, w, h, "#000000", 30))
    crackle(svg, x, y, w, h, 12, 30)
    bevel(svg, x, y, w, h, 30, "lampbevel", 18)
    for letter in KEYS:
        lamp(svg, letter, False)


def key_deck(svg):
    x, y, w, h = KEY_DECK
    crackle(svg, x, y, w, h, 13, 30)
    bevel(svg, x, y, w, h, 30, "deckbevel", 18)
    for letter in KEYS:
        key(svg, letter, False)


# The plugboard strip: one column of two sockets for each letter A..Z, left to right. The window
# draws the plugged cables over it at the same places (its PlugStrip).
PLUG_STRIP = (230, FRONT_STRIP_Y, 5330, 260)
PLUG_COLUMN_FIRST_X = 380
PLUG_COLUMN_SPAN = 201.2
PLUG_SOCKETS = ((FRONT_STRIP_Y + 80, 40), (FRONT_STRIP_Y + 170, 30))  # (centre y, radius)


def plug_strip(svg):
    """The plugboard seen over the front edge: a dark panel with a pair of sockets per letter."""
    x0, y0, w, h = PLUG_STRIP
    x1, y1 = x0 + w, y0 + h - 20
    edge = linear(svg, "stripedge", 0, y0 - 60, 0, y0 + 20,
                  [(0, "#000000", 0), (1, "#000000", 0.7)])
    svg.add(rect(x0, y0 - 60, w, 80, edge))
    panel = linear(svg, "strippanel", 0, y0, 0, y1, [(0, "#2a2a2a"), (1, "#0d0d0d")])
    svg.add(rect(x0, y0, w, y1 - y0, panel, 24, 'stroke="#050505" stroke-width="10"'))
    svg.add(rect(x0, y0, w, 14, "#7d7d7d", 0, 'fill-opacity="0.7"'))
    # The lower lip of the panel, lit from above.
    svg.add(rect(x0 + 20, y1 - 24, w - 40, 12, "#6a6a6a", 6, 'fill-opacity="0.8"'))
    socket = radial(svg, "socket", 0, 0, 1, [(0, "#000000"), (0.55, "#050505"), (0.7, "#b3b3b3"),
                                             (1, "#3a3a3a")], -0.2, -0.3)
    for i in range(26):
        cx = PLUG_COLUMN_FIRST_X + i * PLUG_COLUMN_SPAN
        for cy, r in PLUG_SOCKETS:
            svg.add('<g transform="translate(%s %s) scale(%s)">' % (f(cx), f(cy), f(r)) +
                    circle(0, 0, 1, socket) + "</g>")


def case_body(svg, x0=0, y0=0, x1=5790, y1=6510):
    """The wooden case around the top plate: back, two sides and the front rail."""
    svg.add(rect(x0, y0, x1 - x0, y1 - y0, "#3a1f0e"))
    wood(svg, x0, y0, x1 - x0, 140, 1)
    wood(svg, x0, y0, 230, y1 - y0, 2, vertical=True)
    wood(svg, x1 - 230, y0, 230, y1 - y0, 3, vertical=True)
    wood(svg, 230, 6030, 5330, 230, 4)
    # Dark joints where the boards meet.
    for d in ("M230 0V6510", "M5560 0V6510", "M230 140H5560", "M230 6030H5560"):
        svg.add(path(d, extra='stroke="#1c0d04" stroke-width="14" stroke-opacity="0.8"'))
    # The inside of the case, seen where the panels leave a gap.
    svg.add(rect(230, 140, 5330, 5890, "#0b0705"))


def turn_buttons(svg):
    """The small "+" and "-" push buttons and the rotor letters, for pictures of the machine
    away from the main window, where real controls take their places."""
    for k, letter in enumerate("AAA"):
        for (bx, by, bw, bh), sign in ((placed(ROTOR_DOWN[k]), "-"), (placed(ROTOR_UP[k]), "+")):
            face = linear(svg, "pushface", 0, by, 0, by + bh, [(0, "#f4f4f4"), (1, "#9a9a9a")])
            svg.add(rect(bx, by, bw, bh, face, 24, 'stroke="#2a2a2a" stroke-width="10"'))
            svg.add(label(bx + bw / 2, by + bh * 0.72, bh * 0.7, "#202020", sign))
        x, y, w, h = placed(ROTOR_WINDOWS[k])
        svg.add(label(x + w / 2, y + h * 0.82, h * 0.85, "#111111", letter))


def closed_machine(svg):
    case_body(svg)
    lid(svg)
    lamp_panel(svg)
    key_deck(svg)
    plug_strip(svg)
    corner = linear(svg, "vignette", 0, 0, 5790, 6510,
                    [(0, "#ffffff", 0.05), (0.5, "#000000", 0), (1, "#000000", 0.18)])
    svg.add(rect(0, 0, 5790, 6510, corner))


# ---------------------------------------------------------------- the open machine and its parts


def cylinder_fill(svg, gid, top, bottom, dark, mid, light):
    return linear(svg, gid, 0, top, 0, bottom,
                  [(0, dark), (0.18, mid), (0.42, light), (0.58, light), (0.85, mid), (1, dark)])


def rotor_top_view(svg, x, w, top, bottom, index):
    """One rotor lying on its axle, seen from above: thumbwheel, letter ring, body, contacts."""
    cy = (top + bottom) / 2
    svg.add(rect(x + 30, top + 50, w, bottom - top, "#000000", 50, 'fill-opacity="0.45"'))
    wheel_w = w * 0.22
    ring_w = w * 0.27
    body_x = x + wheel_w + ring_w
    body_w = w - wheel_w - ring_w
    # Body: black bakelite core with a steel face towards the reflector side.
    svg.add(rect(body_x, top + 110, body_w, bottom - top - 220,
                 cylinder_fill(svg, "rotorbody", top + 110, bottom - 110, "#050505", "#1d1d1d",
                               "#4a4a4a"), 30))
    svg.add(rect(body_x + body_w - 46, top + 120, 46, bottom - top - 240,
                 cylinder_fill(svg, "rotorface", top + 120, bottom - 120, *BRASS_FACE), 14))
    # Spring contacts peeping out of the face.
    pins = []
    for i in range(-6, 7):
        a = i * 2 * math.pi / 26
        yy = cy + (bottom - top - 380) / 2 * math.sin(a)
        pins.append("M%d %dh34" % (body_x + body_w - 6, yy))
    svg.add(path("".join(pins), extra='stroke="#d9b45a" stroke-width="22" stroke-linecap="round"'))
    # Letter ring: cream band with the letters.
    svg.add(rect(x + wheel_w, top + 60, ring_w, bottom - top - 120,
                 cylinder_fill(svg, "lettering", top + 60, bottom - 60, "#4a4232", "#cfc6a8",
                               "#f6f0dc"), 18))
    # The ring's letters are the rotor's own: the window draws them over this band.
    # Thumbwheel: ribbed steel, the widest part.
    svg.add(rect(x, top, wheel_w, bottom - top,
                 cylinder_fill(svg, "thumb", top, bottom, "#0e0e0e", "#5b5b5b", "#c6c6c6"), 30))
    ribs = []
    for i in range(31):
        a = -math.pi / 2 + math.pi * i / 30
        yy = cy + (bottom - top) / 2 * math.sin(a)
        ribs.append("M%d %dh%d" % (x + 6, yy, wheel_w - 12))
    svg.add(path("".join(ribs), extra='stroke="#000000" stroke-width="16" stroke-opacity="0.7"'))
    # Notch marks on the ring edge.
    svg.add(rect(x + wheel_w + ring_w - 12, cy - 120 + index * 60, 12, 90, "#2a2418"))


def axle(svg, x0, x1, cy):
    svg.add(rect(x0, cy - 40, x1 - x0, 80,
                 cylinder_fill(svg, "axle", cy - 40, cy + 40, "#202020", "#8f8f8f", "#ededed"), 20))


def open_machine(svg):
    """The machine with its lid taken off: the rotor tray, the battery box, the lamp panel."""
    case_body(svg)
    # Rotor tray: bare steel, darker towards the back.
    tray = linear(svg, "tray", 0, 140, 0, 2800, [(0, "#1d1f21"), (0.4, "#3d4145"),
                                                  (1, "#2a2c2f")])
    svg.add(rect(300, 190, 5190, 2600, tray, 40))
    grain = random.Random(21)
    brushed = "".join("M300 %dH5490" % (200 + grain.uniform(0, 2580)) for _ in range(140))
    svg.add(path(brushed, extra='stroke="#ffffff" stroke-width="4" stroke-opacity="0.06"'))
    bevel(svg, 300, 190, 5190, 2600, 40, "traybevel", 22)
    # Rotor well: a dark trough under the rotors.
    svg.add(rect(700, 300, 3050, 2220, "#08090a", 90, 'fill-opacity="0.85"'))
    cy = 360 + 2055 / 2
    axle(svg, 720, 3720, cy)
    # Brackets holding the axle at both ends.
    for bx in (620, 3650):
        plate = linear(svg, "bracket", bx, 0, bx + 110, 0, [(0, "#9a9a9a"), (1, "#3b3b3b")])
        svg.add(rect(bx, cy - 420, 110, 840, plate, 30))
        screw(svg, bx + 55, cy - 300, 28, 10)
        screw(svg, bx + 55, cy + 300, 28, 80)
    # Battery box on the right of the tray.
    svg.add(rect(4040, 520, 1250, 1900, "#000000", 60, 'fill-opacity="0.5"'))
    box = linear(svg, "battery", 4000, 0, 5250, 0, [(0, "#6b4a2b"), (0.5, "#9a7346"),
                                                      (1, "#5b3d22")])
    svg.add(rect(4000, 480, 1250, 1900, box, 60, 'stroke="#2c1b0c" stroke-width="14"'))
    svg.add(rect(4120, 620, 1010, 1620, "#1a120a", 30))
    cell = linear(svg, "cell", 4160, 0, 5090, 0, [(0, "#23324a"), (0.5, "#41608c"),
                                                    (1, "#1b273a")])
    svg.add(rect(4160, 660, 930, 1540, cell, 20))
    svg.add(rect(4160, 1280, 930, 260, "#e8dcb8", 0, 'fill-opacity="0.85"'))
    svg.add(label(4625, 1455, 150, "#23324a", "4,5 V"))
    for tx in (4380, 4870):
        svg.add(rect(tx - 60, 560, 120, 140, "#c9a24c", 16, 'stroke="#5b4214" stroke-width="8"'))
    # The leads run to a grommet in the tray wall, towards the lamps.
    svg.add(circle(3880, 330, 70, "#050505", 'stroke="#3a3a3a" stroke-width="26"'))
    svg.add(path("M4380 560 C4380 380 4000 260 3860 320", extra='stroke="#8a1b12" '
                 'stroke-width="40" stroke-linecap="round"'))
    svg.add(path("M4870 560 C4870 300 4150 240 3900 345", extra='stroke="#111111" '
                 'stroke-width="40" stroke-linecap="round"'))
    # Spare-lamp holders at the left front of the tray.
    for i in range(3):
        hx = 420 + i * 130
        svg.add(circle(hx, 2560, 50, "#0a0a0a", 'stroke="#8f8f8f" stroke-width="10"'))
        svg.add(circle(hx, 2560, 30, "#e6e0cc", 'fill-opacity="0.9"'))
    for sx, sy in ((410, 300), (5380, 300), (410, 2680), (5380, 2680)):
        screw(svg, sx, sy, 30, 35)
    lamp_panel(svg)


def rotors_part(svg):
    x, y, w, h = placed(PART_ROTORS)
    per = w / 3.0
    for i in range(3):
        rotor_top_view(svg, x + i * per + 18, per - 36, y + 10, y + h - 40, i)


BRASS_FACE = ("#3c2c10", "#8c6a2a", "#e0c27a")


def drum(svg, gid, x, w, top, bottom, rx, colours, face_x, face_w, face_inset):
    """A wheel lying on the axle seen from above, with its shadow and its brass contact face."""
    svg.add(rect(x + 30, top + 50, w, bottom - top, "#000000", rx, 'fill-opacity="0.45"'))
    svg.add(rect(x, top, w, bottom - top, cylinder_fill(svg, gid, top, bottom, *colours), rx))
    svg.add(rect(face_x, top + face_inset, face_w, bottom - top - 2 * face_inset,
                 cylinder_fill(svg, gid + "face", top + face_inset, bottom - face_inset,
                               *BRASS_FACE), 16))


def reflector_part(svg):
    x, y, w, h = placed(PART_REFLECTOR)
    top, bottom = y + 40, y + h - 60
    # The face with the contact plates turns towards the left rotor.
    drum(svg, "refl", x + 40, w - 110, top, bottom, 80, ("#101010", "#6a6a6a", "#d4d4d4"),
         x + w - 110, 60, 80)
    # Ring of rivets and the locking lever.
    cy = (top + bottom) / 2
    for i in range(-4, 5):
        a = i * 2 * math.pi / 26
        yy = cy + (bottom - top) / 2 * 0.8 * math.sin(a)
        svg.add(ellipse(x + 180, yy, 30, 30 * math.cos(a), "#2a2a2a"))
    lever = linear(svg, "lever", 0, cy - 80, 0, cy + 80, [(0, "#e2e2e2"), (1, "#4a4a4a")])
    svg.add(rect(x + 250, cy - 70, 260, 140, lever, 60, 'stroke="#1a1a1a" stroke-width="10"'))
    svg.add(circle(x + 300, cy, 45, "#1a1a1a"))


def entry_part(svg):
    x, y, w, h = placed(PART_ENTRY)
    top, bottom = y + 30, y + h - 50
    drum(svg, "entry", x + 20, w - 60, top, bottom, 50, ("#050505", "#1f1f1f", "#5a5a5a"),
         x + 20, 50, 60)
    cy = (top + bottom) / 2
    # The cable loom leaving the wheel towards the keyboard.
    loom = linear(svg, "loom", x + 200, 0, x + w, 0, [(0, "#3a2a1a"), (1, "#7a5a36")])
    svg.add(rect(x + 200, cy - 170, w - 220, 340, loom, 60))
    for i in range(5):
        yy = cy - 130 + i * 65
        svg.add(path("M%d %dH%d" % (x + 210, yy, x + w - 30),
                     extra='stroke="#1a1208" stroke-width="12" stroke-opacity="0.6"'))
    screw(svg, x + 130, top + 120, 28, 20)
    screw(svg, x + 130, bottom - 120, 28, 70)


# ---------------------------------------------------------------- part photographs


def studio(svg, w, h, gid):
    """A soft studio backdrop, lighter behind the subject."""
    back = radial(svg, gid, w * 0.5, h * 0.35, max(w, h) * 0.8,
                  [(0, "#f2f0ea"), (0.6, "#cfccc3"), (1, "#8f8c84")])
    svg.add(rect(0, 0, w, h, back))


def contact_ring(svg, cx, cy, r, n, kind, gid):
    """The 26 contacts of a face: spring pins or flat plates in a circle."""
    pin = radial(svg, gid, 0, 0, 1, [(0, "#fff4c9"), (0.5, "#d3a948"), (1, "#6e4f16")],
                 -0.3, -0.35)
    size = r * (0.075 if kind == "pin" else 0.09)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n - math.pi / 2
        px, py = cx + r * math.cos(a), cy + r * math.sin(a)
        out.append(circle(px + size * 0.2, py + size * 0.3, size * 1.1, "#000000",
                          'fill-opacity="0.5"'))
        out.append('<g transform="translate(%s %s) scale(%s)">' % (f(px), f(py), f(size)) +
                   circle(0, 0, 1, pin) + "</g>")
    svg.add("".join(out))


def face_disc(svg, cx, cy, r, gid):
    svg.add(ellipse(cx + r * 0.06, cy + r * 0.1, r * 1.02, r * 1.02, "#000000",
                    'fill-opacity="0.35"'))
    body = radial(svg, gid, cx, cy, r, [(0, "#3a3a3a"), (0.8, "#1a1a1a"), (0.93, "#070707"),
                                        (1, "#2e2e2e")], cx - r * 0.3, cy - r * 0.35)
    svg.add(circle(cx, cy, r, body))


def hub(svg, cx, cy, r):
    steel = radial(svg, "hub", cx, cy, r, [(0, "#ffffff"), (0.5, "#a8a8a8"), (1, "#3c3c3c")],
                   cx - r * 0.3, cy - r * 0.3)
    svg.add(circle(cx, cy, r, steel, 'stroke="#1a1a1a" stroke-width="%s"' % f(r * 0.06)))
    svg.add(circle(cx, cy, r * 0.42, "#0a0a0a"))


def thumbwheel_face(svg, cx, cy, r, gid):
    """The ribbed thumbwheel rim seen face on: a toothed steel ring."""
    steel = radial(svg, gid, cx, cy, r, [(0, "#5a5a5a"), (0.88, "#9a9a9a"), (1, "#3a3a3a")],
                   cx - r * 0.3, cy - r * 0.3)
    teeth = []
    n = 52
    for i in range(n * 2):
        a = math.pi * i / n
        rr = r if i % 2 == 0 else r * 0.955
        teeth.append("%s%d %d" % ("M" if i == 0 else "L", cx + rr * math.cos(a),
                                  cy + rr * math.sin(a)))
    svg.add(path("".join(teeth) + "Z", steel, 'stroke="#222222" stroke-width="%s"' % f(r * 0.01)))


def side_view(svg, cx, top, width, layers, gid):
    """A wheel standing on its face, seen from the side: a stack of shaded bands."""
    y = top
    for i, (height, inset, colours) in enumerate(layers):
        x0 = cx - width / 2 + inset
        fill = linear(svg, "%s%d" % (gid, i), x0, 0, x0 + width - 2 * inset, 0,
                      [(0, colours[0]), (0.25, colours[1]), (0.45, colours[2]),
                       (0.75, colours[1]), (1, colours[0])])
        svg.add(rect(x0, y, width - 2 * inset, height, fill, min(40, height / 3)))
        y += height
    return y


def rotor_photo(svg):
    w, h = ROTOR_PHOTO[2], ROTOR_PHOTO[3]
    studio(svg, w, h, "studio_r")
    cx, cy, r = w / 2, 1650, 1060
    thumbwheel_face(svg, cx, cy, r, "tw_r")
    face_disc(svg, cx, cy, r * 0.9, "face_r")
    ring = radial(svg, "ringr", cx, cy, r * 0.9, [(0, "#000000", 0), (0.86, "#000000", 0),
                                                    (0.87, "#d9cfb0"), (1, "#a39a7c")])
    svg.add(circle(cx, cy, r * 0.9, ring))
    for i in range(26):
        a = 2 * math.pi * i / 26 - math.pi / 2
        lx, ly = cx + r * 0.83 * math.cos(a), cy + r * 0.83 * math.sin(a)
        svg.add('<g transform="translate(%s %s) rotate(%s)">' % (f(lx), f(ly),
                                                                  f(math.degrees(a) + 90)) +
                label(0, 32, 95, "#231f16", chr(ord("A") + i)) + "</g>")
    contact_ring(svg, cx, cy, r * 0.6, 26, "pin", "pin_r")
    hub(svg, cx, cy, r * 0.24)
    # Side view below: thumbwheel, letter ring, body and pins.
    layers = [(230, 0, ("#2a2a2a", "#8a8a8a", "#e4e4e4")),
              (260, 90, ("#6e6650", "#d6ccae", "#f7f1de")),
              (380, 170, ("#050505", "#262626", "#5a5a5a")),
              (70, 260, ("#5c4414", "#b08a3c", "#f0d68e"))]
    side_top = 3450
    shadow_y = side_view(svg, cx, side_top, 2150, layers, "side_r")
    svg.add(ellipse(cx, shadow_y + 60, 900, 70, "#000000", 'fill-opacity="0.25"'))
    ribs = "".join("M%d %dv230" % (cx - 1075 + 40 + i * 70, side_top) for i in range(30))
    svg.add(path(ribs, extra='stroke="#000000" stroke-width="20" stroke-opacity="0.45"'))
    for i in range(-4, 5):
        a = i * 2 * math.pi / 26
        lx = cx + 985 * math.sin(a)
        svg.add('<g transform="translate(%s %s) scale(%s 1)">' % (f(lx), f(side_top + 410),
                                                                  f(math.cos(a))) +
                label(0, 0, 150, "#231f16", chr(ord("A") + (i + 26) % 26)) + "</g>")


def reflector_photo(svg):
    w, h = REFLECTOR_PHOTO[2], REFLECTOR_PHOTO[3]
    studio(svg, w, h, "studio_f")
    cx, cy, r = w / 2, 1850, 1500
    face_disc(svg, cx, cy, r, "face_f")
    rim = radial(svg, "rimf", cx, cy, r, [(0, "#000000", 0), (0.9, "#000000", 0),
                                           (0.92, "#b8b8b8"), (1, "#505050")])
    svg.add(circle(cx, cy, r, rim))
    contact_ring(svg, cx, cy, r * 0.68, 26, "plate", "plate_f")
    # The 13 wired pairs show as faint bridges at the back of the face.
    pairs = [(0, 24), (1, 17), (2, 20), (3, 7), (4, 16), (5, 18), (6, 11), (8, 15), (9, 23),
             (10, 14), (12, 25), (13, 21), (19, 22)]
    arcs = []
    for a_, b_ in pairs:
        a1 = 2 * math.pi * a_ / 26 - math.pi / 2
        a2 = 2 * math.pi * b_ / 26 - math.pi / 2
        arcs.append("M%d %dQ%d %d %d %d" % (cx + r * 0.6 * math.cos(a1), cy + r * 0.6 *
                                            math.sin(a1), cx, cy, cx + r * 0.6 * math.cos(a2),
                                            cy + r * 0.6 * math.sin(a2)))
    svg.add(path("".join(arcs), extra='stroke="#b07a2a" stroke-width="18" stroke-opacity="0.35"'))
    hub(svg, cx, cy, r * 0.2)
    for i in range(6):
        a = 2 * math.pi * i / 6
        screw(svg, cx + r * 0.85 * math.cos(a), cy + r * 0.85 * math.sin(a), 60, 30 * i, "screwf")
    layers = [(200, 250, ("#101010", "#6a6a6a", "#d4d4d4")),
              (300, 200, ("#101010", "#6a6a6a", "#d4d4d4")),
              (90, 330, ("#5c4414", "#b08a3c", "#f0d68e"))]
    bottom = side_view(svg, cx, 3640, 3000, layers, "side_f")
    svg.add(ellipse(cx, bottom + 60, 1150, 80, "#000000", 'fill-opacity="0.25"'))


def entry_photo(svg):
    w, h = ENTRY_PHOTO[2], ENTRY_PHOTO[3]
    studio(svg, w, h, "studio_e")
    cx, cy, r = w / 2, 1620, 1300
    # The cable loom behind the plate.
    loom = linear(svg, "loom_e", 0, cy, 0, h, [(0, "#5a4228"), (1, "#2e2012")])
    svg.add(path("M%d %d C%d %d %d %d %d %d L%d %d C%d %d %d %d %d %d Z" % (
        cx - 260, cy, cx - 300, cy + 1200, cx - 900, cy + 1500, cx - 1100, h,
        cx - 500, h, cx - 200, cy + 1500, cx + 200, cy + 1100, cx + 260, cy), loom))
    face_disc(svg, cx, cy, r, "face_e")
    plate = radial(svg, "plate_e", cx, cy, r * 0.92, [(0, "#2b2b2b"), (0.95, "#1a1a1a"),
                                                       (1, "#707070")])
    svg.add(circle(cx, cy, r * 0.92, plate))
    contact_ring(svg, cx, cy, r * 0.72, 26, "plate", "plate_e2")
    # The Enigma I's entry wheel is wired in alphabetical order, A to Z round the plate.
    order = "ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    for i, letter in enumerate(order):
        a = 2 * math.pi * i / 26 - math.pi / 2
        lx, ly = cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a)
        svg.add(label(lx, ly + 30, 90, "#d8d2c0", letter))
    hub(svg, cx, cy, r * 0.22)


# ---------------------------------------------------------------- splash and icon


def splash(svg):
    w, h = SPLASH[2], SPLASH[3]
    wall = linear(svg, "wall", 0, 0, 0, h, [(0, "#f4efe2"), (0.6, "#ddd4bf"), (1, "#b3a88e")])
    svg.add(rect(0, 0, w, h, wall))
    # The machine stands on the table, seen from above, drawn at half size.
    s = 0.44
    mw, mh = 5790 * s, 6510 * s
    mx, my = (w - mw) / 2, 1560
    shadow = radial(svg, "splashshadow", 0, 0, 1,
                    [(0, "#000000", 0.5), (0.75, "#000000", 0.3), (1, "#000000", 0)])
    svg.add('<g transform="translate(%s %s) scale(%s %s)">' % (
        f(w / 2 + 60), f(my + mh / 2 + 160), f(mw * 0.68), f(mh * 0.62)) +
        circle(0, 0, 1, shadow) + "</g>")
    front = linear(svg, "casefront", 0, my + mh, 0, my + mh + 170,
                   [(0, "#5a3119"), (1, "#2a1509")])
    svg.add(rect(mx, my + mh - 260, mw, 210, front, 30))
    svg.add('<g transform="translate(%s %s) scale(%s)">' % (f(mx), f(my), f(s)))
    inner = Svg(DRAWING)
    closed_machine(inner)
    turn_buttons(inner)
    # Someone is typing: a key is down and its lamp is lit.
    key(inner, "E", True)
    lamp(inner, "V", True)
    svg.defs.extend(inner.defs)
    svg.body.extend(inner.body)
    svg.add("</g>")


def icon(svg):
    w = ICON[2]
    board = linear(svg, "iconwood", 0, 0, w, w, [(0, "#8a5430"), (0.5, "#6b3d20"),
                                                 (1, "#43240f")])
    svg.add(rect(0, 0, w, w, board, 560))
    # Grain only where the rounded corners cannot cut it.
    rng = random.Random(31)
    grain = "".join("M%d %dC%d %d %d %d %d %d" % (
        220, y, 1300, y + rng.uniform(-60, 60), 2500, y + rng.uniform(-60, 60), w - 220, y)
        for y in range(90, w - 60, 70))
    svg.add(path(grain, extra='stroke="#2e1608" stroke-width="14" stroke-opacity="0.35"'))
    svg.add(rect(0, 0, w, w, "none", 560, 'stroke="#2a1407" stroke-width="40"'))
    crackle(svg, 300, 300, w - 600, w - 600, 32, 300, inset=240)
    cx, cy = w / 2, w / 2 - 120
    bezel = radial(svg, "ibezel", cx, cy, 1300, [(0, "#000000"), (0.78, "#0a0a0a"),
                                                  (0.86, "#8a8a8a"), (0.93, "#2b2b2b"),
                                                  (1, "#111111")], cx - 300, cy - 400)
    svg.add(circle(cx + 60, cy + 100, 1320, "#000000", 'fill-opacity="0.55"'))
    svg.add(circle(cx, cy, 1300, bezel))
    halo = radial(svg, "ihalo", cx, cy, 1300, [(0, "#ffcc40", 0), (0.74, "#ffb020", 0),
                                                (0.8, "#ffc640", 0.8), (1, "#ff9a00", 0)])
    svg.add(circle(cx, cy, 1300, halo))
    glass = radial(svg, "iglass", cx, cy, 1000, [(0, "#fffbe0"), (0.35, "#ffe98a"),
                                                  (0.75, "#ffbf2e"), (1, "#d9790a")],
                   cx - 100, cy - 150)
    svg.add(circle(cx, cy, 1000, glass))
    svg.add(label(cx, cy + 400, 1150, "#5a2a00", "V"))
    gleam = radial(svg, "igleam", cx - 380, cy - 480, 300, [(0, "#ffffff", 0.85),
                                                           (1, "#ffffff", 0)])
    svg.add(ellipse(cx - 380, cy - 480, 300, 160, gleam))
    # Three rotor letters along the bottom.
    for i, letter in enumerate("VXM"):
        bx = w / 2 - 900 + i * 600
        svg.add(rect(bx - 230, 2900, 460, 560, "#d9d2bc", 60, 'stroke="#9a9a9a" '
                     'stroke-width="50"'))
        svg.add(label(bx, 3340, 430, "#1a1a1a", letter))


# ---------------------------------------------------------------- output


def overlay(view_rect, draw):
    svg = Svg(placed(view_rect))
    draw(svg)
    return svg


def main():
    svg = Svg(DRAWING)
    closed_machine(svg)
    svg.write("machine_closed.svg")

    svg = Svg(placed(OPEN_MACHINE))
    open_machine(svg)
    svg.write("machine_open.svg")

    overlay(PART_ROTORS, rotors_part).write("part_rotors.svg")
    overlay(PART_REFLECTOR, reflector_part).write("part_reflector.svg")
    overlay(PART_ENTRY, entry_part).write("part_entry.svg")
    overlay(LOCK_LEFT, lambda s: lock(s, LOCK_LEFT)).write("lock_left.svg")
    overlay(FOURTH_WHEEL, lambda s: rotor_controls(s, FOURTH_WINDOW, FOURTH_DOWN, FOURTH_UP, 3)
            ).write("fourth_wheel.svg")
    overlay(MODEL_PLATE, lambda s: model_plate(s, "MARINE M3")).write("plate_m3.svg")
    overlay(MODEL_PLATE, lambda s: model_plate(s, "MARINE M4")).write("plate_m4.svg")
    overlay(LOCK_RIGHT, lambda s: lock(s, LOCK_RIGHT)).write("lock_right.svg")
    for letter, (key_rect, lamp_rect) in KEYS.items():
        overlay(key_rect, lambda s: key(s, letter, True)).write("keys/key_%s.svg" % letter)
        overlay(lamp_rect, lambda s: lamp(s, letter, True)).write("lamps/lamp_%s.svg" % letter)

    for name, view, draw in (("photo_rotor.svg", ROTOR_PHOTO, rotor_photo),
                             ("photo_reflector.svg", REFLECTOR_PHOTO, reflector_photo),
                             ("photo_entry.svg", ENTRY_PHOTO, entry_photo),
                             ("splash.svg", SPLASH, splash),
                             ("icon.svg", ICON, icon)):
        svg = Svg(view)
        draw(svg)
        svg.write(name)


if __name__ == "__main__":
    main()
