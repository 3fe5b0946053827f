#!/usr/bin/env python3
"""Writes the house-ad network's screens and the ad test scene.

    assets/prefabs/ads/AdScreens.json  the screens the network draws over
        everything (a banner strip, the interstitial, the rewarded video, the
        rewarded interstitial, the app-open card), each driven by an AdScreen
    assets/scenes/AdTest.json          the ad test panel (SampleScript): one
        button per ad kind and a scene switch; start it with
        sniper --scene _Splash, then load it, or straight: sniper --scene AdTest

Run from anywhere:

    python3 tools/make_ads.py          # writes the files
    python3 tools/make_ads.py --check  # exit 1 when a written file differs
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import scene_kit as kit  # noqa: E402
from scene_kit import ACCENT, DIM, REF_H, REF_W, WHITE, button, comp, fill, label, node, panel, rt  # noqa: E402

DARK_TEXT = (0.08, 0.08, 0.1, 1)
CARD = [0.2, 0.3, 0.4, 1]


def screen_fields(path, kind, card, extra=None):
    f = {"kind": kind, "card": card, "title": path + "/Title", "text": path + "/Text",
         "source": path + "/Source", "action": path + "/Action/Label"}
    f.update(extra or {})
    return f


def banner():
    p = "Banner"
    return node(p, active=False, comps=[
        rt((0.5, 1), (0.5, 1), (0, 0), (640, 100), pivot=(0.5, 1)),
        comp("Image", {"color": CARD, "raycastTarget": True}),
        comp("Button", {"onClick": kit.on_click([(p, "AdScreen", "Action")])}),
        comp("AdScreen", screen_fields(p, "banner", p))], children=[
        label("Title", "", (0, 0.5), (0, 0.5), (20, 10), (420, 40), font=28, color=WHITE, bold=True,
              align="MiddleLeft", pivot=(0, 0.5)),
        label("Text", "", (0, 0.5), (0, 0.5), (20, -25), (420, 30), font=18, color=[1, 1, 1, 0.85],
              align="MiddleLeft", pivot=(0, 0.5)),
        # Large enough to read on a 720-line screen, where the strip is 67 pixels high.
        label("Source", "", (0, 1), (0, 1), (20, -3), (420, 20), font=16, color=[1, 1, 1, 0.7],
              align="UpperLeft", pivot=(0, 1)),
        node("Action", comps=[rt((1, 0.5), (1, 0.5), (-16, 0), (170, 60), pivot=(1, 0.5)),
                              comp("Image", {"color": ACCENT, "sprite": kit.ROUNDED, "type": "Sliced",
                                             "raycastTarget": False})],
             children=[label("Label", "", (0, 0), (1, 1), font=20, color=list(DARK_TEXT), bold=True)]),
    ])


def full_screen(name, kind, rewarded=False, app_open=False):
    p = name
    c = p + "/Card"
    kids = [
        label("Title", "", (0, 1), (1, 1), (0, -150), (0, 130), font=86, color=WHITE, bold=True),
        label("Text", "", (0, 0.5), (1, 0.5), (0, 40), (-240, 220), font=44, color=[1, 1, 1, 0.92]),
        label("Source", "", (0, 1), (0, 1), (30, -24), (900, 40), font=26, color=[1, 1, 1, 0.6],
              align="UpperLeft", pivot=(0, 1)),
        node("Action", comps=[rt((0.5, 0), (0.5, 0), (0, 200), (760, 130)),
                              comp("Image", {"color": ACCENT, "sprite": kit.ROUNDED, "type": "Sliced"}),
                              comp("Button", {"onClick": kit.on_click([(p, "AdScreen", "Action")])})],
             children=[label("Label", "", (0, 0), (1, 1), font=48, color=list(DARK_TEXT), bold=True)]),
        label("Countdown", "", (0, 0), (1, 0), (0, 80), (0, 70), font=44, color=WHITE, bold=True),
    ]
    extra = {"countdown": p + "/Card/Countdown", "closeButton": p + "/Card/Close",
             "closeLabel": p + "/Card/Close/Label"}
    if rewarded:
        kids.append(node("Progress", comps=[rt((0, 0), (1, 0), (0, 20), (-120, 24)),
                                            comp("Image", {"color": [1, 1, 1, 0.18], "raycastTarget": False})],
                         children=[node("Fill", comps=[fill(), comp("Image", {
                             "color": [0.3, 0.78, 0.42, 1], "type": "Filled", "fillMethod": "Horizontal",
                             "fillOrigin": 0, "fillAmount": 0, "raycastTarget": False})])]))
        extra["progress"] = p + "/Card/Progress/Fill"
    if app_open:
        close = node("Close", comps=[rt((0.5, 0), (0.5, 0), (0, 60), (620, 100)),
                                     comp("Image", {"color": [0.95, 0.95, 0.97, 1], "sprite": kit.ROUNDED,
                                                    "type": "Sliced"}),
                                     comp("Button", {"onClick": kit.on_click([(p, "AdScreen", "Close")])})],
                     children=[label("Label", "CONTINUE TO GAME", (0, 0), (1, 1), font=40, color=list(DARK_TEXT),
                                     bold=True)])
    else:
        close = node("Close", active=False, comps=[rt((1, 1), (1, 1), (-30, -30), (380, 90), pivot=(1, 1)),
                                                   comp("Image", {"color": [0, 0, 0, 0.55], "sprite": kit.ROUNDED,
                                                                  "type": "Sliced"}),
                                                   comp("Button", {"onClick": kit.on_click([(p, "AdScreen",
                                                                                            "Close")])})],
                     children=[label("Label", "CLOSE", (0, 0), (1, 1), font=32, color=WHITE, bold=True)])
    kids.append(close)
    size = (0, 0) if app_open else (-160, -120)
    card = node("Card", comps=[rt((0, 0), (1, 1), (0, 0), size), comp("Image", {"color": CARD, "raycastTarget": True})],
                children=kids)
    fields = screen_fields(c, kind, c, extra)
    # Opaque, as a phone's full-screen ad is: nothing of the game (the banner
    # strip above all) peeks out round the card.
    return node(name, active=False, comps=[fill(), comp("Image", {"color": [0, 0, 0, 1], "raycastTarget": True}),
                                           comp("AdScreen", fields)], children=[card])


def screens_prefab():
    root = node("Ad Screens", comps=[
        comp("RectTransform"), comp("Canvas", {"sortingOrder": 100}),
        comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [REF_W, REF_H],
                              "matchWidthOrHeight": 0.5})], children=[
        banner(),
        full_screen("Interstitial", "interstitial"),
        full_screen("Rewarded", "rewarded", rewarded=True),
        full_screen("Rewarded Interstitial", "rewarded-interstitial", rewarded=True),
        full_screen("App Open", "app-open", app_open=True),
    ])
    return {"comment": ("The house-ad network's screens, over everything and surviving scene loads: the banner "
                        "strip, the interstitial (close after a short wait), the rewarded video and rewarded "
                        "interstitial (a count-down that pays at its end), the app-open card. "
                        "Written by tools/make_ads.py."),
            "root": root}


def ad_test_scene():
    p = "Ad Test"
    calls = [
        ("Interstitial", "INTERSTITIAL", "OnInterstitial", None),
        ("Rewarded", "REWARDED VIDEO", "OnRewarded", None),
        ("Rewarded Interstitial", "REWARDED INTERSTITIAL", "OnRewardedInterstitial", None),
        ("Rewarded Interstitial 2", "REWARDED INTERSTITIAL 2", "OnRewardedInterstitial2", None),
        ("Scene Switch", "SWITCH TO MAIN", "OnSceneSwitch", "Main"),
        ("Rate Us", "RATE US", "OnRateUs", None),
    ]
    buttons = []
    for i, (name, text, method, arg) in enumerate(calls):
        col, row = i % 2, i // 2
        call = dict(target=p, component="SampleScript", method=method, argument=arg or "")
        buttons.append(button(name, text, (-330 + 660 * col, 170 - 170 * row), (600, 130), [], font=40))
        buttons[-1]["components"][2]["fields"]["onClick"] = [call]
    card = node(p, comps=[comp("RectTransform"), comp("Canvas", {"sortingOrder": 0}),
                          comp("CanvasScaler", {"uiScaleMode": "ScaleWithScreenSize",
                                                "referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 0.5}),
                          comp("SampleScript")], children=[
        node("Back", comps=[fill(), comp("Image", {"color": [0.05, 0.07, 0.1, 1]})]),
        label("Title", "AD TEST PANEL", (0.5, 1), (0.5, 1), (0, -110), (1600, 120), font=80, color=ACCENT, bold=True),
        label("Hint", "Each button asks the house network for one ad kind (sniper --ads ... sets how it answers).",
              (0.5, 1), (0.5, 1), (0, -200), (1600, 60), font=32, color=[1, 1, 1, 0.7]),
    ] + buttons)
    cam = node("Main Camera", comps=[comp("Camera", {"clearFlags": "SolidColor",
                                                     "backgroundColor": [0.05, 0.07, 0.1, 1]})])
    return {"comment": ("The ad test panel: a button per ad kind and a scene switch, calling into the ad manager "
                        "of the splash scene (or its own when started alone). Written by tools/make_ads.py."),
            "objects": [cam, card]}


def outputs():
    return {
        os.path.join(kit.ASSETS, "prefabs", "ads", "AdScreens.json"): kit.dump(screens_prefab()).encode(),
        os.path.join(kit.ASSETS, "scenes", "AdTest.json"): kit.dump(ad_test_scene()).encode(),
    }


def main(argv):
    return kit.write(outputs(), "--check" in argv, "tools/make_ads.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
