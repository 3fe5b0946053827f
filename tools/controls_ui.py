"""The settings panel and the control-layout editor, shared by the scene
generators: the settings prefab (assets/prefabs/ui/Settings.json, written by
tools/make_controls.py) and its pictures, the instances the main menu
(tools/make_menu.py) and the in-game interface (tools/mission.py) place, the
layout editor of the gameplay scenes with the zoom-release controls it lives
beside, and the scene's event system with its drag threshold scaled to the
screen density.
"""
import copy

from scene_kit import ACCENT, DIM, PANEL, ROUNDED, WHITE, button, comp, fill, label, node, png, rt

SETTINGS = "prefabs/ui/Settings"
LAYOUT_EDITOR = "Layout Editor"
TEXTURES = {name: "textures/settings_%s.png" % name for name in ("on", "off", "selected", "unselected")}
# The renderer's quality levels (platform/render/QualitySettings.cpp), in order.
QUALITY_NAMES = ["VERY LOW", "LOW", "MEDIUM", "HIGH", "VERY HIGH", "ULTRA"]
# The live controls the editor moves, in entry order (their stored index).
MOVABLE = ["Move Stick", "Fire Button", "Scope Button", "Reload Button", "Crouch Button", "Jump Button"]
# Hidden in the zoom-release style: the zoom panel takes the right thumb.
HIDDEN_IN_ZOOM_RELEASE = ["Look Pad", "Fire Button", "Scope Button"]


def on_click(calls):
    # (target, component, method) for a call without argument, or a full call record.
    return [c if isinstance(c, dict) else dict(target=c[0], component=c[1], method=c[2], argument="")
            for c in calls]


# ---- pictures ----------------------------------------------------------------------

def pill_png(on, w=128, h=64, samples=3):
    """A switch: a rounded track, green with the knob right when on, grey with it left when off."""
    track = (70, 190, 100) if on else (110, 116, 126)
    r = h / 2.0
    kx = w - r if on else r
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            cover = knob = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = px + (sx + 0.5) / samples
                    y = py + (sy + 0.5) / samples
                    cx = min(max(x, r), w - r)
                    if (x - cx) ** 2 + (y - r) ** 2 <= r * r:
                        cover += 1
                    if (x - kx) ** 2 + (y - r) ** 2 <= (r - 6) ** 2:
                        knob += 1
            n = samples * samples
            k = knob / n
            col = [int(track[i] * (1 - k) + 250 * k) for i in range(3)]
            row += col + [int(255 * cover / n)]
        rows.append(row)
    return png(w, h, rows)


def box_png(rgb, border, w=64, h=64, radius=14):
    rows = []
    for py in range(h):
        row = []
        for px in range(w):
            dx = max(radius - px - 0.5, 0, px + 0.5 - (w - radius))
            dy = max(radius - py - 0.5, 0, py + 0.5 - (h - radius))
            d = (dx * dx + dy * dy) ** 0.5
            a = max(0.0, min(1.0, radius - d + 0.5))
            edge = d > radius - 4 or px < 3 or py < 3 or px >= w - 3 or py >= h - 3
            c = border if edge else rgb
            row += list(c) + [int(255 * a)]
        rows.append(row)
    return png(w, h, rows)


PICTURES = {
    TEXTURES["on"]: lambda: pill_png(True),
    TEXTURES["off"]: lambda: pill_png(False),
    TEXTURES["selected"]: lambda: box_png((245, 148, 40), (255, 215, 150)),
    TEXTURES["unselected"]: lambda: box_png((40, 48, 60), (90, 100, 115)),
}


# ---- the settings prefab -------------------------------------------------------------

def _row_label(name, text, y, x=-600, width=560):
    return label(name, text, (0.5, 0.5), (0.5, 0.5), (x, y), (width, 80), font=40, align="MiddleLeft",
                 pivot=(0, 0.5))


def _switch(name, text, y, method, x=-600, switch_x=0, width=480):
    return node(name, comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 0), (0, 0))], children=[
        _row_label("Label", text, y, x, width),
        node("Toggle", comps=[rt((0.5, 0.5), (0.5, 0.5), (switch_x, y), (180, 90)),
                              comp("Image", {"color": WHITE, "sprite": TEXTURES["on"]}),
                              comp("Button", {"onClick": on_click([(".", "Settings", method)])})]),
    ])


