"""The controller test scene "ControllerTest": the four simpler player
controllers that read the engine's own input axes, on a yard with a tower
climbed by a ladder (a 4 m drop from its top is a harmless fall) and a 45 m
cliff whose edge is a long fall. Keys 1 to 4 pick the rig in play:

    1  Walker         playercontroller: run (right mouse / LeftShift), crouch, jump, ladders, fall damage, health
    2  Simple Walker  PlayerController: walks, and climbs in a ladder's trigger
    3  Flyer          FlyingPlayerController: flies, E up and Q down
    4  Look Only      PlayerMouseLook on a camera with no body

Written by tools/make_controls.py; sniper --scene ControllerTest plays it.
"""
from scene_kit import WHITE, comp, label, node, rt, solid

NAME = "ControllerTest"
PREFIX = "ctl"
MATERIALS = {
    "ground": {"shader": "Standard", "colors": {"_Color": [0.42, 0.5, 0.36, 1]}, "floats": {"_Glossiness": 0.05}},
    "tower": {"shader": "Standard", "colors": {"_Color": [0.62, 0.6, 0.56, 1]}, "floats": {"_Glossiness": 0.1}},
    "ladder": {"shader": "Standard", "colors": {"_Color": [0.55, 0.36, 0.18, 1]}, "floats": {"_Glossiness": 0.2}},
    "cliff": {"shader": "Standard", "colors": {"_Color": [0.5, 0.46, 0.42, 1]}, "floats": {"_Glossiness": 0.05}},
    "body": {"shader": "Standard", "colors": {"_Color": [0.2, 0.45, 0.8, 1]}, "floats": {"_Glossiness": 0.3}},
    "corpse": {"shader": "Standard", "colors": {"_Color": [0.5, 0.1, 0.1, 1]}, "floats": {"_Glossiness": 0.1}},
    "gun": {"shader": "Standard", "colors": {"_Color": [0.1, 0.1, 0.12, 1]}, "floats": {"_Glossiness": 0.5}},
}
RIG_LAYER = 2  # the rigs' own layer, which the walker's head-room check does not see

# Where things stand (metres). The tower's ladder is on its south face (-z).
TOWER = dict(at=(0, 0, 12), size=(6, 4, 6))
CLIFF = dict(at=(-30, 0, 20), size=(16, 45, 16))
LADDER_X = 0.0
LADDER_FACE_Z = TOWER["at"][2] - TOWER["size"][2] / 2  # 9.0
START = {"Walker": (4, 0.05, -8), "Simple Walker": (8, 0.05, -8), "Flyer": (0, 3, -8), "Look Only": (6, 1.7, -4)}


def mat(name):
    return "materials/%s_%s.json" % (PREFIX, name)


def ladder(name, x, face_z, height):
    """Rails and rungs against a face, and the trigger in front of them that
    both walkers climb in (it reaches 1.2 m above the top so the feet clear
    the edge)."""
    kids = [solid("Rail L", "cube", (-0.35, height / 2, -0.06), (0.08, height, 0.08), mat("ladder")),
            solid("Rail R", "cube", (0.35, height / 2, -0.06), (0.08, height, 0.08), mat("ladder"))]
    rungs = int(height / 0.35)
    for i in range(rungs):
        kids.append(solid("Rung %d" % i, "cube", (0, 0.3 + i * 0.35, -0.06), (0.7, 0.05, 0.05), mat("ladder"),
                          collider=False))
    zone_h = height + 1.2
    # Facing the ladder (+z): the way a climber looks.
    kids.append(node("Reach", pos=(0, zone_h / 2, -0.55), tag="Ladder", comps=[
        comp("BoxCollider", {"isTrigger": True, "size": [1.0, zone_h, 0.9]}),
        comp("LadderZone")]))
    return node(name, pos=(x, 0, face_z), children=kids)


def camera(look_fields=None, extra=(), pos=(0, 1.75, 0), tag="MainCamera", name="Main Camera", children=None):
    comps = [comp("Camera", {"fieldOfView": 65, "farClipPlane": 400}), comp("AudioListener"),
             comp("PlayerMouseLook", look_fields or {"clampInDegrees": [360, 160]})] + list(extra)
    return node(name, pos=pos, tag=tag, comps=comps, children=children)


