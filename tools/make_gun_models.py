#!/usr/bin/env python3
"""Builds every gun's 3D model from the shop catalogue (assets/catalogue).

For each gun of the catalogue it writes
  assets/prefabs/guns/models/<id>.json  the model: body, metal parts, one
        object per upgrade part (laser, butt, silencer, magazine and scope
        items) and the glow objects of the paints; barrel along +Z, up +Y,
        in metres, every part inactive (whoever holds the model shows the
        parts fitted);
  assets/prefabs/guns/menu/<id>.json    the model as the menu weapon view
        shows it: turned side-on, scaled to the view, with WeaponType (its
        part arrays, body renderers and paints) and GunRotate;
  assets/prefabs/guns/weapons/<id>.json the gun as the mission holds it: the
        category's weapon template (prefabs/weapons/...) with this model in
        place of the template's own shapes, its upgrade slots, paints and glows;
and the shared meshes it needs under assets/meshes/guns. The two player rigs
(prefabs/rigs/SniperRig, AssaultRig) carry every catalogue gun at its
"weaponIndexInGamePlay" place of the inventory list, so the gun bought and
fitted in the shop is the one held in the mission; the slots before
FIRST_CATALOGUE_SLOT keep the rigs' own guns.

The shapes come from each gun's "model" entry: its kind (pistol, rifle,
rpg, bolt_sniper, ...), length, height, body material and a few flags.
The catalogue is checked the same way the game checks it; an error names the
file and the JSON pointer and nothing is written.

  python3 tools/make_gun_models.py            # write everything
  python3 tools/make_gun_models.py --check    # exit 1 when a written file is stale
"""
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")

UPGRADE_TYPES = ["Laser_0", "Butt_1", "Silencer_2", "Magazine_3", "Scope_4", "Paint_5"]
KINDS = ["pistol", "machine_pistol", "rifle", "bullpup", "smg", "lmg", "shotgun", "rpg", "bazooka",
         "drum_launcher", "twin_launcher", "bolt_sniper", "dmr", "antimateriel"]
MODEL_KEYS = {"kind", "length", "height", "body", "carryHandle", "magazine", "wood", "hammer", "ribbed", "bipod",
              "thumbhole", "skeleton", "comment"}

# Display of the models in the menu: every gun is scaled to the same length
# and stands side-on at the stand, in front of the gun camera's home pose.
MENU_LENGTH = {"pistol": 0.62, "machine_pistol": 0.75, "smg": 1.15, "rifle": 1.3, "bullpup": 1.2, "lmg": 1.35,
               "shotgun": 1.35, "rpg": 1.4, "bazooka": 1.45, "drum_launcher": 1.2, "twin_launcher": 1.4,
               "bolt_sniper": 1.4, "dmr": 1.4, "antimateriel": 1.45}  # metres on screen, muzzle to butt
MENU_YAW = 90        # barrel to the right of the gun camera

METAL = "materials/guns/metal_dark.json"
RUBBER = "materials/guns/grip_rubber.json"
LASER = "materials/guns/laser_red.json"
LENS = "materials/guns/lens.json"
CONE = "meshes/guns/cone.obj"
WEAPON_LAYER = 8     # drawn by the weapon camera in the mission

# The mission weapon each category is built on, and its length in the
# template's own units (stock to muzzle flash), which the model is scaled to.
TEMPLATES = {0: ("prefabs/weapons/Pistol.json", 0.2), 1: ("prefabs/weapons/AssaultRifle.json", 0.72),
             2: ("prefabs/weapons/Shotgun.json", 0.85), 3: ("prefabs/weapons/SniperRifle.json", 1.0)}
SHOTGUN_TEMPLATE = ("prefabs/weapons/Shotgun.json", 0.85)
# Launchers fire one heavy round per load.
DEMOLITION_FIELDS = {"damage": 90, "range": 150, "bulletsPerClip": 1, "bulletsToReload": 1, "bulletsLeft": 1,
                     "fireRate": 1.4}
RIGS = ["prefabs/rigs/SniperRig.json", "prefabs/rigs/AssaultRig.json"]
FIRST_CATALOGUE_SLOT = 6
RIG_WEAPONS = "CameraPivot/WeaponPivot/Weapons"


class CatalogueError(Exception):
    pass


def fail(file, ptr, what):
    raise CatalogueError(f"{file}: {ptr or '/'}: {what}")


def read_json(path):
    with open(os.path.join(ASSETS, path)) as f:
        return json.load(f)


