#!/usr/bin/env python3
"""Builds the menu weapon view and the upgrade workshop as prefabs, and the
shop's own test scene.

  assets/prefabs/shop/WeaponShop.json   the view: the shop canvas (category
        tabs, arrows, stat panel, buy/equip/upgrade buttons, workshop tabs and
        buttons, purchase popups) and SelectingWeapons + UpgradesOfAllWeapons
        reading assets/catalogue at run time; it goes wherever the scene's
        panels are;
  assets/prefabs/shop/WeaponStand.json  the 3D side, a root object of the
        scene ("Weapon Stand", which the view reaches by absolute paths): the
        gun stand with one container per catalogue category, the gun camera,
        its lights and the fitting sparks;
  assets/prefabs/shop/UpgradeItem.json  one workshop item button (its "lock"
        child shows while the item is not owned);
  assets/scenes/ShopTest.json           the view on its own, with a light.

The guns, their names, prices, statistics and upgrade items are not written
here: the game reads them from the catalogue and builds the models from the
prefabs of tools/make_gun_models.py.

  python3 tools/make_shop_view.py [--check]
"""
import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ASSETS = os.path.join(ROOT, "assets")
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_gun_models  # noqa: E402  (the catalogue reader)

REF_W, REF_H = 1920, 1080
SPRITE = "textures/snow_rounded.png"
ACCENT = [0.96, 0.58, 0.16, 1]
GREEN = [0.3, 0.78, 0.35, 1]
PANEL = [0.06, 0.08, 0.11, 0.85]
WHITE = [1, 1, 1, 1]
DARK = [0.08, 0.08, 0.1, 1]
STAND_POS = [7.15, 0.0, 194.36]      # where the guns stand, in front of the gun camera's home pose
CAMERA_HOME = ([6.9, 0.639, 192.788], [22, 0, 0])
SHOP = "WeaponShop"
STAND_ROOT = "Weapon Stand"
STAND = "/" + STAND_ROOT
STAT_NAMES = ["DAMAGE", "RANGE", "FIRE RATE", "ACCURACY"]
UPGRADE_LABELS = ["LASER", "BUTT", "SILENCER", "MAGAZINE", "SCOPE", "PAINT"]


def comp(t, fields=None):
    c = {"type": t}
    if fields:
        c["fields"] = fields
    return c


def node(name, comps=None, children=None, active=None, **kw):
    n = {"name": name}
    n.update(kw)
    if active is not None:
        n["active"] = active
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def rt(amin, amax, pos=(0, 0), size=(0, 0), pivot=(0.5, 0.5)):
    return comp("RectTransform", {"anchorMin": list(amin), "anchorMax": list(amax), "anchoredPosition": list(pos),
                                  "sizeDelta": list(size), "pivot": list(pivot)})


def label(name, text, amin, amax, pos=(0, 0), size=(0, 0), font=40, color=WHITE, align="MiddleCenter", bold=False):
    f = {"text": text, "fontSize": font, "color": color, "alignment": align, "raycastTarget": False}
    if bold:
        f["fontStyle"] = "Bold"
    return node(name, [rt(amin, amax, pos, size), comp("Text", f)])


def image(name, amin, amax, pos=(0, 0), size=(0, 0), color=PANEL, children=None, active=None, block=False,
          extra=None, sprite=True):
    f = {"color": color, "raycastTarget": block}
    if sprite:
        f.update({"sprite": SPRITE, "type": "Sliced"})
    comps = [rt(amin, amax, pos, size), comp("Image", f)] + (extra or [])
    return node(name, comps, children, active)


def call(target, component, method, argument=""):
    return {"target": target, "component": component, "method": method, "argument": str(argument)}


def button(name, text, amin, amax, pos, size, calls, color=ACCENT, font=40, active=None, text_color=DARK):
    return node(name, [rt(amin, amax, pos, size), comp("Image", {"color": color, "sprite": SPRITE, "type": "Sliced"}),
                       comp("Button", {"onClick": calls})],
                [label("Label", text, (0, 0), (1, 1), font=font, color=text_color, bold=True)], active)