def walker():
    cam = "Walker/Main Camera"
    gun = node("Gun", pos=(0.22, -0.2, 0.65), children=[
        solid("Barrel", "cube", (0, 0, 0.1), (0.03, 0.035, 0.42), mat("gun"), collider=False, shadows=False),
        solid("Stock", "cube", (0, -0.04, -0.12), (0.06, 0.12, 0.25), mat("gun"), collider=False, shadows=False)])
    return node("Walker", pos=START["Walker"], layer=RIG_LAYER, tag="Player", comps=[
        comp("CharacterController", {"height": 2.0, "radius": 0.4, "center": [0, 1, 0], "stepOffset": 0.3}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp("AudioSource", {"playOnAwake": False, "spatialBlend": 0}),
        comp("playercontroller", {"mycamera": cam, "recoilCamera": cam, "healthtext": "HUD/Health",
                                  "Deadplayer": "Corpse", "falldamage": 50, "weaponroot": cam + "/Gun"}),
        comp("weaponselector", {"weapons": cam + "/Gun"})], children=[
        node("Body", comps=[comp("playerrotate")], children=[
            solid("Capsule", "capsule", (0, 1, 0), (0.8, 1, 0.8), mat("body"), collider=False)]),
        camera(extra=[comp("camerarotate")], children=[gun]),
    ])


def simple_walker():
    return node("Simple Walker", pos=START["Simple Walker"], layer=RIG_LAYER, active=False, comps=[
        comp("CharacterController", {"height": 2.0, "radius": 0.4, "center": [0, 1, 0]}),
        comp("PlayerController")], children=[
        solid("Capsule", "capsule", (0, 1, 0), (0.8, 1, 0.8), mat("body"), collider=False),
        camera()])


def flyer():
    return node("Flyer", pos=START["Flyer"], layer=RIG_LAYER, active=False, comps=[
        comp("CharacterController", {"height": 1.0, "radius": 0.5, "center": [0, 0, 0]}),
        comp("FlyingPlayerController")], children=[camera(pos=(0, 0.2, 0))])


def look_only():
    return node("Look Only", pos=START["Look Only"], active=False, tag="MainCamera", comps=[
        comp("Camera", {"fieldOfView": 65, "farClipPlane": 400}), comp("AudioListener"),
        comp("PlayerMouseLook", {"clampInDegrees": [360, 180]})])


def hud():
    lines = "1 WALKER (run: right mouse, C crouch, space jump)   2 SIMPLE WALKER   3 FLYER (E up, Q down)   4 LOOK ONLY"
    return node("HUD", comps=[comp("RectTransform"), comp("Canvas", {"sortingOrder": 2}),
                              comp("CanvasScaler", {"referenceResolution": [1920, 1080], "matchWidthOrHeight": 0.5})],
                children=[
                    label("Keys", lines, (0, 1), (1, 1), (0, -40), (-60, 60), font=30, color=WHITE),
                    label("Health Label", "HEALTH", (0, 0), (0, 0), (110, 60), (200, 60), font=34, color=WHITE),
                    label("Health", "100", (0, 0), (0, 0), (260, 60), (140, 70), font=48, color=[0.5, 1, 0.55, 1],
                          bold=True),
                    node("Crosshair", comps=[rt((0.5, 0.5), (0.5, 0.5), size=(12, 12)),
                                             comp("Image", {"color": [1, 1, 1, 0.8], "raycastTarget": False})]),
                ])


def scene():
    tx, _, tz = TOWER["at"]
    w, h, d = TOWER["size"]
    cx, _, cz = CLIFF["at"]
    cw, chh, cd = CLIFF["size"]
    objects = [
        node("Environment", comps=[comp("RenderSettings", {
            "fog": True, "fogMode": "Linear", "fogColor": [0.7, 0.78, 0.88, 1], "fogStartDistance": 60,
            "fogEndDistance": 300, "ambientLight": [0.5, 0.52, 0.58, 1], "ambientIntensity": 1.0,
            "skyColor": [0.62, 0.74, 0.9, 1]})]),
        node("Sun", rot=(45, 35, 0), comps=[comp("Light", {"type": "Directional", "color": [1, 0.96, 0.88, 1],
                                                          "intensity": 0.8, "shadows": "Hard",
                                                          "shadowStrength": 0.6})]),
        solid("Ground", "cube", (0, -0.5, 0), (200, 1, 200), mat("ground")),
        solid("Tower", "cube", (tx, h / 2, tz), (w, h, d), mat("tower")),
        ladder("Tower Ladder", LADDER_X, LADDER_FACE_Z, h),
        solid("Cliff", "cube", (cx, chh / 2, cz), (cw, chh, cd), mat("cliff")),
        solid("Step", "cube", (6, 0.15, 8), (2, 0.3, 2), mat("tower")),
        solid("Beam", "cube", (-6, 1.6, 6), (3, 0.2, 3), mat("ladder")),  # crouch under it: no standing up there
        node("Corpse", active=False, children=[
            solid("Body", "capsule", (0, 0.3, 0), (0.8, 0.3, 1.8), mat("corpse"), collider=False)]),
        walker(), simple_walker(), flyer(), look_only(), hud(),
        node("Rigs", comps=[comp("ControllerPicker", {
            "rigs": ["Walker", "Simple Walker", "Flyer", "Look Only"], "current": 0})]),
    ]
    return {"comment": ("The controller test yard: a tower with a ladder (4 m), a 45 m cliff, a step and a low "
                        "beam; keys 1-4 pick playercontroller, PlayerController, FlyingPlayerController or "
                        "PlayerMouseLook alone. Written by tools/make_controls.py."), "objects": objects}