def read_catalogue():
    """The categories, each a dict with its file and guns (upgrades resolved per gun)."""
    index_path = "catalogue/catalogue.json"
    index = read_json(index_path)
    files = index.get("categories")
    if not isinstance(files, list) or len(files) < 4:
        fail(index_path, "/categories", "must list at least 4 category files")
    categories = []
    ids = set()
    slots = set()
    for i, file in enumerate(files):
        if not isinstance(file, str):
            fail(index_path, f"/categories/{i}", "must be a file path")
        doc = read_json(file)
        template = doc.get("upgrades")
        if not isinstance(template, dict):
            fail(file, "/upgrades", "missing")
        for u in UPGRADE_TYPES:
            if not isinstance(template.get(u), list) or not template[u]:
                fail(file, f"/upgrades/{u}", "missing")
        guns = doc.get("guns")
        if not isinstance(guns, list) or not guns:
            fail(file, "/guns", "must be a non-empty array")
        for g, gun in enumerate(guns):
            ptr = f"/guns/{g}"
            gid = gun.get("id")
            if not isinstance(gid, str) or not gid or not all(c.isalnum() or c == "_" for c in gid):
                fail(file, ptr + "/id", "only letters, digits and '_' (it names the gun's prefabs)")
            if gid in ids:
                fail(file, ptr + "/id", f"'{gid}' is used by another gun")
            ids.add(gid)
            model = gun.get("model")
            if not isinstance(model, dict):
                fail(file, ptr + "/model", "missing")
            for key in model:
                if key not in MODEL_KEYS:
                    fail(file, f"{ptr}/model/{key}", "unknown key")
            if model.get("kind") not in KINDS:
                fail(file, ptr + "/model/kind", f"unknown model kind '{model.get('kind')}'")
            for key, lo, hi in (("length", 0.1, 2.0), ("height", 0.05, 0.5)):
                v = model.get(key)
                if not isinstance(v, (int, float)) or isinstance(v, bool) or not lo <= v <= hi:
                    fail(file, f"{ptr}/model/{key}", f"must be a number from {lo} to {hi}")
            if not isinstance(model.get("body"), str) or not os.path.exists(os.path.join(ASSETS, model["body"])):
                fail(file, ptr + "/model/body", "cannot read the body material")
            slot = gun.get("weaponIndexInGamePlay")
            if not isinstance(slot, int) or slot < FIRST_CATALOGUE_SLOT:
                fail(file, ptr + "/weaponIndexInGamePlay", f"must be a whole number from {FIRST_CATALOGUE_SLOT}")
            if slot in slots:
                fail(file, ptr + "/weaponIndexInGamePlay", f"{slot} is the place of another gun")
            slots.add(slot)
            upgrades = dict(template)
            upgrades.update({k: v for k, v in gun.get("upgrades", {}).items() if k != "comment"})
            if len(upgrades["Magazine_3"]) < 2:
                fail(file, ptr + "/upgrades/Magazine_3", "needs at least 2 items")
            for k, paint in enumerate(upgrades["Paint_5"]):
                if k > 0 and not os.path.exists(os.path.join(ASSETS, paint.get("material", ""))):
                    fail(file, f"{ptr}/upgrades/Paint_5/{k}/material", "cannot read the paint material")
        categories.append({"file": file, "guns": guns, "template": template})
    return categories


def gun_upgrades(category, gun):
    upgrades = dict(category["template"])
    upgrades.update({k: v for k, v in gun.get("upgrades", {}).items() if k != "comment"})
    return upgrades


# ---------------------------------------------------------------------------
# Shapes. A part is a node of the model prefab: a primitive mesh placed in
# model space. Helpers take centres and full sizes in metres.

def box(name, centre, size, mat, rot=None):
    node = {"name": name, "layer": WEAPON_LAYER, "position": r3(centre), "scale": r3(size),
            "components": [{"type": "MeshFilter", "fields": {"mesh": "builtin:cube"}},
                           {"type": "MeshRenderer", "fields": {"sharedMaterials": [mat]}}]}
    if rot:
        node["rotation"] = r3(rot)
    return node


def tube(name, centre, radius, length, mat, axis="z", mesh="builtin:cylinder"):
    """A cylinder of that radius and length along the axis."""
    rot = {"z": [90, 0, 0], "y": [0, 0, 0], "x": [0, 0, 90]}[axis]
    node = {"name": name, "layer": WEAPON_LAYER, "position": r3(centre), "rotation": rot,
            "scale": r3([radius * 2, length / 2, radius * 2]),
            "components": [{"type": "MeshFilter", "fields": {"mesh": mesh}},
                           {"type": "MeshRenderer", "fields": {"sharedMaterials": [mat]}}]}
    return node


def cone(name, centre, radius, length, mat, forward=True):
    node = tube(name, centre, radius, length, mat, "z", CONE)
    node["rotation"] = [90, 0, 0] if forward else [-90, 0, 0]
    return node


def group(name, children, position=(0, 0, 0), active=True):
    node = {"name": name, "layer": WEAPON_LAYER, "position": r3(position), "children": children}
    if not active:
        node["active"] = False
    return node


def r3(v):
    return [round(float(x), 4) for x in v]


class Shape:
    """A gun's body and metal parts plus the anchor points of its upgrade parts."""

    def __init__(self, model):
        self.m = model
        self.L = model["length"]
        self.H = model["height"]
        self.body_mat = model["body"]
        self.body = []    # paintable renderers
        self.metal = []   # keep their own finish
        self.a = {}       # anchors: muzzle, rear, top, laser, mag, barrel_r, rail

    def b(self, *args, **kw):
        self.body.append(box(*args, **kw))

    def mt(self, node):
        self.metal.append(node)


def trigger_guard(s, z, y, size):
    s.mt(box("TriggerGuard", (0, y - size * 0.45, z), (size * 0.12, size * 0.08, size * 0.9), METAL))
    s.mt(box("Trigger", (0, y - size * 0.2, z - size * 0.05), (size * 0.06, size * 0.35, size * 0.06), METAL,
             rot=(15, 0, 0)))


