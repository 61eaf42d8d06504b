#!/usr/bin/env python3
"""Writes the SVG sources of the NPC looks (content/npcs/) and the map decorations
(content/decorations/). Deterministic: every picture is drawn from its name alone, so running it
again gives the same files. Run from the repository root:  python3 tools/worldart/author_world_art.py

Style: rounded cartoon shapes on a dark teal outline (#042C43), two-tone shading (a lighter top,
a darker underside), one highlight on eyes and shiny parts; element palettes for the creatures.
"""
import hashlib
import os
import sys

OUT = "#042C43"
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

ELEMENTS = {
    "earth": ("#6DAF3C", "#8A5A2B"), "water": ("#2F8FE0", "#9ED8FF"), "ice": ("#8FE3F0", "#FFFFFF"),
    "air": ("#F2E9A0", "#B8D8F8"), "fire": ("#F2662A", "#FFC93C"), "arcane": ("#9B4FD1", "#F07FD8"),
    "electric": ("#FFD423", "#3A3A48"),
}


def rnd(name, salt=""):
    """A stable number stream for a name."""
    h = hashlib.sha256((name + "/" + salt).encode()).digest()
    i = 0
    while True:
        if i >= len(h):
            h = hashlib.sha256(h).digest()
            i = 0
        yield h[i] / 255.0
        i += 1


def pick(stream, seq):
    return seq[int(next(stream) * len(seq)) % len(seq)]


def shade(hexcol, f):
    """Lighter (f > 0) or darker (f < 0) version of a colour."""
    c = [int(hexcol[i:i + 2], 16) for i in (1, 3, 5)]
    if f >= 0:
        c = [round(v + (255 - v) * f) for v in c]
    else:
        c = [round(v * (1 + f)) for v in c]
    return "#%02X%02X%02X" % tuple(max(0, min(255, v)) for v in c)


def svg(w, h, body, sw):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            '<g stroke="%s" stroke-width="%.1f" stroke-linejoin="round" stroke-linecap="round">%s</g></svg>\n'
            % (w, h, w, h, OUT, sw, body))


def eye(x, y, r=2.4):
    return ('<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="none"/>'
            '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFFFFF" stroke="none"/>' % (x, y, r, OUT, x + r * 0.35, y - r * 0.35, r * 0.35))


# ---- people ---------------------------------------------------------------------------------

SKINS = ["#F6C9A0", "#EBB58A", "#D99A6C", "#B97A4E", "#8E5A36", "#FBD9BC"]
HAIRS = ["#5A3A1B", "#8A5A2B", "#2B2B33", "#D9A441", "#C0502A", "#EDE6D8", "#7A4FA0", "#F07FD8"]
CLOTHES = ["#2F8FE0", "#F2662A", "#6DAF3C", "#9B4FD1", "#FFD423", "#E0475B", "#3FB8A8", "#F07FD8", "#8A5A2B"]
TROUSERS = ["#3A3A48", "#2F4E7A", "#5A3A1B", "#4A4A58", "#6B5B3A"]

# Looks with a fixed idea behind them; the rest vary from their name.
PEOPLE = {
    "Antonio": dict(hat="cap", shirt="#E0475B"),
    "Arena Master": dict(hat="helmet", shirt="#FFD423", cape="#E0475B", beard=True),
    "Av Assistant": dict(hat="none", shirt="#FFFFFF", glasses=True, hair="#5A3A1B"),
    "Masked Hero": dict(hat="mask", shirt="#2F8FE0", cape="#E0475B"),
    "Bear": dict(animal="bear"),
    "Ben": dict(hat="cap", shirt="#6DAF3C"),
    "Bird": dict(animal="bird"),
    "Bounty": dict(hat="cowboy", shirt="#8A5A2B", beard=True),
    "Boy Boring": dict(hat="none", shirt="#A0A0A8", kid=True),
    "Bratty": dict(hat="none", shirt="#F07FD8", kid=True, long=True),
    "Buntis Rider": dict(hat="helmet", shirt="#F2662A"),
    "Buntis Rider2": dict(hat="helmet", shirt="#3FB8A8"),
    "Crab Head": dict(hat="crab", shirt="#E0475B"),
    "Dock Worker": dict(hat="hardhat", shirt="#F2662A", apron="#2F4E7A"),
    "Dojo": dict(hat="band", shirt="#FFFFFF", belt="#2B2B33"),
    "Edward": dict(hat="none", shirt="#2F4E7A", glasses=True),
    "Girl 1": dict(long=True, shirt="#F07FD8"),
    "Girl 2": dict(long=True, shirt="#FFD423", hair="#D9A441"),
    "Girl 3": dict(long=True, shirt="#6DAF3C", hair="#C0502A"),
    "Girl Blue": dict(long=True, shirt="#2F8FE0", hair="#2B2B33"),
    "Girl Plain": dict(long=True, shirt="#C8B89A"),
    "Gladiator": dict(hat="helmet", shirt="#C8A050", cape="#9B4FD1"),
    "Good Trainer": dict(hat="cap", shirt="#2F8FE0"),
    "Gretel": dict(long=True, shirt="#E0475B", kid=True, hair="#D9A441"),
    "Hansal": dict(hat="cap", shirt="#6DAF3C", kid=True, hair="#D9A441"),
    "Hunter": dict(hat="cowboy", shirt="#4E7A3A"),
    "Jaclyn": dict(long=True, shirt="#3FB8A8"),
    "Jorge": dict(hat="beanie", shirt="#F2662A", beard=True),
    "Jorge Frozen": dict(hat="beanie", shirt="#8FE3F0", beard=True, skin="#CDEFF6"),
    "Kid Aviator": dict(hat="goggles", shirt="#8A5A2B", kid=True),
    "Laura": dict(long=True, shirt="#9B4FD1"),
    "Logan": dict(hat="none", shirt="#3A3A48"),
    "Michael": dict(hat="none", shirt="#2F8FE0", glasses=True),
    "Mikel": dict(hat="cap", shirt="#E0475B"),
    "Mum": dict(long=True, shirt="#F07FD8", apron="#FFFFFF"),
    "Phil": dict(hat="none", shirt="#6DAF3C", beard=True, hair="#EDE6D8"),
    "Pink Hair": dict(long=True, hair="#F07FD8", shirt="#3A3A48"),
    "Plain Kid": dict(hat="none", shirt="#C8B89A", kid=True),
    "Poacher": dict(hat="cowboy", shirt="#5A4A2A", beard=True),
    "Red Riding Hood": dict(hat="hood", hood="#E0475B", shirt="#FFFFFF", long=True),
    "Salcombe Witch": dict(hat="witch", shirt="#3A2A58", long=True, hair="#EDE6D8"),
    "Serena": dict(long=True, shirt="#2F8FE0", hair="#8A5A2B", apron="#FFFFFF"),
    "Serina 1": dict(long=True, shirt="#9ED8FF", hair="#8A5A2B"),
    "Snob 1": dict(hat="tophat", shirt="#9B4FD1", glasses=True),
    "Ted 1": dict(hat="cap", shirt="#FFD423"),
}


def person_params(name):
    s = rnd(name, "person")
    p = dict(hat=pick(s, ["none", "none", "cap", "beanie", "none"]), shirt=pick(s, CLOTHES), hair=pick(s, HAIRS),
             skin=pick(s, SKINS), trousers=pick(s, TROUSERS), long=next(s) < 0.3, glasses=next(s) < 0.15,
             beard=next(s) < 0.12, kid=False)
    if name.startswith("Cult"):
        dark = name.endswith("a")
        robe = ["#3A2A58", "#5A1E2E", "#1E3A4A", "#2B2B33", "#4A2A6A", "#3A1E1E", "#243A24"][int(name.split()[1][0]) - 1]
        p.update(hat="hood", hood=shade(robe, 0.15 if dark else 0), shirt=robe, robe=True, sigil=not dark)
    if name.startswith("Goon"):
        p.update(hat=pick(s, ["cap", "beanie", "band", "none"]), shirt=pick(s, ["#2B2B33", "#3A3A48", "#4A2A2A", "#2A3A4A"]),
                 trousers="#1E1E26", mask=next(s) < 0.5)
    if name.startswith("Trainer"):
        p.update(hat="cap", shirt=pick(s, CLOTHES))
    p.update(PEOPLE.get(name, {}))
    return p


