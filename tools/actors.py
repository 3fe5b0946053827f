"""The scripted actors a level's data can place, and the prefabs they use.

Enemy entries of a level may carry:
    "id"       a name other entries refer to
    "active"   false: the soldier waits inactive (a random spawn's choice, a
               swapped-in double)
    "counts"   false: his death does not count for the wave (isdeadCount)
    "blade"    true: he carries a knife tagged "metal"; walked into a
               hostage it kills the hostage and fails the level
    "rides"    true: he rides a bike (PlayerDeath): shot, the bike is
               swapped for its wreck
    "actors"   components on him, each {"type": ...}:
               ActiveEnemy / level_11_sniper {"alerts": [ids]}, ActiveEnemyAssult,
               RunEnemy {"below": hp}, RunHostage {"hostage": id, "below": hp},
               ChangeEnemy {"disable": id, "enable": id, "below": hp}
A wave may name a "randomPair" [id, id]: a RandomSpawn brings one of the two
up in turn across plays, so the wave counts one enemy for both.
A level may hold:
    "hostages" [{"id", "at": [x, z], "yaw", "exit": [x, z]}]: a bound
               hostage (lookAt, off until freed) who runs for the exit
    "volumes"  [{"id", "type": "fail" | "watch" | "arm", "at": [x, z],
               "size": [w, h, d], "tag", "arms": id, "armed": false}]:
               TriggerHandler volumes that fail the level ("You Need To Be
               More Fast", marked with levelFail) or put the entering guard
               on watch; an "arm" volume (EdgeClimbTriggerActivate) switches
               on the collider of another once anything entered it
    "props"    [{"type": "flare", "at": [x, y, z], "seconds": s}]
               (destroyAfter), [{"type": "drums", "at": [x, z], "yaw"}]
               (metal fuel drums), [{"type": "notice", "at": [x, z],
               "size": [w, h, d]}] (InvisiblePlayer)
"""
import math

from scene_kit import comp, node, prefab, r

HOSTAGE = "prefabs/characters/Hostage"
HOSTAGE_ANIM = "anim/characters/hostage.json"
BIKE = "prefabs/characters/Bike"
BIKE_WRECK = "prefabs/characters/BikeWreck"
DRUMS = "prefabs/characters/FuelDrums"

SKIN = "materials/characters/skin.json"
CLOTH = "materials/characters/uniform_friendly.json"
BOOTS = "materials/characters/boots.json"
METAL = "materials/characters/gun_metal.json"
FLARE = "materials/snow_bullet.json"

# Ranges the wake-up watchers hand out: the whole map.
WIDE = {"shootRange": 500, "attackRange": 500, "listenRange": 500}
ASSAULT_WAKE = {"shootRange": 60, "attackRange": 70, "listenRange": 500}


def box(name, pos, scale, material, rot=None):
    return node(name, pos=pos, rot=rot, scale=scale, comps=[
        comp("MeshFilter", {"mesh": "builtin:cube"}),
        comp("MeshRenderer", {"sharedMaterials": [material]})])


def mesh(name, shape, pos, scale, material, rot=None, shadows=True):
    mr = {"sharedMaterials": [material]}
    if not shadows:
        mr["shadowCastingMode"] = "Off"
    return node(name, pos=pos, rot=rot, scale=scale, comps=[
        comp("MeshFilter", {"mesh": "builtin:" + shape}), comp("MeshRenderer", mr)])


# ---- prefabs ----------------------------------------------------------------------