def shape_pistol(s, machine=False):
    L, H = s.L, s.H
    w = 0.032
    slide_len = L
    s.b("Slide", (0, H * 0.32, L * 0.1), (w, H * 0.26, slide_len), s.body_mat)
    s.b("Frame", (0, H * 0.12, L * 0.12), (w * 0.92, H * 0.16, slide_len * 0.82), s.body_mat)
    if s.m.get("ribbed"):
        for i in range(4):
            s.mt(box(f"Rib{i}", (0, H * 0.47, L * (0.35 - i * 0.06)), (w * 0.7, H * 0.03, L * 0.03), METAL))
    if s.m.get("hammer"):
        s.mt(box("Hammer", (0, H * 0.38, -L * 0.42), (w * 0.4, H * 0.12, L * 0.06), METAL, rot=(-25, 0, 0)))
    muzzle_z = L * 0.6
    s.mt(tube("BarrelTip", (0, H * 0.33, muzzle_z - 0.005), H * 0.055, 0.02, METAL))
    trigger_guard(s, L * 0.05, H * 0.06, H * 0.5)
    if machine:
        s.mt(box("FrontGrip", (0, -H * 0.12, L * 0.38), (w * 0.7, H * 0.42, L * 0.12), RUBBER, rot=(10, 0, 0)))
        s.mt(box("StockStub", (0, H * 0.18, -L * 0.62), (w * 0.5, H * 0.08, L * 0.35), METAL))
    s.a.update(muzzle=(0, H * 0.33, muzzle_z), rear=(0, H * 0.05, -L * 0.22), top=(0, H * 0.46, L * 0.05),
               laser=(0, H * 0.02, L * 0.4), mag=(0, -H * 0.52, -L * 0.28), barrel_r=H * 0.06, grip=True)


def shape_rifle(s, kind):
    L, H = s.L, s.H
    w = 0.055
    bull = kind == "bullpup"
    rec_len = L * (0.55 if bull else 0.36)
    rec_z = -L * 0.12 if bull else 0.0
    if s.m.get("wood"):
        s.mt(box("Receiver", (0, 0, rec_z), (w, H * 0.4, rec_len), METAL))
        s.mt(box("Dust Cover", (0, H * 0.2, rec_z - rec_len * 0.05), (w * 0.85, H * 0.08, rec_len * 0.8), METAL))
    else:
        s.b("Receiver", (0, 0, rec_z), (w, H * 0.42, rec_len), s.body_mat)
        s.mt(box("Rail", (0, H * 0.23, rec_z), (w * 0.5, H * 0.05, rec_len * 0.9), METAL))
    guard_len = L * (0.22 if bull else 0.3)
    guard_z = rec_z + rec_len / 2 + guard_len / 2
    s.b("Handguard", (0, H * 0.02, guard_z), (w * 1.05, H * 0.32, guard_len), s.body_mat)
    barrel_start = guard_z + guard_len / 2
    muzzle = L * 0.62
    if kind == "lmg":
        s.mt(tube("Barrel", (0, H * 0.05, (barrel_start + muzzle) / 2), 0.017, muzzle - barrel_start, METAL))
        s.mt(tube("Heatshield", (0, H * 0.06, guard_z), 0.03, guard_len * 0.9, METAL))
    else:
        s.mt(tube("Barrel", (0, H * 0.05, (barrel_start + muzzle) / 2), 0.011, muzzle - barrel_start, METAL))
    s.mt(box("FrontSight", (0, H * 0.24, muzzle - 0.06), (0.008, H * 0.22, 0.012), METAL))
    grip_z = rec_z + (rec_len * 0.22 if bull else -rec_len * 0.2)
    s.mt(box("Grip", (0, -H * 0.38, grip_z), (w * 0.6, H * 0.55, 0.045), RUBBER, rot=(18, 0, 0)))
    trigger_guard(s, grip_z + 0.04, -H * 0.2, H * 0.55)
    if s.m.get("carryHandle"):
        s.b("CarryHandle", (0, H * 0.42, rec_z), (w * 0.45, H * 0.12, rec_len * 0.6), s.body_mat)
        s.mt(box("HandleFront", (0, H * 0.3, rec_z + rec_len * 0.25), (w * 0.3, H * 0.2, 0.02), METAL))
        s.mt(box("HandleBack", (0, H * 0.3, rec_z - rec_len * 0.25), (w * 0.3, H * 0.2, 0.02), METAL))
    if kind == "shotgun":
        s.mt(tube("TubeMagazine", (0, -H * 0.12, (barrel_start + muzzle) / 2 - 0.02), 0.014,
                  muzzle - barrel_start - 0.05, METAL))
        s.b("Pump", (0, -H * 0.12, guard_z + guard_len * 0.6), (w * 0.9, H * 0.26, guard_len * 0.8), RUBBER)
    if kind == "lmg":
        s.mt(box("BipodLegL", (0.03, -H * 0.45, muzzle - 0.12), (0.008, H * 0.9, 0.008), METAL, rot=(0, 0, 12)))
        s.mt(box("BipodLegR", (-0.03, -H * 0.45, muzzle - 0.12), (0.008, H * 0.9, 0.008), METAL, rot=(0, 0, -12)))
    if kind == "smg":
        s.b("Angled", (0, -H * 0.12, rec_z + rec_len * 0.35), (w * 0.95, H * 0.4, rec_len * 0.35), s.body_mat,
            rot=(-35, 0, 0))
    mag_z = rec_z - rec_len * 0.3 if bull else rec_z + rec_len * 0.22
    rear = rec_z - rec_len / 2
    s.a.update(muzzle=(0, H * 0.05, muzzle), rear=(0, -H * 0.02, rear), top=(0, H * 0.21, rec_z + rec_len * 0.05),
               laser=(0, -H * 0.16, guard_z + guard_len * 0.2), mag=(0, -H * 0.45, mag_z), barrel_r=0.016,
               curved=s.m.get("magazine") == "curved", bull=bull, drum=kind == "lmg",
               shells=kind == "shotgun")