def hat_svg(kind, p, top, cx=32):
    c = p.get("hood", "#E0475B")
    if kind == "cap":
        col = shade(p["shirt"], -0.1)
        return ('<path d="M15 %.1f Q16 %.1f 32 %.1f Q48 %.1f 49 %.1f Z" fill="%s"/>'
                '<path d="M30 %.1f Q44 %.1f 54 %.1f" fill="none" stroke-width="4"/>'
                '<path d="M30 %.1f Q44 %.1f 54 %.1f" fill="none" stroke="%s" stroke-width="2"/>'
                % (top + 14, top - 4, top - 5, top - 4, top + 14, col, top + 13, top + 10, top + 15, top + 13, top + 10, top + 15, col))
    if kind == "beanie":
        col = shade(p["shirt"], 0.2)
        return ('<path d="M15 %.1f Q16 %.1f 32 %.1f Q48 %.1f 49 %.1f Z" fill="%s"/><circle cx="32" cy="%.1f" r="4" fill="%s"/>'
                % (top + 14, top - 6, top - 6, top - 6, top + 14, col, top - 7, shade(col, 0.4)))
    if kind == "hardhat":
        return ('<path d="M14 %.1f Q15 %.1f 32 %.1f Q49 %.1f 50 %.1f Z" fill="#FFD423"/><rect x="11" y="%.1f" width="42" height="4" rx="2" fill="#F2B400"/>'
                % (top + 12, top - 6, top - 6, top - 6, top + 12, top + 11))
    if kind == "helmet":
        return ('<path d="M15 %.1f Q15 %.1f 32 %.1f Q49 %.1f 49 %.1f L45 %.1f L19 %.1f Z" fill="#C8CCD4"/>'
                '<path d="M32 %.1f L32 %.1f" stroke-width="5"/><path d="M32 %.1f L32 %.1f" stroke="#E0475B" stroke-width="3"/>'
                % (top + 16, top - 4, top - 5, top - 4, top + 16, top + 12, top + 12, top - 12, top - 3, top - 12, top - 3))
    if kind == "cowboy":
        col = "#8A5A2B"
        return ('<ellipse cx="32" cy="%.1f" rx="24" ry="5" fill="%s"/><path d="M20 %.1f Q20 %.1f 32 %.1f Q44 %.1f 44 %.1f Z" fill="%s"/>'
                % (top + 8, shade(col, -0.2), top + 8, top - 8, top - 8, top - 8, top + 8, col))
    if kind == "witch":
        return ('<ellipse cx="32" cy="%.1f" rx="24" ry="5" fill="#2B2B33"/><path d="M20 %.1f L36 %.1f L44 %.1f Z" fill="#3A2A58"/>'
                % (top + 7, top + 7, top - 26, top + 7))
    if kind == "tophat":
        return ('<ellipse cx="32" cy="%.1f" rx="20" ry="4" fill="#2B2B33"/><rect x="21" y="%.1f" width="22" height="18" rx="3" fill="#3A3A48"/>'
                '<rect x="21" y="%.1f" width="22" height="4" fill="#E0475B" stroke="none"/>' % (top + 4, top - 14, top - 2))
    if kind == "band":
        return '<rect x="15" y="%.1f" width="34" height="6" rx="3" fill="#E0475B"/>' % (top + 6)
    if kind == "goggles":
        return ('<path d="M15 %.1f Q16 %.1f 32 %.1f Q48 %.1f 49 %.1f Z" fill="#8A5A2B"/>'
                '<circle cx="25" cy="%.1f" r="5" fill="#9ED8FF"/><circle cx="39" cy="%.1f" r="5" fill="#9ED8FF"/>'
                % (top + 14, top - 4, top - 5, top - 4, top + 14, top + 4, top + 4))
    if kind == "crab":
        return ('<ellipse cx="32" cy="%.1f" rx="18" ry="8" fill="#F2662A"/><path d="M14 %.1f Q6 %.1f 12 %.1f" fill="none" stroke-width="4"/>'
                '<path d="M50 %.1f Q58 %.1f 52 %.1f" fill="none" stroke-width="4"/>' % (top + 2, top + 2, top - 10, top - 14, top + 2, top - 10, top - 14)
                + eye(26, top - 2, 2) + eye(38, top - 2, 2))
    if kind == "mask":
        return '<rect x="17" y="%.1f" width="30" height="8" rx="4" fill="#2B2B33"/>' % (top + 14)
    return ""


def person_svg(name):
    p = person_params(name)
    if "animal" in p:
        return creature_svg(name, force_plan=p["animal"])
    W, H = 64, 96
    top = 8.0
    skin, shirt, hair = p["skin"], p["shirt"], p["hair"]
    b = '<ellipse cx="32" cy="90" rx="16" ry="4" fill="%s" fill-opacity="0.25" stroke="none"/>' % OUT
    body = ""
    if p.get("cape"):
        body += '<path d="M16 %.1f L10 %.1f L54 %.1f L48 %.1f Z" fill="%s"/>' % (top + 34, top + 78, top + 78, top + 34, p["cape"])
    if p.get("robe"):
        body += '<path d="M17 %.1f Q14 %.1f 12 %.1f L52 %.1f Q50 %.1f 47 %.1f Z" fill="%s"/>' % (
            top + 32, top + 60, top + 80, top + 80, top + 60, top + 32, shirt)
        body += '<path d="M14 %.1f L50 %.1f L52 %.1f L12 %.1f Z" fill="%s" stroke="none"/>' % (top + 64, top + 64, top + 79, top + 79, shade(shirt, -0.3))
        if p.get("sigil"):
            body += '<circle cx="32" cy="%.1f" r="5" fill="#FFD423"/>' % (top + 46)
    else:
        tr = p["trousers"]
        body += '<rect x="22" y="%.1f" width="8" height="22" rx="4" fill="%s"/>' % (top + 58, tr)
        body += '<rect x="34" y="%.1f" width="8" height="22" rx="4" fill="%s"/>' % (top + 58, tr)
        if p.get("long") and not p.get("apron"):
            body += '<path d="M18 %.1f L13 %.1f L51 %.1f L46 %.1f Z" fill="%s"/>' % (top + 50, top + 68, top + 68, top + 50, shade(shirt, -0.15))
    body += '<rect x="12" y="%.1f" width="7" height="18" rx="3.5" fill="%s"/>' % (top + 36, skin)
    body += '<rect x="45" y="%.1f" width="7" height="18" rx="3.5" fill="%s"/>' % (top + 36, skin)
    if not p.get("robe"):
        body += '<rect x="17" y="%.1f" width="30" height="28" rx="10" fill="%s"/>' % (top + 32, shirt)
        body += '<rect x="18" y="%.1f" width="28" height="11" rx="5" fill="%s" stroke="none"/>' % (top + 48, shade(shirt, -0.25))
        body += '<rect x="20" y="%.1f" width="24" height="6" rx="3" fill="%s" stroke="none"/>' % (top + 34, shade(shirt, 0.3))
    if p.get("apron"):
        body += '<rect x="21" y="%.1f" width="22" height="30" rx="6" fill="%s"/>' % (top + 40, p["apron"])
    if p.get("belt"):
        body += '<rect x="17" y="%.1f" width="30" height="5" rx="2" fill="%s"/>' % (top + 50, p["belt"])
    b += body
    # head
    if p.get("hat") == "hood":
        b += '<circle cx="32" cy="%.1f" r="19" fill="%s"/>' % (top + 18, p["hood"])
    if p.get("long"):
        b += '<path d="M15 %.1f Q10 %.1f 16 %.1f L48 %.1f Q54 %.1f 49 %.1f Z" fill="%s"/>' % (top + 16, top + 36, top + 44, top + 44, top + 36, top + 16, hair)
    b += '<circle cx="32" cy="%.1f" r="16" fill="%s"/>' % (top + 18, skin)
    if p.get("hat") not in ("hood", "helmet", "witch", "tophat"):
        b += ('<path d="M16 %.1f Q18 %.1f 32 %.1f Q46 %.1f 48 %.1f Q40 %.1f 32 %.1f Q24 %.1f 16 %.1f Z" fill="%s"/>'
              % (top + 16, top + 1, top + 2, top + 1, top + 16, top + 9, top + 10, top + 9, top + 16, hair))
    b += eye(26, top + 19) + eye(38, top + 19)
    if p.get("glasses"):
        b += ('<circle cx="26" cy="%.1f" r="5" fill="none" stroke-width="2"/><circle cx="38" cy="%.1f" r="5" fill="none" stroke-width="2"/>'
              '<path d="M31 %.1f L33 %.1f" stroke-width="2"/>' % (top + 19, top + 19, top + 19, top + 19))
    if p.get("beard"):
        b += '<path d="M20 %.1f Q32 %.1f 44 %.1f Q40 %.1f 32 %.1f Q24 %.1f 20 %.1f Z" fill="%s"/>' % (
            top + 23, top + 40, top + 23, top + 28, top + 28, top + 28, top + 23, shade(hair, -0.1) if hair != "#EDE6D8" else "#EDE6D8")
    else:
        b += '<path d="M28 %.1f Q32 %.1f 36 %.1f" fill="none" stroke-width="2"/>' % (top + 25, top + 28, top + 25)
        b += '<circle cx="22" cy="%.1f" r="2.5" fill="%s" stroke="none"/><circle cx="42" cy="%.1f" r="2.5" fill="%s" stroke="none"/>' % (
            top + 24, shade(skin, -0.12), top + 24, shade(skin, -0.12))
    if p.get("mask"):
        b += '<rect x="18" y="%.1f" width="28" height="7" rx="3.5" fill="#2B2B33" fill-opacity="0.85"/>' % (top + 15) + eye(26, top + 18.5, 1.8) + eye(38, top + 18.5, 1.8)
    b += hat_svg(p.get("hat", "none"), p, top)
    if p.get("kid"):
        # Children stand a head lower: the same figure, scaled from the feet.
        b = '<g transform="translate(6.4 17.6) scale(0.8)">%s</g>' % b
    return svg(W, H, b, 3)


