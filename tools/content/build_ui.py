"""The game's UI content: screens, pop-ups, the gameplay HUD and their animations,
laid out for a 1080 x 1920 reference canvas."""
from content_lib import *

WHITE, DARK, PANEL = "#FFFFFF", "#1B2430", "#2E3B4E"
GOLD, GREEN, RED, GREY = "#FFC93C", "#4CC36A", "#E5533D", "#00000099"
# Where the level-up announcement shows, above the middle of the screen.
LEVEL_UP_Y = 300


def write_animations():
    pulse = [(0, (1, 1, 1)), (0.1, (0.88, 0.88, 1)), (0.3, (1, 1, 1))]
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
            track("Content", "anchoredPosition", [(0, (0, LEVEL_UP_Y)), (1.2, (0, LEVEL_UP_Y)), (2, (0, LEVEL_UP_Y + 220))])])]))
    write_asset("Animations/UI/SpeedNeedle", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "ArrowLefttoRight", "states": [state("ArrowLefttoRight", "sweep")]}],
        [clip("sweep", 1, tracks=[track("", "localEulerAngles", [(0, (0, 0, 90)), (1, (0, 0, -90))])])]))
    write_asset("Animations/UI/SpeedGauge", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "LowSpeed", "states": [state("LowSpeed", "low"), state("FullSpeed", "full")]}],
        [clip("low", 0.5, tracks=[track("", "color", [(0, (0.35, 0.75, 1, 1))])]),
         clip("full", 0.5, tracks=[track("", "color", [(0, (1, 0.35, 0.25, 1))])])]))
    write_asset("Animations/UI/PopUp", "Engine.AnimatorController", controller(
        [{"name": "Base Layer", "defaultState": "Intro", "states": [state("Intro", "intro"), state("Outro", "outro")]}],
        [clip("intro", 0.35, tracks=[track("", "localScale", [(0, (0.5, 0.5, 1)), (0.25, (1.05, 1.05, 1)), (0.35, (1, 1, 1))])]),
         clip("outro", 0.25, tracks=[track("", "localScale", [(0, (1, 1, 1)), (0.25, (0.1, 0.1, 1))])])]))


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


def write_button_vfx():
    # Sparks around the title only: the new price below stays readable.
    write_template("Prefabs/UI/UpgradeVfx", obj("UpgradeVfx", [image(color=GOLD + "00")],
        [obj("Spark " + str(i), [image(color=GOLD)],
             transform=rect(pos=(dx, dy), size=(24, 24))) for i, (dx, dy) in enumerate([(-120, 85), (120, 85), (-80, 118), (80, 118)])],
        transform=rect(pos=(0, 0), size=(300, 200))))


def upgrade_button(key, title, track_type, x):
    p = key
    return obj(title + " Button", [
        image(p + "Image", PANEL, hit=True),
        animator(p + "Animator", "Animations/UI/UpgradeButton"),
        ui_animator(p + "Anim", ["ButtonIdle", "ButtonPressed"], p + "Animator"),
        button(p + "Click", p + "Upgrade", "OnButtonPress"),
        comp("UpgradeButton", p + "Upgrade", m_type=track_type, m_cost=ref(p + "Cost"), m_level=ref(p + "Level"),
             m_greyedOut=ref(p + "Grey"), m_vfx=template("Prefabs/UI/UpgradeVfx"), m_ftue=ref(p + "Hint"))],
        # The greyed look darkens the panel under the labels, so they stay readable.
        [obj("GreyedOut", [image(p + "GreyImage", GREY)], ident=p + "Grey", active=False, transform=stretch()),
         label("Title", p + "Title", title, rect((0, 1), (1, 1), (0, -10), (0, 60), (0.5, 1)), size=44, bold=True),
         label("Level", p + "Level", "", rect((0, 0.5), (1, 0.5), (0, 0), (0, 60)), size=50, color=GOLD),
         label("Cost", p + "Cost", "", rect((0, 0), (1, 0), (0, 12), (0, 60), (0.5, 0)), size=48),
         obj("Hint", [image(p + "HintImage", GREEN)],
             [label("Text", p + "HintText", "Tap!", stretch(), size=40, bold=True)],
             ident=p + "Hint", active=False, transform=rect((0.5, 1), pos=(0, 8), size=(160, 70), pivot=(0.5, 0)))],
        ident=p + "Button", transform=rect((0.5, 0), pos=(x, 20), size=(320, 240), pivot=(0.5, 0)))