def shape_launcher(s, kind):
    L, H = s.L, s.H
    if kind in ("rpg", "bazooka"):
        r = H * (0.3 if kind == "rpg" else 0.38)
        s.body.append(tube("Tube", (0, 0, L * 0.05), r, L * 0.9, s.body_mat))
        s.b("HeatGuard", (0, 0, -L * 0.02), (r * 2.3, r * 2.3, L * 0.22), s.body_mat)
        if kind == "rpg":
            s.mt(cone("Flare", (0, 0, -L * 0.46), r * 1.5, L * 0.1, METAL, forward=False))
        else:
            s.mt(tube("Rim", (0, 0, -L * 0.4), r * 1.15, 0.03, METAL))
            s.mt(tube("FrontRim", (0, 0, L * 0.49), r * 1.1, 0.03, METAL))
        s.mt(box("Grip", (0, -r - H * 0.35, -L * 0.02), (0.03, H * 0.75, 0.04), RUBBER, rot=(15, 0, 0)))
        s.mt(box("FrontGrip", (0, -r - H * 0.3, L * 0.16), (0.03, H * 0.6, 0.04), RUBBER, rot=(5, 0, 0)))
        trigger_guard(s, 0.02, -r - 0.02, H * 0.6)
        s.a.update(muzzle=(0, 0, L * 0.5), rear=(0, -r * 0.3, -L * 0.33), top=(0, r + 0.02, L * 0.02),
                   laser=(0, -r - 0.01, L * 0.3), mag=(0, 0, L * 0.5), barrel_r=r, rocket=True)
    elif kind == "drum_launcher":
        s.b("Frame", (0, H * 0.05, 0), (0.06, H * 0.3, L * 0.35), s.body_mat)
        s.mt(tube("Barrel", (0, H * 0.1, L * 0.32), 0.03, L * 0.35, METAL))
        s.mt(tube("BarrelShroud", (0, H * 0.1, L * 0.26), 0.038, L * 0.2, METAL))
        s.mt(box("Grip", (0, -H * 0.35, -L * 0.08), (0.035, H * 0.55, 0.045), RUBBER, rot=(18, 0, 0)))
        s.mt(box("FrontGrip", (0, -H * 0.3, L * 0.22), (0.03, H * 0.45, 0.04), RUBBER))
        trigger_guard(s, -L * 0.03, -H * 0.12, H * 0.5)
        s.a.update(muzzle=(0, H * 0.1, L * 0.5), rear=(0, 0, -L * 0.18), top=(0, H * 0.24, -L * 0.02),
                   laser=(0, -H * 0.05, L * 0.38), mag=(0, -H * 0.02, L * 0.08), barrel_r=0.04, drum=True)
    else:  # twin_launcher
        r = H * 0.22
        for side, x in (("L", r * 1.05), ("R", -r * 1.05)):
            s.body.append(tube("Tube" + side, (x, H * 0.08, L * 0.05), r, L * 0.9, s.body_mat))
        s.b("Bridge", (0, H * 0.08, L * 0.05), (r * 2.4, r * 0.8, L * 0.5), s.body_mat)
        s.mt(box("Grip", (0, -r - H * 0.3, -L * 0.05), (0.035, H * 0.6, 0.045), RUBBER, rot=(15, 0, 0)))
        s.mt(box("FrontGrip", (0, -r - H * 0.25, L * 0.2), (0.03, H * 0.5, 0.04), RUBBER))
        trigger_guard(s, -0.01, -r - 0.02, H * 0.5)
        s.a.update(muzzle=(0, H * 0.08, L * 0.5), rear=(0, 0, -L * 0.36), top=(0, H * 0.08 + r + 0.02, 0),
                   laser=(0, -r * 0.5, L * 0.35), mag=(0, H * 0.08, L * 0.5), barrel_r=r * 2.1, rocket=True,
                   twin=r * 1.05)


def shape_sniper(s, kind):
    L, H = s.L, s.H
    if kind == "bolt_sniper":
        s.mt(tube("Receiver", (0, H * 0.12, 0), 0.022, L * 0.26, METAL))
        s.b("Chassis", (0, -H * 0.05, L * 0.08), (0.05, H * 0.32, L * 0.5), s.body_mat)
        s.mt(box("BoltHandle", (0.045, H * 0.1, -L * 0.06), (0.05, 0.01, 0.01), METAL))
        s.mt(tube("BoltKnob", (0.07, H * 0.1, -L * 0.06), 0.012, 0.02, METAL))
        barrel_start, muzzle, barrel_r = L * 0.13, L * 0.62, 0.011
        mag_z = 0.0
    elif kind == "dmr":
        s.b("Receiver", (0, 0.0, 0), (0.05, H * 0.38, L * 0.3), s.body_mat)
        s.b("Handguard", (0, 0.01, L * 0.27), (0.052, H * 0.3, L * 0.25), s.body_mat)
        barrel_start, muzzle, barrel_r = L * 0.4, L * 0.62, 0.012
        mag_z = L * 0.06
    else:  # antimateriel
        s.b("Receiver", (0, 0.0, -L * 0.02), (0.075, H * 0.42, L * 0.38), s.body_mat)
        s.b("Handguard", (0, 0.01, L * 0.26), (0.07, H * 0.34, L * 0.2), s.body_mat)
        s.b("CarryHandle", (0, H * 0.35, L * 0.02), (0.02, H * 0.08, L * 0.12), s.body_mat)
        barrel_start, muzzle, barrel_r = L * 0.36, L * 0.6, 0.02
        mag_z = L * 0.02
    s.mt(tube("Barrel", (0, H * 0.12, (barrel_start + muzzle) / 2), barrel_r, muzzle - barrel_start, METAL))
    grip_z = -L * 0.1
    s.mt(box("Grip", (0, -H * 0.35, grip_z), (0.032, H * 0.5, 0.045), RUBBER, rot=(18, 0, 0)))
    trigger_guard(s, grip_z + 0.04, -H * 0.17, H * 0.5)
    if s.m.get("bipod"):
        z = muzzle - L * 0.2
        s.mt(box("BipodLegL", (0.035, -H * 0.3, z), (0.008, H * 1.1, 0.008), METAL, rot=(-10, 0, 14)))
        s.mt(box("BipodLegR", (-0.035, -H * 0.3, z), (0.008, H * 1.1, 0.008), METAL, rot=(-10, 0, -14)))
    s.a.update(muzzle=(0, H * 0.12, muzzle), rear=(0, -H * 0.02, -L * 0.17), top=(0, H * 0.34, -L * 0.01),
               laser=(0, -H * 0.05, L * 0.3), mag=(0, -H * 0.35, mag_z), barrel_r=barrel_r + 0.006,
               long_stock=True, thumbhole=s.m.get("thumbhole"), skeleton=s.m.get("skeleton"))


