"""The rewards of the main menu "Main": the timed cash chest and the button of
the daily-reward calendar on the main panel, and the calendar's panel itself
(the menu's panel "Daily Reward", which the panel switcher only ever hides).
tools/make_menu.py calls add_to_main(scene) once, on the finished scene.

    Menu/Panels/Main Panel/Chest        ChestByTime: closed with its count-down,
                                        or open with its claim button
    Menu/Panels/Main Panel/Daily Button opens the calendar; its badge shows while
                                        a claim is open
    Menu/Panels/Daily Reward            the seven days, claim, double and
                                        next-day videos, close
    Menu/Rewards                        DailyRewardsPanel (always active, so
                                        the video rewards find it)
"""
import scene_kit as kit
from scene_kit import ACCENT, DIM, PANEL, WHITE, comp, label, node, rt

MENU = "Menu"
MAIN_PANEL = MENU + "/Panels/Main Panel"
DAILY = MENU + "/Panels/Daily Reward"
REWARDS = MENU + "/Rewards"
CHEST = MAIN_PANEL + "/Chest"

CHEST_CASH = 500       # cash the chest gives
CHEST_HOURS = 6.0      # hours between two openings
DAILY_CASH = [100, 150, 200, 300, 400, 600, 1000]  # days 1..7
WALLET = "PlayerTotalCash"  # the cash the menus show

GOLD = [1, 0.82, 0.25, 1]
WOOD = [0.52, 0.3, 0.14, 1]
WOOD_DARK = [0.34, 0.19, 0.08, 1]
GREEN = [0.3, 0.78, 0.42, 1]
LIGHT = [0.95, 0.95, 0.97, 1]
TEXT_DARK = [0.08, 0.08, 0.1, 1]
STAR = "textures/snow_star.png"


def image(name, amin, amax, pos=(0, 0), size=(0, 0), color=WHITE, sprite=kit.ROUNDED, children=None, active=None,
          block=False):
    f = {"color": color, "raycastTarget": block}
    if sprite:
        f.update({"sprite": sprite, "type": "Sliced"} if sprite == kit.ROUNDED else {"sprite": sprite})
    return node(name, active=active, comps=[rt(amin, amax, pos, size), comp("Image", f)], children=children)


def button(name, text, pos, size, calls, color=ACCENT, text_color=TEXT_DARK, font=40, amin=(0.5, 0.5),
           amax=(0.5, 0.5), active=None, children=None, text_path=None):
    kids = [label("Label", text, (0, 0), (1, 1), font=font, color=list(text_color), bold=True)]
    return node(name, active=active,
                comps=[rt(amin, amax, pos, size), comp("Image", {"color": color, "sprite": kit.ROUNDED,
                                                                "type": "Sliced"}),
                       comp("Button", {"onClick": kit.on_click(calls)})],
                children=kids + (children or []))


def chest_picture(name, open_lid, pos=(0, 40), active=None):
    # A chest of rounded boxes: body, band, lid (raised when open) and lock.
    lid_y = 50 if open_lid else 34
    parts = [image("Body", (0.5, 0.5), (0.5, 0.5), (0, -20), (170, 96), WOOD),
             image("Band", (0.5, 0.5), (0.5, 0.5), (0, -20), (170, 14), WOOD_DARK),
             image("Lid", (0.5, 0.5), (0.5, 0.5), (0, lid_y), (182, 50), WOOD_DARK)]
    if open_lid:
        parts.insert(0, image("Glow", (0.5, 0.5), (0.5, 0.5), (0, 20), (150, 70), [1, 0.86, 0.35, 0.9]))
        parts += [image("Coin %d" % i, (0.5, 0.5), (0.5, 0.5), (x, 30), (46, 46), GOLD, STAR)
                  for i, x in enumerate((-48, 0, 48))]
    else:
        parts.append(image("Lock", (0.5, 0.5), (0.5, 0.5), (0, 10), (34, 42), GOLD))
    return node(name, active=active, comps=[rt((0.5, 0.5), (0.5, 0.5), pos, (200, 150))], children=parts)