def xp_bar():
    return obj("XPBar", [
        animator("xpAnimator", "Animations/UI/XPBar"),
        ui_animator("xpAnim", ["XPBarIdle", "XPBarLevelUp"], "xpAnimator"),
        comp("XPBar", "xpBar", m_levelText=ref("xpLevel"), m_nextLevelText=ref("xpNext"),
             m_progressImage=ref("xpFill"), m_prefix="Lvl", m_suffix="")],
        [obj("Background", [image(color=DARK)], transform=stretch()),
         obj("Fill", [image("xpFill", GREEN, type=FILLED, fillMethod=HORIZONTAL, fillAmount=0)],
             transform=rect((0, 0), (1, 1), (0, 0), (-360, -16))),
         # Wide enough for "Lvl 30" on one line at a phone's size.
         label("Level", "xpLevel", "", rect((0, 0), (0, 1), (8, 0), (170, 0), (0, 0.5)), size=40, align=MIDDLE_LEFT, bold=True),
         label("NextLevel", "xpNext", "", rect((1, 0), (1, 1), (-8, 0), (170, 0), (1, 0.5)), size=40, align=MIDDLE_RIGHT, bold=True)],
        ident="xpBarObject", transform=rect((0.5, 1), pos=(0, -150), size=(820, 80), pivot=(0.5, 1)))