def build_shape(model):
    s = Shape(model)
    k = model["kind"]
    if k in ("pistol", "machine_pistol"):
        shape_pistol(s, machine=k == "machine_pistol")
    elif k in ("rifle", "bullpup", "smg", "lmg", "shotgun"):
        shape_rifle(s, k)
    elif k in ("rpg", "bazooka", "drum_launcher", "twin_launcher"):
        shape_launcher(s, k)
    else:
        shape_sniper(s, k)
    return s


# ---------------------------------------------------------------------------
# Upgrade parts. Each returns a node placed at its anchor; item 0 of laser
# and silencer is an empty object (nothing fitted).

def part_laser(s, k):
    x, y, z = s.a["laser"]
    if k == 0:
        return group("Laser_0", [], (x, y, z), active=False)
    size = 0.022 + 0.006 * k
    colour = LASER
    kids = [box("Housing", (0, 0, 0), (size, size, size * 2.6), METAL),
            box("Emitter", (0, 0, size * 1.32), (size * 0.5, size * 0.5, 0.004), colour)]
    if k >= 2:
        kids.append(box("Switch", (0, size * 0.6, -size * 0.6), (size * 0.4, size * 0.3, size * 0.5), RUBBER))
    return group(f"Laser_{k}", kids, (x, y - size * 0.7, z), active=False)


def part_butt(s, k):
    x, y, z = s.a["rear"]
    L, H = s.L, s.H
    mat = s.body_mat
    name = f"Butt_{k}"
    if s.a.get("grip"):  # pistols: the grip is the butt
        h = H * 0.62
        kids = [box("Grip", (0, -h / 2, 0), (0.03, h, 0.05), mat if k != 1 else RUBBER, rot=(14, 0, 0))]
        if k == 2:
            kids.append(box("Palm Rest", (0, -h + 0.005, -0.01), (0.04, 0.012, 0.07), METAL))
        return group(name, kids, (x, y, z), active=False)
    if s.a.get("rocket") or s.a.get("drum"):
        kids = [box("Rest", (0, -0.01, -0.06), (0.05, H * 0.45, 0.12), mat)]
        if k >= 1:
            kids.append(box("Pad", (0, -0.01, -0.125), (0.055, H * 0.5, 0.02), RUBBER))
        if k >= 2:
            kids.append(box("Brace", (0, -H * 0.3, -0.03), (0.02, H * 0.2, 0.1), METAL))
        return group(name, kids, (x, y, z), active=False)
    if s.a.get("bull"):
        kids = [box("Pad", (0, -0.01, -0.012), (0.058, H * 0.5, 0.025), RUBBER if k >= 1 else mat)]
        if k >= 2:
            kids.append(box("Cheek", (0, H * 0.24, 0.05), (0.04, 0.02, 0.1), METAL))
        return group(name, kids, (x, y, z), active=False)
    length = L * (0.3 if s.a.get("long_stock") else 0.26)
    h = H * 0.45
    kids = []
    if k == 2 or s.a.get("skeleton") and k == 0:
        kids += [box("Top", (0, h * 0.35, -length / 2), (0.03, 0.02, length), METAL),
                 box("Bottom", (0, -h * 0.4, -length / 2), (0.03, 0.02, length), METAL, rot=(-8, 0, 0)),
                 box("Plate", (0, 0, -length), (0.04, h * 1.05, 0.025), mat)]
    elif s.a.get("thumbhole"):
        kids += [box("Stock", (0, h * 0.25, -length / 2), (0.045, h * 0.5, length), mat),
                 box("Lower", (0, -h * 0.4, -length * 0.6), (0.045, h * 0.35, length * 0.8), mat),
                 box("Web", (0, -h * 0.05, -length * 0.95), (0.045, h * 0.9, length * 0.12), mat)]
    else:
        kids += [box("Comb", (0, h * 0.15, -length / 2), (0.042, h * 0.55, length), mat),
                 box("Toe", (0, -h * 0.35, -length * 0.6), (0.04, h * 0.5, length * 0.8), mat, rot=(-12, 0, 0)),
                 box("Plate", (0, -h * 0.1, -length + 0.008), (0.046, h * 1.1, 0.018), RUBBER)]
    if k == 1:
        kids.append(box("Pad", (0, -h * 0.08, -length - 0.012), (0.05, h * 1.05, 0.025), RUBBER))
        kids.append(box("Cheek Rest", (0, h * 0.55, -length * 0.45), (0.04, 0.025, length * 0.4), RUBBER))
    return group(name, kids, (x, y, z), active=False)