def bar(i, y):
    p = f"UI/Stats/Row {i}"
    return node(f"Row {i}", [rt((0, 1), (1, 1), (0, y), (0, 60), (0.5, 1))], [
        label("Name", STAT_NAMES[i], (0, 0), (0.4, 1), (20, 0), (0, 0), font=30, align="MiddleLeft"),
        image("Empty", (0.42, 0.3), (0.96, 0.7), color=[0.2, 0.22, 0.25, 1], sprite=False),
        node("Filled", [rt((0.42, 0.3), (0.96, 0.7)), comp("Image", {"color": [0.76, 0.5, 0.24, 1], "type": "Filled",
                                                                         "fillMethod": "Horizontal",
                                                                         "raycastTarget": False})]),
        node("Preview", [rt((0.42, 0.3), (0.96, 0.7)), comp("Image", {"color": GREEN, "type": "Filled",
                                                                          "fillMethod": "Horizontal",
                                                                          "raycastTarget": False})], active=False),
    ]), {"state": i, "EmptyState": f"{p}/Empty", "FilledState": f"{p}/Filled", "upgradeDisplayerState": f"{p}/Preview"}


def shop_prefab(categories):
    sw = "SelectingWeapons"
    ua = "UpgradesOfAllWeapons"
    root = "."
    # ---- UI
    rows, row_refs = zip(*[bar(i, -110 - 62 * i) for i in range(4)])
    stats = image("Stats", (0, 0.5), (0, 0.5), (300, 40), (560, 400), children=[
        label("Gun Name", "", (0, 1), (1, 1), (0, -40), (0, 70), font=50, bold=True),
        label("Category", "", (0, 1), (0.5, 1), (20, -85), (0, 40), font=28, color=ACCENT, align="MiddleLeft"),
        label("Price", "", (0.5, 1), (1, 1), (-20, -85), (0, 40), font=30, align="MiddleRight")] + list(rows))
    tabs = []
    names = ["PISTOL", "ASSAULT", "DEMOLITION", "SNIPER"]
    for i in range(len(categories)):
        tabs.append(button(f"Tab {i}", names[i] if i < len(names) else f"TYPE {i}", (0, 1), (0, 1),
                           (180 + 330 * i, -190), (310, 90), [call(root, sw, "EnableWeaponPanel", i)], font=34,
                           color=WHITE))
    browse = node("Browse", [rt((0, 0), (1, 1))], tabs + [
        button("Left Arrow", "<", (0, 0.5), (0, 0.5), (690, -20), (110, 130), [call(root, sw, "PreviousGun")], font=70),
        button("Right Arrow", ">", (1, 0.5), (1, 0.5), (-110, -20), (110, 130), [call(root, sw, "NextGun")], font=70),
        button("Upgrade", "UPGRADE", (1, 0), (1, 0), (-880, 110), (320, 110),
               [call(root, sw, "OnClickUpgradeBtn"), call(root, ua, "InsertValuesInUpgradesWithOutEnablingThem")],
               color=WHITE),
        button("Buy", "BUY", (1, 0), (1, 0), (-520, 110), (320, 110), [call(root, sw, "BuyThisGun")], active=False),
        button("Buy Video", "WATCH VIDEO", (1, 0), (1, 0), (-880, 240), (320, 100), [call(root, sw, "BuyThisGunAds")],
               active=False, color=GREEN, font=32),
        button("Equip", "EQUIP", (1, 0), (1, 0), (-180, 110), (320, 110), [call(root, sw, "EquipWeapon")],
               active=False, color=GREEN),
        image("Equipped", (1, 0), (1, 0), (-180, 240), (320, 80), color=[0.15, 0.4, 0.2, 0.9], active=False,
              children=[label("Label", "EQUIPPED", (0, 0), (1, 1), font=34, bold=True)]),
        button("Continue", "CONTINUE", (1, 0), (1, 0), (-180, 110), (320, 110), [], active=False),
    ])
    upgrade_tabs = []
    for u in range(6):
        upgrade_tabs.append(node(f"Tab {u}", [rt((0, 1), (0, 1), (170 + 290 * u, -190), (270, 90)),
                                              comp("Image", {"color": WHITE, "sprite": SPRITE, "type": "Sliced"}),
                                              comp("Button", {"onClick": [call(root, ua, "UpgradePanalSelection", u)]}),
                                              comp("UpgradeTypeEnum", {"_upgradeType": u})],
                                 [label("Label", UPGRADE_LABELS[u], (0, 0), (1, 1), font=32, color=DARK, bold=True)]))
    item_containers = [node(f"Upgrades {i}", [rt((0, 0), (1, 1))], active=False) for i in range(len(categories))]
    workshop = node("Workshop", [rt((0, 0), (1, 1))], upgrade_tabs + [
        node("Items", [rt((0.5, 0), (0.5, 0), (0, 300), (1100, 170))], item_containers),
        label("Upgrade Price", "", (1, 0), (1, 0), (-360, 450), (500, 60), font=40, bold=True),
        button("Buy Upgrade", "BUY", (1, 0), (1, 0), (-200, 110), (320, 110), [], active=False),
        button("Equip Upgrade", "EQUIP", (1, 0), (1, 0), (-200, 110), (320, 110), [], active=False, color=GREEN),
        image("Upgrade Equipped", (1, 0), (1, 0), (-200, 110), (320, 110), color=[0.15, 0.4, 0.2, 0.9],
              active=False, children=[label("Label", "EQUIPPED", (0, 0), (1, 1), font=34, bold=True)]),
        button("Upgrade Video", "WATCH VIDEO", (1, 0), (1, 0), (-200, 240), (320, 100),
               [call(root, ua, "buyUpgradeWithAds")], active=False, color=GREEN, font=32),
        button("Back", "BACK", (0, 0), (0, 0), (180, 110), (260, 110),
               [call(root, ua, "backBtnFromWeaponUpgrades"), call(root, sw, "CloseUpgrades")], color=WHITE),
        image("Buy Popup", (0, 0), (1, 1), color=[0, 0, 0, 0.6], block=True, sprite=False, active=False, children=[
            image("Panel", (0.5, 0.5), (0.5, 0.5), size=(900, 460), children=[
                label("Text", "BUY THIS UPGRADE?", (0, 0.5), (1, 1), font=52, bold=True),
                button("Yes", "YES", (0.5, 0), (0.5, 0), (-200, 100), (300, 110), []),
                button("No", "NO", (0.5, 0), (0.5, 0), (200, 100), (300, 110), [], color=WHITE)])]),
    ], active=False)
    confirm = image("Confirm Buy", (0, 0), (1, 1), color=[0, 0, 0, 0.6], block=True, sprite=False, active=False,
                    children=[image("Panel", (0.5, 0.5), (0.5, 0.5), size=(900, 460), children=[
                        label("Text", "BUY THIS GUN?", (0, 0.5), (1, 1), font=52, bold=True),
                        button("Yes", "YES", (0.5, 0), (0.5, 0), (-200, 100), (300, 110), [call(root, sw, "YesConfirm")]),
                        button("No", "NO", (0.5, 0), (0.5, 0), (200, 100), (300, 110), [call(root, sw, "NoConfirm")],
                               color=WHITE)])])
    no_cash = image("Not Enough Cash", (0, 0), (1, 1), color=[0, 0, 0, 0.6], block=True, sprite=False, active=False,
                    children=[image("Panel", (0.5, 0.5), (0.5, 0.5), size=(900, 460), children=[
                        label("Text", "NOT ENOUGH CASH", (0, 0.5), (1, 1), font=52, bold=True, color=ACCENT),
                        button("Ok", "OK", (0.5, 0), (0.5, 0), (0, 100), (300, 110),
                               [call(root, sw, "CloseNotEnoughCash")])])])
    cash = image("Cash", (1, 1), (1, 1), (-200, -70), (340, 90), children=[
        label("Amount", "0", (0, 0), (1, 1), font=44, color=ACCENT, bold=True)])
    drag = node("Drag Area", [rt((0.3, 0.3), (0.75, 0.8)), comp("Image", {"color": [1, 1, 1, 0]}),
                              comp("GunDragArea")])
    blocker = image("Unclickable", (0, 0), (1, 1), color=[0, 0, 0, 0], block=True, sprite=False, active=False)
    ui = node("UI", [rt((0, 0), (1, 1)), comp("Canvas", {"sortingOrder": 2}),
                     comp("CanvasScaler", {"referenceResolution": [REF_W, REF_H], "matchWidthOrHeight": 0.5})],
              # The stat panel stays in sight in the workshop, where its preview bars show.
              [drag, stats, browse, workshop, cash, confirm, no_cash, blocker])

    weapons = [{"WeaponContainer": f"{STAND}/Gun Stand/Category {i}", "UpgradeContainer": f"UI/Workshop/Items/Upgrades {i}",
                "weaponTypeSelectionImage": f"UI/Browse/Tab {i}"} for i in range(len(categories))]
    selecting = comp(sw, {
        "catalogue": "catalogue/catalogue.json",
        "upgradeItemPrefab": "prefabs/shop/UpgradeItem",
        "_AllWeapons": weapons,
        "weaponStats": {"stateContainer": "UI/Stats", "gunName": "UI/Stats/Gun Name",
                        "gunPrice": "UI/Stats/Price", "weaponType": "UI/Stats/Category",
                        "stateData": list(row_refs)},
        "LeftArrow": "UI/Browse/Left Arrow", "RightArrow": "UI/Browse/Right Arrow",
        "assultweapon": [f"UI/Browse/Tab {i}" for i in range(len(categories)) if i != 3],
        "GunsCamera": f"{STAND}/Gun Camera",
        "_TotalCash": "UI/Cash/Amount",
        "unclickableImage": "UI/Unclickable",
        "_upGradeBtn": "UI/Browse/Upgrade", "_purchaseBtn": "UI/Browse/Buy", "_ContrinueBtn": "UI/Browse/Continue",
        "_equip": "UI/Browse/Equip", "_Equiped": "UI/Browse/Equipped",
        "PurchaseWithAdsButton": "UI/Browse/Buy Video",
        "WeaponPanelToConfirmBuy": "UI/Confirm Buy", "NotEnoughCashPanel": "UI/Not Enough Cash",
        "_allWeaponTypeButtonParent": "UI/Browse", "_allWeaponUpGradesButtonParent": "UI/Workshop",
        "TypesOfWeapons": "UI/Browse", "UpgradePanel": "UI/Workshop",
        "defaultBulletMatrial": ["materials/weapons/gun_dark.json"],
    })
    workshop_comp = comp(ua, {
        "AllUpgradesBtn": [f"UI/Workshop/Tab {u}" for u in range(6)],
        "btnBuy": "UI/Workshop/Buy Upgrade", "btnEquip": "UI/Workshop/Equip Upgrade",
        "btnEquiped": "UI/Workshop/Upgrade Equipped", "PriceOfWeaponUpgrade": "UI/Workshop/Upgrade Price",
        "BuyUpgradeWithAdsButton": "UI/Workshop/Upgrade Video", "popupBuyUpgrade": "UI/Workshop/Buy Popup",
        "btnBuyPopup": "UI/Workshop/Buy Popup/Panel/Yes", "btnCloseBuyPopup": "UI/Workshop/Buy Popup/Panel/No",
        "particleOnEquipUpgrade": f"{STAND}/Fit Sparks", "particleAttachSound": "sounds/weapons/ready.wav",
    })
    return {"comment": "The menu weapon view and upgrade workshop; built by tools/make_shop_view.py, do not edit "
                       "by hand. The guns come from assets/catalogue at run time.",
            "root": node(SHOP, [selecting, workshop_comp, comp("AudioSource", {"playOnAwake": False})], [ui])}


