#!/usr/bin/env python3
"""Writes the SVG sources and animation data of the world actors (diver, boat, harpoon) under assets/.

The diver's figure sheets share one layout (the pieces and pivots of src/object/diver/diver_look.cpp);
each of the eight looks has its own colours, pattern, tank and fins, and a matching shadow sheet and
water sheet. Run it from anywhere after changing a look; the results are committed like any source.
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
DIVER = os.path.join(ROOT, "object", "diver")
SHIP = os.path.join(ROOT, "object", "ship")
BULLET = os.path.join(SHIP, "bullet")

SHEET_W, SHEET_H = 192, 96


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


def svg(w, h, body, defs=""):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"<defs>{defs}</defs>\n{body}\n</svg>\n")


# ------------------------------------------------------------------ the diver's pieces
# Each function gives the outline path of a piece in sheet pixels; every piece points along +x.

def torso_path():
    return ("M 4,23 C 4,12 10,9 20,8 C 34,6 44,3 57,3 C 66,3 70,12 70,23 "
            "C 70,34 66,43 57,43 C 44,43 34,40 20,38 C 10,37 4,34 4,23 Z")


def head_path():
    return "M 79,14 C 79,6 84,2.5 92,2.5 C 100,2.5 105,8 105,14 C 105,20 100,25.5 92,25.5 C 84,25.5 79,22 79,14 Z"


def capsule(x0, x1, cy, h0, h1):
    """A limb tapering from half-width h0 at x0 to h1 at x1, rounded at both ends."""
    return (f"M {x0 + h0:.2f},{cy - h0:.2f} L {x1 - h1:.2f},{cy - h1:.2f} "
            f"A {h1:.2f},{h1:.2f} 0 0 1 {x1 - h1:.2f},{cy + h1:.2f} "
            f"L {x0 + h0:.2f},{cy + h0:.2f} A {h0:.2f},{h0:.2f} 0 0 1 {x0 + h0:.2f},{cy - h0:.2f} Z")


UPPER_ARM = capsule(110.5, 141.5, 7, 6.0, 5.2)
FOREARM = capsule(146.5, 172, 7, 5.0, 4.4)
THIGH = capsule(0.5, 33.5, 59, 8.6, 7.0)
SHIN = capsule(38.5, 69.5, 58, 6.6, 5.0)


def fin_path(style):
    # Foot pocket from x 75, blade from x 86 widening to the tip at x 119; centre line y 63.
    if style == "long":
        return "M 84,57.5 C 96,55.5 108,54 119,55.5 C 120,60 120,66 119,70.5 C 108,72 96,70.5 84,68.5 Z"
    if style == "split":
        return ("M 84,57 L 118,51.5 C 120,55 120,59 117,62 L 110,63 L 117,64 "
                "C 120,67 120,71 118,74.5 L 84,69 Z")
    if style == "wide":
        return "M 84,56.5 L 116,50.5 C 120,56 120,70 116,75.5 L 84,69.5 Z"
    return "M 84,57 L 118,51.5 C 120,57 120,69 118,74.5 L 84,69 Z"


def fin_pocket():
    return "M 75,63 C 75,58.5 78,57 82,57 L 89,57.5 L 89,68.5 L 82,69 C 78,69 75,67.5 75,63 Z"


def glove(col, thumb):
    return (f'<ellipse cx="175" cy="7" rx="6.8" ry="5.6" fill="{col}"/>'
            f'<ellipse cx="171.5" cy="{11.6 if thumb else 2.4}" rx="3.2" ry="2.1" fill="{col}"/>')


# The eight looks. suit/accent: wetsuit colours; pattern: what the accent draws; tank and its band;
# fin colour and shape; mask frame; gloves and boots.
LOOKS = {
    1: dict(suit="#1d2430", accent="#2f8fe0", pattern="stripes", tank="#f2c230", band="#3a3a3a",
            fin="#2f8fe0", fin_style="plain", mask="#101418", glove="#101418", tank_w=17),
    2: dict(suit="#b3242a", accent="#1b1b1f", pattern="panels", tank="#c9d0d6", band="#b3242a",
            fin="#d8343a", fin_style="plain", mask="#1b1b1f", glove="#1b1b1f", tank_w=17),
    3: dict(suit="#6cc23a", accent="#14301a", pattern="stripes", tank="#1e2a22", band="#6cc23a",
            fin="#8fe04a", fin_style="split", mask="#14301a", glove="#14301a", tank_w=16),
    4: dict(suit="#69737e", accent="#2c3138", pattern="plates", tank="#a9b3bd", band="#2c3138",
            fin="#2c3138", fin_style="wide", mask="#2c3138", glove="#2c3138", tank_w=21),
    5: dict(suit="#f08a1c", accent="#2a2220", pattern="bands", tank="#f4f1e8", band="#2a2220",
            fin="#2a2220", fin_style="wide", mask="#2a2220", glove="#4a3a30", tank_w=22),
    6: dict(suit="#4f5a34", accent="#8d8556", pattern="camo", tank="#39421f", band="#25291a",
            fin="#5b6638", fin_style="long", mask="#25291a", glove="#25291a", tank_w=16),
    7: dict(suit="#eef2f5", accent="#d6262e", pattern="chevrons", tank="#d6262e", band="#eef2f5",
            fin="#eef2f5", fin_style="long", mask="#d6262e", glove="#d6262e", tank_w=17),
    8: dict(suit="#d9a41e", accent="#4b1e78", pattern="zigzag", tank="#f6d35c", band="#4b1e78",
            fin="#f0c038", fin_style="split", mask="#4b1e78", glove="#4b1e78", tank_w=18),
}


def pattern_torso(look):
    a = look["accent"]
    p = look["pattern"]
    if p == "stripes":
        return (f'<path d="M 6,16 C 24,11 44,8 66,10" stroke="{a}" stroke-width="3" fill="none"/>'
                f'<path d="M 6,30 C 24,35 44,38 66,36" stroke="{a}" stroke-width="3" fill="none"/>')
    if p == "panels":
        return (f'<path d="M 44,3 C 54,3 62,3 68,10 L 68,36 C 62,43 54,43 44,43 Z" fill="{a}"/>'
                f'<rect x="4" y="20" width="20" height="6" fill="{a}"/>')
    if p == "plates":
        return "".join(f'<rect x="{x}" y="5" width="9" height="36" rx="2" fill="{a}" opacity="0.7"/>'
                       for x in (10, 24, 38, 52))
    if p == "bands":
        return "".join(f'<rect x="{x}" y="0" width="5" height="46" fill="{a}"/>' for x in (12, 30, 48, 62))
    if p == "camo":
        blobs = [(12, 12, 6, 4), (22, 34, 7, 4), (36, 10, 8, 5), (48, 35, 6, 5), (60, 14, 5, 6), (30, 22, 5, 3),
                 (58, 30, 4, 3), (8, 28, 4, 5)]
        return "".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="{a}" '
                       f'transform="rotate({(x * 37) % 90 - 45} {x} {y})"/>' for x, y, rx, ry in blobs) + \
            "".join(f'<ellipse cx="{x}" cy="{y}" rx="{rx}" ry="{ry}" fill="#2e3420"/>'
                    for x, y, rx, ry in [(18, 20, 4, 3), (44, 26, 5, 3), (64, 22, 3, 4)])
    if p == "chevrons":
        return "".join(f'<path d="M {x},4 L {x + 10},23 L {x},42" stroke="{a}" stroke-width="4" fill="none"/>'
                       for x in (10, 26, 42))
    if p == "zigzag":
        return (f'<path d="M 4,14 L 14,8 L 24,14 L 34,8 L 44,14 L 54,8 L 64,14" stroke="{a}" '
                f'stroke-width="3" fill="none"/>'
                f'<path d="M 4,32 L 14,38 L 24,32 L 34,38 L 44,32 L 54,38 L 64,32" stroke="{a}" '
                f'stroke-width="3" fill="none"/>')
    return ""


def pattern_limb(look, x0, x1, cy, half):
    a = look["accent"]
    p = look["pattern"]
    if p in ("stripes", "zigzag"):
        return f'<rect x="{x0}" y="{cy - half * 0.35:.2f}" width="{x1 - x0}" height="{half * 0.7:.2f}" fill="{a}"/>'
    if p in ("bands", "plates", "chevrons"):
        mid = (x0 + x1) / 2
        return (f'<rect x="{mid - 2.5:.2f}" y="{cy - half - 1:.2f}" width="5" height="{2 * half + 2:.2f}" fill="{a}"/>'
                f'<rect x="{x1 - 7:.2f}" y="{cy - half - 1:.2f}" width="3" height="{2 * half + 2:.2f}" fill="{a}"/>')
    if p == "panels":
        return f'<rect x="{x0}" y="{cy}" width="{x1 - x0}" height="{half + 1:.2f}" fill="{a}"/>'
    if p == "camo":
        return "".join(f'<ellipse cx="{x0 + (x1 - x0) * f:.2f}" cy="{cy + o:.2f}" rx="4" ry="2.5" fill="{a}"/>'
                       for f, o in ((0.25, -2), (0.6, 2), (0.85, -1)))
    return ""


SHADE = ('<linearGradient id="shade" x1="1" y1="0" x2="0" y2="1">'
         '<stop offset="0" stop-color="#ffffff" stop-opacity="0.35"/>'
         '<stop offset="0.5" stop-color="#ffffff" stop-opacity="0"/>'
         '<stop offset="1" stop-color="#000000" stop-opacity="0.35"/></linearGradient>')


def piece(path, fill, extra, clip_id):
    """A filled outline with its pattern clipped inside, a light from the upper right and a dark rim."""
    return (f'<clipPath id="{clip_id}"><path d="{path}"/></clipPath>'
            f'<path d="{path}" fill="{fill}"/>'
            f'<g clip-path="url(#{clip_id})">{extra}<path d="{path}" fill="url(#shade)"/></g>'
            f'<path d="{path}" fill="none" stroke="#000000" stroke-opacity="0.55" stroke-width="1.1"/>')


def figure_sheet(look):
    tw = look["tank_w"]
    t0 = 23 - tw / 2
    tank = (f'<rect x="13" y="{t0:.1f}" width="45" height="{tw}" rx="{tw / 2:.1f}" fill="{look["tank"]}" '
            f'stroke="#000" stroke-opacity="0.5" stroke-width="1"/>'
            f'<rect x="15" y="{t0 + tw * 0.18:.1f}" width="41" height="{tw * 0.22:.1f}" rx="2" fill="#ffffff" opacity="0.35"/>'
            f'<rect x="44" y="{t0 - 0.5:.1f}" width="5" height="{tw + 1}" fill="{look["band"]}"/>'
            f'<rect x="58" y="19.5" width="7" height="7" rx="2" fill="#4a4f55" stroke="#000" stroke-opacity="0.5"/>'
            f'<path d="M 64,23 C 68,23 70,30 72,33" stroke="#202326" stroke-width="2.2" fill="none"/>')
    harness = (f'<path d="M 26,6 L 30,40" stroke="#15181c" stroke-width="3.2"/>'
               f'<path d="M 52,4 L 50,42" stroke="#15181c" stroke-width="3.2"/>')
    body = piece(torso_path(), look["suit"], pattern_torso(look) + harness, "c_tors") + tank
    head = piece(head_path(), look["suit"] if look["pattern"] != "panels" else look["accent"],
                 f'<rect x="86" y="0" width="4.5" height="28" fill="{look["mask"]}"/>', "c_head")
    mask = (f'<path d="M 98,5.5 C 103,7 105,10.5 105,14 C 105,17.5 103,21 98,22.5 L 100.5,14 Z" '
            f'fill="{look["mask"]}" stroke="#000" stroke-opacity="0.5" stroke-width="0.8"/>'
            f'<path d="M 101.5,9 C 103,11 103.3,12.5 103.3,14" stroke="#bfe8ff" stroke-width="1" fill="none"/>')
    upper = piece(UPPER_ARM, look["suit"], pattern_limb(look, 110, 142, 7, 6), "c_ruka")
    fore = piece(FOREARM, look["suit"], pattern_limb(look, 146, 172, 7, 5), "c_kist") + \
        glove(look["glove"], True) + f'<rect x="166" y="2" width="3" height="10" rx="1" fill="{look["glove"]}"/>'
    thigh = piece(THIGH, look["suit"], pattern_limb(look, 0, 34, 59, 8.6), "c_bedr")
    shin = piece(SHIN, look["suit"], pattern_limb(look, 38, 62, 58, 6.6) +
                 f'<rect x="60" y="50" width="12" height="16" fill="{look["glove"]}"/>', "c_stup")
    fin = (piece(fin_path(look["fin_style"]), look["fin"],
                 '<path d="M 88,59 L 118,55" stroke="#000" stroke-opacity="0.3" stroke-width="1.4"/>'
                 '<path d="M 88,67 L 118,71" stroke="#000" stroke-opacity="0.3" stroke-width="1.4"/>'
                 '<path d="M 88,63 L 119,63" stroke="#ffffff" stroke-opacity="0.25" stroke-width="1.2"/>', "c_last")
           + f'<path d="{fin_pocket()}" fill="#1a1c1f" stroke="#000" stroke-opacity="0.6" stroke-width="0.8"/>')
    return svg(SHEET_W, SHEET_H, body + head + mask + upper + fore + thigh + shin + fin, SHADE)


def silhouettes(look):
    return [torso_path(), head_path(), UPPER_ARM, FOREARM, THIGH, SHIN, fin_path(look["fin_style"]), fin_pocket()]


def shadow_sheet(look):
    blur = '<filter id="soft" x="-10%" y="-20%" width="120%" height="140%"><feGaussianBlur stdDeviation="1.2"/></filter>'
    shapes = "".join(f'<path d="{p}"/>' for p in silhouettes(look))
    # The glove and the tank stick out of the outlines a little.
    extra = '<ellipse cx="175" cy="7" rx="6.8" ry="5.6"/><ellipse cx="171.5" cy="11.6" rx="3.2" ry="2.1"/>'
    return svg(SHEET_W, SHEET_H, f'<g fill="#000" opacity="0.38" filter="url(#soft)">{shapes}{extra}</g>', blur)


def water_sheet(look):
    # Over the parts that lie just beneath the surface: a pale veil of water with a few ripples on it,
    # brighter along the edges where the water meets the suit.
    parts = [(torso_path(), "w_tors", (4, 70, 23)), (THIGH, "w_bedr", (0, 34, 59)), (SHIN, "w_stup", (38, 70, 58)),
             (fin_path(look["fin_style"]), "w_last", (84, 120, 63))]
    edge = '<filter id="edge" x="-5%" y="-5%" width="110%" height="110%"><feGaussianBlur stdDeviation="1.2"/></filter>'
    out = []
    for path, cid, (x0, x1, cy) in parts:
        ripples = "".join(
            f'<path d="M {x0 + 3 + (i * 5) % 9},{cy + dy} q 3,-1.6 6,0 t 6,0" '
            f'stroke="#ffffff" stroke-opacity="0.45" stroke-width="1" fill="none"/>'
            for i, dy in enumerate((-9, -2, 5, 11)))
        out.append(f'<clipPath id="{cid}"><path d="{path}"/></clipPath>'
                   f'<g clip-path="url(#{cid})"><path d="{path}" fill="#bfe9f7" fill-opacity="0.12"/>'
                   f'<path d="{path}" fill="none" stroke="#ffffff" stroke-opacity="0.3" stroke-width="2.4" '
                   f'filter="url(#edge)"/>{ripples}</g>')
    return svg(SHEET_W, SHEET_H, "".join(out), edge)


# ------------------------------------------------------------------ the diver's effects

def soft_dot(size, color, inner_opacity=1.0, name="g"):
    r = size / 2
    defs = (f'<radialGradient id="{name}"><stop offset="0" stop-color="{color}" stop-opacity="{inner_opacity}"/>'
            f'<stop offset="0.6" stop-color="{color}" stop-opacity="{inner_opacity * 0.55:.2f}"/>'
            f'<stop offset="1" stop-color="{color}" stop-opacity="0"/></radialGradient>')
    return svg(size, size, f'<circle cx="{r}" cy="{r}" r="{r}" fill="url(#{name})"/>', defs)


def diver_effects():
    res = os.path.join(DIVER, "resourse")
    write(os.path.join(res, "bubble.svg"),
          svg(16, 16, '<circle cx="8" cy="8" r="6" fill="#dff6ff" fill-opacity="0.25" stroke="#ffffff" '
                      'stroke-opacity="0.9" stroke-width="1.5"/><circle cx="5.8" cy="5.8" r="1.6" fill="#fff"/>'))
    write(os.path.join(res, "drop.svg"), soft_dot(16, "#ffffff", 0.95, "d"))
    write(os.path.join(res, "blood.svg"), soft_dot(32, "#9c0c12", 0.9, "b"))
    cloud = "".join(f'<circle cx="{64 + 30 * math.cos(a):.1f}" cy="{64 + 30 * math.sin(a):.1f}" r="{22 + 6 * math.sin(3 * a):.1f}" '
                    f'fill="url(#b)"/>' for a in [i * math.pi / 3.5 for i in range(7)])
    write(os.path.join(res, "blood_cloud.svg"),
          svg(128, 128, f'<circle cx="64" cy="64" r="40" fill="url(#b)"/>{cloud}',
              '<radialGradient id="b"><stop offset="0" stop-color="#8a0a10" stop-opacity="0.85"/>'
              '<stop offset="1" stop-color="#8a0a10" stop-opacity="0"/></radialGradient>'))
    write(os.path.join(res, "heal.svg"),
          svg(20, 20, '<path d="M 7,1 H 13 V 7 H 19 V 13 H 13 V 19 H 7 V 13 H 1 V 7 H 7 Z" fill="#5cf07a" '
                      'stroke="#ffffff" stroke-width="1.5"/>'))
    write(os.path.join(res, "heal_ring.svg"),
          svg(128, 128, '<circle cx="64" cy="64" r="52" fill="none" stroke="#7dff9a" stroke-width="7" stroke-opacity="0.85"/>'
                        '<circle cx="64" cy="64" r="44" fill="#7dff9a" fill-opacity="0.18"/>'
                        '<path d="M 54,34 H 74 V 54 H 94 V 74 H 74 V 94 H 54 V 74 H 34 V 54 H 54 Z" fill="#ffffff" '
                        'fill-opacity="0.9" stroke="#33c553" stroke-width="3"/>'))


# ------------------------------------------------------------------ the boat

def ship_art():
    res = os.path.join(SHIP, "resourse")
    # Seen from above, bow to the right: a white hull with a red waterline, a teak deck, a wheelhouse
    # amidships, a small crane and winch at the stern for hauling the diver's finds, ropes and fenders.
    hull = ("M 4,64 C 4,34 10,16 30,12 L 210,10 C 262,12 300,34 316,64 "
            "C 300,94 262,116 210,118 L 30,116 C 10,112 4,94 4,64 Z")
    deck = ("M 14,64 C 14,38 18,24 34,21 L 208,20 C 252,22 284,40 300,64 "
            "C 284,88 252,106 208,108 L 34,107 C 18,104 14,90 14,64 Z")
    planks = "".join(f'<path d="M 14,{y} L 300,{y}" stroke="#8a5a32" stroke-width="0.9" stroke-opacity="0.55"/>'
                     for y in range(26, 106, 7))
    defs = (f'<clipPath id="deck"><path d="{deck}"/></clipPath>'
            '<linearGradient id="roof" x1="1" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#c9d3dc"/></linearGradient>'
            '<linearGradient id="hull" x1="1" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            '<stop offset="1" stop-color="#b9c4ce"/></linearGradient>')
    fenders = "".join(f'<ellipse cx="{x}" cy="{y}" rx="9" ry="4" fill="#f2f2f2" stroke="#555" stroke-width="1"/>'
                      for x, y in ((70, 8), (150, 8), (70, 120), (150, 120)))
    body = (f'<path d="{hull}" fill="url(#hull)" stroke="#28323c" stroke-width="2.5"/>'
            f'<path d="{hull}" fill="none" stroke="#c62f2f" stroke-width="4" transform="translate(160 64) scale(0.975) translate(-160 -64)"/>'
            f'<path d="{deck}" fill="#b87a45"/>'
            f'<g clip-path="url(#deck)">{planks}</g>'
            f'<path d="{deck}" fill="none" stroke="#6e4524" stroke-width="1.5"/>'
            # wheelhouse with its roof and windows toward the bow
            '<rect x="100" y="38" width="92" height="52" rx="7" fill="url(#roof)" stroke="#3a4652" stroke-width="2"/>'
            '<rect x="180" y="42" width="9" height="44" rx="2" fill="#5fa6c9" stroke="#2b4d60" stroke-width="1"/>'
            '<rect x="106" y="44" width="66" height="40" rx="4" fill="none" stroke="#9aa7b4" stroke-width="1.2"/>'
            '<circle cx="160" cy="64" r="4" fill="#e7b93a" stroke="#6a5312" stroke-width="1"/>'
            # mast with a light on the roof
            '<circle cx="120" cy="64" r="3.5" fill="#444"/>'
            # stern: a small crane, a winch drum and a coiled rope
            '<rect x="30" y="52" width="26" height="24" rx="3" fill="#e2a21c" stroke="#6b4a0c" stroke-width="1.5"/>'
            '<rect x="36" y="46" width="14" height="36" rx="4" fill="#3f464d" stroke="#1c2024" stroke-width="1"/>'
            '<path d="M 43,64 L 10,64" stroke="#e2a21c" stroke-width="5" stroke-linecap="round"/>'
            '<circle cx="72" cy="36" r="9" fill="none" stroke="#d8c79a" stroke-width="2.5"/>'
            '<circle cx="72" cy="36" r="5" fill="none" stroke="#d8c79a" stroke-width="2"/>'
            # foredeck hatch and bollards
            '<rect x="214" y="52" width="28" height="24" rx="3" fill="#7b5330" stroke="#4c3018" stroke-width="1.5"/>'
            '<circle cx="276" cy="64" r="4" fill="#333"/><circle cx="40" cy="28" r="3.5" fill="#333"/>'
            '<circle cx="40" cy="100" r="3.5" fill="#333"/>'
            + fenders)
    write(os.path.join(res, "ship.svg"), svg(320, 128, body, defs))
    blur = '<filter id="soft" x="-10%" y="-10%" width="120%" height="120%"><feGaussianBlur stdDeviation="4"/></filter>'
    write(os.path.join(res, "ship_shadow.svg"),
          svg(320, 128, f'<path d="{hull}" fill="#000" opacity="0.32" filter="url(#soft)" '
                        f'transform="translate(160 64) scale(0.96) translate(-160 -64)"/>', blur))
    # item1: a red and white lifebuoy hung on the wheelhouse roof.
    ring = "".join(f'<path d="M {23 + 19 * math.cos(a0):.2f},{23 + 19 * math.sin(a0):.2f} '
                   f'A 19,19 0 0 1 {23 + 19 * math.cos(a0 + math.pi / 2):.2f},{23 + 19 * math.sin(a0 + math.pi / 2):.2f}" '
                   f'stroke="{c}" stroke-width="9" fill="none"/>'
                   for a0, c in [(i * math.pi / 2, "#e3262e" if i % 2 == 0 else "#ffffff") for i in range(4)])
    write(os.path.join(res, "item1.svg"),
          svg(46, 46, f'<circle cx="23" cy="23" r="23.5" fill="#000" opacity="0.2"/>{ring}'
                      '<circle cx="23" cy="23" r="23" fill="none" stroke="#7a1c1f" stroke-width="1"/>'
                      '<circle cx="23" cy="23" r="14.5" fill="none" stroke="#7a1c1f" stroke-width="1"/>'))
    # item6: the chest the diver found, lashed to the foredeck.
    write(os.path.join(res, "item6.svg"),
          svg(40, 30, '<rect x="1.5" y="1.5" width="37" height="27" rx="3" fill="#8a5526" stroke="#3d220c" stroke-width="2"/>'
                      '<rect x="1.5" y="11" width="37" height="6" fill="#d9b43a" stroke="#6b5310" stroke-width="1"/>'
                      '<rect x="8" y="1.5" width="4" height="27" fill="#d9b43a"/><rect x="28" y="1.5" width="4" height="27" fill="#d9b43a"/>'
                      '<rect x="17" y="10" width="6" height="8" rx="1" fill="#f4e27a" stroke="#6b5310"/>'))
    write(os.path.join(res, "foam.svg"), soft_dot(32, "#ffffff", 0.85, "f"))


# ------------------------------------------------------------------ the harpoon

def bullet_art():
    res = os.path.join(BULLET, "resourse")
    # Pointing along +x: a barbed steel head, a shaft and a fletched tail with a trailing line.
    body = ('<path d="M 2,8 C 6,6 8,10 12,8" stroke="#e8dcb8" stroke-width="1.4" fill="none"/>'
            '<rect x="10" y="6.6" width="40" height="2.8" rx="1.2" fill="#8d9aa6" stroke="#2c343b" stroke-width="0.8"/>'
            '<path d="M 12,8 L 7,2.5 L 19,6.8 Z M 12,8 L 7,13.5 L 19,9.2 Z" fill="#e9eef2" stroke="#55606a" stroke-width="0.6"/>'
            '<path d="M 48,4 L 63,8 L 48,12 L 51,8 Z" fill="#dfe6ec" stroke="#2c343b" stroke-width="1"/>'
            '<path d="M 49,8 L 44,4 M 49,8 L 44,12" stroke="#2c343b" stroke-width="1.2"/>')
    write(os.path.join(res, "bullet.svg"), svg(64, 16, body))
    blur = '<filter id="soft"><feGaussianBlur stdDeviation="1"/></filter>'
    write(os.path.join(res, "bullet_shadow.svg"),
          svg(64, 16, '<g fill="#000" opacity="0.35" filter="url(#soft)"><rect x="10" y="6.5" width="40" height="3" rx="1.2"/>'
                      '<path d="M 48,4 L 63,8 L 48,12 Z"/><path d="M 12,8 L 7,3 L 19,7 Z M 12,8 L 7,13 L 19,9 Z"/></g>', blur))
    drops = "".join(f'<circle cx="{48 + 38 * math.cos(a):.1f}" cy="{48 + 38 * math.sin(a):.1f}" r="{3 + (i % 3)}" '
                    f'fill="#ffffff" fill-opacity="0.85"/>' for i, a in enumerate([j * math.pi / 6 for j in range(12)]))
    write(os.path.join(res, "splash_ring.svg"),
          svg(96, 96, '<circle cx="48" cy="48" r="30" fill="none" stroke="#ffffff" stroke-width="6" stroke-opacity="0.9"/>'
                      '<circle cx="48" cy="48" r="22" fill="#cfefff" fill-opacity="0.35"/>'
                      '<circle cx="48" cy="48" r="36" fill="none" stroke="#e6f8ff" stroke-width="2" stroke-opacity="0.7" '
                      'stroke-dasharray="6 5"/>' + drops))


# ------------------------------------------------------------------ the diver's animations

LEG = 3.2616
ARM = -0.5
FOREARM_REST = 0.9
SHIN_REST = -0.05

PATHS = {
    "tors": "tors", "hand": "fund/hand",
    "l_ruka": "fund/l_ruka", "l_kist": "fund/l_ruka/l_kist",
    "r_ruka": "fund/r_ruka", "r_kist": "fund/r_ruka/r_kist",
    "l_bedr": "fund/l_bedr", "l_stup": "fund/l_bedr/l_stup", "l_last": "fund/l_bedr/l_stup/l_last",
    "r_bedr": "fund/r_bedr", "r_stup": "fund/r_bedr/r_stup", "r_last": "fund/r_bedr/r_stup/r_last",
}


def track(node, prop, fn, length, steps):
    keys = []
    for i in range(steps + 1):
        t = length * i / steps
        v = fn(t)
        keys.append({"time": round(t, 4), "value": [round(x, 4) for x in v] if isinstance(v, (list, tuple)) else round(v, 4)})
    return {"node": PATHS[node], "property": prop, "keys": keys}


def keyed(points, period):
    """A looping value through (time, value) points, eased with a cosine between them."""
    def f(t):
        t = t % period
        for (t0, v0), (t1, v1) in zip(points, points[1:]):
            if t0 <= t <= t1:
                u = (t - t0) / (t1 - t0) if t1 > t0 else 0
                u = 0.5 - 0.5 * math.cos(math.pi * u)
                return v0 + (v1 - v0) * u
        return points[-1][1]
    return f


def swim(length, steps, arms, legs, head, body_roll):
    """A full set of tracks: every animation moves the same properties, so none leaves another's pose."""
    l_arm, r_arm = arms
    tr = []
    tr.append(track("l_ruka", "rotation", lambda t: l_arm[0](t), length, steps))
    tr.append(track("l_kist", "rotation", lambda t: l_arm[1](t), length, steps))
    tr.append(track("r_ruka", "rotation", lambda t: -r_arm[0](t), length, steps))
    tr.append(track("r_kist", "rotation", lambda t: r_arm[1](t), length, steps))
    for side, sign, shift in (("l", 1, 0.0), ("r", -1, legs["offset"])):
        tr.append(track(f"{side}_bedr", "rotation", lambda t, s=sign, sh=shift: s * (LEG + legs["thigh"](t + sh)), length, steps))
        tr.append(track(f"{side}_stup", "rotation", lambda t, sh=shift: SHIN_REST + legs["shin"](t + sh), length, steps))
        tr.append(track(f"{side}_last", "rotation", lambda t, sh=shift: legs["fin"](t + sh), length, steps))
        tr.append(track(f"{side}_last", "scale", lambda t, sh=shift: [legs["fin_scale"](t + sh), 1.0], length, steps))
    tr.append(track("hand", "rotation", head, length, steps))
    tr.append(track("tors", "rotation", body_roll[0], length, steps))
    tr.append(track("tors", "scale", lambda t: [1.0, body_roll[1](t)], length, steps))
    return {"length": length, "loop": True, "tracks": tr}