def hostage_prefab():
    # The figure kneels with its hands bound; "run" stands it up and carries
    # it towards what its lookAt faces, "die" lays it down.
    figure = node("Figure", children=[
        mesh("Hips", "cube", (0, 0.55, 0), (0.34, 0.2, 0.22), CLOTH),
        mesh("Chest", "cube", (0, 0.85, 0), (0.38, 0.4, 0.24), CLOTH),
        mesh("Head", "sphere", (0, 1.24, 0), (0.22, 0.22, 0.22), SKIN),
        node("Legs", pos=(0, 0.45, 0), children=[
            mesh("Leg_L", "cube", (-0.1, -0.1, 0.2), (0.14, 0.16, 0.5), CLOTH),
            mesh("Leg_R", "cube", (0.1, -0.1, 0.2), (0.14, 0.16, 0.5), CLOTH),
            mesh("Boot_L", "cube", (-0.1, -0.3, 0.42), (0.13, 0.1, 0.2), BOOTS),
            mesh("Boot_R", "cube", (0.1, -0.3, 0.42), (0.13, 0.1, 0.2), BOOTS)]),
        node("Arms", pos=(0, 0.95, 0), children=[
            mesh("Arm_L", "cube", (-0.24, -0.18, -0.06), (0.1, 0.42, 0.1), SKIN, rot=(20, 0, 10)),
            mesh("Arm_R", "cube", (0.24, -0.18, -0.06), (0.1, 0.42, 0.1), SKIN, rot=(20, 0, -10)),
            mesh("Rope", "cube", (0, -0.36, -0.14), (0.36, 0.06, 0.06), BOOTS)]),
    ])
    root = node("Hostage", comps=[
        comp("Animator", {"runtimeAnimatorController": HOSTAGE_ANIM}),
        # The body the blades reach: a trigger round the kneeling figure.
        comp("BoxCollider", {"isTrigger": True, "size": [1.0, 1.4, 1.0], "center": [0, 0.7, 0]}),
        comp("lookAt", enabled=False),
    ], children=[figure])
    return {"comment": ("A bound hostage kneeling on the ground. Its lookAt is off until a RunHostage captor is hit; "
                        "then it faces its exit and runs. A \"metal\" collider (a captor's knife) entering its "
                        "trigger kills it and fails the level."), "root": root}


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def hostage_controller():
    run_time = 8.0
    run_dist = 16.0
    steps = 16
    # Standing up, then running forward; the legs and arms swing each 0.5 s.
    run = [track("Figure", "localPosition", [(0, (0, 0, 0)), (0.3, (0, 0.45, 0))] +
                 [(0.3 + (run_time - 0.3) * i / steps, (0, 0.45 + 0.05 * (i % 2), run_dist * i / steps))
                  for i in range(1, steps + 1)]),
           track("Figure/Legs", "localEulerAngles", [(0, (0, 0, 0)), (0.3, (-80, 0, 0))] +
                 [(0.3 + (run_time - 0.3) * i / steps, (-80 + (25 if i % 2 else -25), 0, 0))
                  for i in range(1, steps + 1)]),
           track("Figure/Arms", "localEulerAngles", [(0, (0, 0, 0))] +
                 [(0.3 + (run_time - 0.3) * i / steps, ((-30 if i % 2 else 30), 0, 0)) for i in range(1, steps + 1)])]
    states = [
        {"name": "Idle", "loop": True, "length": 2.0, "tracks": [
            track("Figure/Arms", "localEulerAngles", [(0, (0, 0, 0)), (1.0, (4, 0, 0)), (2.0, (0, 0, 0))])]},
        {"name": "run", "loop": False, "length": run_time, "tracks": run},
        {"name": "die", "loop": False, "length": 0.8, "tracks": [
            track("Figure", "localEulerAngles", [(0, (0, 0, 0)), (0.8, (-90, 0, 0))])]},
    ]
    return {"comment": ("The hostage: kneeling (Idle), freed and running for its exit (run, played by RunHostage) and "
                        "killed (die, played by lookAt)."),
            "parameters": [], "states": states, "transitions": []}


def bike_parts():
    return [
        mesh("Wheel Front", "cylinder", (0, 0.33, 0.62), (0.66, 0.05, 0.66), BOOTS, rot=(0, 0, 90)),
        mesh("Wheel Back", "cylinder", (0, 0.33, -0.62), (0.66, 0.05, 0.66), BOOTS, rot=(0, 0, 90)),
        mesh("Frame", "cube", (0, 0.55, 0), (0.22, 0.3, 1.1), METAL),
        mesh("Tank", "cube", (0, 0.78, 0.25), (0.3, 0.2, 0.45), METAL),
        mesh("Bars", "cube", (0, 1.0, 0.55), (0.7, 0.05, 0.05), METAL),
    ]


