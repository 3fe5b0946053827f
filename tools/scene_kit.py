"""Small builders shared by the scene generators: scene and prefab nodes,
interface pieces, PNG drawing and writing the generated files.

Nothing here knows about levels or environments; tools/mission.py builds the
parts every gameplay scene shares and tools/world_*.py build the worlds.
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
ASSETS = os.path.join(ROOT, "assets")


def r(v, nd=3):
    return [round(float(x), nd) for x in v]


def comp(type_, fields=None, enabled=None):
    c = {"type": type_}
    if enabled is not None:
        c["enabled"] = enabled
    if fields:
        c["fields"] = fields
    return c


def node(name, pos=None, rot=None, scale=None, comps=None, children=None, active=None, layer=None, tag=None):
    n = {"name": name}
    if tag is not None:
        n["tag"] = tag
    if layer is not None:
        n["layer"] = layer
    if active is not None:
        n["active"] = active
    if pos is not None:
        n["position"] = r(pos)
    if rot is not None:
        n["rotation"] = r(rot, 2)
    if scale is not None:
        n["scale"] = r(scale)
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def prefab(path, name, pos, yaw=0.0, overrides=None, active=None, tag=None):
    n = {"prefab": path, "name": name}
    if tag is not None:
        n["tag"] = tag
    n["position"] = r(pos)
    if yaw:
        n["rotation"] = [0, round(yaw, 1), 0]
    if active is not None:
        n["active"] = active
    if overrides:
        n["overrides"] = overrides
    return n


def solid(name, mesh, pos, scale, material, rot=None, collider=True, shadows=True, round_only=True):
    """A primitive with a collider; `material` is a full asset path. With
    `round_only` a sphere collider goes only on a round sphere: a sphere
    collider grows to the largest axis, so a squashed sphere (a dune, a slope)
    gets a box that stays inside its outline."""
    comps = []
    if collider:
        round_ = mesh == "sphere" and (not round_only or max(scale) <= 1.3 * min(scale))
        comps.append(comp("SphereCollider") if round_ else comp("BoxCollider"))
    comps.append(comp("MeshFilter", {"mesh": "builtin:" + mesh}))
    mr = {"sharedMaterials": [material]}
    if not shadows:
        mr["shadowCastingMode"] = "Off"
    comps.append(comp("MeshRenderer", mr))
    return node(name, pos=pos, rot=rot, scale=scale, comps=comps)


def perch(pos, top, towards):
    """A sniper's start on a flat top, facing a point (x, z)."""
    x, _, z = pos
    yaw = math.degrees(math.atan2(towards[0] - x, towards[1] - z))
    return dict(at=(x, top + 1.0, z), yaw=round(yaw, 1))


# ---- interface pieces ------------------------------------------------------------

REF_W, REF_H = 1920, 1080
PANEL = [0.06, 0.08, 0.11, 0.82]
ACCENT = [0.96, 0.58, 0.16, 1]
WHITE = [1, 1, 1, 1]
DIM = [0, 0, 0, 0.55]
ROUNDED = "textures/snow_rounded.png"


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": r(amin), "anchorMax": r(amax), "anchoredPosition": r(pos),
                                  "sizeDelta": r(size), "pivot": r(pivot)})


def fill():
    return rt((0, 0), (1, 1))


def label(name, text, amin, amax, pos=(0, 0), size=(0, 0), font=40, color=WHITE, align="MiddleCenter",
          bold=False, pivot=(0.5, 0.5), active=None):
    f = {"text": text, "fontSize": font, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    return node(name, active=active, comps=[rt(amin, amax, pos, size, pivot), comp("Text", f)])


def panel(name, amin, amax, pos=(0, 0), size=(0, 0), color=PANEL, children=None, active=None, pivot=(0.5, 0.5),
          block=False, sprite=True):
    f = {"color": color, "raycastTarget": block}
    if sprite:
        f.update({"sprite": ROUNDED, "type": "Sliced"})
    return node(name, active=active, comps=[rt(amin, amax, pos, size, pivot), comp("Image", f)], children=children)


def button(name, text, pos, size, calls, color=ACCENT, text_color=(0.08, 0.08, 0.1, 1), font=42, amin=(0.5, 0.5),
           amax=(0.5, 0.5), active=None, pivot=(0.5, 0.5)):
    return node(name, active=active,
                comps=[rt(amin, amax, pos, size, pivot),
                       comp("Image", {"color": color, "sprite": ROUNDED, "type": "Sliced"}),
                       comp("Button", {"onClick": on_click(calls)})],
                children=[label("Label", text, (0, 0), (1, 1), font=font, color=list(text_color), bold=True)])


def on_click(calls):
    return [dict(target=t, component=c, method=m, argument="") for (t, c, m) in calls]


def dialog(name, title, children, size=(1100, 700), active=False, title_color=ACCENT):
    # A dimmed screen that swallows touches, with a centred panel under a coloured edge.
    box = panel("Panel", (0.5, 0.5), (0.5, 0.5), size=size, sprite=False,
                children=[node("Edge", comps=[rt((0, 1), (1, 1), (0, -4), (0, 8)),
                                              comp("Image", {"color": title_color, "raycastTarget": False})]),
                          label("Title", title, (0, 1), (1, 1), (0, -70), (0, 110), font=64, color=title_color,
                                bold=True)] + children)
    return node(name, active=active, comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True})],
                children=[box])


# ---- pictures ----------------------------------------------------------------------


def png(width, height, pixels):
    """RGBA rows, top row first."""
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


# ---- output ------------------------------------------------------------------------


def dump(doc):
    return json.dumps(doc, indent=1, ensure_ascii=False) + "\n"


def material_files(prefix, materials):
    return {os.path.join(ASSETS, "materials", "%s_%s.json" % (prefix, name)): (json.dumps(doc) + "\n").encode()
            for name, doc in materials.items()}


def prefab_files(prefabs):
    return {os.path.join(ASSETS, "prefabs", "environment", name + ".json"): dump(doc).encode()
            for name, doc in prefabs.items()}


def write(files, check, tool):
    """Writes the files that differ; with `check`, only names them and returns 1."""
    stale = []
    for path, data in files.items():
        old = None
        if os.path.exists(path):
            with open(path, "rb") as f:
                old = f.read()
        if old == data:
            continue
        if check:
            stale.append(os.path.relpath(path, ROOT))
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("wrote", os.path.relpath(path, ROOT))
    if stale:
        print("out of date (run %s):" % tool, ", ".join(stale))
        return 1
    return 0