def wave(amp, period, phase=0.0):
    return lambda t: amp * math.sin(2 * math.pi * t / period + phase)


def diver_animations():
    # Under water: a breaststroke of the arms and a strong flutter kick, two kicks to a stroke.
    def keyed2(points, period):
        fa = keyed([(t, v[0]) for t, v in points], period)
        fb = keyed([(t, v[1]) for t, v in points], period)
        return fa, fb
    b_pts = [(0.0, (-0.35, 0.55)), (0.3, (-1.15, 0.35)), (0.5, (-1.85, -0.15)), (0.62, (-1.55, 0.9)),
             (0.8, (-0.8, 1.5)), (1.0, (-0.35, 0.55))]
    ba, bb = keyed2(b_pts, 1.0)
    kick = {"thigh": wave(0.11, 0.5), "shin": wave(0.2, 0.5, -0.8), "fin": wave(0.38, 0.5, -1.6),
            "fin_scale": lambda t: 0.84 + 0.16 * abs(math.cos(2 * math.pi * t / 0.5 - 1.6)), "offset": 0.25}
    under = swim(1.0, 40, ((ba, bb), (ba, bb)), kick, wave(-0.05, 1.0), (wave(0.03, 1.0), lambda t: 1.0))

    # At the surface: a front crawl, the arms half a stroke apart, the head turning to breathe.
    c_pts = [(0.0, (-0.25, 0.15)), (0.25, (-0.9, 0.45)), (0.45, (-1.9, 0.25)), (0.55, (-2.5, 0.05)),
             (0.75, (-1.6, -0.9)), (0.9, (-0.7, -0.4)), (1.0, (-0.25, 0.15))]
    ca, cb = keyed2(c_pts, 1.0)
    cra, crb = (lambda t: ca(t + 0.5)), (lambda t: cb(t + 0.5))
    flutter = {"thigh": wave(0.08, 1 / 3), "shin": wave(0.14, 1 / 3, -0.8), "fin": wave(0.3, 1 / 3, -1.6),
               "fin_scale": lambda t: 0.86 + 0.14 * abs(math.cos(2 * math.pi * t * 3 - 1.6)), "offset": 1 / 6}
    surface = swim(1.0, 40, ((ca, cb), (cra, crb)), flutter, wave(0.28, 1.0),
                   (wave(0.04, 1.0), lambda t: 1.0 - 0.07 * abs(math.sin(2 * math.pi * t))))

    # Hovering under water: arms folded ahead, the fins sculling slowly.
    hover_arm = (lambda t: ARM + 0.07 * math.sin(2 * math.pi * t / 3.0), lambda t: FOREARM_REST + 0.1 * math.sin(2 * math.pi * t / 3.0 + 0.6))
    scull = {"thigh": wave(0.05, 3.0), "shin": wave(0.08, 1.5, -0.6), "fin": wave(0.2, 1.5, -1.2),
             "fin_scale": lambda t: 0.92 + 0.08 * abs(math.cos(2 * math.pi * t / 1.5 - 1.2)), "offset": 0.75}
    hover = swim(3.0, 36, (hover_arm, hover_arm), scull, wave(0.06, 3.0), (wave(0.015, 3.0), lambda t: 1.0))

    # Treading water at the surface: the arms sweep out and in, the legs pedal.
    tread_arm = (lambda t: -1.25 + 0.32 * math.sin(2 * math.pi * t / 2.0), lambda t: 0.55 - 0.4 * math.sin(2 * math.pi * t / 2.0 + 0.5))
    pedal = {"thigh": wave(0.13, 1.0), "shin": wave(0.22, 1.0, -0.9), "fin": wave(0.3, 1.0, -1.7),
             "fin_scale": lambda t: 0.85 + 0.15 * abs(math.cos(2 * math.pi * t - 1.7)), "offset": 0.5}
    tread = swim(2.0, 32, (tread_arm, tread_arm), pedal, wave(0.1, 2.0, 0.4),
                 (wave(0.025, 2.0), lambda t: 1.0 - 0.03 * abs(math.sin(2 * math.pi * t / 2.0))))

    anims = {"dunamiconwater": under, "dunamicoffwater": surface, "staticonwater": hover, "staticoffwater": tread}
    write(os.path.join(DIVER, "diver.anim.json"), json.dumps(anims, indent=1) + "\n")

    # The water overlays: shown while at the surface, gone under water.
    overlays = ["tors/tors_water", "fund/l_bedr/l_bedr_water", "fund/r_bedr/r_bedr_water",
                "fund/l_bedr/l_stup/l_stup_water", "fund/r_bedr/r_stup/r_stup_water",
                "fund/l_bedr/l_stup/l_last/l_last_water", "fund/r_bedr/r_stup/r_last/r_last_water"]

    def fade(a0, a1):
        return {"length": 0.5, "loop": False,
                "tracks": [{"node": n, "property": "tint",
                            "keys": [{"time": 0, "value": [1, 1, 1, a0]}, {"time": 0.5, "value": [1, 1, 1, a1]}]}
                           for n in overlays]}
    write(os.path.join(DIVER, "water.anim.json"),
          json.dumps({"above_water": fade(0, 1), "under_water": fade(1, 0)}, indent=1) + "\n")

    # The health-box burst: a green ring with a cross swelling and fading.
    hide = {"length": 0.9, "loop": False, "tracks": [
        {"node": "cross", "property": "visible", "keys": [{"time": 0, "value": True}, {"time": 0.9, "value": False}]},
        {"node": "cross", "property": "scale", "keys": [{"time": 0, "value": [0.3, 0.3]}, {"time": 0.25, "value": [1.1, 1.1]},
                                                        {"time": 0.9, "value": [1.7, 1.7]}]},
        {"node": "cross", "property": "tint", "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 0.45, "value": [1, 1, 1, 0.9]},
                                                       {"time": 0.9, "value": [1, 1, 1, 0]}]},
        {"node": "cross", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 0.9, "value": 0.8}]},
    ]}
    write(os.path.join(DIVER, "heath_exp.anim.json"), json.dumps({"hide": hide}, indent=1) + "\n")