# ---- creature-shaped looks ------------------------------------------------------------------

def element_of(name):
    n = name.lower()
    for key, el in (("ice", "ice"), ("frozen", "ice"), ("penguin", "ice"), ("fire", "fire"), ("flam", "fire"), ("flofox", "fire"),
                    ("electr", "electric"), ("dozer", "electric"), ("arcane", "arcane"), ("alistinker", "arcane"), ("shino", "arcane"),
                    ("water", "water"), ("aqua", "water"), ("fish", "water"), ("niptune", "water"), ("turtle", "water"), ("crab", "water"),
                    ("air", "air"), ("bird", "air"), ("equinair", "air"), ("flying", "air"), ("chicklit", "air"), ("tails", "air")):
        if key in n:
            return el
    return "earth"


def plan_of(name):
    n = name.lower()
    for key, plan in (("bird", "bird"), ("chicklit", "bird"), ("air", "bird"), ("flying", "bird"), ("fish", "fish"), ("crab", "crab"),
                      ("turtle", "blob"), ("penguin", "biped"), ("gorillamp", "biped"), ("chipmunkey", "biped"), ("bear", "biped"),
                      ("dozer", "robot"), ("electro bug", "insect"), ("bug", "insect"), ("arcane", "blob"), ("ice big", "blob"),
                      ("ice biggy", "blob"), ("ice smally", "blob")):
        if key in n:
            return plan
    return "quadruped"