def stand_prefab(categories):
    containers = [node(f"Category {i}", active=False) for i in range(len(categories))]
    stand = node("Gun Stand", position=STAND_POS, children=containers)
    camera = node("Gun Camera", active=False, comps=[comp("Camera", {"fieldOfView": 50, "nearClipPlane": 0.05,
                                                                    "farClipPlane": 50, "clearFlags": "SolidColor",
                                                                    "depth": 1,
                                                                    "backgroundColor": [0.34, 0.38, 0.44, 1]})],
                  position=CAMERA_HOME[0], rotation=CAMERA_HOME[1])
    light = node("Gun Light", [comp("Light", {"type": "Directional", "color": [1, 0.96, 0.9, 1], "intensity": 0.85})],
                 rotation=[35, 30, 0])
    fill = node("Fill Light", [comp("Light", {"type": "Point", "color": [0.7, 0.8, 1, 1], "intensity": 0.6,
                                              "range": 6})], position=[6.4, 0.9, 193.2])
    sparks = node("Fit Sparks", [comp("ParticleSystem", {"looping": False, "duration": 0.3, "startLifetime": 0.5,
                                                         "startSpeed": 1.5, "startSize": 0.04, "emissionRate": 0,
                                                         "playOnAwake": False, "startColor": [1, 0.8, 0.3, 1],
                                                         "bursts": [{"time": 0, "count": 24}]}),
                                 comp("ParticleSystemRenderer",
                                      {"sharedMaterials": ["materials/weapons/muzzle_flash.json"]})],
                  position=[STAND_POS[0], STAND_POS[1] + 0.1, STAND_POS[2] - 0.3], active=False)
    return {"comment": "The 3D side of the menu weapon view (a root object of the scene, named \"" + STAND_ROOT +
                       "\"): the gun stand, the gun camera, its lights and the fitting sparks; built by "
                       "tools/make_shop_view.py, do not edit by hand.",
            "root": node(STAND_ROOT, [], [stand, camera, light, fill, sparks])}