def speedometre():
    return obj("Speedometre", [
        image(color=DARK),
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
                m_buttons=[ref(k + "Button") for k in keys], m_hints=[ref(k + "Hint") for k in keys])


def game_screen():
    return obj("GameScreen", [comp("GameScreen", "gameScreen", m_screenID=2, popUp=template("Prefabs/Popups/LevelUpPopUp")),
                              comp("FTUE", "tapHintController", visual=ref("tapHint")), hud_layout()], [
        obj("Bank", [image(color=DARK + "CC")],
            [label("Money", "bankText", "$0", stretch(), size=80, bold=True, color=GOLD),
             obj("Display", [comp("BankDisplay", "bankDisplay", m_bankDisplay=ref("bankText"), m_prefix="$")])],
            ident="bankPanel", transform=rect((0.5, 1), pos=(0, -20), size=(640, 110), pivot=(0.5, 1))),
        xp_bar(),
        speedometre(),
        obj("TapHint", [image("tapHintImage", DARK + "AA")],
            [label("Text", "tapHintText", "Tap anywhere to speed up!", stretch(), size=56, bold=True)],
            ident="tapHint", transform=rect((0.5, 1), pos=(0, -250), size=(860, 110), pivot=(0.5, 1))),
        obj("UpgradeButtons", children=[
            upgrade_button("size", "Rooms", 0, -332),
            upgrade_button("price", "Price", 1, 0),
            upgrade_button("speed", "Speed", 2, 332)], transform=stretch())],
        transform=stretch())


def level_up_pop_up():
    # Dims the whole screen while it shows; nothing in it catches the pointer, so
    # tapping goes on through it.
    return obj("LevelUpPopUp", [
        animator("popAnimator", "Animations/UI/LevelUpPopUp"),
        ui_animator("popAnim", ["LevelUpIntro"], "popAnimator"),
        comp("LevelUpPopUp", "levelUpPopUp", m_anim=ref("popAnim"), m_money=ref("popMoney"))],
        [obj("Shade", [image(color="#00000055")], transform=stretch()),
         obj("Content", [image(color=PANEL + "E6")], [
            label("Title", "popTitle", "LEVEL UP!", rect((0, 1), (1, 1), (0, -20), (0, 110), (0.5, 1)), size=80, bold=True, color=GOLD),
            label("Money", "popMoney", "+ $0", rect((0, 0), (1, 0), (0, 30), (0, 110), (0.5, 0)), size=72, bold=True)],
            transform=rect((0.5, 0.5), pos=(0, LEVEL_UP_Y), size=(700, 280)))],
        transform=stretch())


def closing_pop_up(name, type_name, title, body, close_method):
    # Only the close control catches the pointer, so taps elsewhere still reach the touch area.
    fields = {"m_bodyText": ref("body")} if type_name == "PLCore.UI.PopUpInfo" else {}
    return obj(name, [
        animator("animator", "Animations/UI/PopUp"),
        ui_animator("anim", ["Intro", "Outro"], "animator"),
        comp(type_name, "popUp", **fields)],
        [obj("Shade", [image(color="#00000055")], transform=stretch()),
         obj("Panel", [image(color=PANEL)],
             # Narrow enough for a phone held upright; a long title takes two lines.
             [label("Title", "title", title, rect((0, 1), (1, 1), (0, -30), (-60, 180), (0.5, 1)), size=70, bold=True, color=GOLD),
              label("Body", "body", body, rect((0, 0.5), (1, 0.5), (0, -10), (-80, 220)), size=46),
              obj("Close", [image("closeImage", GREEN, hit=True), button("closeButton", "popUp", close_method)],
                  [label("Text", "closeText", "OK", stretch(), size=56, bold=True)],
                  transform=rect((0.5, 0), pos=(0, 40), size=(320, 120), pivot=(0.5, 0)))],
             transform=rect((0.5, 0.5), pos=(0, 0), size=(740, 740)))],
        transform=stretch())


def away_pop_up():
    # Only the collect control catches the pointer, so taps elsewhere still reach the touch area.
    return obj("AwayPopUp", [
        animator("animator", "Animations/UI/PopUp"),
        ui_animator("anim", ["Intro", "Outro"], "animator"),
        comp("AwayPopUp", "popUp", m_timeText=ref("awayTime"), m_amountText=ref("awayAmount"), m_countSeconds=1.5)],
        [obj("Shade", [image(color="#00000055")], transform=stretch()),
         obj("Panel", [image(color=PANEL)],
             [label("Title", "title", "While you were away", rect((0, 1), (1, 1), (0, -30), (-60, 110), (0.5, 1)),
                    size=66, bold=True, color=GOLD),
              label("Time", "awayTime", "", rect((0, 1), (1, 1), (0, -150), (-80, 80), (0.5, 1)), size=44),
              label("Amount", "awayAmount", "+ $0", rect((0, 0.5), (1, 0.5), (0, 10), (-80, 130)), size=96,
                    bold=True, color=GOLD),
              obj("Collect", [image("collectImage", GREEN, hit=True), button("collectButton", "popUp", "Collect")],
                  [label("Text", "collectText", "Collect", stretch(), size=56, bold=True)],
                  transform=rect((0.5, 0), pos=(0, 40), size=(360, 120), pivot=(0.5, 0)))],
             transform=rect((0.5, 0.5), pos=(0, 120), size=(860, 600)))],
        transform=stretch())


def simple_screen(name, type_name, screen_id, title, action, method):
    return obj(name, [comp(type_name, "screen", m_screenID=screen_id)], [
        obj("Background", [image(color=DARK, hit=True)], transform=stretch()),
        label("Title", "title", title, rect((0, 0.6), (1, 0.6), (0, 0), (0, 200)), size=110, bold=True, color=GOLD),
        obj(action + " Button", [image("actionImage", GREEN, hit=True), button("action", "screen", method)],
            [label("Text", "actionText", action, stretch(), size=64, bold=True)],
            transform=rect((0.5, 0.3), pos=(0, 0), size=(520, 160)))],
        transform=stretch())


def main():
    write_animations()
    write_disc_sprite()
    write_button_vfx()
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
