"""The game's UI content: screens, pop-ups, the gameplay HUD and their animations,
laid out for a 1080 x 1920 reference canvas."""
import math

from content_lib import *

WHITE, DARK, PANEL = "#FFFFFF", "#1B2430", "#2E3B4E"
GOLD, GREEN, RED, GREY = "#FFC93C", "#4CC36A", "#E5533D", "#4A5264D9"
# Buttons that can be pressed: a bright face standing on a darker lip.
FACE, LIP = "#3F7EEA", "#24498F"
GREEN_LIP, RED_LIP = "#2A7A40", "#9A3325"
SOFT_SHADOW = "#0000004D"


def rounded(radius, shadow=None, shadow_colour=SOFT_SHADOW, offset=(0, -10)):
    """Fields of a rounded image with an optional shadow (`shadow` its blur)."""
    f = {"cornerRadius": radius}
    if shadow:
        f.update(shadowSize=shadow, shadowColor=shadow_colour, shadowOffset=list(offset))
    return f


def raised(radius, lip=LIP):
    """A pressable face: rounded, standing on a crisp lip of the darker colour."""
    return rounded(radius, 4, lip, (0, -12))

# Where the level-up announcement shows, above the middle of the screen.
LEVEL_UP_Y = 300


def write_animations():
    # A press squashes the button flat, then it springs back a little past its size.
    pulse = [(0, (1, 1, 1)), (0.07, (1.07, 0.84, 1)), (0.17, (0.96, 1.06, 1)), (0.3, (1, 1, 1))]
    write_asset("Animations/UI/UpgradeButton", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "ButtonIdle", "states": [
            state("ButtonIdle", "idle"),
            state("ButtonPressed", "pressed", [{"to": "ButtonIdle", "exitTime": 1}])]}],
        [clip("idle", 1, True), clip("pressed", 0.3, tracks=[track("", "localScale", pulse)])]))
    write_asset("Animations/UI/XPBar", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "XPBarIdle", "states": [
            state("XPBarIdle", "idle"), state("XPBarLevelUp", "full")]}],
        [clip("idle", 1, True, [track("", "localScale", [(0, (1, 1, 1))])]),
         clip("full", 0.8, True, [track("", "localScale", [(0, (1, 1, 1)), (0.4, (1.06, 1.06, 1)), (0.8, (1, 1, 1))])])]))
    write_asset("Animations/UI/LevelUpButton", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "Wobble", "states": [state("Wobble", "wobble")]}],
        [clip("wobble", 1, True, [track("", "localEulerAngles", [(0, (0, 0, 0)), (0.25, (0, 0, 6)),
                                                                (0.75, (0, 0, -6)), (1, (0, 0, 0))])])]))
    write_asset("Animations/UI/LevelUpPopUp", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "Rest", "states": [state("Rest"), state("LevelUpIntro", "intro")]}],
        [clip("intro", 2, tracks=[
            track("Content", "localScale", [(0, (0.2, 0.2, 1)), (0.25, (1.15, 1.15, 1)), (0.4, (1, 1, 1))]),
            track("Content", "anchoredPosition", [(0, (0, LEVEL_UP_Y)), (1.2, (0, LEVEL_UP_Y)), (2, (0, LEVEL_UP_Y + 220))])]
            + confetti_tracks())]))
    write_asset("Animations/UI/SpeedNeedle", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "ArrowLefttoRight", "states": [state("ArrowLefttoRight", "sweep")]}],
        [clip("sweep", 1, tracks=[track("", "localEulerAngles", [(0, (0, 0, 90)), (1, (0, 0, -90))])])]))
    write_asset("Animations/UI/SpeedGauge", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "LowSpeed", "states": [state("LowSpeed", "low"), state("FullSpeed", "full")]}],
        [clip("low", 0.5, tracks=[track("", "color", [(0, (0.35, 0.75, 1, 1))])]),
         clip("full", 0.5, tracks=[track("", "color", [(0, (1, 0.35, 0.25, 1))])])]))
    write_asset("Animations/UI/PopUp", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "Intro", "states": [state("Intro", "intro"), state("Outro", "outro")]}],
        # The panel grows and shrinks; the shade behind it keeps dimming the whole screen.
        [clip("intro", 0.35, tracks=[track("Panel", "localScale", [(0, (0.5, 0.5, 1)), (0.25, (1.05, 1.05, 1)), (0.35, (1, 1, 1))])]),
         clip("outro", 0.25, tracks=[track("Panel", "localScale", [(0, (1, 1, 1)), (0.25, (0.1, 0.1, 1))])])]))