def _slider(path, value, lo, hi, calls, width=700, pos=(0, 0)):
    return node(path.rsplit("/", 1)[-1], comps=[
        rt((0.5, 0.5), (0.5, 0.5), pos, (width, 44)),
        comp("Image", {"color": [1, 1, 1, 0.18], "sprite": ROUNDED, "type": "Sliced", "raycastTarget": True}),
        comp("Slider", {"fillRect": path + "/Fill Area/Fill", "handleRect": path + "/Handle Area/Handle",
                        "minValue": lo, "maxValue": hi, "value": value, "onValueChanged": on_click(calls)})],
        children=[
            node("Fill Area", comps=[rt((0, 0), (1, 1), (0, 0), (-24, -12))], children=[
                node("Fill", comps=[rt((0, 0), (0, 1)), comp("Image", {"color": ACCENT, "raycastTarget": False})])]),
            node("Handle Area", comps=[rt((0, 0), (1, 1), (0, 0), (-40, 0))], children=[
                node("Handle", comps=[rt((0, 0), (0, 1), (0, 0), (64, 24)),
                                      comp("Image", {"color": WHITE, "sprite": "textures/demo_circle.png",
                                                     "raycastTarget": False})])]),
        ])


def settings_prefab():
    quality = []
    for i, name in enumerate(QUALITY_NAMES):
        x = (i - 2.5) * 205
        quality.append(node("Q%d" % i, comps=[
            rt((0.5, 0.5), (0.5, 0.5), (x, -215), (190, 84)),
            comp("Image", {"color": WHITE, "sprite": TEXTURES["unselected"], "type": "Sliced"}),
            comp("Button", {"onClick": [dict(target=".", component="Settings", method="ChangeQualitySetting",
                                             argument=str(i))]})],
            children=[label("Label", name, (0, 0), (1, 1), font=28, bold=True)]))
    panel = node("Panel", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, -40), (1400, 800)),
                                 comp("Image", {"color": PANEL, "sprite": ROUNDED, "type": "Sliced",
                                                "raycastTarget": True})], children=[
        node("Edge", comps=[rt((0, 1), (1, 1), (0, -4), (0, 8)), comp("Image", {"color": ACCENT,
                                                                             "raycastTarget": False})]),
        label("Title", "SETTINGS", (0, 1), (1, 1), (0, -60), (0, 100), font=60, color=ACCENT, bold=True),
        node("Sensitivity", comps=[rt((0.5, 0.5), (0.5, 0.5))], children=[
            _row_label("Label", "LOOK SENSITIVITY", 235),
            _slider("Panel/Sensitivity/Slider", 3.3, 0.5, 10.0, [(".", "Settings", "MouseSensitivity")],
                    width=640, pos=(250, 235)),
        ]),
        _switch("Sound", "SOUND", 120, "SoundControll", switch_x=-110),
        _switch("Music", "MUSIC", 120, "MusicControll", x=90, switch_x=500),
        _switch("Controls", "ON-SCREEN FIRE BUTTON (SNIPER)", 5, "UIControlsToggleMenu", switch_x=500, width=1000),
        label("Hint", "Off: hold the scope, lift the finger to shoot", (0.5, 0.5), (0.5, 0.5), (-100, -55),
              (1000, 50), font=28, color=[1, 1, 1, 0.6], align="MiddleLeft", pivot=(0.5, 0.5)),
        _row_label("Quality Label", "GRAPHICS QUALITY", -130),
        node("Quality", comps=[rt((0.5, 0.5), (0.5, 0.5))], children=quality),
        button("Back", "BACK", (0, -330), (360, 100), []),
    ])
    fields = {
        "sound": "Panel/Sound/Toggle", "Music": "Panel/Music/Toggle", "uiControls": "Panel/Controls/Toggle",
        "Sensitivity": "Panel/Sensitivity/Slider", "on": TEXTURES["on"], "off": TEXTURES["off"],
        "qualityBtns": ["Panel/Quality/Q%d" % i for i in range(len(QUALITY_NAMES))],
        "selected": TEXTURES["selected"], "nonSelected": TEXTURES["unselected"],
    }
    root = node("Settings", comps=[fill(), comp("Image", {"color": DIM, "raycastTarget": True}),
                                   comp("Settings", fields)], children=[panel])
    return {"comment": ("The settings panel: look sensitivity, sound, music, the sniper firing style and the "
                        "graphics quality. The main menu and the in-game pause screen place it. Written by "
                        "tools/make_controls.py."), "root": root}