# ------------------------------------------------------------------ the actors' scene

def scene_art():
    res = os.path.join(ROOT, "game", "actors")
    # A grey reef shark from above, nose to the right: torpedo body, wide pectoral fins, forked tail.
    body = "M 20,35 C 40,24 80,18 120,20 C 150,22 170,28 178,35 C 170,42 150,48 120,50 C 80,52 40,46 20,35 Z"
    fins = ("M 112,24 C 104,8 92,2 82,2 C 90,12 94,20 96,24 Z M 112,46 C 104,62 92,68 82,68 C 90,58 94,50 96,46 Z"
            " M 60,29 C 56,23 50,21 46,22 L 52,30 Z M 60,41 C 56,47 50,49 46,48 L 52,40 Z")
    tail = "M 26,35 C 16,26 8,14 2,8 C 10,20 12,28 10,35 C 12,42 10,50 2,62 C 8,56 16,44 26,35 Z"
    defs = ('<linearGradient id="sk" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#8798a8"/>'
            '<stop offset="0.5" stop-color="#5d6f80"/><stop offset="1" stop-color="#3e4c59"/></linearGradient>')
    art = (f'<path d="{tail}" fill="#4e5e6d" stroke="#1f2a33" stroke-width="1.5"/>'
           f'<path d="{fins}" fill="#55667a" stroke="#1f2a33" stroke-width="1.5"/>'
           f'<path d="{body}" fill="url(#sk)" stroke="#1f2a33" stroke-width="1.8"/>'
           '<path d="M 70,35 L 132,35" stroke="#2e3a45" stroke-width="3" stroke-linecap="round"/>'
           '<circle cx="160" cy="29.5" r="2" fill="#111"/><circle cx="160" cy="40.5" r="2" fill="#111"/>')
    write(os.path.join(res, "shark.svg"), svg(180, 70, art, defs))
    blur = '<filter id="soft"><feGaussianBlur stdDeviation="3"/></filter>'
    write(os.path.join(res, "shark_shadow.svg"),
          svg(180, 70, f'<g fill="#000" opacity="0.3" filter="url(#soft)"><path d="{body}"/><path d="{fins}"/>'
                       f'<path d="{tail}"/></g>', blur))
    write(os.path.join(res, "coin.svg"),
          svg(28, 28, '<circle cx="14" cy="14" r="12.5" fill="#f3c43a" stroke="#8a6410" stroke-width="2"/>'
                      '<circle cx="14" cy="14" r="8" fill="none" stroke="#c89418" stroke-width="1.6"/>'
                      '<path d="M 9,8 A 8,8 0 0 1 17,7" stroke="#fff6c8" stroke-width="2" fill="none"/>'))


def main():
    res = os.path.join(DIVER, "resourse")
    for n, look in LOOKS.items():
        write(os.path.join(res, f"diver_texture_{n}.svg"), figure_sheet(look))
        write(os.path.join(res, f"diver_texture_shadow_{n}.svg"), shadow_sheet(look))
        write(os.path.join(res, f"diver_texture_water_{n}.svg"), water_sheet(look))
    diver_effects()
    diver_animations()
    ship_art()
    bullet_art()
    scene_art()


if __name__ == "__main__":
    main()