def creature_svg(name, force_plan=None):
    W, H = 80, 80
    s = rnd(name, "creature")
    plan = force_plan or plan_of(name)
    el = element_of(name) if force_plan != "bear" else "earth"
    main, accent = ELEMENTS[el]
    if force_plan == "bear":
        main, accent = "#A0703A", "#E8C89A"
    big = any(k in name.lower() for k in ("big", "biggy", "mecha", "bigger", "rhino", "gorillamp"))
    light, dark = shade(main, 0.35), shade(main, -0.22)
    b = '<ellipse cx="40" cy="74" rx="%d" ry="4" fill="%s" fill-opacity="0.25" stroke="none"/>' % (24 if big else 18, OUT)
    if plan in ("quadruped", "bear"):
        b += '<rect x="18" y="52" width="9" height="20" rx="4.5" fill="%s"/><rect x="52" y="52" width="9" height="20" rx="4.5" fill="%s"/>' % (dark, dark)
        tail = pick(s, ["flame", "leaf", "round", "spike"])
        if tail == "flame" or el == "fire":
            b += '<path d="M62 44 Q78 30 70 16 Q68 30 60 36 Z" fill="%s"/>' % accent
        elif tail == "leaf":
            b += '<path d="M62 46 Q80 42 76 26 Q66 32 62 40 Z" fill="%s"/>' % accent
        else:
            b += '<circle cx="66" cy="40" r="6" fill="%s"/>' % light
        b += '<ellipse cx="40" cy="48" rx="26" ry="16" fill="%s"/>' % main
        b += '<ellipse cx="40" cy="56" rx="20" ry="7" fill="%s" stroke="none"/>' % light
        b += '<rect x="28" y="54" width="9" height="18" rx="4.5" fill="%s"/><rect x="44" y="54" width="9" height="18" rx="4.5" fill="%s"/>' % (main, main)
        ears = pick(s, ["pointed", "round"])
        if ears == "pointed":
            b += '<path d="M14 22 L18 6 L26 18 Z" fill="%s"/><path d="M34 18 L42 6 L44 22 Z" fill="%s"/>' % (main, main)
        else:
            b += '<circle cx="16" cy="16" r="6" fill="%s"/><circle cx="40" cy="16" r="6" fill="%s"/>' % (main, main)
        b += '<circle cx="28" cy="30" r="15" fill="%s"/>' % main
        b += '<ellipse cx="26" cy="36" rx="8" ry="5" fill="%s" stroke="none"/>' % light
        b += eye(23, 28) + eye(33, 28)
        b += '<path d="M25 36 Q28 39 31 36" fill="none" stroke-width="2"/>'
    elif plan == "biped":
        b += '<rect x="26" y="56" width="10" height="16" rx="5" fill="%s"/><rect x="44" y="56" width="10" height="16" rx="5" fill="%s"/>' % (dark, dark)
        b += '<ellipse cx="40" cy="48" rx="18" ry="18" fill="%s"/>' % main
        b += '<ellipse cx="40" cy="54" rx="11" ry="10" fill="%s" stroke="none"/>' % light
        b += '<rect x="16" y="38" width="8" height="18" rx="4" fill="%s"/><rect x="56" y="38" width="8" height="18" rx="4" fill="%s"/>' % (main, main)
        b += '<circle cx="27" cy="14" r="6" fill="%s"/><circle cx="53" cy="14" r="6" fill="%s"/>' % (main, main)
        b += '<circle cx="40" cy="24" r="15" fill="%s"/>' % main
        b += '<ellipse cx="40" cy="30" rx="8" ry="5" fill="%s" stroke="none"/>' % light
        b += eye(34, 22) + eye(46, 22) + '<path d="M37 30 Q40 33 43 30" fill="none" stroke-width="2"/>'
    elif plan == "bird":
        b += '<path d="M34 58 L32 72 M46 58 L48 72" stroke-width="4"/>'
        b += '<path d="M18 44 Q4 30 10 22 Q22 30 28 40 Z" fill="%s"/>' % accent
        b += '<ellipse cx="40" cy="46" rx="20" ry="16" fill="%s"/>' % main
        b += '<ellipse cx="42" cy="52" rx="13" ry="8" fill="%s" stroke="none"/>' % light
        b += '<path d="M56 42 Q74 30 70 22 Q58 28 52 38 Z" fill="%s"/>' % accent
        b += '<circle cx="44" cy="24" r="12" fill="%s"/>' % main
        b += '<path d="M54 22 L64 26 L54 30 Z" fill="#FFC93C"/>' + eye(48, 21)
    elif plan == "fish":
        b += '<path d="M14 40 L2 26 L4 54 Z" fill="%s"/>' % accent
        b += '<ellipse cx="40" cy="42" rx="28" ry="18" fill="%s"/>' % main
        b += '<ellipse cx="42" cy="50" rx="20" ry="8" fill="%s" stroke="none"/>' % light
        b += '<path d="M34 26 Q42 12 50 26 Z" fill="%s"/>' % accent + eye(56, 38, 3)
        b += '<path d="M60 48 Q64 50 66 47" fill="none" stroke-width="2"/>'
    elif plan == "crab":
        b += '<path d="M20 56 L10 68 M28 58 L22 70 M52 58 L58 70 M60 56 L70 68" stroke-width="4"/>'
        b += '<circle cx="12" cy="30" r="9" fill="%s"/><circle cx="68" cy="30" r="9" fill="%s"/>' % (accent if el != "water" else "#F2662A", accent if el != "water" else "#F2662A")
        b += '<ellipse cx="40" cy="48" rx="26" ry="14" fill="%s"/>' % ("#F2662A" if el == "water" else main)
        b += '<path d="M32 36 L32 24 M48 36 L48 24" stroke-width="3"/>' + eye(32, 22, 3.2) + eye(48, 22, 3.2)
    elif plan == "insect":
        b += '<path d="M26 56 L18 70 M40 58 L40 72 M54 56 L62 70" stroke-width="3"/>'
        b += '<ellipse cx="26" cy="30" rx="14" ry="9" fill="%s" fill-opacity="0.8"/><ellipse cx="54" cy="30" rx="14" ry="9" fill="%s" fill-opacity="0.8"/>' % (accent, accent)
        b += '<ellipse cx="40" cy="48" rx="20" ry="13" fill="%s"/>' % main
        b += '<path d="M26 48 L54 48" stroke-width="3"/>' + '<circle cx="40" cy="30" r="11" fill="%s"/>' % main
        b += '<path d="M35 20 L30 8 M45 20 L50 8" stroke-width="2.5"/>' + eye(35, 29) + eye(45, 29)
    elif plan == "robot":
        b += '<rect x="14" y="58" width="52" height="12" rx="6" fill="#3A3A48"/>'
        for x in (20, 32, 44, 56):
            b += '<circle cx="%d" cy="64" r="3" fill="#A0A0A8"/>' % x
        b += '<rect x="16" y="30" width="48" height="30" rx="8" fill="%s"/>' % main
        b += '<rect x="18" y="46" width="44" height="12" rx="5" fill="%s" stroke="none"/>' % dark
        b += '<rect x="26" y="14" width="28" height="20" rx="6" fill="%s"/>' % light
        b += '<rect x="30" y="20" width="20" height="7" rx="3" fill="#9ED8FF"/>' + eye(35, 23.5, 2) + eye(45, 23.5, 2)
        if "mecha" in name.lower():
            b += '<path d="M64 38 L76 30 L76 46 Z" fill="#A0A0A8"/><path d="M40 14 L40 4" stroke-width="3"/><circle cx="40" cy="4" r="3" fill="#E0475B"/>'
    else:  # blob
        b += '<path d="M12 66 Q10 30 40 22 Q70 30 68 66 Z" fill="%s"/>' % main
        b += '<path d="M18 64 Q20 50 40 48 Q60 50 62 64 Z" fill="%s" stroke="none"/>' % light
        if el == "ice":
            b += '<path d="M26 26 L30 10 L36 22 L42 6 L48 22 L54 12 L56 28" fill="%s"/>' % accent
        elif el == "arcane":
            b += '<path d="M40 22 Q36 8 44 2 Q46 14 40 22 Z" fill="%s"/>' % accent
        b += eye(32, 40, 3) + eye(48, 40, 3) + '<path d="M36 50 Q40 54 44 50" fill="none" stroke-width="2"/>'
        if "turtle" in name.lower():
            b += '<path d="M18 50 Q40 30 62 50" fill="none" stroke="%s" stroke-width="4"/>' % accent
    if big:
        b = '<g transform="translate(-4 -8) scale(1.1)">%s</g>' % b
    return svg(W, H, b, 2.5)


# ---- decorations ----------------------------------------------------------------------------

def building(name, w, h, wall, roof, storeys=1, sign=None, roof_kind="gable", door=True):
    s = rnd(name, "building")
    sw = max(3.0, h * 0.02)
    b = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="0.2" stroke="none"/>' % (w / 2, h - 6, w * 0.46, 6, OUT)
    roof_h = h * (0.36 if roof_kind == "gable" else 0.16)
    wall_top = roof_h * (0.85 if roof_kind == "gable" else 0.9)
    left, right = w * 0.08, w * 0.92
    b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s"/>' % (left, wall_top, right - left, h - 10 - wall_top, wall)
    b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="4" fill="%s" stroke="none"/>' % (
        left + sw, h - 10 - (h - wall_top) * 0.22, right - left - 2 * sw, (h - wall_top) * 0.22 - sw, shade(wall, -0.18))
    if roof_kind == "gable":
        b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (w * 0.02, roof_h, w / 2, sw, w * 0.98, roof_h, roof)
        b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" stroke="none"/>' % (w * 0.1, roof_h - sw, w / 2, roof_h * 0.45, w * 0.9, roof_h - sw, shade(roof, 0.25))
    elif roof_kind == "dome":
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s"/>' % (w * 0.04, roof_h + wall_top * 0.3, w / 2, -roof_h * 0.7, w * 0.96, roof_h + wall_top * 0.3, roof)
    else:
        b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="5" fill="%s"/>' % (w * 0.04, sw, w * 0.92, roof_h, roof)
    body_h = h - 10 - wall_top
    rows = storeys
    win_w = min(w * 0.14, 48)
    cols = max(2, int((right - left) / (win_w * 2.2)))
    for r in range(rows):
        y = wall_top + body_h * (0.14 + r * (0.7 / rows))
        for c in range(cols):
            x = left + (right - left) * (c + 0.5) / cols - win_w / 2
            if door and r == rows - 1 and c == cols // 2:
                continue
            b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="4" fill="#9ED8FF"/>' % (x, y, win_w, win_w * 0.9)
            b += '<path d="M%.1f %.1f L%.1f %.1f" stroke="#FFFFFF" stroke-width="%.1f" stroke-opacity="0.8"/>' % (x + win_w * 0.25, y + win_w * 0.2, x + win_w * 0.45, y + win_w * 0.2, sw * 0.8)
    if door:
        dw, dh = min(w * 0.16, 56), body_h * 0.42
        b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>' % (w / 2 - dw / 2, h - 10 - dh, dw, dh, dw * 0.3, pick(s, ["#8A5A2B", "#5A3A1B", "#E0475B", "#2F8FE0"]))
        b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#FFD423"/>' % (w / 2 + dw * 0.25, h - 10 - dh / 2, sw)
    if sign:
        b += '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s"/>' % (w * 0.3, wall_top + sw, w * 0.4, body_h * 0.12, sign)
    return svg(int(w), int(h), b, sw)