def item_prefab():
    return {"comment": "One upgrade item button of the workshop; built by tools/make_shop_view.py.",
            "root": node("Item", [rt((0.5, 0.5), (0.5, 0.5), (0, 0), (160, 150)),
                                  comp("Image", {"color": [0.9, 0.9, 0.92, 1], "sprite": SPRITE, "type": "Sliced"}),
                                  comp("Button"), comp("WeaponUpgrades")], [
                label("Label", "", (0, 0.45), (1, 1), (0, 0), (-10, 0), font=24, color=DARK, bold=True),
                label("Price", "", (0, 0), (1, 0.45), font=26, color=[0.55, 0.3, 0.05, 1]),
                node("lock", [rt((1, 1), (1, 1), (-22, -22), (36, 36)),
                              comp("Image", {"color": [0.8, 0.2, 0.15, 0.95], "sprite": "textures/demo_circle.png",
                                             "raycastTarget": False})]),
            ])}


def test_scene():
    return {"comment": "The shop on its own: the weapon view and the workshop with the catalogue's guns. Built by "
                       "tools/make_shop_view.py.",
            "objects": [node("Environment", [comp("RenderSettings", {"ambientLight": [0.5, 0.52, 0.56, 1],
                                                                      "ambientIntensity": 1.0, "fog": False})]),
                        {"prefab": "prefabs/shop/WeaponStand", "name": STAND_ROOT},
                        {"prefab": "prefabs/shop/WeaponShop", "name": SHOP}]}


def outputs():
    categories = make_gun_models.read_catalogue()
    return {"prefabs/shop/WeaponShop.json": shop_prefab(categories),
            "prefabs/shop/WeaponStand.json": stand_prefab(categories),
            "prefabs/shop/UpgradeItem.json": item_prefab(),
            "scenes/ShopTest.json": test_scene()}


def main(argv):
    try:
        files = {k: json.dumps(v, indent=1) + "\n" for k, v in outputs().items()}
    except make_gun_models.CatalogueError as e:
        print(e, file=sys.stderr)
        return 2
    stale = []
    for rel, text in files.items():
        path = os.path.join(ASSETS, rel)
        if os.path.exists(path) and open(path).read() == text:
            continue
        stale.append(rel)
        if "--check" not in argv:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write(text)
    if "--check" in argv and stale:
        print("stale (run tools/make_shop_view.py): " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{len(files)} files, {len(stale)} {'stale' if '--check' in argv else 'written'}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