def chest():
    locked = node("Locked", comps=[kit.fill()], children=[
        chest_picture("Picture", False),
        node("Count", comps=[rt((0.5, 0), (0.5, 0), (0, 110), (240, 60))], children=[
            label("Hours", "0", (0, 0), (0, 1), (30, 0), (60, 0), font=42, color=WHITE, bold=True),
            label("Colon 1", ":", (0, 0), (0, 1), (75, 0), (30, 0), font=42, color=WHITE, bold=True),
            label("Minutes", "0", (0, 0), (0, 1), (120, 0), (60, 0), font=42, color=WHITE, bold=True),
            label("Colon 2", ":", (0, 0), (0, 1), (165, 0), (30, 0), font=42, color=WHITE, bold=True),
            label("Seconds", "0", (0, 0), (0, 1), (210, 0), (60, 0), font=42, color=WHITE, bold=True)]),
        label("Info", "", (0, 0), (1, 0), (0, 50), (-20, 60), font=22, color=[1, 1, 1, 0.8]),
    ])
    unlocked = node("Unlocked", active=False, comps=[kit.fill()], children=[
        chest_picture("Picture", True),
        label("Cash", "", (0.5, 0), (0.5, 0), (0, 120), (240, 56), font=44, color=GOLD, bold=True),
        button("Claim", "", (0, 55), (230, 70), [(CHEST, "ChestByTime", "GetReward")], color=GREEN, font=26,
               amin=(0.5, 0), amax=(0.5, 0)),
    ])
    fields = {"rewardCash": CHEST_CASH, "timeInHours": CHEST_HOURS,
              "lockedObject": CHEST + "/Locked", "unlockedObject": CHEST + "/Unlocked",
              "cashDisplayerText": CHEST + "/Unlocked/Cash", "recievedCash": CHEST + "/Unlocked/Claim/Label",
              "hours": CHEST + "/Locked/Count/Hours", "min": CHEST + "/Locked/Count/Minutes",
              "sec": CHEST + "/Locked/Count/Seconds", "chestInfo": CHEST + "/Locked/Info"}
    return node("Chest", comps=[rt((0, 0.5), (0, 0.5), (165, -60), (270, 360)),
                                comp("Image", {"color": PANEL, "sprite": kit.ROUNDED, "type": "Sliced"}),
                                comp("ChestByTime", fields)], children=[
        label("Title", "CASH CHEST", (0, 1), (1, 1), (0, -38), (0, 60), font=32, color=ACCENT, bold=True),
        locked, unlocked])


def daily_button():
    badge = image("Badge", (1, 1), (1, 1), (-14, -14), (56, 56), [0.92, 0.24, 0.2, 1], active=False, children=[
        label("Mark", "!", (0, 0), (1, 1), font=40, color=WHITE, bold=True)])
    return node("Daily Button", comps=[rt((1, 0.5), (1, 0.5), (-165, -60), (270, 360)),
                                       comp("Image", {"color": PANEL, "sprite": kit.ROUNDED, "type": "Sliced"}),
                                       comp("Button", {"onClick": kit.on_click([(REWARDS, "DailyRewardsPanel",
                                                                                  "Open")])})], children=[
        label("Title", "DAILY", (0, 1), (1, 1), (0, -45), (0, 70), font=44, color=ACCENT, bold=True),
        label("Subtitle", "REWARD", (0, 1), (1, 1), (0, -95), (0, 50), font=34, color=WHITE, bold=True),
        node("Calendar", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, -15), (150, 130))], children=[
            image("Sheet", (0, 0), (1, 1), color=LIGHT),
            image("Top", (0, 1), (1, 1), (0, -18), (0, 36), [0.9, 0.35, 0.3, 1]),
            label("Day", "7", (0, 0), (1, 1), (0, -14), (0, -36), font=72, color=TEXT_DARK, bold=True)]),
        label("Go", "OPEN  >", (0, 0), (1, 0), (0, 50), (0, 60), font=30, color=WHITE, bold=True),
        badge])


