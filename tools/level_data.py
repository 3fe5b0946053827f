"""Reads the level data: assets/levels/index.json (which scene holds which
level indices) and one file per gameplay scene with the levels of both lists.
The game and `sniper validate-levels` read the same files.

A problem in the files stops the generator with "file: /json/pointer: problem".
"""
import json
import os

from scene_kit import ASSETS

INDEX = os.path.join(ASSETS, "levels", "index.json")
LISTS = ("sniper", "assault")

# Sniper levels whose gun carries a fixed magazine: index -> shots (the
# inventory's table, PlayerWeapons::kSniperFixedMagazines).
FIXED_MAGAZINES = {8: 4, 11: 2, 12: 4, 14: 15, 15: 4, 20: 2}


class LevelDataError(SystemExit):
    pass


def fail(path, pointer, problem):
    raise LevelDataError("%s: %s: %s" % (os.path.relpath(path, os.path.dirname(ASSETS)), pointer or "/", problem))


def read(path):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except OSError as e:
        fail(path, "", "cannot read: %s" % e.strerror)
    except ValueError as e:
        fail(path, "", "not JSON: %s" % e)


def need(doc, key, kind, path, pointer):
    if key not in doc:
        fail(path, pointer, "missing '%s'" % key)
    if not isinstance(doc[key], kind) or (kind is int and isinstance(doc[key], bool)):
        fail(path, pointer + "/" + key, "expected %s" % {int: "an integer", str: "a string", list: "an array",
                                                          dict: "an object", bool: "a boolean"}.get(kind, kind))
    return doc[key]


def index():
    """[{"scene", "file", "first", "count"}] in level order, covering 0..levelsPerList-1."""
    doc = read(INDEX)
    per_list = need(doc, "levelsPerList", int, INDEX, "")
    scenes = need(doc, "scenes", list, INDEX, "")
    nxt = 0
    for i, s in enumerate(scenes):
        p = "/scenes/%d" % i
        for key, kind in (("scene", str), ("file", str), ("first", int), ("count", int)):
            need(s, key, kind, INDEX, p)
        if s["first"] != nxt:
            fail(INDEX, p + "/first", "expected %d (the levels of the scenes follow each other)" % nxt)
        if s["count"] < 1:
            fail(INDEX, p + "/count", "expected at least 1")
        nxt += s["count"]
    if nxt != per_list:
        fail(INDEX, "/levelsPerList", "the scenes hold %d levels, not %d" % (nxt, per_list))
    return scenes


def scene_of_level():
    out = []
    for s in index():
        out += [s["scene"]] * s["count"]
    return out


def downloaded_scene_of_level():
    """The scene of each level index in the level-content bundle (the base scene where there is none)."""
    out = []
    for s in index():
        out += [s.get("downloaded") or s["scene"]] * s["count"]
    return out


def levels_of(entry):
    """The level file of one index entry, checked against the index."""
    path = os.path.join(ASSETS, entry["file"])
    doc = read(path)
    if need(doc, "scene", str, path, "") != entry["scene"]:
        fail(path, "/scene", "expected '%s' (as the index names it)" % entry["scene"])
    for name in LISTS:
        lst = need(doc, name, dict, path, "")
        levels = need(lst, "levels", list, path, "/" + name)
        if len(levels) != entry["count"]:
            fail(path, "/%s/levels" % name, "%d levels, but the index gives this scene %d" % (len(levels), entry["count"]))
        for i, spec in enumerate(levels):
            check_level(spec, name == "sniper", entry["first"] + i, path, "/%s/levels/%d" % (name, i))
    return doc


def wave_kills(wave):
    """Enemies of a wave that must die: those that count, one for a random pair."""
    counting = sum(1 for e in wave.get("enemies", []) if e.get("counts", True))
    return counting - (1 if wave.get("randomPair") else 0)


def required_kills(spec):
    kills = sum(wave_kills(w) for w in spec["waves"])
    return max(kills, spec.get("headshots", 0))


def check_level(spec, sniper, index, path, p):
    """Fails the generator when a level could not be won as written."""
    if not isinstance(spec, dict):
        fail(path, p, "expected an object")
    kind = need(spec, "kind", str, path, p)
    if kind not in ("TimeTrial", "FreeTime"):
        fail(path, p + "/kind", "expected \"TimeTrial\" or \"FreeTime\"")
    need(spec, "message", str, path, p)
    need(spec, "cash", int, path, p)
    start = need(spec, "start", dict, path, p)
    if len(need(start, "at", list, path, p + "/start")) != 3:
        fail(path, p + "/start/at", "expected [x, y, z]")
    waves = need(spec, "waves", list, path, p)
    if not waves:
        fail(path, p + "/waves", "a level needs a wave")
    for w, wave in enumerate(waves):
        for key in ("enemies", "friendlies"):
            for e, ch in enumerate(wave.get(key, [])):
                if not isinstance(ch, dict) or not isinstance(ch.get("at"), list) or len(ch["at"]) != 2:
                    fail(path, "%s/waves/%d/%s/%d" % (p, w, key, e), "expected an object with \"at\": [x, z]")
    kills = required_kills(spec)
    if spec.get("headshots", 0) > sum(wave_kills(w) for w in waves):
        fail(path, p + "/headshots", "more head shots asked than enemies")
    if sniper and index in FIXED_MAGAZINES and FIXED_MAGAZINES[index] < kills:
        fail(path, p, "sniper level %d: %d kills for a magazine of %d" % (index, kills, FIXED_MAGAZINES[index]))
    star3 = need(spec, "star3", int, path, p)
    star2 = need(spec, "star2", int, path, p)
    if kind == "TimeTrial" and not (need(spec, "time", int, path, p) > star3 > star2 > 0):
        fail(path, p, "clock thresholds out of order")
    if kind == "FreeTime" and not (0 < star3 < star2):
        fail(path, p, "clock thresholds out of order")


def format_levels(doc):
    """A level file's text: a level's keys one a line, a wave's entries one a line."""

    def fmt(v, ind):
        pad = " " * ind
        if isinstance(v, dict) and ind <= 4:
            items = [pad + " " + json.dumps(k) + ": " + fmt(x, ind + 1) for k, x in v.items()]
            return "{\n" + ",\n".join(items) + "\n" + pad + "}"
        if isinstance(v, list) and v and isinstance(v[0], dict) and ind <= 5:
            return "[\n" + ",\n".join(pad + " " + fmt(x, ind + 1) for x in v) + "\n" + pad + "]"
        return json.dumps(v, ensure_ascii=False)

    return fmt(doc, 0) + "\n"