def bike_prefab():
    return {"comment": "A motorbike under its rider, with no collider of its own; it rides where the rider goes.",
            "root": node("Bike", children=bike_parts())}


def bike_wreck_prefab():
    root = node("BikeWreck", tag="metal", comps=[
        comp("BoxCollider", {"size": [0.5, 0.9, 1.8], "center": [0, 0.45, 0]}),
        comp("Rigidbody", {"mass": 120, "drag": 0.4, "angularDrag": 0.4})], children=bike_parts())
    return {"comment": ("The bike's wreck: a metal rigid body that PlayerDeath puts where the bike was and pushes "
                        "forward when the rider is shot."), "root": root}


def drums_prefab():
    kids = []
    for i, (x, z) in enumerate([(-0.35, 0), (0.35, 0.1), (0, 0.6)]):
        kids.append(mesh("Drum %d" % (i + 1), "cylinder", (x, 0.45, z), (0.6, 0.45, 0.6), METAL))
    root = node("FuelDrums", tag="metal", comps=[
        comp("BoxCollider", {"size": [1.4, 0.9, 1.3], "center": [0, 0.45, 0.3]})], children=kids)
    return {"comment": "Three steel fuel drums, tagged \"metal\": a hard surface that stops bullets.", "root": root}


PREFABS = {"Hostage": hostage_prefab, "Bike": bike_prefab, "BikeWreck": bike_wreck_prefab, "FuelDrums": drums_prefab}


# ---- placing them in a level ---------------------------------------------------------