def day_cell(i, x):
    base = DAILY + "/Panel/Days/Day %d" % (i + 1)
    cell = image("Day %d" % (i + 1), (0.5, 0.5), (0.5, 0.5), (x, 0), (170, 230), [0.25, 0.28, 0.34, 1], children=[
        label("Name", "DAY %d" % (i + 1), (0, 1), (1, 1), (0, -32), (0, 50), font=30, color=WHITE, bold=True),
        image("Coin", (0.5, 0.5), (0.5, 0.5), (0, 8), (70, 70), GOLD, STAR),
        label("Amount", str(DAILY_CASH[i]), (0, 0), (1, 0), (0, 38), (0, 50), font=36, color=WHITE, bold=True),
        image("Claimed", (0, 0), (1, 1), color=[0.1, 0.3, 0.16, 0.7], active=False, children=[
            label("Mark", "TAKEN", (0, 0), (1, 1), font=32, color=[0.75, 1, 0.8, 1], bold=True)]),
    ])
    return cell, {"background": base, "amount": base + "/Amount", "claimed": base + "/Claimed"}


def daily_panel():
    cells = [day_cell(i, -570 + 190 * i) for i in range(7)]
    call = lambda m: [(REWARDS, "DailyRewardsPanel", m)]  # noqa: E731
    box = image("Panel", (0.5, 0.5), (0.5, 0.5), size=(1480, 760), color=[0.06, 0.08, 0.11, 1], block=True,
                children=[
                    label("Title", "DAILY REWARDS", (0, 1), (1, 1), (0, -75), (0, 110), font=72, color=ACCENT,
                          bold=True),
                    node("Days", comps=[rt((0.5, 0.5), (0.5, 0.5), (0, 40), (1400, 240))],
                         children=[c for c, _ in cells]),
                    label("Info", "", (0, 0), (1, 0), (0, 215), (-100, 60), font=36, color=WHITE),
                    button("Claim", "CLAIM", (-450, 100), (300, 110), call("Claim"), color=GREEN,
                           amin=(0.5, 0), amax=(0.5, 0)),
                    button("Double", "2X (VIDEO)", (-130, 100), (300, 110), call("DoubleWithAds"),
                           amin=(0.5, 0), amax=(0.5, 0)),
                    button("Next Day", "NEXT DAY (VIDEO)", (220, 100), (360, 110), call("ClaimNextWithAds"),
                           amin=(0.5, 0), amax=(0.5, 0), font=34),
                    button("Close", "CLOSE", (540, 100), (240, 110), call("Close"), color=LIGHT,
                           amin=(0.5, 0), amax=(0.5, 0)),
                ])
    dialog = node("Daily Reward", active=False, comps=[kit.fill(), comp("Image", {"color": DIM,
                                                                                  "raycastTarget": True})],
                  children=[box])
    fields = {"rewards": DAILY_CASH, "walletKey": WALLET, "panel": DAILY, "days": [f for _, f in cells],
              "claimButton": DAILY + "/Panel/Claim", "doubleButton": DAILY + "/Panel/Double",
              "claimNextButton": DAILY + "/Panel/Next Day", "closeButton": DAILY + "/Panel/Close",
              "infoText": DAILY + "/Panel/Info", "badge": MAIN_PANEL + "/Daily Button/Badge"}
    keeper = node("Rewards", comps=[kit.fill(), comp("DailyRewardsPanel", fields)])
    return dialog, keeper


def _child(doc, name):
    for c in doc.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit("tools/menu_rewards.py: the main menu has no '%s' under '%s'" % (name, doc.get("name")))


def add_to_main(scene):
    """Adds the chest, the daily button, the calendar's panel and its keeper
    to the main menu scene document (in place) and returns it."""
    menu = next((o for o in scene["objects"] if o.get("name") == MENU), None)
    if menu is None:
        raise SystemExit("tools/menu_rewards.py: the main menu has no '%s' canvas" % MENU)
    panels = _child(menu, "Panels")
    main = _child(panels, "Main Panel")
    main.setdefault("children", []).extend([chest(), daily_button()])
    dialog, keeper = daily_panel()
    slot = _child(panels, "Daily Reward")
    slot.clear()
    slot.update(dialog)
    # Before the loading screen, which must cover everything when a level starts.
    kids = menu["children"]
    at = next((i for i, c in enumerate(kids) if c.get("name") == "Loading"), len(kids))
    kids.insert(at, keeper)
    return scene