DISC_SIZE = 128


def write_disc_sprite():
    """A white disc with a soft edge, tinted by the images that use it (the speedometer's dial)."""
    centre = (DISC_SIZE - 1) / 2

    def pixel(x, y):
        distance = ((x - centre) ** 2 + (y - centre) ** 2) ** 0.5
        alpha = max(0.0, min(1.0, centre - distance + 0.5))
        return (255, 255, 255, int(round(alpha * 255)))

    write_png("textures/Disc.png", DISC_SIZE, DISC_SIZE, pixel)
    write_asset("Sprites/Disc", "Engine.Sprite", {"texture": "textures/Disc.png", "rect": [0, 0, DISC_SIZE, DISC_SIZE]})


GEAR_SIZE = 128


def write_gear_sprite():
    """A white gear (eight teeth round a hole), tinted by the image that uses it: the settings button."""
    import math
    centre = (GEAR_SIZE - 1) / 2

    def pixel(x, y):
        dx, dy = x - centre, y - centre
        distance = math.hypot(dx, dy)
        angle = math.atan2(dy, dx)
        tooth = 0.5 + 0.5 * math.tanh(6 * math.cos(8 * angle))
        outer = GEAR_SIZE * (0.36 + 0.12 * tooth)
        inner = GEAR_SIZE * 0.15
        alpha = max(0.0, min(1.0, outer - distance + 0.5, distance - inner + 0.5))
        return (255, 255, 255, int(round(alpha * 255)))

    write_png("textures/Gear.png", GEAR_SIZE, GEAR_SIZE, pixel)
    write_asset("Sprites/Gear", "Engine.Sprite", {"texture": "textures/Gear.png", "rect": [0, 0, GEAR_SIZE, GEAR_SIZE]})


def write_button_vfx():
    # Round sparks round the button's rim, glowing: the labels in the middle stay readable.
    sparks = [(-150, 95), (150, 95), (-95, 128), (95, 128), (-160, -20), (160, -20), (-120, -125), (120, -125)]
    write_template("Prefabs/UI/UpgradeVfx", obj("UpgradeVfx", [image(color=GOLD + "00")],
        [obj("Spark " + str(i), [image(color="#FFF3B0", **rounded(13, 18, GOLD + "B0", (0, 0)))],
             transform=rect(pos=(dx, dy), size=(26, 26))) for i, (dx, dy) in enumerate(sparks)],
        transform=rect(pos=(0, 0), size=(300, 200))))


# ---- icons -------------------------------------------------------------------------
# Drawn as signed distance fields (negative inside) with a pixel of anti-aliasing,
# white or in their own colours, at ICON_SIZE pixels.
ICON_SIZE = 96