def part_silencer(s, k, items):
    x, y, z = s.a["muzzle"]
    r = s.a["barrel_r"]
    if k == 0:
        return group("Silencer_0", [], (x, y, z), active=False)
    twin = s.a.get("twin")
    def one(px, prefix=""):
        if k == 1:
            length = max(0.12, s.L * 0.16)
            return [tube(prefix + "Can", (px, 0, length / 2), r * 1.6, length, METAL)]
        return [tube(prefix + "Brake", (px, 0, 0.03), r * 1.5, 0.06, METAL),
                box(prefix + "Port", (px, 0, 0.03), (r * 3.4, r * 0.8, 0.015), METAL)]
    kids = one(twin, "L ") + one(-twin, "R ") if twin else one(0)
    # The mission weapon silences its shots for the part named "gun silencer"
    # and hides the flash for "muzzler".
    name = "gun silencer" if k == 1 else ("muzzler" if k == 2 else f"Silencer_{k}")
    return group(name, kids, (x, y, z), active=False)


def part_magazine(s, k):
    x, y, z = s.a["mag"]
    H = s.H
    name = f"Magazine_{k}"
    if s.a.get("rocket"):
        r = s.a["barrel_r"] * (0.95 if not s.a.get("twin") else 0.45)
        length = 0.12 + 0.05 * k
        def warhead(px):
            return [tube("Body", (px, 0, length * 0.35), r * 0.9, length * 0.7, METAL),
                    cone("Tip", (px, 0, length * 0.85), r * 1.05, length * 0.4, s.body_mat if k >= 2 else METAL)]
        kids = warhead(s.a["twin"]) + warhead(-s.a["twin"]) if s.a.get("twin") else warhead(0)
        return group(name, kids, (x, y, z), active=False)
    if s.a.get("drum") and not s.a.get("bull"):
        r = H * (0.28 + 0.05 * k)
        kids = [tube("Drum", (0, 0, 0), r, 0.09 + 0.015 * k, METAL)]
        for i in range(6):
            a = i * math.pi / 3
            kids.append(tube(f"Chamber{i}", (math.cos(a) * r * 0.6, math.sin(a) * r * 0.6, 0.002), r * 0.22,
                             0.09 + 0.015 * k, RUBBER))
        return group(name, kids, (x, y + (0.0 if s.a.get("rocket") else -r * 0.3), z), active=False)
    if s.a.get("grip"):  # pistol: the magazine base shows under the grip
        extra = [0.0, 0.0, 0.03, 0.09][min(k, 3)]
        kids = [box("Base", (0, -extra / 2, 0), (0.026, 0.012 + extra, 0.045), METAL, rot=(14, 0, 0))]
        return group(name, kids, (x, y, z), active=False)
    if s.a.get("shells"):
        kids = [box(f"Shell{i}", (0.032, 0.02, -0.03 + 0.022 * i), (0.01, 0.025, 0.018), LASER)
                for i in range(2 + 2 * k)]
        return group(name, kids, (x, y + H * 0.45, z), active=False)
    length = H * ((0.55 if s.a.get("long_stock") else 1.05) + 0.3 * max(0, k - 1))
    if k == 3 and not s.a.get("long_stock"):
        kids = [tube("Drum", (0, -H * 0.3, 0), H * 0.45, 0.07, METAL, axis="x")]
    elif s.a.get("curved"):
        kids = [box("Upper", (0, -length * 0.25, 0), (0.028, length * 0.5, 0.06), METAL, rot=(-10, 0, 0)),
                box("Lower", (0, -length * 0.7, 0.022), (0.028, length * 0.5, 0.06), METAL, rot=(-28, 0, 0))]
    else:
        kids = [box("Box", (0, -length / 2, 0), (0.03, length, 0.065 if not s.a.get("long_stock") else 0.05),
                    METAL, rot=(-6, 0, 0))]
    return group(name, kids, (x, y + H * 0.22, z), active=False)


def part_scope(s, k, item):
    x, y, z = s.a["top"]
    name = f"Scope_{k}"
    sniper = s.a.get("long_stock")
    if k == 0 and not sniper:
        kids = [box("Rear Sight", (0, 0.012, -0.05), (0.012, 0.024, 0.01), METAL),
                box("Front Notch", (0, 0.012, 0.05), (0.006, 0.024, 0.006), METAL)]
        return group(name, kids, (x, y, z), active=False)
    level = k if not sniper else k + 2  # a sniper's built-in part is already a scope
    if level == 1:  # red dot / reflex
        kids = [box("Base", (0, 0.01, 0), (0.03, 0.02, 0.05), METAL),
                box("Hood", (0, 0.04, 0), (0.034, 0.04, 0.035), METAL),
                box("Lens", (0, 0.04, 0.018), (0.026, 0.03, 0.002), LENS)]
        return group(name, kids, (x, y, z), active=False)
    length = 0.14 + 0.07 * level
    r = 0.018 + 0.004 * level
    kids = [box("Mount F", (0, 0.012, length * 0.25), (0.02, 0.024, 0.015), METAL),
            box("Mount B", (0, 0.012, -length * 0.25), (0.02, 0.024, 0.015), METAL),
            tube("Tube", (0, 0.03 + r, 0), r * 0.75, length, METAL),
            tube("Objective", (0, 0.03 + r, length * 0.45), r * 1.25, length * 0.22, METAL),
            tube("Eyepiece", (0, 0.03 + r, -length * 0.45), r, length * 0.16, METAL),
            tube("Lens", (0, 0.03 + r, length * 0.565), r * 1.1, 0.004, LENS),
            tube("Turret", (0, 0.03 + r * 1.9, 0), r * 0.45, r * 0.9, METAL, axis="y")]
    return group(name, kids, (x, y, z), active=False)


# ---------------------------------------------------------------------------