def tree(name, w, h, leaf, trunk="#8A5A2B", kind="round", part="whole"):
    sw = max(3.0, h * 0.025)
    b = ""
    if part in ("whole", "base"):
        b += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="0.22" stroke="none"/>' % (w / 2, h - 6, w * 0.32, 6, OUT)
        b += '<path d="M%.1f %.1f L%.1f %.1f Q%.1f %.1f %.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (
            w * 0.42, h * 0.5, w * 0.4, h - 8, w / 2, h - 2, w * 0.6, h - 8, w * 0.58, h * 0.5, trunk)
    if part in ("whole", "top"):
        top_h = h * (0.7 if part == "whole" else 0.95)
        if kind == "round":
            # The crown stays inside the picture: the big circle touches the top, two smaller ones
            # hang below it on either side.
            r = min(w * 0.34, top_h * 0.42)
            r2 = r * 0.72
            for (cx, cy, rr) in ((0.5, r + sw, r), (0.5 - 0.2, r * 1.55 + sw, r2), (0.5 + 0.2, r * 1.55 + sw, r2)):
                b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (w * cx, cy, rr, leaf)
            b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="none"/>' % (w * 0.42, r * 0.7 + sw, r * 0.4, shade(leaf, 0.3))
        elif kind == "pine":
            for i, y in enumerate((0.08, 0.25, 0.42)):
                ww = w * (0.3 + i * 0.15)
                b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s"/>' % (w / 2 - ww, top_h * (y + 0.3), w / 2, top_h * y, w / 2 + ww, top_h * (y + 0.3), leaf)
            b += '<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="%.1f" stroke-opacity="0.9"/>' % (w * 0.45, top_h * 0.16, w * 0.4, top_h * 0.3, shade(leaf, 0.5), sw)
        elif kind == "palm":
            b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (w * 0.5, h - 8, w * 0.38, h * 0.5, w * 0.5, h * 0.2, trunk, w * 0.09)
            for dx, dy in ((-0.42, 0.1), (0.42, 0.1), (-0.3, -0.08), (0.3, -0.08), (0, -0.12)):
                b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s"/>' % (
                    w * 0.5, h * 0.2, w * (0.5 + dx * 0.6), h * (0.2 + dy - 0.08), w * (0.5 + dx), h * (0.2 + dy + 0.12),
                    w * (0.5 + dx * 0.5), h * (0.2 + dy + 0.02), w * 0.5, h * 0.22, leaf)
            b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="#8A5A2B"/>' % (w * 0.47, h * 0.24, w * 0.05)
        elif kind == "jungle":
            for (cx, cy, rx, ry) in ((0.5, 0.3, 0.45, 0.22), (0.28, 0.5, 0.26, 0.16), (0.72, 0.5, 0.26, 0.16)):
                b += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (w * cx, top_h * cy, w * rx, top_h * ry, leaf)
            b += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" stroke="none"/>' % (w * 0.42, top_h * 0.22, w * 0.2, top_h * 0.07, shade(leaf, 0.3))
    return svg(int(w), int(h), b, sw)


def rock(name, w, h, col="#A0A0A8", snow=False, ridge=False):
    s = rnd(name, "rock")
    sw = max(2.5, h * 0.04)
    b = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s" fill-opacity="0.22" stroke="none"/>' % (w / 2, h - 5, w * 0.45, 5, OUT)
    pts = []
    n = 7
    for i in range(n + 1):
        t = i / n
        x = w * (0.06 + 0.88 * t)
        bump = 0.25 + 0.5 * next(s)
        y = h * (0.12 + (1 - abs(t - 0.5) * 2) * -0.05 + bump * 0.2) if 0 < i < n else h * 0.7
        pts.append((x, y if 0 < i < n else h * 0.78))
    d = "M%.1f %.1f " % (w * 0.04, h - 8)
    for x, y in pts:
        d += "L%.1f %.1f " % (x, y)
    d += "L%.1f %.1f Z" % (w * 0.96, h - 8)
    if ridge:
        d = "M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" % (w * 0.02, h - 8, w * 0.3, h * 0.1, w * 0.55, h * 0.3, w * 0.8, h * 0.05, w * 0.98, h - 8)
    b += '<path d="%s" fill="%s"/>' % (d, col)
    b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="%s" stroke-width="%.1f"/>' % (w * 0.22, h * 0.5, w * 0.35, h * 0.32, w * 0.5, h * 0.36, shade(col, 0.45), sw * 1.2)
    b += '<path d="M%.1f %.1f L%.1f %.1f L%.1f %.1f Z" fill="%s" stroke="none"/>' % (w * 0.1, h - 10, w * 0.9, h - 10, w * 0.8, h * 0.72, shade(col, -0.2))
    if snow:
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="#FFFFFF"/>' % (w * 0.2, h * 0.4, w * 0.5, h * 0.05, w * 0.8, h * 0.4, w * 0.5, h * 0.5, w * 0.2, h * 0.4)
    return svg(int(w), int(h), b, sw)


def lamp(name, variant):
    w, h = 40, 140
    post = ["#3A3A48", "#2F4E7A", "#5A3A1B", "#3A3A48", "#8A5A2B", "#2B2B33", "#4A4A58", "#3A3A48"][variant % 8]
    glow = ["#FFD423", "#FFC93C", "#FFE98A", "#9ED8FF", "#FFD423", "#F07FD8", "#FFC93C", "#FFFFFF"][variant % 8]
    b = '<ellipse cx="20" cy="134" rx="12" ry="4" fill="%s" fill-opacity="0.22" stroke="none"/>' % OUT
    b += '<rect x="16" y="30" width="8" height="104" rx="3" fill="%s"/>' % post
    b += '<rect x="10" y="126" width="20" height="8" rx="3" fill="%s"/>' % post
    if variant % 2:
        b += '<circle cx="20" cy="22" r="13" fill="%s"/><circle cx="16" cy="18" r="4" fill="#FFFFFF" stroke="none"/>' % glow
    else:
        b += '<path d="M8 14 L32 14 L28 34 L12 34 Z" fill="%s"/><rect x="6" y="8" width="28" height="7" rx="3" fill="%s"/>' % (glow, post)
    return svg(w, h, b, 3)


def simple(w, h, body, sw=3):
    return svg(w, h, '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="4" fill="%s" fill-opacity="0.2" stroke="none"/>' % (w / 2, h - 4, w * 0.4, OUT) + body, sw)


def grass(name, w=60, h=44, col="#6DAF3C", roots=False):
    s = rnd(name, "grass")
    b = ""
    n = 5 + int(next(s) * 3)
    for i in range(n):
        x = w * (0.12 + 0.76 * i / (n - 1))
        tip = h * (0.05 + 0.35 * next(s))
        lean = (next(s) - 0.5) * 14
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f Q%.1f %.1f %.1f %.1f Z" fill="%s"/>' % (
            x - 5, h - 6, x + lean * 0.3, h * 0.5, x + lean, tip, x + lean * 0.2 + 3, h * 0.55, x + 5, h - 6, shade(col, 0.2 * (i % 2)))
    if roots:
        b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#8A5A2B" stroke-width="4"/>' % (w * 0.1, h - 4, w * 0.5, h - 12, w * 0.9, h - 4)
    return svg(w, h, b, 2.2)


def bush(name, w, h, col="#4E9A2E", flowers=None):
    b = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="5" fill="%s" fill-opacity="0.22" stroke="none"/>' % (w / 2, h - 5, w * 0.45, OUT)
    for cx, cy, r in ((0.3, 0.6, 0.26), (0.7, 0.6, 0.26), (0.5, 0.45, 0.3)):
        b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (w * cx, h * cy, min(w, h * 1.4) * r, col)
    b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s" stroke="none"/>' % (w * 0.42, h * 0.35, min(w, h) * 0.1, shade(col, 0.35))
    if flowers:
        s = rnd(name, "flowers")
        for i in range(5):
            b += '<circle cx="%.1f" cy="%.1f" r="%.1f" fill="%s"/>' % (w * (0.2 + 0.6 * next(s)), h * (0.3 + 0.4 * next(s)), 4, flowers)
    return svg(int(w), int(h), b, 3)


