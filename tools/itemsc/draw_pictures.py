#!/usr/bin/env python3
"""Authoring helper: writes the item pictures under content/items/pictures/ as SVG.

The SVG files are the sources the build compiles; this script is how they were drawn and can be
re-run after a change of style (python3 tools/itemsc/draw_pictures.py). Canvas 128 x 128, dark
teal outline about 3 % of the height with round joins, two-tone shading, one highlight.
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "items", "pictures")
INK = "#042C43"
SW = 4  # outline width

EL = {  # element palettes (main, accent)
    "earth": ("#6DAF3C", "#8A5A2B"), "water": ("#2F8FE0", "#9ED8FF"), "ice": ("#8FE3F0", "#FFFFFF"),
    "air": ("#F2E9A0", "#B8D8F8"), "fire": ("#F2662A", "#FFC93C"), "arcane": ("#9B4FD1", "#F07FD8"),
    "electric": ("#FFD423", "#3A3A48"),
}


def mix(c, o, t):
    a = [int(c[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(o[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join("%02X" % round(a[k] + (b[k] - a[k]) * t) for k in range(3))


def light(c, t=0.35):
    return mix(c, "#FFFFFF", t)


def dark(c, t=0.25):
    return mix(c, "#000000", t)


class Pic:
    def __init__(self):
        self.defs = []
        self.body = []
        self.n = 0

    def grad(self, c):
        """Two-stop top-to-bottom shading: a lighter top, a darker underside."""
        self.n += 1
        gid = "g%d" % self.n
        self.defs.append('<linearGradient id="%s" x1="0" y1="0" x2="0" y2="1">'
                         '<stop offset="0" stop-color="%s"/><stop offset="1" stop-color="%s"/>'
                         '</linearGradient>' % (gid, light(c), dark(c, 0.18)))
        return "url(#%s)" % gid

    def add(self, s):
        self.body.append(s)

    def shape(self, tag, attrs, fill, stroke=True, shade=True, width=SW):
        f = self.grad(fill) if (shade and fill.startswith("#")) else fill
        st = ' stroke="%s" stroke-width="%g" stroke-linejoin="round" stroke-linecap="round"' % (INK, width) if stroke else ""
        self.add("<%s %s fill=\"%s\"%s/>" % (tag, attrs, f, st))

    def path(self, d, fill, **kw):
        self.shape("path", 'd="%s"' % d, fill, **kw)

    def circle(self, cx, cy, r, fill, **kw):
        self.shape("circle", 'cx="%g" cy="%g" r="%g"' % (cx, cy, r), fill, **kw)

    def ellipse(self, cx, cy, rx, ry, fill, **kw):
        self.shape("ellipse", 'cx="%g" cy="%g" rx="%g" ry="%g"' % (cx, cy, rx, ry), fill, **kw)

    def rect(self, x, y, w, h, fill, rx=6, **kw):
        self.shape("rect", 'x="%g" y="%g" width="%g" height="%g" rx="%g"' % (x, y, w, h, rx), fill, **kw)

    def poly(self, pts, fill, **kw):
        self.shape("polygon", 'points="%s"' % " ".join("%g,%g" % p for p in pts), fill, **kw)

    def line(self, x1, y1, x2, y2, color=INK, width=SW):
        self.add('<line x1="%g" y1="%g" x2="%g" y2="%g" stroke="%s" stroke-width="%g" stroke-linecap="round"/>'
                 % (x1, y1, x2, y2, color, width))

    def stroke_path(self, d, color=INK, width=SW):
        self.add('<path d="%s" fill="none" stroke="%s" stroke-width="%g" stroke-linecap="round" stroke-linejoin="round"/>'
                 % (d, color, width))

    def shine(self, cx, cy, rx, ry):
        """The one highlight of the picture."""
        self.add('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#FFFFFF" fill-opacity="0.75"/>' % (cx, cy, rx, ry))

    def svg(self):
        return ('<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">\n'
                + ("<defs>%s</defs>\n" % "".join(self.defs) if self.defs else "")
                + "\n".join(self.body) + "\n</svg>\n")


def star_pts(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180.0 / n)
        pts.append((round(cx + r * math.cos(a), 2), round(cy + r * math.sin(a), 2)))
    return pts


# ---- symbols -------------------------------------------------------------------------------------

def sym_plus(p, cx, cy, s, fill="#FFFFFF"):
    a, b = s * 0.35, s
    p.path("M%g %g h%g v%g h%g v%g h%g v%g h%g v%g h%g v%g h%g Z" % (
        cx - a, cy - b, 2 * a, b - a, b - a, 2 * a, -(b - a), b - a, -2 * a, -(b - a), -(b - a), -2 * a, b - a),
        fill, shade=False, width=3)


def sym_bolt(p, cx, cy, s, fill="#FFD423"):
    pts = [(0.15, -1), (-0.55, 0.12), (-0.05, 0.12), (-0.2, 1), (0.55, -0.18), (0.05, -0.18)]
    p.poly([(cx + x * s, cy + y * s) for x, y in pts], fill, shade=False, width=3)


def sym_star(p, cx, cy, s, fill="#FFC93C", shade=False):
    p.poly(star_pts(cx, cy, s, s * 0.45), fill, shade=shade, width=3)


def sym_arrow_up(p, cx, cy, s, fill="#FFFFFF"):
    pts = [(0, -1), (0.8, 0), (0.3, 0), (0.3, 1), (-0.3, 1), (-0.3, 0), (-0.8, 0)]
    p.poly([(cx + x * s, cy + y * s) for x, y in pts], fill, shade=False, width=3)


def sym_leaf(p, cx, cy, s, fill):
    p.path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx - s, cy + s, cx - s, cy - s * 0.6, cx + s * 0.2, cy - s, cx + s, cy - s,
        cx + s, cy + s * 0.1, cx + s * 0.3, cy + s, cx - s, cy + s), fill, width=3)
    p.stroke_path("M%g %g L%g %g" % (cx - s * 0.8, cy + s * 0.8, cx + s * 0.4, cy - s * 0.4), INK, 3)


def sym_drop(p, cx, cy, s, fill):
    p.path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx, cy - s, cx + s * 0.3, cy - s * 0.3, cx + s * 0.8, cy + s * 0.05, cx + s * 0.8, cy + s * 0.4,
        cx + s * 0.8, cy + s * 1.25, cx - s * 0.8, cy + s * 1.25, cx - s * 0.8, cy + s * 0.4), fill, width=3)
    p.path("M%g %g C%g %g %g %g %g %g Z" % (cx - s * 0.8, cy + s * 0.4, cx - s * 0.8, cy + s * 0.05,
                                             cx - s * 0.3, cy - s * 0.3, cx, cy - s), fill, width=3)


def sym_flake(p, cx, cy, s, color=INK):
    for k in range(3):
        a = math.radians(90 + k * 60)
        dx, dy = math.cos(a) * s, math.sin(a) * s
        p.line(cx - dx, cy - dy, cx + dx, cy + dy, color, 4)
    for k in range(6):
        a = math.radians(90 + k * 60)
        ex, ey = cx + math.cos(a) * s * 0.62, cy + math.sin(a) * s * 0.62
        for d in (-40, 40):
            b = a + math.radians(180 + d)
            p.line(ex, ey, ex + math.cos(b) * s * 0.3, ey + math.sin(b) * s * 0.3, color, 3)


def sym_swirl(p, cx, cy, s, color=INK):
    p.stroke_path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g" % (
        cx - s, cy - s * 0.3, cx - s * 0.2, cy - s * 0.9, cx + s, cy - s * 0.5, cx + s * 0.6, cy,
        cx + s * 0.2, cy + s * 0.5, cx - s * 0.5, cy + s * 0.1, cx - s * 0.1, cy - s * 0.15), color, 4)
    p.stroke_path("M%g %g C%g %g %g %g %g %g" % (cx - s, cy + s * 0.5, cx - s * 0.2, cy + s * 0.9,
                                                 cx + s * 0.6, cy + s * 0.8, cx + s, cy + s * 0.4), color, 4)


def sym_flame(p, cx, cy, s, fill, inner):
    p.path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx, cy + s, cx - s, cy + s, cx - s * 0.9, cy, cx - s * 0.4, cy - s * 0.4,
        cx - s * 0.3, cy - s * 0.1, cx - s * 0.1, cy - s * 0.2, cx, cy - s * 1.1,
        cx + s * 0.6, cy - s * 0.4, cx + s, cy + s, cx, cy + s), fill, width=3)
    p.path("M%g %g C%g %g %g %g %g %g C%g %g %g %g %g %g Z" % (
        cx, cy + s * 0.9, cx - s * 0.5, cy + s * 0.9, cx - s * 0.4, cy + s * 0.3, cx, cy - s * 0.1,
        cx + s * 0.4, cy + s * 0.3, cx + s * 0.5, cy + s * 0.9, cx, cy + s * 0.9), inner, shade=False, stroke=False)


def element_symbol(p, el, cx, cy, s):
    main, acc = EL[el]
    if el == "earth":
        sym_leaf(p, cx, cy, s, main)
    elif el == "water":
        sym_drop(p, cx, cy - s * 0.15, s, main)
    elif el == "ice":
        sym_flake(p, cx, cy, s, INK)
    elif el == "air":
        sym_swirl(p, cx, cy, s, INK)
    elif el == "fire":
        sym_flame(p, cx, cy, s, main, acc)
    elif el == "arcane":
        sym_star(p, cx, cy, s, acc)
    elif el == "electric":
        sym_bolt(p, cx, cy, s, main)


# ---- bottles -------------------------------------------------------------------------------------

def flask(color, symbol=None, grade=0, cork="#C98B4F"):
    p = Pic()
    p.rect(52, 14, 24, 14, cork, rx=4)
    p.path("M54 26 h20 v20 C96 52 106 70 104 88 C102 110 84 120 64 120 C44 120 26 110 24 88 "
           "C22 70 32 52 54 46 Z", color)
    p.line(50, 28, 78, 28, INK, SW)
    p.shine(44, 70, 7, 12)
    if symbol:
        symbol(p)
    for i in range(grade):
        p.circle(64 - (grade - 1) * 7 + i * 14, 108, 4, "#FFFFFF", shade=False, width=2.5)
    return p


def tall_bottle(color, symbol=None, grade=0, cap="#5B6B7A"):
    p = Pic()
    p.rect(50, 10, 28, 16, cap, rx=5)
    p.path("M52 24 h24 v10 C92 38 98 46 98 58 V108 C98 116 92 120 84 120 H44 C36 120 30 116 30 108 V58 "
           "C30 46 36 38 52 34 Z", color)
    p.shine(42, 64, 6, 16)
    if symbol:
        symbol(p)
    for i in range(grade):
        p.circle(64 - (grade - 1) * 7 + i * 14, 108, 4, "#FFFFFF", shade=False, width=2.5)
    return p


def tonic_bottle(color, grade):
    """An apothecary's tonic: a round-bellied bottle with a long neck and a cork, a label with a
    healing leaf and a small cross (health and a cure in one)."""
    p = Pic()
    p.rect(54, 8, 20, 14, "#C98B4F", rx=4)
    p.path("M56 20 h16 v22 C90 48 104 62 104 82 C104 104 86 120 64 120 C42 120 24 104 24 82 "
           "C24 62 38 48 56 42 Z", color)
    p.line(52, 22, 76, 22, INK, SW)
    p.rect(38, 70, 52, 30, "#FFF6E0", rx=8, shade=False)
    sym_leaf(p, 54, 85, 9, "#6DAF3C")
    sym_plus(p, 76, 85, 9, "#E5484D")
    p.shine(42, 60, 6, 10)
    for i in range(grade):
        p.circle(64 - (grade - 1) * 7 + i * 14, 110, 4, "#FFFFFF", shade=False, width=2.5)
    return p


def spray(color, grade):
    p = Pic()
    p.rect(52, 12, 22, 14, "#5B6B7A", rx=4)
    p.rect(72, 15, 16, 7, "#5B6B7A", rx=3)
    for i, (x, y) in enumerate([(98, 12), (106, 20), (100, 28), (112, 10)][:grade + 1]):
        p.circle(x, y, 3.5, light(color, 0.5), shade=False, width=2)
    p.rect(34, 26, 58, 94, color, rx=14)
    p.rect(34, 58, 58, 30, "#FFFFFF", rx=0, shade=False)
    # a little face of a creature crossed out: wild creatures keep away
    p.circle(63, 73, 10, light(color, 0.2), shade=False, width=3)
    p.line(53, 83, 73, 63, "#D8343A", 4)
    for i in range(grade):
        p.circle(63 - (grade - 1) * 7 + i * 14, 104, 4, "#FFFFFF", shade=False, width=2.5)
    p.shine(44, 44, 5, 10)
    return p


def charm(color, draw):
    p = Pic()
    p.stroke_path("M64 8 C50 8 46 22 52 30", INK, 4)
    p.stroke_path("M64 8 C78 8 82 22 76 30", INK, 4)
    p.circle(64, 72, 46, color)
    p.circle(64, 72, 34, light(color, 0.5), shade=False, width=3)
    draw(p)
    p.shine(40, 50, 8, 6)
    return p


def draw_feather(p):
    p.path("M86 44 C60 44 42 66 40 100 C56 98 84 80 86 44 Z", "#FFFFFF")
    p.stroke_path("M40 100 L78 54", INK, 3)


def draw_sword(p):
    p.poly([(82, 40), (90, 48), (58, 88), (50, 80)], "#DDE6EE")
    p.rect(38, 82, 26, 8, "#8A5A2B", rx=3, shade=False)
    p.line(46, 94, 40, 100, INK, 6)


def draw_shield(p):
    p.path("M64 44 L90 52 C90 78 80 94 64 102 C48 94 38 78 38 52 Z", "#2F8FE0")
    p.path("M64 56 L78 60 C78 76 72 84 64 90 Z", "#9ED8FF", shade=False, width=2.5)


def draw_wing(p):
    p.path("M40 92 C40 60 60 44 92 44 C86 52 88 56 80 60 C86 62 84 68 76 70 C82 72 78 80 70 80 C64 90 52 94 40 92 Z",
           "#FFFFFF")


def draw_power(p):
    sym_bolt(p, 64, 72, 26, "#FFD423")


# ---- gems ----------------------------------------------------------------------------------------

def crystal(main, accent, advanced=False, grade_star=False):
    p = Pic()
    if advanced:
        p.circle(64, 66, 56, light(accent, 0.3), shade=False, width=3)
    top = [(64, 10), (100, 38), (100, 78), (64, 118), (28, 78), (28, 38)]
    p.poly(top, main)
    p.poly([(64, 10), (100, 38), (64, 48), (28, 38)], light(main, 0.45), shade=False, width=3)
    p.poly([(28, 78), (64, 118), (64, 48), (28, 38)], dark(main, 0.12), shade=False, width=3)
    p.line(64, 48, 64, 118, INK, 3)
    p.poly([(64, 48), (84, 58), (84, 80), (64, 92), (44, 80), (44, 58)], accent, shade=False, width=3)
    p.shine(46, 32, 7, 4)
    if grade_star:
        sym_star(p, 104, 20, 14, "#FFC93C")
    return p


def grade_crystal(main, accent, stars):
    p = crystal(main, accent, advanced=stars >= 2)
    for i in range(stars):
        sym_star(p, 64 - (stars - 1) * 13 + i * 26, 122 - 6, 9, "#FFC93C")
    return p


# ---- badges --------------------------------------------------------------------------------------

def badge(el):
    main, acc = EL[el]
    p = Pic()
    p.poly([(40, 70), (30, 120), (48, 110), (58, 122), (64, 80)], "#D8343A", shade=False)
    p.poly([(88, 70), (98, 120), (80, 110), (70, 122), (64, 80)], "#2F8FE0", shade=False)
    p.circle(64, 56, 44, "#FFC93C")
    p.circle(64, 56, 33, main)
    element_symbol(p, el, 64, 56, 20)
    p.shine(44, 32, 8, 5)
    return p


# ---- foods ---------------------------------------------------------------------------------------

def food_apple():
    p = Pic()
    p.path("M64 40 C40 26 16 40 18 70 C20 100 40 120 56 116 C60 115 68 115 72 116 C88 120 108 100 110 70 "
           "C112 40 88 26 64 40 Z", "#D8343A")
    p.stroke_path("M64 40 C64 30 66 22 72 14", INK, 5)
    p.path("M70 24 C80 10 96 12 100 18 C92 28 80 30 70 24 Z", "#6DAF3C")
    p.shine(40, 58, 7, 11)
    return p


def food_tomato():
    p = Pic()
    p.ellipse(64, 74, 48, 42, "#F04A3A")
    p.poly([(64, 30), (72, 40), (86, 36), (78, 46), (88, 54), (72, 50), (64, 58), (56, 50), (40, 54), (50, 46),
            (42, 36), (56, 40)], "#6DAF3C", shade=False, width=3)
    p.shine(40, 66, 8, 10)
    return p


def food_seeds():
    p = Pic()
    p.path("M30 50 C30 40 98 40 98 50 L104 108 C104 120 24 120 24 108 Z", "#C98B4F")
    p.path("M30 50 C40 34 50 28 64 28 C78 28 88 34 98 50 Z", "#E0B070")
    for (x, y) in [(48, 42), (64, 36), (80, 42), (56, 46), (72, 46)]:
        p.ellipse(x, y, 5, 7, "#8A5A2B", shade=False, width=2)
    p.path("M54 70 C54 60 74 60 74 70 C74 84 64 92 64 92 C64 92 54 84 54 70 Z", "#6DAF3C", width=3)
    p.shine(38, 70, 5, 12)
    return p


def food_fish():
    p = Pic()
    p.path("M96 64 L122 40 L120 88 Z", "#2F8FE0")
    p.path("M14 64 C30 30 80 28 100 64 C80 100 30 98 14 64 Z", "#2F8FE0")
    p.path("M48 40 C56 30 70 30 76 38 Z", "#9ED8FF", width=3)
    p.circle(34, 58, 6, "#FFFFFF", shade=False, width=3)
    p.circle(35, 58, 2.5, INK, shade=False, stroke=False)
    p.stroke_path("M56 48 C64 58 64 70 56 80", INK, 3)
    p.shine(50, 50, 8, 4)
    return p


def food_seaweed():
    p = Pic()
    for x, h, c in [(44, 96, "#2E8B57"), (64, 104, "#3FA96B"), (84, 90, "#2E8B57")]:
        p.path("M%g 120 C%g 100 %g 90 %g 70 C%g 50 %g 40 %g %g C%g 40 %g 56 %g 72 C%g 90 %g 104 %g 120 Z" % (
            x - 8, x - 16, x, x - 8, x - 16, x - 2, x, 120 - h, x + 10, x + 6, x + 10, x + 14, x + 6, x + 8), c)
    p.shine(56, 60, 3, 10)
    return p


def food_shrimp():
    p = Pic()
    p.path("M28 40 C60 20 108 40 100 80 C94 106 64 116 44 104 C60 100 72 92 74 78 C76 60 56 52 36 58 Z",
           "#FF8C6A")
    for t in (0.35, 0.55, 0.75):
        x = 40 + t * 60
        p.stroke_path("M%g %g C%g %g %g %g %g %g" % (x - 4, 34 + t * 20, x + 8, 44 + t * 20, x + 6, 60 + t * 20,
                                                     x - 6, 66 + t * 20), INK, 3)
    p.path("M44 104 L28 116 L34 98 Z", "#FF8C6A", width=3)
    p.stroke_path("M30 42 C18 30 14 22 16 12", INK, 3)
    p.circle(38, 46, 3, INK, shade=False, stroke=False)
    p.shine(70, 40, 9, 4)
    return p


def food_chili():
    p = Pic()
    p.path("M34 30 C24 60 44 104 104 114 C112 116 114 108 108 104 C70 90 60 60 58 34 C56 24 38 20 34 30 Z",
           "#E5322C")
    p.path("M34 30 C38 22 52 20 58 30 C54 34 40 34 34 30 Z", "#6DAF3C", width=3)
    p.stroke_path("M46 24 C46 16 52 10 60 8", INK, 5)
    p.shine(42, 56, 4, 12)
    return p


def food_bomb():
    p = Pic()
    p.circle(60, 76, 40, "#3A3A48")
    p.rect(50, 28, 22, 14, "#5B6B7A", rx=3)
    p.stroke_path("M62 28 C66 14 80 12 88 18", INK, 4)
    sym_star(p, 96, 16, 12, "#FFC93C")
    p.shine(44, 60, 9, 7)
    return p


def food_magma():
    p = Pic()
    p.path("M14 96 C14 70 36 44 64 44 C92 44 114 70 114 96 C114 112 14 112 14 96 Z", "#6A2E1E")
    p.path("M30 78 C40 70 50 86 60 74 C70 62 80 84 98 74 C102 90 26 94 30 78 Z", "#F2662A", shade=False, width=3)
    p.path("M48 44 C52 30 76 30 80 44 Z", "#FFC93C", width=3)
    p.circle(64, 24, 6, "#F2662A", width=3)
    p.shine(40, 60, 8, 4)
    return p


def food_copperball():
    p = Pic()
    p.circle(64, 66, 46, "#C8733A")
    p.stroke_path("M26 50 C50 62 78 62 102 50", INK, 3)
    p.stroke_path("M22 74 C50 88 78 88 106 74", INK, 3)
    sym_bolt(p, 64, 66, 14, "#FFD423")
    p.shine(44, 40, 10, 6)
    return p


def food_battery():
    p = Pic()
    p.rect(52, 10, 24, 12, "#DDE6EE", rx=3)
    p.rect(30, 20, 68, 100, "#3A3A48", rx=12)
    p.rect(30, 20, 68, 36, "#FFD423", rx=12)
    p.line(30, 56, 98, 56, INK, SW)
    sym_bolt(p, 64, 86, 18, "#FFD423")
    p.shine(40, 32, 4, 8)
    return p


def food_energydrink():
    p = Pic()
    p.path("M36 20 C36 14 92 14 92 20 L88 112 C88 120 40 120 40 112 Z", "#2F8FE0")
    p.ellipse(64, 20, 28, 7, "#DDE6EE", width=3)
    p.rect(58, 10, 12, 8, "#DDE6EE", rx=3, width=3)
    sym_bolt(p, 64, 68, 24, "#FFD423")
    p.shine(46, 44, 5, 12)
    return p


def food_candyfloss():
    p = Pic()
    p.poly([(56, 80), (72, 80), (64, 124)], "#F2E9A0", width=3)
    for (x, y, r) in [(40, 60, 22), (88, 60, 22), (64, 40, 26), (64, 70, 24)]:
        p.circle(x, y, r, "#F7A8D8")
    p.shine(52, 30, 8, 5)
    return p


def food_orange():
    p = Pic()
    p.circle(64, 70, 46, "#FF9A1F")
    for (x, y) in [(48, 60), (80, 76), (60, 92), (84, 52)]:
        p.circle(x, y, 2, dark("#FF9A1F", 0.3), shade=False, stroke=False)
    p.path("M64 26 C70 12 88 10 96 16 C88 28 74 30 64 26 Z", "#6DAF3C", width=3)
    p.shine(44, 50, 9, 7)
    return p


def food_cake():
    p = Pic()
    p.path("M20 70 L108 70 L104 112 C104 118 24 118 24 112 Z", "#F2D28A")
    p.path("M20 70 C20 52 108 52 108 70 C108 80 96 78 92 84 C88 78 76 80 72 86 C68 80 60 80 56 86 "
           "C52 80 40 78 36 84 C32 78 20 80 20 70 Z", "#F7A8D8")
    p.rect(60, 26, 8, 28, "#9ED8FF", rx=3, width=3)
    sym_flame(p, 64, 18, 8, "#F2662A", "#FFC93C")
    p.circle(84, 56, 6, "#D8343A", width=3)
    p.shine(36, 64, 7, 3)
    return p


def food_icecube():
    p = Pic()
    p.poly([(30, 40), (80, 26), (104, 46), (54, 62)], "#FFFFFF", width=3)
    p.poly([(30, 40), (54, 62), (54, 116), (30, 96)], "#8FE3F0")
    p.poly([(54, 62), (104, 46), (104, 100), (54, 116)], dark("#8FE3F0", 0.05))
    p.shine(72, 44, 10, 4)
    return p


def food_icelolly():
    p = Pic()
    p.rect(56, 90, 16, 34, "#E0B070", rx=6)
    p.path("M36 40 C36 16 92 16 92 40 V96 H36 Z", "#8FE3F0")
    p.path("M36 64 H92 V96 H36 Z", "#2F8FE0", shade=False, width=3)
    p.shine(48, 40, 5, 12)
    return p


def food_icecream():
    p = Pic()
    p.poly([(34, 62), (94, 62), (64, 124)], "#E0B070")
    p.stroke_path("M46 74 L74 102 M62 66 L82 86 M82 74 L56 104", INK, 2.5)
    p.circle(50, 50, 20, "#FFFFFF")
    p.circle(78, 50, 20, "#9ED8FF")
    p.circle(64, 30, 20, "#F7A8D8")
    p.circle(64, 10, 6, "#D8343A", width=3)
    p.shine(56, 24, 6, 4)
    return p


def food_sweet():
    p = Pic()
    p.poly([(10, 48), (34, 64), (10, 80)], "#F07FD8", width=3)
    p.poly([(118, 48), (94, 64), (118, 80)], "#F07FD8", width=3)
    p.ellipse(64, 64, 34, 26, "#9B4FD1")
    p.stroke_path("M44 50 C56 62 60 70 52 84 M64 40 C76 54 76 74 68 90 M84 48 C92 60 90 74 84 84", "#F07FD8", 4)
    p.shine(52, 52, 8, 4)
    return p


def food_chocolate():
    p = Pic()
    p.rect(28, 20, 72, 96, "#6B3A1E", rx=8)
    for r in range(3):
        for c in range(2):
            p.rect(36 + c * 30, 28 + r * 28, 26, 22, "#8A5A2B", rx=4, width=3)
    p.path("M28 80 H100 V108 C100 114 96 116 92 116 H36 C32 116 28 114 28 108 Z", "#9B4FD1", shade=False)
    p.shine(44, 34, 6, 3)
    return p


def food_starsweet():
    p = Pic()
    p.rect(60, 84, 8, 40, "#FFFFFF", rx=3, width=3)
    sym_star(p, 64, 56, 48, "#F07FD8", shade=True)
    sym_star(p, 64, 58, 20, "#FFC93C")
    p.shine(48, 40, 6, 4)
    return p


# ---- quest items ---------------------------------------------------------------------------------

def q_ash():
    p = Pic()
    p.path("M12 110 C20 80 40 62 64 62 C88 62 108 80 116 110 Z", "#7A7A82")
    p.path("M30 110 C36 92 50 84 64 84 C78 84 92 92 98 110 Z", "#9A9AA2", shade=False, width=3)
    for (x, y) in [(40, 46), (64, 36), (86, 50)]:
        p.circle(x, y, 7, "#B5B5BD", width=3)
    p.circle(58, 100, 5, "#F2662A", shade=False, width=2)
    p.shine(50, 72, 8, 3)
    return p


def feather(p, color, x, y, rot, ln=80):
    p.add('<g transform="translate(%g %g) rotate(%g)">' % (x, y, rot))
    p.path("M0 %g C-22 %g -22 %g 0 %g C22 %g 22 %g 0 %g Z" % (ln / 2, ln / 4, -ln / 4, -ln / 2, -ln / 4, ln / 4, ln / 2),
           color)
    p.line(0, ln / 2 + 8, 0, -ln / 2 + 6, INK, 3)
    p.add("</g>")


def q_feathers(color, color2):
    def f():
        p = Pic()
        feather(p, color2, 50, 64, -25)
        feather(p, color, 78, 64, 20)
        p.shine(70, 40, 3, 8)
        return p
    return f


def q_coralhorns():
    p = Pic()
    for x, d in [(42, -1), (86, 1)]:
        p.path("M%g 116 C%g 90 %g 60 %g 20 C%g 40 %g 60 %g 80 C%g 90 %g 104 %g 116 Z" % (
            x - 10, x - 12, x + 6 * d, x + 18 * d, x + 24 * d, x + 18 * d, x + 10, x + 10, x + 10, x + 10),
            "#FF7F6A")
    p.shine(40, 80, 3, 10)
    return p


def q_dynamite():
    p = Pic()
    for i, x in enumerate([34, 64, 94]):
        p.rect(x - 14, 40, 28, 78, "#D8343A", rx=8)
    p.rect(16, 70, 96, 12, "#8A5A2B", rx=3, shade=False)
    p.stroke_path("M64 40 C64 24 76 18 88 16", INK, 4)
    sym_star(p, 94, 14, 10, "#FFC93C")
    p.shine(60, 56, 3, 8)
    return p


def q_gauge():
    p = Pic()
    p.rect(16, 24, 96, 88, "#5B6B7A", rx=14)
    p.path("M30 90 C30 50 98 50 98 90 Z", "#FFFFFF", shade=False, width=3)
    for a in range(-60, 61, 30):
        r = math.radians(a - 90)
        p.line(64 + math.cos(r) * 26, 90 + math.sin(r) * 26, 64 + math.cos(r) * 32, 90 + math.sin(r) * 32, INK, 3)
    p.line(64, 90, 82, 66, "#D8343A", 4)
    p.circle(64, 90, 5, INK, shade=False, stroke=False)
    sym_bolt(p, 96, 38, 10, "#FFD423")
    p.shine(34, 36, 8, 4)
    return p


def q_hat():
    p = Pic()
    p.ellipse(64, 92, 56, 18, "#3A5A8A")
    p.path("M34 92 C34 50 44 32 64 32 C84 32 94 50 94 92 Z", "#3A5A8A")
    p.rect(34, 72, 60, 12, "#FFC93C", rx=2, shade=False)
    p.shine(50, 48, 5, 9)
    return p


def q_icesilk():
    p = Pic()
    p.ellipse(64, 70, 42, 42, "#EAF8FF")
    for k in range(4):
        p.stroke_path("M%g %g C%g %g %g %g %g %g" % (26, 50 + k * 12, 50, 40 + k * 14, 78, 60 + k * 12, 102,
                                                      50 + k * 12), "#8FE3F0", 3)
    p.stroke_path("M100 84 C110 100 100 116 84 118", INK, 3)
    sym_flake(p, 98, 24, 12, "#2F8FE0")
    p.shine(46, 48, 8, 5)
    return p


def q_parcel():
    p = Pic()
    p.poly([(20, 44), (64, 24), (108, 44), (64, 64)], "#E0B070", width=SW)
    p.poly([(20, 44), (64, 64), (64, 120), (20, 98)], "#C98B4F")
    p.poly([(64, 64), (108, 44), (108, 98), (64, 120)], dark("#C98B4F", 0.1))
    p.poly([(36, 36), (80, 56), (80, 72), (36, 52)], "#D8343A", shade=False, width=2.5)
    p.shine(52, 38, 8, 3)
    return p


def q_seeds():
    p = Pic()
    p.path("M28 48 C24 100 36 120 64 120 C92 120 104 100 100 48 Z", "#B08A5A")
    p.path("M24 48 C40 36 88 36 104 48 C88 56 40 56 24 48 Z", "#8A6A3A", width=3)
    p.line(40, 46, 88, 46, "#6DAF3C", 4)
    sym_leaf(p, 64, 84, 16, "#6DAF3C")
    p.shine(40, 70, 4, 12)
    return p


def q_shovel():
    p = Pic()
    p.rect(58, 8, 12, 70, "#C98B4F", rx=5)
    p.rect(46, 8, 36, 10, "#8A5A2B", rx=5, shade=False)
    p.path("M40 76 H88 V96 C88 112 76 122 64 122 C52 122 40 112 40 96 Z", "#9AA8B5")
    p.shine(50, 88, 3, 8)
    return p


def q_waterbucket():
    p = Pic()
    p.stroke_path("M30 50 C30 10 98 10 98 50", INK, 5)
    p.path("M24 46 H104 L94 116 C94 120 34 120 34 116 Z", "#9AA8B5")
    p.ellipse(64, 46, 40, 8, "#2F8FE0", width=3)
    p.shine(40, 70, 4, 14)
    return p


def q_wateringcan():
    p = Pic()
    p.path("M86 70 L118 36 L122 42 L96 86 Z", "#6DAF3C", width=3)
    p.path("M108 26 L126 44", INK, shade=False) if False else None
    p.ellipse(120, 38, 6, 10, "#8DCF5C", width=3)
    p.stroke_path("M34 56 C24 40 40 24 60 30", INK, 5)
    p.path("M22 52 H94 V108 C94 116 88 120 80 120 H36 C28 120 22 116 22 108 Z", "#6DAF3C")
    for (x, y) in [(110, 60), (116, 72), (104, 74)]:
        p.circle(x, y, 3, "#2F8FE0", shade=False, width=2)
    p.shine(36, 72, 4, 12)
    return p


# ---- potion specials -----------------------------------------------------------------------------

def evostone():
    p = Pic()
    for (x, y, s) in [(22, 28, 8), (106, 34, 10), (104, 104, 7)]:
        sym_star(p, x, y, s, "#FFC93C")
    p.path("M64 12 C92 24 108 52 100 84 C94 108 78 120 64 120 C50 120 34 108 28 84 C20 52 36 24 64 12 Z",
           "#9B4FD1")
    p.path("M64 30 C80 40 86 60 82 80 C78 96 70 104 64 104 C58 104 50 96 46 80 C42 60 48 40 64 30 Z",
           "#F07FD8", shade=False, width=3)
    sym_star(p, 64, 70, 14, "#FFFFFF")
    p.shine(46, 38, 6, 10)
    return p


PICTURES = {}


def reg(name, fn):
    PICTURES[name] = fn


HEAL = "#E5484D"
reg("item_potion1", lambda: flask(HEAL, lambda p: sym_plus(p, 64, 86, 16), 1))
reg("item_potion2", lambda: flask("#F2662A", lambda p: sym_plus(p, 64, 86, 16), 2))
reg("item_potion3", lambda: flask("#C2338A", lambda p: sym_plus(p, 64, 86, 16), 3))
reg("item_potion4", lambda: flask("#FFC93C", lambda p: sym_star(p, 64, 86, 20, "#FFFFFF"), 0, cork="#8A5A2B"))
# the three tonics (display ids 104 to 106), mint to deep teal; the elixir keeps the bolt bottle
for g, c in enumerate(["#8FE0B8", "#3FBF9F", "#1F8E86"], 1):
    reg("item_energy%d" % g, (lambda c=c, g=g: lambda: tonic_bottle(c, g))())
reg("item_energy4", lambda: tall_bottle("#1FB5B0", lambda p: sym_bolt(p, 64, 76, 20), 4))
for g, c in enumerate(["#7CC26A", "#3FA96B", "#2E8B57", "#1F5F4A"], 1):
    reg("item_repel%d" % g, (lambda c=c, g=g: lambda: spray(c, g))())
for g, c in enumerate(["#FFD423", "#FFB21F", "#FF8C1F", "#F2662A"], 1):
    reg("item_xpboost%d" % g, (lambda c=c, g=g: lambda: flask(c, lambda p: sym_arrow_up(p, 64, 84, 18), g))())
for g, c in enumerate(["#9ED8FF", "#6FB8F0", "#4F8FE0", "#9B4FD1"], 1):
    def share(c=c, g=g):
        return tall_bottle(c, lambda p: (sym_star(p, 52, 72, 12, "#FFC93C"), sym_star(p, 76, 82, 12, "#FFC93C")), g)
    reg("item_xpshare%d" % g, share)
reg("item_agilityboost", lambda: charm("#B8D8F8", draw_feather))
reg("item_attackboost", lambda: charm("#F2662A", draw_sword))
reg("item_defenceboost", lambda: charm("#6DAF3C", draw_shield))
reg("item_speedboost", lambda: charm("#FFD423", draw_wing))
reg("item_statusheal1", lambda: tall_bottle("#3FA96B", lambda p: sym_plus(p, 64, 78, 18), 0))
reg("item_potion_evostonepremium", evostone)
reg("item_potion_levelboost", lambda: flask("#2F8FE0", lambda p: sym_arrow_up(p, 64, 84, 20, "#FFC93C"), 0))
reg("item_potion_talentpointboost", lambda: flask("#9B4FD1", lambda p: sym_star(p, 64, 86, 20, "#FFC93C"), 0))
for name, fn in [("apple", food_apple), ("battery", food_battery), ("bomb", food_bomb), ("cake", food_cake),
                 ("candyfloss", food_candyfloss), ("chili", food_chili), ("chocolate", food_chocolate),
                 ("copperball", food_copperball), ("energydrink", food_energydrink), ("fish", food_fish),
                 ("icecream", food_icecream), ("icecube", food_icecube), ("icelolly", food_icelolly),
                 ("magma", food_magma), ("orange", food_orange), ("seaweed", food_seaweed), ("seeds", food_seeds),
                 ("shrimp", food_shrimp), ("starsweet", food_starsweet), ("sweet", food_sweet),
                 ("tomato", food_tomato)]:
    reg("item_food_" + name, fn)
reg("item_crystals_basic", lambda: grade_crystal("#DDE6EE", "#FFFFFF", 0))
reg("item_crystals_advanced", lambda: grade_crystal("#4FC3C8", "#B8F0F0", 1))
reg("item_crystals_super", lambda: grade_crystal("#3F7FE0", "#9ED8FF", 2))
reg("item_crystals_ultra", lambda: grade_crystal("#FFC93C", "#FFF2B0", 3))
reg("item_crystals_mega", lambda: grade_crystal("#C2338A", "#F07FD8", 4))
for el, (main, acc) in EL.items():
    a2 = acc if el not in ("ice", "electric") else ("#2F8FE0" if el == "ice" else "#FFF2B0")
    reg("item_crystals_" + el, (lambda m=main, a=a2: lambda: crystal(m, a))())
    reg("item_crystals_%sadvanced" % el, (lambda m=main, a=a2: lambda: crystal(m, a, advanced=True, grade_star=True))())
reg("item_quest_ash", q_ash)
reg("item_quest_chibchibfeathers", q_feathers("#F2A03A", "#FFD423"))
reg("item_quest_coralhorns", q_coralhorns)
reg("item_quest_dynamite", q_dynamite)
reg("item_quest_electricalguage", q_gauge)
reg("item_quest_feathers1", q_feathers("#DDE6EE", "#B5B5BD"))
reg("item_quest_feathers2", q_feathers("#FFC93C", "#F2E9A0"))
reg("item_quest_hat", q_hat)
reg("item_quest_icesilk", q_icesilk)
reg("item_quest_parcel", q_parcel)
reg("item_quest_seeds", q_seeds)
reg("item_quest_shovel", q_shovel)
reg("item_quest_waterbucket", q_waterbucket)
reg("item_quest_wateringcan", q_wateringcan)
for key, el in [("airbadges", "air"), ("arcane", "arcane"), ("earthbadge", "earth"), ("electric", "electric"),
                ("waterbadge", "water"), ("firebadge", "fire"), ("icebadge", "ice")]:
    reg("item_badges_" + key, (lambda e=el: lambda: badge(e))())

if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    for name in sorted(PICTURES):
        with open(os.path.join(OUT, name + ".svg"), "w") as f:
            f.write(PICTURES[name]().svg())
    print(len(PICTURES), "pictures written to", os.path.normpath(OUT))