def _box(px, py, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(px - cx) - hw + r, abs(py - cy) - hh + r
    return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def _circle(px, py, cx, cy, r):
    return math.hypot(px - cx, py - cy) - r


def _polygon(px, py, points):
    """Signed distance to a simple polygon given as (x, y) points."""
    d = float("inf")
    inside = False
    n = len(points)
    for i in range(n):
        ax, ay = points[i]
        bx, by = points[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        wx, wy = px - ax, py - ay
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
        d = min(d, math.hypot(wx - ex * t, wy - ey * t))
        if (ay > py) != (by > py) and px < ax + (py - ay) * ex / ey:
            inside = not inside
    return -d if inside else d


def _icon(name, layers):
    """`layers`: (colour (r, g, b), distance function of (u, v) in 0..1, v down), bottom first."""
    px = 1.0 / ICON_SIZE

    def pixel(x, y):
        u, v = (x + 0.5) / ICON_SIZE, (y + 0.5) / ICON_SIZE
        r = g = b = a = 0.0
        for colour, dist in layers:
            c = min(max(0.5 - dist(u, v) / px, 0.0), 1.0)
            if c <= 0:
                continue
            out = c + a * (1 - c)
            r = (colour[0] * c + r * a * (1 - c)) / out
            g = (colour[1] * c + g * a * (1 - c)) / out
            b = (colour[2] * c + b * a * (1 - c)) / out
            a = out
        return tuple(int(round(ch * 255)) for ch in (r, g, b, a))

    write_png("textures/Icon" + name + ".png", ICON_SIZE, ICON_SIZE, pixel)
    write_asset("Sprites/Icon" + name, "Engine.Sprite", {"texture": "textures/Icon" + name + ".png",
                                                       "rect": [0, 0, ICON_SIZE, ICON_SIZE]})
    return "Sprites/Icon" + name


GOLD_RGB, GOLD_DARK, GOLD_LIGHT = (1.0, 0.79, 0.24), (0.85, 0.55, 0.1), (1.0, 0.9, 0.55)
WHITE_RGB, RED_RGB = (1.0, 1.0, 1.0), (0.92, 0.25, 0.28)


# The upgrade tracks' icons by track number.
ICONS = {0: "Rooms", 1: "Price", 2: "Speed"}

# Confetti of the level-up: pieces bursting out of the panel's middle, spinning
# and falling as they fade. (colour, end of the burst x, y, spin in degrees)
CONFETTI_COLOURS = ["#4D8CFF", "#59CC59", "#FFCC38", "#F2545B", "#FFFFFF", "#B072F5"]
CONFETTI = [(CONFETTI_COLOURS[i % len(CONFETTI_COLOURS)],
             round(math.cos(math.radians(a)) * r), round(math.sin(math.radians(a)) * r * 0.8 + 120), spin)
            for i, (a, r, spin) in enumerate([(10, 470, 400), (35, 420, -380), (60, 380, 520), (85, 330, -460),
                                              (110, 360, 300), (135, 420, -520), (160, 480, 440), (185, 430, -300),
                                              (-20, 400, 360), (-45, 300, -420), (200, 360, 500), (70, 250, -340),
                                              (120, 240, 380), (95, 460, -500)])]


def confetti():
    return [obj("Piece " + str(i), [image(color=colour, cornerRadius=5)],
                transform=rect(pos=(0, 0), size=(22 if i % 2 else 30, 40 if i % 2 else 18)))
            for i, (colour, _, _, _) in enumerate(CONFETTI)]


def confetti_tracks():
    out = []
    for i, (colour, x, y, spin) in enumerate(CONFETTI):
        path = "Content/Confetti/Piece " + str(i)
        out.append(track(path, "anchoredPosition", [(0, (0, 0)), (0.35, (x, y)), (2, (x * 1.15, y - 520))]))
        out.append(track(path, "localEulerAngles", [(0, (0, 0, 0)), (2, (0, 0, spin))]))
        out.append(track(path, "localScale", [(0, (0, 0, 1)), (0.1, (1, 1, 1)), (1.5, (1, 1, 1)), (2, (0, 0, 1))]))
    return out


def write_icons():
    # A gold coin with a rim and a shine.
    _icon("Coin", [(GOLD_DARK, lambda u, v: _circle(u, v, 0.5, 0.5, 0.46)),
                   (GOLD_RGB, lambda u, v: _circle(u, v, 0.5, 0.47, 0.4)),
                   (GOLD_DARK, lambda u, v: _box(u, v, 0.5, 0.47, 0.07, 0.22, 0.05)),
                   (GOLD_LIGHT, lambda u, v: _circle(u, v, 0.34, 0.3, 0.07))])
    # Rooms: a little hospital with a red cross on its front.
    house = [(0.12, 0.5), (0.5, 0.12), (0.88, 0.5), (0.8, 0.5), (0.8, 0.88), (0.2, 0.88), (0.2, 0.5)]
    _icon("Rooms", [(WHITE_RGB, lambda u, v: _polygon(u, v, house) - 0.02),
                    (RED_RGB, lambda u, v: min(_box(u, v, 0.5, 0.64, 0.16, 0.05), _box(u, v, 0.5, 0.64, 0.05, 0.16)))])
    # Price: a tag with a hole, tilted.
    c, s = math.cos(math.radians(45)), math.sin(math.radians(45))

    def tag(u, v):
        x, y = u - 0.5, v - 0.5
        x, y = x * c - y * s, x * s + y * c
        body = _polygon(x, y, [(-0.36, -0.15), (0.18, -0.15), (0.36, 0.0), (0.18, 0.15), (-0.36, 0.15)]) - 0.03
        return max(body, -_circle(x, y, 0.17, 0.0, 0.05))
    _icon("Price", [(WHITE_RGB, tag)])
    # Speed: a lightning bolt.
    bolt = [(0.58, 0.06), (0.22, 0.54), (0.46, 0.54), (0.38, 0.94), (0.78, 0.4), (0.53, 0.4)]
    _icon("Speed", [(WHITE_RGB, lambda u, v: _polygon(u, v, bolt) - 0.015)])



def upgrade_button(key, title, track_type, x):
    p = key
    return obj(title + " Button", [
        image(p + "Image", FACE, hit=True, **raised(36)),
        animator(p + "Animator", "Animations/UI/UpgradeButton"),
        ui_animator(p + "Anim", ["ButtonIdle", "ButtonPressed"], p + "Animator"),
        button(p + "Click", p + "Upgrade", "OnButtonPress"),
        comp("UpgradeButton", p + "Upgrade", m_type=track_type, m_cost=ref(p + "Cost"), m_level=ref(p + "Level"),
             m_greyedOut=ref(p + "Grey"), m_vfx=template("Prefabs/UI/UpgradeVfx"), m_ftue=ref(p + "Hint"))],
        # The greyed look darkens the panel under the labels, so they stay readable.
        # Muted, not hidden: a grey over the face (and its lip) under the labels.
        [obj("GreyedOut", [image(p + "GreyImage", GREY, cornerRadius=36)], ident=p + "Grey", active=False,
             transform=rect((0, 0), (1, 1), (0, -6), (0, 12))),
         obj("Icon", [image(p + "Icon", WHITE, sprite="Sprites/Icon" + ICONS[track_type], preserveAspect=True)],
             transform=rect((0, 1), pos=(14, -12), size=(62, 62), pivot=(0, 1))),
         # Centred in the room right of the icon, so a narrow button's title never runs under it.
         label("Title", p + "Title", title, rect((0, 1), (1, 1), (36, -10), (-92, 60), (0.5, 1)), size=44, bold=True),
         label("Level", p + "Level", "", rect((0, 0.5), (1, 0.5), (0, 0), (0, 60)), size=50, color=GOLD),
         label("Cost", p + "Cost", "", rect((0, 0), (1, 0), (0, 12), (0, 60), (0.5, 0)), size=48),
         obj("Hint", [image(p + "HintImage", GREEN, **raised(35, GREEN_LIP))],
             [label("Text", p + "HintText", "Tap!", stretch(), size=40, bold=True)],
             ident=p + "Hint", active=False, transform=rect((0.5, 1), pos=(0, 8), size=(160, 70), pivot=(0.5, 0)))],
        ident=p + "Button", transform=rect((0.5, 0), pos=(x, 20), size=(320, 240), pivot=(0.5, 0)))


def xp_bar():
    return obj("XPBar", [
        animator("xpAnimator", "Animations/UI/XPBar"),
        ui_animator("xpAnim", ["XPBarIdle", "XPBarLevelUp"], "xpAnimator"),
        comp("XPBar", "xpBar", m_levelText=ref("xpLevel"), m_nextLevelText=ref("xpNext"),
             m_progressImage=ref("xpFill"), m_prefix="Lvl", m_suffix="")],
        [obj("Background", [image(color=DARK, **rounded(40, 16))], transform=stretch()),
         # Round ends, like the bar it fills.
         obj("Fill", [image("xpFill", GREEN, type=FILLED, fillMethod=HORIZONTAL, fillAmount=0, cornerRadius=40)],
             transform=rect((0, 0), (1, 1), (0, 0), (-360, -16))),
         # Wide enough for "Lvl 30" on one line at a phone's size.
         label("Level", "xpLevel", "", rect((0, 0), (0, 1), (8, 0), (170, 0), (0, 0.5)), size=40, align=MIDDLE_LEFT, bold=True),
         label("NextLevel", "xpNext", "", rect((1, 0), (1, 1), (-8, 0), (170, 0), (1, 0.5)), size=40, align=MIDDLE_RIGHT, bold=True)],
        ident="xpBarObject", transform=rect((0.5, 1), pos=(0, -150), size=(820, 80), pivot=(0.5, 1)))


def speedometre():
    return obj("Speedometre", [
        image(color=DARK, **rounded(40, 16)),
        comp("Speedometre", "speedometre", m_animArrow=ref("needleAnimator"), m_bar=ref("speedBar"),
             m_gauage=ref("gaugeAnim"), m_minSpeed=ref("speedMin"), m_maxSpeed=ref("speedMax"))],
        # The dial: the top half of a disc around the needle's pivot, coloured by the speed.
        [obj("Gauge", [image("gaugeImage", "#59BFFF", sprite="Sprites/Disc", type=FILLED, fillMethod=RADIAL,
                             fillOrigin=ORIGIN_LEFT, fillClockwise=True, fillAmount=0.5),
                       animator("gaugeAnimator", "Animations/UI/SpeedGauge"),
                       ui_animator("gaugeAnim", ["LowSpeed", "FullSpeed"], "gaugeAnimator")],
             transform=rect((0.5, 0), pos=(0, 50), size=(250, 250))),
         obj("Hub", [image(color=DARK, sprite="Sprites/Disc", type=FILLED, fillMethod=RADIAL,
                           fillOrigin=ORIGIN_LEFT, fillClockwise=True, fillAmount=0.5)],
             transform=rect((0.5, 0), pos=(0, 50), size=(150, 150))),
         obj("Bar", [image("speedBar", GOLD, type=FILLED, fillMethod=HORIZONTAL, fillAmount=0)],
             transform=rect((0, 0), (1, 0), (0, 10), (-140, 24), (0.5, 0))),
         obj("Needle", [image(color=WHITE), animator("needleAnimator", "Animations/UI/SpeedNeedle")],
             transform=rect((0.5, 0), pos=(0, 50), size=(10, 118), pivot=(0.5, 0))),
         label("Min", "speedMin", "", rect((0, 0), pos=(10, 4), size=(60, 40), pivot=(0, 0)), size=32, align=MIDDLE_LEFT),
         label("Max", "speedMax", "", rect((1, 0), pos=(-10, 4), size=(60, 40), pivot=(1, 0)), size=32, align=MIDDLE_RIGHT)],
        ident="speedometreObject", transform=rect((0, 0), pos=(20, 350), size=(320, 190), pivot=(0, 0)))


def hud_layout():
    # Places the panels for the screen's shape (src/game/hud/layout/HudArrangement.cpp).
    keys = ["size", "price", "speed"]
    return comp("HudLayout", "hudLayout", m_bank=ref("bankPanel"), m_xpBar=ref("xpBarObject"),
                m_tapHint=ref("tapHint"), m_speedometre=ref("speedometreObject"),
                m_buttons=[ref(k + "Button") for k in keys], m_hints=[ref(k + "Hint") for k in keys],
                m_settings=ref("settingsButtonObject"))


def game_screen():
    return obj("GameScreen", [comp("GameScreen", "gameScreen", m_screenID=2, popUp=template("Prefabs/Popups/LevelUpPopUp")),
                              comp("FTUE", "tapHintController", visual=ref("tapHint")), hud_layout()], [
        obj("Bank", [image(color=DARK + "E0", **rounded(55, 16))],
            [obj("Coin", [image("bankCoin", WHITE, sprite="Sprites/IconCoin", preserveAspect=True)],
                 transform=rect((0, 0.5), pos=(22, 0), size=(84, 84), pivot=(0, 0.5))),
             obj("Money", [text("bankText", "$0", size=80, bold=True, color=GOLD)], ident="bankMoney",
                 transform=stretch()),
             # The balance swells for a moment whenever money arrives.
             obj("Display", [comp("BankDisplay", "bankDisplay", m_bankDisplay=ref("bankText"), m_prefix="$"),
                             comp("BalancePop", "balancePop", m_target=ref("bankMoney"), m_peakScale=1.15,
                                  m_duration=0.3)])],
            ident="bankPanel", transform=rect((0.5, 1), pos=(0, -20), size=(640, 110), pivot=(0.5, 1))),
        xp_bar(),
        speedometre(),
        obj("TapHint", [image("tapHintImage", DARK + "BB", **rounded(55))],
            [label("Text", "tapHintText", "Tap anywhere to speed up!", stretch(), size=56, bold=True)],
            ident="tapHint", transform=rect((0.5, 1), pos=(0, -250), size=(860, 110), pivot=(0.5, 1))),
        obj("UpgradeButtons", children=[
            upgrade_button("size", "Rooms", 0, -332),
            upgrade_button("price", "Price", 1, 0),
            upgrade_button("speed", "Speed", 2, 332)], transform=stretch()),
        settings_button()],
        transform=stretch())


def level_up_pop_up():
    # Dims the whole screen while it shows; nothing in it catches the pointer, so
    # tapping goes on through it.
    return obj("LevelUpPopUp", [
        animator("popAnimator", "Animations/UI/LevelUpPopUp"),
        ui_animator("popAnim", ["LevelUpIntro"], "popAnimator"),
        comp("LevelUpPopUp", "levelUpPopUp", m_anim=ref("popAnim"), m_money=ref("popMoney"))],
        [obj("Shade", [image(color="#00000066")], transform=stretch()),
         obj("Content", [image(color=PANEL + "F0", **rounded(60, 30))], [
            obj("Confetti", children=confetti()),
            label("Title", "popTitle", "LEVEL UP!", rect((0, 1), (1, 1), (0, -20), (0, 110), (0.5, 1)), size=80, bold=True, color=GOLD),
            label("Money", "popMoney", "+ $0", rect((0, 0), (1, 0), (0, 30), (0, 110), (0.5, 0)), size=72, bold=True)],
            transform=rect((0.5, 0.5), pos=(0, LEVEL_UP_Y), size=(700, 280)))],
        transform=stretch())


def shade(colour):
    """The dim behind a pop-up: far past the pop-up's own rect, so that a pop-up scaled
    down to fit a small screen still dims all of it."""
    return obj("Shade", [image(color=colour)], transform=rect((0, 0), (1, 1), (0, 0), (8000, 8000)))


def pop_up_fit():
    return comp("PLCore.UI.PopUpFit", m_panel=ref("panel"))


def closing_pop_up(name, type_name, title, body, close_method):
    # Only the close control catches the pointer, so taps elsewhere still reach the touch area.
    fields = {"m_bodyText": ref("body")} if type_name == "PLCore.UI.PopUpInfo" else {}
    return obj(name, [
        animator("animator", "Animations/UI/PopUp"),
        ui_animator("anim", ["Intro", "Outro"], "animator"),
        comp(type_name, "popUp", **fields),
        pop_up_fit()],
        [shade("#00000077"),
         obj("Panel", [image(color=PANEL, **rounded(60, 30))],
             # Narrow enough for a phone held upright; a long title takes two lines.
             [label("Title", "title", title, rect((0, 1), (1, 1), (0, -30), (-60, 180), (0.5, 1)), size=70, bold=True, color=GOLD),
              label("Body", "body", body, rect((0, 0.5), (1, 0.5), (0, -10), (-80, 220)), size=46),
              obj("Close", [image("closeImage", GREEN, hit=True, **raised(50, GREEN_LIP)), button("closeButton", "popUp", close_method)],
                  [label("Text", "closeText", "OK", stretch(), size=56, bold=True)],
                  transform=rect((0.5, 0), pos=(0, 40), size=(320, 120), pivot=(0.5, 0)))],
             ident="panel", transform=rect((0.5, 0.5), pos=(0, 0), size=(740, 740)))],
        transform=stretch())


def away_pop_up():
    # Only the collect control catches the pointer, so taps elsewhere still reach the touch area.
    return obj("AwayPopUp", [
        animator("animator", "Animations/UI/PopUp"),
        ui_animator("anim", ["Intro", "Outro"], "animator"),
        comp("AwayPopUp", "popUp", m_timeText=ref("awayTime"), m_amountText=ref("awayAmount"), m_countSeconds=1.5),
        pop_up_fit()],
        [shade("#00000055"),
         obj("Panel", [image(color=PANEL, **rounded(60, 30))],
             [label("Title", "title", "While you were away", rect((0, 1), (1, 1), (0, -30), (-60, 110), (0.5, 1)),
                    size=60, bold=True, color=GOLD),
              label("Time", "awayTime", "", rect((0, 1), (1, 1), (0, -150), (-60, 80), (0.5, 1)), size=40),
              label("Amount", "awayAmount", "+ $0", rect((0, 0.5), (1, 0.5), (0, 10), (-80, 130)), size=96,
                    bold=True, color=GOLD),
              obj("Collect", [image("collectImage", GREEN, hit=True, **raised(50, GREEN_LIP)), button("collectButton", "popUp", "Collect")],
                  [label("Text", "collectText", "Collect", stretch(), size=56, bold=True)],
                  transform=rect((0.5, 0), pos=(0, 40), size=(360, 120), pivot=(0.5, 0)))],
             # Narrow enough for a phone 390 dips wide held upright (780 canvas units).
             ident="panel", transform=rect((0.5, 0.5), pos=(0, 120), size=(740, 600)))],
        transform=stretch())


# The settings panel's rows, from its top: tight enough that the whole panel fits a
# phone held sideways (1080 canvas units high there), and the panel narrow enough
# for a phone 390 dips wide held upright (780 units).
SETTINGS_ROW = 90


def settings_row(name, key, y, method):
    return obj(name + " Row", [], [
        label("Name", key + "Name", name, rect((0, 0.5), pos=(40, 0), size=(420, SETTINGS_ROW), pivot=(0, 0.5)), size=50,
              align=MIDDLE_LEFT),
        obj("Switch", [image(key + "SwitchImage", DARK, hit=True, **rounded(40)), button(key + "Switch", "popUp", method)],
            [label("State", key + "State", "On", stretch(), size=48, bold=True, color=GOLD)],
            transform=rect((1, 0.5), pos=(-40, 0), size=(220, SETTINGS_ROW), pivot=(1, 0.5)))],
        transform=rect((0, 1), (1, 1), (0, y), (0, SETTINGS_ROW), (0.5, 1)))


def wide_button(name, key, method, y, colour, text, lip=LIP):
    return obj(name, [image(key + "Image", colour, hit=True, **raised(40, lip)), button(key + "Button", "popUp", method)],
               [label("Text", key + "Text", text, stretch(), size=48, bold=True)],
               ident=key, transform=rect((0.5, 1), pos=(0, y), size=(640, 100), pivot=(0.5, 1)))


def half_button(name, key, method, side, y, colour, text, lip=LIP):
    """One of two buttons side by side (`side` -1 left, 1 right)."""
    return obj(name, [image(key + "Image", colour, hit=True, **raised(40, lip)), button(key + "Button", "popUp", method)],
               [label("Text", key + "Text", text, stretch(), size=40, bold=True)],
               ident=key, transform=rect((0.5, 1), pos=(side * 172, y), size=(330, 100), pivot=(0.5, 1)))


def settings_pop_up():
    # The whole screen behind the panel is shaded but does not catch the pointer: taps
    # outside still reach the touch area, as with every pop-up of the game.
    confirm = obj("Confirm New Game", [image("confirmImage", DARK + "F2", hit=True, **rounded(60))], [
        label("Question", "confirmText", "Start a new game? Your progress is kept aside, not deleted.",
              rect((0, 0.5), (1, 0.5), (0, 120), (-80, 220)), size=50, bold=True),
        obj("Yes", [image("yesImage", RED, hit=True, **raised(50, RED_LIP)), button("yesButton", "popUp", "ConfirmNewGame")],
            [label("Text", "yesText", "New game", stretch(), size=48, bold=True)],
            transform=rect((0.5, 0.5), pos=(-170, -120), size=(300, 110))),
        obj("No", [image("noImage", GREEN, hit=True, **raised(50, GREEN_LIP)), button("noButton", "popUp", "CancelNewGame")],
            [label("Text", "noText", "Keep playing", stretch(), size=48, bold=True)],
            transform=rect((0.5, 0.5), pos=(170, -120), size=(300, 110)))],
        ident="confirmNewGame", transform=stretch())
    # Filled in with what the pasted code holds before it replaces anything.
    confirm_paste = obj("Confirm Paste", [image("confirmPasteImage", DARK + "F2", hit=True, **rounded(60))], [
        label("Question", "pasteSummary", "", rect((0, 0.5), (1, 0.5), (0, 130), (-60, 340)), size=44, bold=True),
        obj("Yes", [image("replaceImage", RED, hit=True, **raised(50, RED_LIP)), button("replaceButton", "popUp", "ConfirmPaste")],
            [label("Text", "replaceText", "Replace", stretch(), size=48, bold=True)],
            transform=rect((0.5, 0.5), pos=(-170, -140), size=(300, 110))),
        obj("No", [image("keepImage", GREEN, hit=True, **raised(50, GREEN_LIP)), button("keepButton", "popUp", "CancelPaste")],
            [label("Text", "keepText", "Keep mine", stretch(), size=48, bold=True)],
            transform=rect((0.5, 0.5), pos=(170, -140), size=(300, 110)))],
        ident="confirmPaste", transform=stretch())
    return obj("SettingsPopUp", [
        animator("animator", "Animations/UI/PopUp"),
        ui_animator("anim", ["Intro", "Outro"], "animator"),
        comp("SettingsPopUp", "popUp", m_musicState=ref("musicState"), m_effectsState=ref("effectsState"),
             m_vibrationState=ref("vibrationState"), m_boostState=ref("boostState"),
             m_confirmNewGame=ref("confirmNewGame"), m_newGameButton=ref("newGame"),
             m_transferStatus=ref("transferStatus"), m_pasteButton=ref("pasteProgress"),
             m_confirmPaste=ref("confirmPaste"), m_pasteSummary=ref("pasteSummary")),
        pop_up_fit()],
        [shade("#00000055"),
         obj("Panel", [image(color=PANEL, hit=True, **rounded(60, 30))],
             [label("Title", "title", "Settings", rect((0, 1), (1, 1), (0, -25), (-60, 100), (0.5, 1)),
                    size=70, bold=True, color=GOLD),
              settings_row("Music", "music", -130, "ToggleMusic"),
              settings_row("Effects", "effects", -230, "ToggleEffects"),
              settings_row("Vibration", "vibration", -330, "ToggleVibration"),
              settings_row("Hold to boost", "boost", -430, "ToggleBoost"),
              label("Boost Hint", "boostHint", "Holding a finger down counts as 3 taps a second",
                    rect((0, 1), (1, 1), (0, -525), (-40, 50), (0.5, 1)), size=28, color="#C8D2E0"),
              half_button("Copy Progress", "copyProgress", "CopyProgress", -1, -590, FACE, "Copy progress"),
              half_button("Paste Progress", "pasteProgress", "PasteProgress", 1, -590, FACE, "Paste progress"),
              # Three lines: a refusal says why.
              label("Transfer Status", "transferStatus", "", rect((0, 1), (1, 1), (0, -697), (-40, 100), (0.5, 1)),
                    size=28, color="#C8D2E0"),
              wide_button("New Game", "newGame", "AskNewGame", -805, RED, "New game", RED_LIP),
              obj("Close", [image("closeImage", GREEN, hit=True, **raised(50, GREEN_LIP)), button("closeButton", "popUp", "CloseSettings")],
                  [label("Text", "closeText", "Close", stretch(), size=56, bold=True)],
                  transform=rect((0.5, 0), pos=(0, 30), size=(320, 110), pivot=(0.5, 0))),
              confirm, confirm_paste],
             ident="panel", transform=rect((0.5, 0.5), pos=(0, 0), size=(740, 1060)))],
        transform=stretch())


def settings_button():
    return obj("Settings Button", [
        image("settingsImage", WHITE, hit=True, sprite="Sprites/Gear"),
        button("settingsClick", "settingsButton", "OpenSettings"),
        comp("SettingsButton", "settingsButton", m_popUp=template("Prefabs/Popups/SettingsPopUp"))],
        ident="settingsButtonObject", transform=rect((1, 1), pos=(-40, -40), size=(120, 120), pivot=(1, 1)))


def simple_screen(name, type_name, screen_id, title, action, method):
    return obj(name, [comp(type_name, "screen", m_screenID=screen_id)], [
        obj("Background", [image(color=DARK, hit=True)], transform=stretch()),
        label("Title", "title", title, rect((0, 0.6), (1, 0.6), (0, 0), (0, 200)), size=110, bold=True, color=GOLD),
        obj(action + " Button", [image("actionImage", GREEN, hit=True), button("action", "screen", method)],
            [label("Text", "actionText", action, stretch(), size=64, bold=True)],
            transform=rect((0.5, 0.3), pos=(0, 0), size=(520, 160)))],
        transform=stretch())


def main():
    write_icons()
    write_animations()
    write_disc_sprite()
    write_button_vfx()
    write_gear_sprite()
    write_template("Prefabs/Popups/SettingsPopUp", settings_pop_up())
    write_template("Prefabs/Screens/GameScreen", game_screen())
    write_template("Prefabs/Popups/LevelUpPopUp", level_up_pop_up())
    write_template("Prefabs/Popups/PopUpTransition", closing_pop_up(
        "PopUpTransition", "PopUpTransition", "A bigger hospital!",
        "Your hospital has grown: new rooms are ready for more doctors.", "ClosePopUp"))
    write_template("Prefabs/Popups/AwayPopUp", away_pop_up())
    write_template("Prefabs/Popups/PopUpInfo", closing_pop_up(
        "PopUpInfo", "PLCore.UI.PopUpInfo", "Info", "", "OnClosedPopUpPressed"))
    write_template("Prefabs/Popups/PopUpForceConnection", closing_pop_up(
        "PopUpForceConnection", "PLCore.UI.PopUpForceConnection", "No connection",
        "Waiting for the network to come back...", "OnClosedPopUpPressed"))
    write_template("Prefabs/Screens/StartScreen", simple_screen(
        "StartScreen", "StartScreen", 1, "Idle Hospital", "Play", "StartGame"))
    write_template("Prefabs/Screens/LevelCompleteScreen", simple_screen(
        "LevelCompleteScreen", "LevelCompleteScreen", 8, "Level complete!", "Continue", "ResetGame"))
    write_template("Prefabs/Screens/GameOverScreenn", simple_screen(
        "GameOverScreen", "GameOverScreen", 8, "Game over", "Again", "ResetGame"))
    write_template("Prefabs/Screens/LevelSelectScreen", simple_screen(
        "LevelSelectScreen", "LevelSelectScreen", 0, "Choose a level", "Back", "OnBackPressed"))


if __name__ == "__main__":
    main()