def hedge(w, h, col="#3F8A2A", trimmed=True):
    b = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="4" fill="%s" fill-opacity="0.2" stroke="none"/>' % (w / 2, h - 4, w * 0.48, OUT)
    b += '<rect x="4" y="%.1f" width="%.1f" height="%.1f" rx="%.1f" fill="%s"/>' % (h * 0.2, w - 8, h * 0.72, h * 0.25 if trimmed else h * 0.36, col)
    b += '<rect x="10" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s" stroke="none"/>' % (h * 0.26, w - 20, h * 0.16, shade(col, 0.3))
    b += '<rect x="8" y="%.1f" width="%.1f" height="%.1f" rx="6" fill="%s" stroke="none"/>' % (h * 0.7, w - 16, h * 0.16, shade(col, -0.2))
    return svg(int(w), int(h), b, 3)


def water(w, h, col="#2F8FE0", ice=False):
    b = '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (w / 2, h / 2, w / 2 - 4, h / 2 - 4, "#8A5A2B" if not ice else "#D8F4FA")
    b += '<ellipse cx="%.1f" cy="%.1f" rx="%.1f" ry="%.1f" fill="%s"/>' % (w / 2, h / 2 + 2, w / 2 - 14, h / 2 - 12, col)
    b += '<path d="M%.1f %.1f Q%.1f %.1f %.1f %.1f" fill="none" stroke="#FFFFFF" stroke-width="4" stroke-opacity="0.8"/>' % (w * 0.3, h * 0.4, w * 0.4, h * 0.34, w * 0.5, h * 0.4)
    return svg(int(w), int(h), b, 3)