def model_prefab(category, gun):
    shape = build_shape(gun["model"])
    upgrades = gun_upgrades(category, gun)
    counts = {u: len(upgrades[u]) for u in UPGRADE_TYPES}
    parts = {"Laser_0": [part_laser(shape, k) for k in range(counts["Laser_0"])],
             "Butt_1": [part_butt(shape, k) for k in range(counts["Butt_1"])],
             "Silencer_2": [part_silencer(shape, k, upgrades["Silencer_2"]) for k in range(counts["Silencer_2"])],
             # Item 0 shows magazine 1: the built-in magazine has no part of its own.
             "Magazine_3": [part_magazine(shape, k) for k in range(1, counts["Magazine_3"])],
             "Scope_4": [part_scope(shape, k, upgrades["Scope_4"][k]) for k in range(counts["Scope_4"])]}
    children = [group("Body", shape.body), group("Metal", shape.metal)]
    for u in UPGRADE_TYPES[:5]:
        children += parts[u]
    children.append({"name": "Body Glow", "layer": WEAPON_LAYER, "active": False,
                     "components": [{"type": "MeshEffect", "fields": {"target": "Body", "glowColor": [1, 0.75, 0.2, 1],
                                                                        "intensity": 1.6}}]})
    children.append({"name": "Metal Glow", "layer": WEAPON_LAYER, "active": False,
                     "components": [{"type": "MeshEffect", "fields": {"target": "Metal", "glowColor": [1, 0.6, 0.15, 1],
                                                                        "intensity": 0.8}}]})
    names = {u: [p["name"] for p in parts[u]] for u in parts}
    names["Magazine_3"] = [names["Magazine_3"][0]] + names["Magazine_3"]
    doc = {"comment": f"Model of '{gun['weaponName']}' ({gun['model']['kind']}), built by tools/make_gun_models.py "
                      f"from {category['file']}; do not edit by hand.",
           "root": {"name": gun["id"], "layer": WEAPON_LAYER, "children": children}}
    return doc, shape, names, upgrades


def paths(prefix, nodes):
    return [f"{prefix}/{n['name']}" for n in nodes]


def menu_prefab(category, gun, shape, names, upgrades):
    L = shape.L
    scale = MENU_LENGTH[gun["model"]["kind"]] / L
    # Centre the model on the turntable: the middle of its length over the pivot.
    centre_z = (shape.a["muzzle"][2] + shape.a["rear"][2] - L * 0.25) / 2
    model = "Model"
    def refs(u):
        return [f"{model}/{n}" for n in names[u]]
    body = paths(f"{model}/Body", shape.body)
    metal = paths(f"{model}/Metal", shape.metal)
    # The metal keeps its own finish under every paint; its glow comes with
    # the body's.
    other = []
    for i, (path, node) in enumerate(zip(metal, shape.metal)):
        entry = {"renderer": path, "OriginalMaterial": node["components"][1]["fields"]["sharedMaterials"]}
        if i == 0:
            entry["MeshEffect"] = f"{model}/Metal Glow"
        other.append(entry)
    paints = []
    for k, paint in enumerate(upgrades["Paint_5"]):
        entry = {"PaintMaterial": [paint.get("material", shape.body_mat)]}
        if paint.get("glow"):
            entry["weaponBodyEffect"] = f"{model}/Body Glow"
        paints.append(entry)
    weapon_type = {"type": "WeaponType", "fields": {
        "LaserLights": refs("Laser_0"), "Butt": refs("Butt_1"), "Silencer": refs("Silencer_2"),
        "Magzines": refs("Magazine_3"), "Scope": refs("Scope_4"),
        "weaponRendrer": body, "weaponPaint": paints,
        "otherWeaponPaints": other}}
    root = {"name": gun["id"], "rotation": [0, MENU_YAW, 0],
            "components": [weapon_type, {"type": "GunRotate"}],
            "children": [{"prefab": f"prefabs/guns/models/{gun['id']}", "name": model,
                          "position": r3([0, 0, -centre_z * scale]), "scale": r3([scale] * 3)}]}
    return {"comment": f"'{gun['weaponName']}' as the menu weapon view shows it; built by tools/make_gun_models.py "
                       f"from {category['file']}; do not edit by hand.", "root": root}