def back_override(calls):
    return {"path": "Panel/Back", "component": "Button", "fields": {"onClick": on_click(calls)}}


def menu_settings(back_calls, music=None):
    """The main menu's settings panel (a panel of the menu, shown by its panel switch)."""
    overrides = [back_override(back_calls)]
    if music:
        overrides.append({"path": ".", "component": "Settings", "fields": {"MusicObject": music}})
    return {"prefab": SETTINGS, "name": "Settings", "active": False, "overrides": overrides}


def game_settings(ui, music=None):
    """The pause screen's settings panel inside the in-game interface prefab
    (paths of `ui` are the interface's own; "/..." are the scene's). It is
    placed shown and hides itself before the first frame, so the stored
    firing style and sound take effect as the mission starts."""
    controls = "/Controls/"
    fields = {"startHidden": True,
              "uiButtonsToToggle": [controls + n for n in HIDDEN_IN_ZOOM_RELEASE],
              "ZoomPanel": controls + "Zoom Panel", "ZoomToggleButton": controls + "Zoom Toggle"}
    if music:
        fields["MusicObject"] = music
    name = "Settings"  # its path in the interface
    return {"prefab": SETTINGS, "name": name, "overrides": [
        {"path": ".", "component": "Settings", "fields": fields},
        {"path": "Panel/Controls/Toggle", "component": "Button",
         "fields": {"onClick": on_click([(name, "Settings", "UIControlsToggle")])}},
        back_override([(ui, "UIController", "OnCLickSettingsBack")]),
    ], "children": [
        button("Layout", "CONTROL LAYOUT", (470, -370), (380, 100),
               [(ui, "UIController", "OnCLickUnPause"), ("/" + LAYOUT_EDITOR, "UICustomization",
                                                         "CustomizeControll")],
               color=[0.2, 0.26, 0.34, 1], text_color=WHITE, font=34),
    ]}


# ---- the zoom-release controls and the layout editor ------------------------------------

def zoom_release_controls(rig="/SniperPlayer"):
    """The right thumb's area of the zoom-release style (touch and drag to
    aim with the scope in, lift to shoot) and its late scope button."""
    return [
        node("Zoom Panel", active=False, comps=[
            rt((0.55, 0), (1, 0.85)), comp("Image", {"color": [1, 1, 1, 0.06]}),
            comp("TouchPad", {"sensitivity": 0.12}),
            # The button shows its own colours in place of the image's: a faint veil, a little brighter held.
            comp("TouchButton", {"buttonName": "Zoom", "normalColor": [1, 1, 1, 0.06],
                                 "pressedColor": [1, 1, 1, 0.14]})],
            children=[label("Hint", "HOLD TO AIM  -  LIFT TO SHOOT", (0, 0), (1, 0), (0, 60), (0, 60), font=30,
                            color=[1, 1, 1, 0.55])]),
        node("Zoom Toggle", active=False, comps=[
            rt((1, 1), (1, 1), (-180, -220), (200, 100)),
            comp("Image", {"color": [0.12, 0.16, 0.22, 0.85], "sprite": ROUNDED, "type": "Sliced"}),
            comp("Button", {"onClick": on_click([(rig, "InputControl", "ToggleZoom")])})],
            children=[label("Label", "SCOPE", (0, 0), (1, 1), font=36, bold=True)]),
    ]


def _rect_of(n):
    for c in n.get("components", []):
        if c["type"] == "RectTransform":
            return c["fields"]
    raise SystemExit("tools/controls_ui.py: the control '%s' has no RectTransform" % n["name"])


def _sprite_of(n):
    for c in n.get("components", []):
        if c["type"] == "Image":
            return c["fields"].get("sprite")
    return None