def decoration_svg(pic):
    n = pic
    if n == "dec_arena1":
        w, h = 480, 360
        b = '<ellipse cx="240" cy="330" rx="230" ry="22" fill="%s" fill-opacity="0.2" stroke="none"/>' % OUT
        b += '<path d="M20 120 L460 120 L440 330 L40 330 Z" fill="#D8C8A8"/><path d="M20 120 Q240 60 460 120 Z" fill="#C8A050"/>'
        for i in range(7):
            x = 60 + i * 60
            b += '<rect x="%d" y="150" width="30" height="150" rx="10" fill="#F2E9D8"/>' % x
        b += '<rect x="200" y="220" width="80" height="110" rx="36" fill="#5A3A1B"/>'
        b += '<path d="M240 60 L240 20 L280 32 L240 44" fill="#E0475B"/>'
        return svg(w, h, b, 5)
    if n.startswith("dec_house"):
        i = int(n[-1])
        walls = ["#F2E9D8", "#FFE3B0", "#D8ECF8", "#F8D8D0", "#E8F0C8", "#F0E0F8"]
        roofs = ["#E0475B", "#2F8FE0", "#6DAF3C", "#9B4FD1", "#F2662A", "#3FB8A8"]
        return building(n, 240 + (i % 3) * 40, 240 + (i % 2) * 40, walls[i - 1], roofs[i - 1])
    if n.startswith("dec_firehouse"):
        return building(n, 320, 300, "#F8D8D0", "#E0475B", storeys=2, sign="#FFD423", roof_kind="flat")
    if n == "dec_darkbuilding1":
        return building(n, 320, 320, "#4A4A58", "#2B2B33", storeys=2, sign="#9B4FD1", roof_kind="flat")
    if n == "dec_sciencecenter":
        return building(n, 400, 320, "#D8ECF8", "#8FE3F0", storeys=2, sign="#2F8FE0", roof_kind="dome")
    if n.startswith("dec_tallbuilding"):
        return building(n, 240, 400, "#C8D0E0" if n.endswith("1") else "#E8D8C0", "#4A4A58", storeys=4, roof_kind="flat")
    if n == "dec_icebuilding1":
        return building(n, 300, 260, "#D8F4FA", "#8FE3F0", roof_kind="dome")
    if n == "dec_darktent1":
        b = '<ellipse cx="120" cy="172" rx="110" ry="8" fill="%s" fill-opacity="0.22" stroke="none"/>' % OUT
        b += '<path d="M10 172 L120 10 L230 172 Z" fill="#3A2A58"/><path d="M120 10 L150 172 L90 172 Z" fill="#5A3A7A"/>'
        b += '<path d="M104 172 L120 96 L136 172 Z" fill="#1E1E26"/>'
        return svg(240, 180, b, 4)
    if n == "dec_cave1":
        b = '<ellipse cx="160" cy="232" rx="150" ry="8" fill="%s" fill-opacity="0.22" stroke="none"/>' % OUT
        b += '<path d="M8 232 Q20 60 160 30 Q300 60 312 232 Z" fill="#8A8A94"/>'
        b += '<path d="M100 232 Q104 120 160 116 Q216 120 220 232 Z" fill="#1E1E26"/>'
        b += '<path d="M60 120 Q100 70 150 64" fill="none" stroke="#C8C8D0" stroke-width="8"/>'
        return svg(320, 240, b, 5)
    if n.startswith("dec_tree") or n.startswith("dec_icetree") or n.startswith("dec_palm"):
        if n.startswith("dec_palm"):
            return tree(n, 160, 220, ["#3F9A3A", "#5AB048", "#2E8A50"][int(n[-1]) - 1], kind="palm")
        if n.startswith("dec_icetree"):
            return tree(n, 140, 200, "#CDEFF6" if n.endswith("1") else "#8FE3F0", trunk="#6B5B4A", kind="pine")
        if n == "dec_treepurple1":
            return tree(n, 180, 220, "#9B4FD1")
        if n == "dec_treered1":
            return tree(n, 180, 220, "#E0475B")
        if n == "dec_treetop1":
            return tree(n, 200, 160, "#4E9A2E", part="top")
        if n == "dec_treebase1":
            return tree(n, 120, 120, "#4E9A2E", part="base")
        if "top" in n:
            return tree(n, 240, 180, ["#2E8A3A", "#3FA040", "#257A45"][int(n[-1]) - 1], kind="jungle", part="top")
        if "bottom" in n or "base" in n:
            return tree(n, 140, 140, "#2E8A3A", kind="jungle", part="base")
        return tree(n, 240, 300, ["#2E8A3A", "#3FA040", "#257A45"][int(n[-1]) - 1], kind="jungle")
    if n.startswith("dec_bush"):
        return bush(n, 110, 80, "#4E9A2E" if n.endswith("5") else "#5AA83A", flowers="#F07FD8" if n.endswith("6") else None)
    if n.startswith("dec_hedge"):
        return hedge(160 if n.endswith("1") else 240, 70)
    if n.startswith("dec_parter"):
        return bush(n, 160, 70, "#3F8A2A", flowers="#FFD423" if n.endswith("1") else "#E0475B")
    if n.startswith("dec_grassroots"):
        return grass(n, 70, 40, roots=True)
    if n.startswith("dec_grass"):
        return grass(n, 50 + int(n[-1]) * 4, 40 + int(n[-1]) * 2, col=["#6DAF3C", "#5AA83A", "#7DBF4A"][int(n[-1]) % 3])
    if n.startswith("dec_mushroom"):
        cap = "#E0475B" if n.endswith("1") else "#9B4FD1"
        b = '<rect x="24" y="34" width="16" height="28" rx="6" fill="#F2E9D8"/>'
        b += '<path d="M6 38 Q8 6 32 6 Q56 6 58 38 Z" fill="%s"/>' % cap
        b += '<circle cx="22" cy="22" r="5" fill="#FFFFFF"/><circle cx="40" cy="18" r="4" fill="#FFFFFF"/>'
        return simple(64, 68, b)
    if n.startswith("dec_lamp"):
        return lamp(n, int(n[-1]) - 1)
    if n in ("dec_rocklarge1", "dec_largerock2"):
        return rock(n, 200, 150)
    if n == "dec_longridge":
        return rock(n, 400, 140, col="#9A8A74", ridge=True)
    if n.startswith("dec_rock"):
        i = int(n[-1])
        return rock(n, 70 + i * 10, 50 + i * 6, col=["#A0A0A8", "#9A8A74", "#8A8A94"][i % 3])
    if n.startswith("dec_stone"):
        i = int(n[-1])
        return rock(n, 36 + i * 4, 26 + i * 3, col="#B0B0B8")
    if n == "dec_icemound1":
        return rock(n, 160, 100, col="#8FE3F0", snow=True)
    if n == "dec_snowmound1":
        return rock(n, 160, 90, col="#E8F4F8", snow=True)
    if n == "dec_snowlogs1":
        b = ''.join('<rect x="%d" y="%d" width="120" height="24" rx="12" fill="#8A5A2B"/><circle cx="%d" cy="%d" r="10" fill="#D9A66A"/>'
                    % (10, 60 - i * 22, 18, 72 - i * 22) for i in range(3))
        b += '<path d="M14 16 Q70 0 126 16 L126 24 L14 24 Z" fill="#FFFFFF"/>'
        return simple(140, 100, b)
    if n.startswith("dec_icepathside"):
        i = int(n[-1])
        w, h = (160, 40) if i % 2 else (40, 160)
        b = '<rect x="2" y="2" width="%d" height="%d" rx="12" fill="#D8F4FA"/><rect x="8" y="8" width="%d" height="%d" rx="8" fill="#8FE3F0" stroke="none"/>' % (w - 4, h - 4, w - 16, h - 16)
        return svg(w, h, b, 3)
    if n.startswith("dec_pathborder"):
        w, h = (160, 30) if n.endswith("1") else (30, 160)
        b = ''.join('<rect x="%d" y="%d" width="%d" height="%d" rx="6" fill="#C8B89A"/>' % (
            (4 + i * 38, 4, 34, 22) if w > h else (4, 4 + i * 38, 22, 34)) for i in range(4))
        return svg(w, h, b, 3)
    if n == "dec_pond1":
        return water(220, 140)
    if n == "dec_icepond1":
        return water(220, 140, col="#9ED8FF", ice=True)
    if n == "dec_stairway2":
        b = ''.join('<rect x="%d" y="%d" width="%d" height="22" rx="4" fill="%s"/>' % (6 + i * 6, 6 + i * 24, 148 - i * 12, shade("#B0A48A", -0.06 * i)) for i in range(5))
        return svg(160, 130, b, 3)
    if n == "dec_bench1":
        b = '<rect x="10" y="40" width="12" height="30" rx="3" fill="#5A3A1B"/><rect x="98" y="40" width="12" height="30" rx="3" fill="#5A3A1B"/>'
        b += '<rect x="4" y="34" width="112" height="14" rx="5" fill="#B07A40"/><rect x="8" y="8" width="104" height="14" rx="5" fill="#B07A40"/>'
        b += '<rect x="18" y="18" width="8" height="20" fill="#5A3A1B"/><rect x="94" y="18" width="8" height="20" fill="#5A3A1B"/>'
        return simple(120, 76, b)
    if n == "dec_chair1":
        b = '<rect x="10" y="6" width="40" height="40" rx="8" fill="#B07A40"/><rect x="6" y="44" width="48" height="14" rx="5" fill="#C88A50"/>'
        b += '<rect x="10" y="56" width="8" height="20" rx="3" fill="#5A3A1B"/><rect x="42" y="56" width="8" height="20" rx="3" fill="#5A3A1B"/>'
        return simple(60, 82, b)
    if n.startswith("dec_desk"):
        i = int(n[-1])
        top = ["#B07A40", "#C8A070", "#8A5A2B", "#D8D0C0"][i - 1]
        b = '<rect x="6" y="24" width="148" height="20" rx="6" fill="%s"/>' % top
        b += '<rect x="12" y="42" width="40" height="40" rx="5" fill="%s"/><rect x="128" y="42" width="14" height="40" rx="4" fill="%s"/>' % (shade(top, -0.2), shade(top, -0.2))
        b += '<rect x="22" y="52" width="20" height="6" rx="3" fill="#FFD423"/>'
        if i in (2, 4):
            b += '<rect x="90" y="2" width="40" height="26" rx="4" fill="#3A3A48"/><rect x="94" y="6" width="32" height="16" rx="2" fill="#9ED8FF"/>'
        else:
            b += '<rect x="70" y="12" width="30" height="14" rx="3" fill="#FFFFFF"/>'
        return simple(160, 88, b)
    if n == "dec_locker1":
        b = '<rect x="6" y="6" width="68" height="130" rx="6" fill="#6A8AB0"/><path d="M40 8 L40 134" stroke-width="3"/>'
        b += ''.join('<rect x="%d" y="%d" width="20" height="4" rx="2" fill="#3A5A80" stroke="none"/>' % (x, y) for x in (12, 48) for y in (20, 28, 36))
        return simple(80, 144, b)
    if n == "dec_shelf1":
        b = '<rect x="6" y="6" width="128" height="130" rx="6" fill="#B07A40"/>'
        cols = ["#E0475B", "#2F8FE0", "#6DAF3C", "#FFD423", "#9B4FD1"]
        for r in range(3):
            b += '<rect x="12" y="%d" width="116" height="6" fill="#5A3A1B" stroke="none"/>' % (44 + r * 40)
            for c in range(6):
                b += '<rect x="%d" y="%d" width="14" height="28" rx="2" fill="%s"/>' % (16 + c * 18, 16 + r * 40, cols[(r + c) % 5])
        return simple(140, 144, b)
    if n == "dec_barrel1":
        b = '<path d="M12 8 Q4 44 12 80 L60 80 Q68 44 60 8 Z" fill="#B07A40"/>'
        b += '<path d="M8 26 L64 26 M6 62 L66 62" stroke="#5A5A68" stroke-width="5"/><ellipse cx="36" cy="9" rx="24" ry="5" fill="#8A5A2B"/>'
        return simple(72, 90, b)
    if n.startswith("dec_flowerpot"):
        fl = "#F07FD8" if n.endswith("1") else "#FFD423"
        b = '<path d="M12 44 L52 44 L46 76 L18 76 Z" fill="#D06A3A"/><rect x="8" y="38" width="48" height="10" rx="4" fill="#E0804A"/>'
        b += '<path d="M32 38 L32 18 M22 38 L18 22 M42 38 L46 22" stroke="#4E9A2E" stroke-width="4"/>'
        for x, y in ((32, 14), (18, 18), (46, 18)):
            b += '<circle cx="%d" cy="%d" r="7" fill="%s"/><circle cx="%d" cy="%d" r="2.5" fill="#FFC93C" stroke="none"/>' % (x, y, fl, x, y)
        return simple(64, 82, b)
    if n.startswith("dec_window"):
        b = '<rect x="6" y="6" width="68" height="68" rx="8" fill="#9ED8FF"/><path d="M40 8 L40 72 M8 40 L72 40" stroke-width="4"/>'
        if n.endswith("2"):
            b += '<path d="M4 6 Q20 30 8 74 M76 6 Q60 30 72 74" fill="none" stroke="#E0475B" stroke-width="8"/>'
        b += '<path d="M16 16 L28 16" stroke="#FFFFFF" stroke-width="4"/>'
        return svg(80, 80, b, 3)
    if n == "dec_post1":
        b = '<rect x="26" y="20" width="12" height="70" rx="3" fill="#8A5A2B"/><rect x="4" y="8" width="56" height="28" rx="6" fill="#D9A66A"/>'
        b += '<path d="M14 22 L44 22 L38 16 M44 22 L38 28" fill="none" stroke-width="3"/>'
        return simple(64, 96, b)
    if n == "dec_doorwayicon":
        b = '<circle cx="32" cy="32" r="26" fill="#FFD423"/><path d="M20 26 L32 40 L44 26" fill="none" stroke-width="6"/>'
        b += '<path d="M22 18 Q32 12 42 18" fill="none" stroke="#FFFFFF" stroke-width="4"/>'
        return svg(64, 64, b, 3)
    if n == "dec_indoordoorway":
        b = '<rect x="6" y="10" width="148" height="60" rx="10" fill="#C0502A"/><rect x="18" y="20" width="124" height="40" rx="6" fill="#E0804A" stroke="none"/>'
        b += '<path d="M60 40 L80 52 L100 40" fill="none" stroke="#FFD423" stroke-width="6"/>'
        return svg(160, 80, b, 3)
    if n == "dec_doorway2":
        b = '<path d="M10 150 L10 50 Q10 8 60 8 Q110 8 110 50 L110 150 Z" fill="#8A8A94"/>'
        b += '<path d="M26 150 L26 56 Q26 26 60 26 Q94 26 94 56 L94 150 Z" fill="#1E1E26"/>'
        return simple(120, 156, b)
    raise SystemExit("no drawing for decoration picture " + n)