class LevelActors:
    """The ids of one level's entries and the objects and components they bring."""

    def __init__(self, level_path, spec):
        self.level_path = level_path
        self.spec = spec
        self.enemy_paths = {}   # id -> path of the soldier
        self.hostage_paths = {}
        self.volume_paths = {}
        for h in spec.get("hostages", []):
            self.hostage_paths[h["id"]] = "%s/Hostages/%s" % (level_path, h["id"])
        for v in spec.get("volumes", []):
            self.volume_paths[v["id"]] = "%s/Volumes/%s" % (level_path, v["id"])

    def name(self, enemy_path, e):
        if "id" in e:
            self.enemy_paths[e["id"]] = enemy_path

    def enemy(self, ident):
        if ident not in self.enemy_paths:
            raise SystemExit("%s: no enemy with the id '%s'" % (self.level_path, ident))
        return self.enemy_paths[ident]

    def soldier_extras(self, path, e, sniper):
        """Components, children and overrides for one enemy entry (after all ids are known)."""
        comps = []
        for a in e.get("actors", []):
            t = a["type"]
            if t in ("ActiveEnemy", "level_11_sniper"):
                fields = {"enemyAI": [self.enemy(i) for i in a.get("alerts", [])]}
                if t == "level_11_sniper":
                    fields.update(ASSAULT_WAKE)
                comps.append(comp(t, fields))
            elif t == "ActiveEnemyAssult":
                comps.append(comp(t))
            elif t == "RunEnemy":
                comps.append(comp(t, {"enemyAI": path, "enemyHealth": a["below"]}))
            elif t == "RunHostage":
                comps.append(comp(t, {"Hostage": self.hostage_paths[a["hostage"]], "enemyHealth": a["below"]}))
            elif t == "ChangeEnemy":
                comps.append(comp(t, {"ObjToDisable": self.enemy(a["disable"]), "ObjToEnable": self.enemy(a["enable"]),
                                      "enemyHealth": a["below"]}))
            else:
                raise SystemExit("%s: unknown actor type '%s'" % (self.level_path, t))
        children = []
        if e.get("blade"):
            # Held out in front at waist height; a kinematic body, so walking
            # into the hostage's trigger is a contact.
            children.append(node("Knife", tag="metal", pos=(0.25, 1.0, 0.45), comps=[
                comp("BoxCollider", {"size": [0.06, 0.06, 0.5]}),
                comp("Rigidbody", {"isKinematic": True, "useGravity": False}),
                comp("MeshFilter", {"mesh": "builtin:cube"}),
                comp("MeshRenderer", {"sharedMaterials": [METAL]})], scale=(0.04, 0.04, 0.4)))
        if e.get("rides"):
            children.append(prefab(BIKE, "Bike", (0, 0, 0)))
            comps.append(comp("PlayerDeath", {"ActiveBike": path + "/Bike",
                                              "DeathBike": self.level_path + "/Wrecks/" + path.rsplit("/", 1)[1]}))
        return comps, children

    def wrecks(self, riders):
        if not riders:
            return []
        return [node("Wrecks", children=[prefab(BIKE_WRECK, name, (0, -50, 0), active=False) for name in riders])]

    def objects(self):
        out = []
        hostages = []
        for h in self.spec.get("hostages", []):
            x, z = h["at"]
            ex, ez = h["exit"]
            hostages.append(prefab(HOSTAGE, h["id"], (x, 0, z), h.get("yaw", 0), overrides=[
                {"path": ".", "component": "lookAt", "fields": {"Obj": "%s/Hostages/%s Exit" % (self.level_path, h["id"])}}]))
            hostages.append(node(h["id"] + " Exit", pos=(ex, 0, ez)))
        if hostages:
            out.append(node("Hostages", children=hostages))
        volumes = []
        for v in self.spec.get("volumes", []):
            x, z = v["at"]
            w, hgt, d = v.get("size", (4, 3, 4))
            collider = comp("BoxCollider", {"isTrigger": True, "size": [w, hgt, d], "center": [0, hgt / 2.0, 0]},
                            enabled=False if v.get("armed") is False else None)
            t = v["type"]
            if t == "fail":
                comps = [collider, comp("TriggerHandler", {"Tag": v.get("tag", "Flesh"), "IslevelFail": True}),
                         comp("levelFail")]
            elif t == "watch":
                comps = [collider, comp("TriggerHandler", dict({"Tag": v.get("tag", "Flesh"), "startShooting": True,
                                                                 "attactRange": 500, "shootRange": 500,
                                                                 "listenRange": 500}))]
            elif t == "arm":
                comps = [collider, comp("EdgeClimbTriggerActivate", {"triggerToActivate": self.volume_paths[v["arms"]]})]
            else:
                raise SystemExit("%s: unknown volume type '%s'" % (self.level_path, t))
            volumes.append(node(v["id"], pos=(x, 0, z), rot=(0, v.get("yaw", 0), 0), comps=comps))
        if volumes:
            out.append(node("Volumes", children=volumes))
        props = []
        for i, p in enumerate(self.spec.get("props", [])):
            t = p["type"]
            if t == "flare":
                props.append(node("Flare %d" % (i + 1), pos=p["at"], comps=[
                    comp("Light", {"type": "Point", "color": [1.0, 0.45, 0.3, 1], "intensity": 1.6, "range": 14}),
                    comp("destroyAfter", {"destroyTime": p.get("seconds", 30)})], children=[
                    mesh("Glow", "sphere", (0, 0, 0), (0.25, 0.25, 0.25), FLARE, shadows=False)]))
            elif t == "drums":
                x, z = p["at"]
                props.append(prefab(DRUMS, "Drums %d" % (i + 1), (x, 0, z), p.get("yaw", 0)))
            elif t == "notice":
                x, z = p["at"]
                w, hgt, d = p.get("size", (3, 3, 3))
                props.append(node("Notice %d" % (i + 1), pos=(x, 0, z), comps=[
                    comp("BoxCollider", {"isTrigger": True, "size": [w, hgt, d], "center": [0, hgt / 2.0, 0]}),
                    comp("InvisiblePlayer")]))
            else:
                raise SystemExit("%s: unknown prop type '%s'" % (self.level_path, t))
        if props:
            out.append(node("Props", children=props))
        return out


def random_spawner(wave_path, pair, actors):
    return node("Random Spawn", comps=[comp("RandomSpawn", {"Enemy": [actors.enemy(i) for i in pair]})])
