"""Placeholder; filled below."""
NAME = "ControllerTest"
PREFIX = "ctl"
MATERIALS = {}


def scene():
    return {"objects": []}