def layout_editor(controls_node):
    """The editor canvas over the live controls of `controls_node` (the
    scene's "Controls" canvas): one draggable copy per movable control, at
    the control's own place and size, and the size and fade sliders with
    save, reset and exit."""
    live = {c["name"]: c for c in controls_node["children"] if "name" in c}
    editor = LAYOUT_EDITOR + "/Editor"
    copies, entries = [], []
    for i, name in enumerate(MOVABLE):
        if name not in live:
            raise SystemExit("tools/controls_ui.py: the on-screen controls have no '%s'" % name)
        f = _rect_of(live[name])
        text = None
        for ch in live[name].get("children", []):
            if ch["name"] == "Label":
                text = next(c["fields"]["text"] for c in ch["components"] if c["type"] == "Text")
        kids = [
            # child 0: the frame that marks the copy; child 1: its picture, whose alpha is the transparency
            node("Frame", comps=[rt((0, 0), (1, 1), (0, 0), (16, 16)),
                                 comp("Image", {"color": [1, 0.7, 0.3, 0.9], "sprite": "textures/menu_back_effect.png",
                                                "raycastTarget": False})]),
            node("Picture", comps=[fill(), comp("Image", {"color": WHITE, "sprite": _sprite_of(live[name]),
                                                          "raycastTarget": False})]),
        ]
        if text:
            kids.append(label("Label", text, (0, 0), (1, 1), font=34, color=[0.08, 0.08, 0.1, 1], bold=True))
        copies.append(node(name, comps=[
            rt(f["anchorMin"], f["anchorMax"], f["anchoredPosition"], f["sizeDelta"], f["pivot"]),
            comp("Image", {"color": [1, 1, 1, 0.01], "raycastTarget": True}),
            comp("DragableControl", {"entry": i})], children=kids))
        x, y = f["anchoredPosition"]
        entries.append({"controllButton": "/Controls/" + name, "dragableButton": editor + "/" + name,
                        "vectorPosition": {"x": x, "y": y, "z": 0}})
    tools_path = editor + "/Tools"
    tools = node("Tools", comps=[rt((0.5, 1), (0.5, 1), (0, -20), (1300, 250), pivot=(0.5, 1)),
                                 comp("Image", {"color": PANEL, "sprite": ROUNDED, "type": "Sliced",
                                                "raycastTarget": True})], children=[
        label("Title", "DRAG A CONTROL TO MOVE IT", (0, 1), (1, 1), (0, -40), (0, 60), font=36, color=ACCENT,
              bold=True),
        label("Size Label", "SIZE", (0.5, 0.5), (0.5, 0.5), (-600, 10), (150, 60), font=32, align="MiddleLeft",
              pivot=(0, 0.5)),
        _slider(tools_path + "/Size", 1.0, 0.5, 2.0, [(LAYOUT_EDITOR, "UICustomization", "ButtonSize")],
                width=380, pos=(-240, 10)),
        label("Fade Label", "FADE", (0.5, 0.5), (0.5, 0.5), (40, 10), (150, 60), font=32, align="MiddleLeft",
              pivot=(0, 0.5)),
        _slider(tools_path + "/Fade", 1.0, 0.2, 1.0, [(LAYOUT_EDITOR, "UICustomization", "ButtonTranparency")],
                width=380, pos=(400, 10)),
        button("Save", "SAVE", (-330, -80), (260, 80), [(LAYOUT_EDITOR, "UICustomization", "SaveData")], font=34),
        button("Reset", "RESET", (0, -80), (260, 80), [(LAYOUT_EDITOR, "UICustomization", "ResetData")],
               color=[0.2, 0.26, 0.34, 1], text_color=WHITE, font=34),
        button("Exit", "EXIT", (330, -80), (260, 80), [(LAYOUT_EDITOR, "UICustomization", "Exit")],
               color=[0.2, 0.26, 0.34, 1], text_color=WHITE, font=34),
    ])
    scaler = next(c for c in controls_node["components"] if c["type"] == "CanvasScaler")
    return node(LAYOUT_EDITOR, comps=[
        comp("RectTransform"), comp("Canvas", {"sortingOrder": 9}), copy.deepcopy(scaler),
        comp("UICustomization", {"uiButtons": entries, "drageableUICanvas": editor, "playerControllCanvas": "Controls",
                                 "buttonSize": tools_path + "/Size", "transparency": tools_path + "/Fade"})],
        children=[node("Editor", active=False, comps=[fill(), comp("Image", {"color": [0.02, 0.03, 0.05, 0.55],
                                                                            "raycastTarget": True})],
                       children=copies + [tools])])


def event_system():
    """The scene's UI input settings, its drag threshold scaled to the screen density."""
    return node("EventSystem", comps=[comp("EventSystem"),
                                      comp("uiSCrollerAdjustment", {"eventSystem": "EventSystem"})])