def weapon_prefab(t, category, gun, shape, names, upgrades):
    """The mission weapon: the category's template with this model in its hands."""
    kind = gun["model"]["kind"]
    template_path, template_len = SHOTGUN_TEMPLATE if kind == "shotgun" else TEMPLATES[t]
    doc = read_json(template_path)
    root = doc["root"]
    root["name"] = gun["id"]
    mesh = next(c for c in root["children"] if c["name"] == "Mesh")
    flash = next(c for c in mesh["children"] if c["name"] == "Muzzle Flash")
    x, y0 = flash["position"][0], flash["position"][1]
    # The template's own shapes give way to the model, scaled to the
    # template's length with its muzzle where the template's flash was.
    scale = template_len / shape.L
    mx, my, mz = shape.a["muzzle"]
    flash_z = flash["position"][2]
    model_pos = [x, y0 - my * scale, flash_z - 0.03 - mz * scale]
    mesh["children"] = [flash, {"prefab": f"prefabs/guns/models/{gun['id']}", "name": "Model",
                                "position": r3(model_pos), "scale": r3([scale] * 3)}]
    fields = next(c for c in root["components"] if c["type"] == "WeaponBehavior")["fields"]
    muzzle = [x, y0, flash_z - 0.03]
    fields["muzzleSmokeOffset"] = r3(muzzle)
    fields["barrelSmokeOffset"] = r3([x, y0, flash_z - 0.08])
    if t == 2:
        fields.update(DEMOLITION_FIELDS)
    # No camera kick, as the gameplay scenes set for the rigs' own guns: the
    # bullet-time bullet leaves along the main camera in the frame of the
    # shot, and a camera already kicked up sends it over the head the shot
    # struck. The guns keep their roll and fire animation.
    fields["kickUp"] = 0
    fields["kickSide"] = 0
    prefix = "Mesh/Model"
    slots = []
    for u, label in zip(UPGRADE_TYPES[:5], ["Laser", "Butt", "Silencer", "Magazine", "Scope"]):
        slots.append({"name": label, "upgradeType": u, "item": [f"{prefix}/{n}" for n in names[u]]})
    fields["upgrades"] = slots
    fields["SkinRenderers"] = paths(f"{prefix}/Body", shape.body)
    fields["SkinMaterials"] = [p.get("material", shape.body_mat) for p in upgrades["Paint_5"]]
    fields["MeshEffects"] = [f"{prefix}/Body Glow"]
    other = []
    for i, (path, node) in enumerate(zip(paths(f"{prefix}/Metal", shape.metal), shape.metal)):
        entry = {"renderer": path, "OriginalMaterial": node["components"][1]["fields"]["sharedMaterials"]}
        if i == 0:
            entry["MeshEffect"] = f"{prefix}/Metal Glow"
        other.append(entry)
    fields["otherWeaponPaints"] = other
    doc["comment"] = (f"'{gun['weaponName']}' as the mission holds it: {template_path} with the gun's own model, "
                      f"upgrade slots and paints; built by tools/make_gun_models.py from {category['file']}, "
                      "do not edit by hand.")
    return doc


def find_node(node, name):
    if node.get("name") == name:
        return node
    for c in node.get("children", []):
        found = find_node(c, name)
        if found:
            return found
    return None


def rig_with_catalogue(rig_path, guns):
    """The rig with every catalogue gun at its place in the inventory list."""
    doc = read_json(rig_path)
    weapons = find_node(doc["root"], "Weapons")
    fields = next(c for c in weapons["components"] if c["type"] == "PlayerWeapons")["fields"]
    own = [c for c in weapons["children"] if not c.get("prefab", "").startswith("prefabs/guns/weapons/")]
    order = fields["weaponOrder"][:FIRST_CATALOGUE_SLOT]
    bullets = list(fields.get("Bullet", []))[:FIRST_CATALOGUE_SLOT]
    order += [None] * (FIRST_CATALOGUE_SLOT - len(order))
    bullets += [None] * (FIRST_CATALOGUE_SLOT - len(bullets))
    last = max(g["weaponIndexInGamePlay"] for _, g in guns)
    order += [None] * (last + 1 - len(order))
    bullets += [None] * (last + 1 - len(bullets))
    sniper_bullet = next((b for b in bullets if b), None)
    added = []
    for t, gun in guns:
        slot = gun["weaponIndexInGamePlay"]
        entry = {"prefab": f"prefabs/guns/weapons/{gun['id']}", "name": gun["id"], "active": False}
        if t == 3 and sniper_bullet:
            # The bullet the action camera follows after a decisive shot.
            entry["overrides"] = [{"path": ".", "component": "WeaponBehavior",
                                   "fields": {"ActionBullet": {"BulletRenderer": sniper_bullet}}}]
        added.append(entry)
        order[slot] = f"{RIG_WEAPONS}/{gun['id']}"
        bullets[slot] = sniper_bullet if t == 3 else None
    weapons["children"] = own + added
    fields["weaponOrder"] = order
    fields["Bullet"] = bullets
    return doc


def cone_obj(segments=20):
    lines = ["# Cone: height 2 along Y (base at y=-1, apex at y=1), base radius 0.5.", "# Built by tools/make_gun_models.py."]
    lines.append("v 0 1 0")
    lines.append("v 0 -1 0")
    for i in range(segments):
        a = 2 * math.pi * i / segments
        lines.append(f"v {0.5 * math.cos(a):.5f} -1 {0.5 * math.sin(a):.5f}")
    for i in range(segments):
        a, b = 3 + i, 3 + (i + 1) % segments
        lines.append(f"f 1 {b} {a}")
        lines.append(f"f 2 {a} {b}")
    return "\n".join(lines) + "\n"


def outputs():
    files = {"meshes/guns/cone.obj": cone_obj()}
    guns = []
    for t, category in enumerate(read_catalogue()):
        for gun in category["guns"]:
            doc, shape, names, upgrades = model_prefab(category, gun)
            files[f"prefabs/guns/models/{gun['id']}.json"] = json.dumps(doc, indent=1) + "\n"
            files[f"prefabs/guns/menu/{gun['id']}.json"] = \
                json.dumps(menu_prefab(category, gun, shape, names, upgrades), indent=1) + "\n"
            files[f"prefabs/guns/weapons/{gun['id']}.json"] = \
                json.dumps(weapon_prefab(t, category, gun, shape, names, upgrades), indent=1) + "\n"
            guns.append((t, gun))
    for rig in RIGS:
        files[rig] = json.dumps(rig_with_catalogue(rig, guns), indent=1) + "\n"
    return files


def main(argv):
    try:
        files = outputs()
    except CatalogueError as e:
        print(e, file=sys.stderr)
        return 2
    check = "--check" in argv
    stale = []
    for rel, text in files.items():
        path = os.path.join(ASSETS, rel)
        old = open(path).read() if os.path.exists(path) else None
        if old == text:
            continue
        stale.append(rel)
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if check and stale:
        print("stale (run tools/make_gun_models.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{len(files)} files, {len(stale)} {'stale' if check else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