NPC_NAMES = ["Antonio", "Arena Master", "Av Assistant", "Masked Hero", "Bear", "Ben", "Bird", "Bounty", "Boy Boring", "Bratty",
             "Buntis Rider", "Buntis Rider2", "Crab Head", "Cult 1", "Cult 1a", "Cult 2", "Cult 2a", "Cult 3", "Cult 3a", "Cult 4",
             "Cult 4a", "Cult 5", "Cult 5a", "Cult 6", "Cult 6a", "Cult 7", "Cult 7a", "Dandylion1", "Dock Worker", "Dojo", "Edward",
             "Electric 1", "Firepanda 1", "Flamoose 1", "Flofox 1", "Girl 1", "Girl 2", "Girl 3", "Girl Blue", "Girl Plain",
             "Gladiator", "Good Trainer", "Goon", "Goon 1", "Goon 2", "Goon 3", "Goon 4", "Goon 5", "Goon 6", "Goon 7", "Goon 8",
             "Goon 9", "Goon 10", "Goon 11", "Goon 12", "Goon 13", "Goon 14", "Goon 15", "Goon 16", "Gretel", "Hansal", "Hunter",
             "Jaclyn", "Jorge", "Jorge Frozen", "Kid Aviator", "Laura", "Logan", "Michael", "Mikel", "Mum", "Niptune", "Phil",
             "Pink Hair", "Plain Kid", "Poacher", "Red Riding Hood", "Salcombe Witch", "Serena", "Serina 1", "Snob 1", "Ted 1",
             "Trainer 2", "Trainer 3", "Trainer 4", "Trainer 5", "Monster Air", "Monster Alistinker", "Monster Aquanine",
             "Monster Arcane", "Monster Arcane 2", "Monster Arcane 3", "Monster Bananteater", "Monster Cat1", "Monster Cat Bigger",
             "Monster Chicklit", "Monster Chipmunkey1", "Monster Crab Big1", "Monster Dozer 1", "Monster Electro 1",
             "Monster Electro Bug1", "Monster Equinair1", "Monster Fire 1", "Monster Fish 1", "Monster Flamoose1",
             "Monster Flying Rhino", "Monster Gorillamp", "Monster Grass 1", "Monste Ice 1r", "Monster Ice Big", "Monster Ice Biggy",
             "Monster Ice Smally", "Monster MechaDozer", "Monster Penguin 1", "Monster Purrpetal", "Monster Shino1", "Monster Tails1",
             "Monster Turtle1", "Monster Water Mouse 1"]
CREATURE_IN_PEOPLE = {"Dandylion1", "Electric 1", "Firepanda 1", "Flamoose 1", "Flofox 1", "Niptune"}


def npc_picture_name(index, name):
    """Look rows 1-86 are people ("npc_"), 87-119 creature-shaped ("npcc_"); the picture name is the
    prefix and the look's name in lower case without spaces. "Goon" shares the picture of "Goon 1"."""
    if name == "Goon":
        name = "Goon 1"
    return ("npc_" if index <= 86 else "npcc_") + name.lower().replace(" ", "")


DECORATION_PICTURES = [
    "dec_arena1", "dec_barrel1", "dec_bench1", "dec_bush5", "dec_bush6", "dec_cave1", "dec_darkbuilding1", "dec_darktent1",
    "dec_firehouse1", "dec_firehouse2", "dec_chair1", "dec_desk1", "dec_desk2", "dec_desk3", "dec_desk4", "dec_doorwayicon",
    "dec_indoordoorway", "dec_doorway2", "dec_flowerpot1", "dec_flowerpot2", "dec_grass1", "dec_grass2", "dec_grass3",
    "dec_grass4", "dec_grass5", "dec_grass6", "dec_grass8", "dec_grassroots1", "dec_grassroots2", "dec_hedge1", "dec_hedge2",
    "dec_house1", "dec_house2", "dec_house3", "dec_house4", "dec_house5", "dec_house6", "dec_icebuilding1", "dec_icemound1",
    "dec_icepathside3", "dec_icepathside4", "dec_icepathside5", "dec_icepathside6", "dec_icepond1", "dec_icetree1",
    "dec_icetree2", "dec_lamp1", "dec_lamp2", "dec_lamp3", "dec_lamp4", "dec_lamp5", "dec_lamp6", "dec_lamp7", "dec_lamp8",
    "dec_largerock2", "dec_locker1", "dec_longridge", "dec_mushroom1", "dec_mushroom2", "dec_palm1", "dec_palm2", "dec_palm3",
    "dec_parter1", "dec_parter2", "dec_pathborder1", "dec_pathborder2", "dec_pond1", "dec_post1", "dec_rock1", "dec_rock2",
    "dec_rock3", "dec_rock5", "dec_rock6", "dec_rock7", "dec_rock8", "dec_rocklarge1", "dec_sciencecenter", "dec_shelf1",
    "dec_snowlogs1", "dec_snowmound1", "dec_stairway2", "dec_stone1", "dec_stone2", "dec_stone3", "dec_stone4",
    "dec_tallbuilding1", "dec_tallbuilding2", "dec_treebase1", "dec_treejungle1", "dec_treejungle1base", "dec_treejungle2",
    "dec_treejungle3", "dec_treejunglebottom2", "dec_treejungletop1", "dec_treejungletop2", "dec_treejungletop3",
    "dec_treepurple1", "dec_treered1", "dec_treetop1", "dec_window1", "dec_window2"]


def main():
    npc_dir = os.path.join(ROOT, "content", "npcs")
    dec_dir = os.path.join(ROOT, "content", "decorations")
    os.makedirs(npc_dir, exist_ok=True)
    os.makedirs(dec_dir, exist_ok=True)
    written = set()
    for i, name in enumerate(NPC_NAMES, start=1):
        pic = npc_picture_name(i, name)
        if pic in written:
            continue
        written.add(pic)
        body = creature_svg(name) if (i > 86 or name in CREATURE_IN_PEOPLE) else person_svg(name)
        with open(os.path.join(npc_dir, pic + ".svg"), "w") as f:
            f.write(body)
    for pic in DECORATION_PICTURES:
        with open(os.path.join(dec_dir, pic + ".svg"), "w") as f:
            f.write(decoration_svg(pic))
    print("wrote %d NPC looks and %d decorations" % (len(written), len(DECORATION_PICTURES)))


if __name__ == "__main__":
    sys.exit(main())
