"""The one game scene: start-up first, then everything it activates in order."""
from content_lib import *
from build_world import BUILDING_Y, EXIT_GATE, FRONT_WALL_Z, QUEUE_FRONT, SPECIALTY_COLOURS, shape

# Start-up activates these, in this order, once every service exists.
EXECUTION_ORDER = ["eventSystem", "mainCamera", "canvas", "bank", "screenManager", "upgradeManager",
                   "xpManager", "hospitalManager", "gameManager", "offlineEarnings", "holdToBoost", "queue", "smallHospital", "hospitalExit"]

# The tuning and the level table below are explained, with the figures they give,
# in content/README.md ("Tuning").
UPGRADE_TUNING = {
    "m_hospitalSizeSettings": {"cost": {"startingValue": 150, "multiplier": 270},
                               "benefit": {"startingValue": 1, "multiplier": 1},
                               "levelSettings": {"isCapped": True, "levelCap": 9}},
    "m_priceSettings": {"cost": {"startingValue": 14, "multiplier": 3.5},
                        "benefit": {"startingValue": 3, "multiplier": 2},
                        "levelSettings": {"isCapped": False, "levelCap": 0}},
    "m_speedSettings": {"cost": {"startingValue": 12, "multiplier": 8},
                        "benefit": {"startingValue": 4.5, "multiplier": 0.3},
                        "levelSettings": {"isCapped": True, "levelCap": 60}},
    "m_levelToUnlockWorld": 4,
    "m_defaultLevel": 1,
    "m_tapMultIncreasePerTap": 0.9,
    "m_tapMultDecreasePerFrame": 0.025,
    "maxTapMult": 2.5,
    "minTapMult": 1.0,
    "maxSpeedBenefit": 14,
}
STARTING_MONEY = 30
# Time away: at least a minute to count, paid for up to two hours.
AWAY_TUNING = {"m_minAwaySeconds": 60, "m_capSeconds": 7200, "m_rateWindowSeconds": 60, "m_markInterval": 10}
# (experience to the next level, reward paid on reaching this level), level 0 first.
LEVEL_TABLE = [
    (370, 0), (930, 110), (1500, 280), (2900, 450), (6300, 870),
    (10000, 1900), (18000, 3000), (21000, 5400), (26000, 6300), (33000, 7800),
    (44000, 9900), (51000, 13000), (57000, 15000), (66000, 17000), (76000, 20000),
    (87000, 23000), (100000, 26000), (110000, 30000), (130000, 33000), (150000, 39000),
    (170000, 45000), (200000, 51000), (230000, 60000), (260000, 69000), (300000, 78000),
    (340000, 90000), (390000, 100000), (450000, 120000), (520000, 140000), (600000, 160000),
]
SMALL_VIEW = (4, 33, -15)
WIDE_VIEW = (3, 53.7, -21)
SPAWN_Z = -18
# What the camera keeps on screen, world-space boxes: every room and plot, the front
# of the queue with the patients waiting behind it, the exit door and the money
# effect over it (src/game/hud/guidance/CameraFit.hpp).
SMALL_PLAYFIELD = ((-8.9, 0, -5.5), (15.2, 3.5, 10.9))
BIG_PLAYFIELD = ((-10.5, 0, -5.5), (15.2, 3.5, 32.9))


def ease_in_out():
    return {"keys": [{"time": 0, "value": 0, "inTangent": 0, "outTangent": 0},
                     {"time": 1, "value": 1, "inTangent": 0, "outTangent": 0}]}


def inactive(o):
    o["active"] = False
    return o


def level_up_button():
    # Lives on the scene canvas beside the experience bar: the experience manager
    # shows and hides it, and the gameplay screen is only cloned at run time.
    return obj("LevelUpButton", [
        image("levelUpImage", "#FFC93C", hit=True, cornerRadius=40, shadowSize=4, shadowColor="#C0800F", shadowOffset=[0, -12]),
        animator("levelUpAnimator", "Animations/UI/LevelUpButton"),
        button("levelUpClick", "xpManagerComponent", "OnLevelUpPressed")],
        [label("Text", "levelUpText", "LEVEL UP!", stretch(), size=40, bold=True, color="#1B2430")],
        ident="levelUpButton", active=False,
        transform=rect((1, 0), pos=(-20, 380), size=(260, 110), pivot=(1, 0)))


def queue_line(spawn_z):
    """The walkway the line stands on, from where patients appear up to the front, between rope posts."""
    fx, _, fz = QUEUE_FRONT
    length = fz - spawn_z
    parts = [shape("Walkway", "Plane", (fx, BUILDING_Y, spawn_z + length / 2), "Materials/QueueLine", m_size=[1.6, 1, length]),
             shape("Front mark", "Box", (fx, 0.03, fz + 0.2), "Materials/QueuePost", m_size=[1.8, 0.05, 0.2])]
    for i in range(int(length // 3) + 1):
        for side in (-1, 1):
            parts.append(shape("Post", "Cylinder", (fx + side * 1.0, 0.45, fz - 3 * i), "Materials/QueuePost",
                               m_radius=0.08, m_height=0.9, m_segments=8))
    return obj("Queue line", children=parts)


def exit_door():
    """A green door frame in the building's right wall with a sign pointing out."""
    x, _, z = EXIT_GATE
    return obj("Exit door", children=[
        shape("Post", "Box", (x, 1.2, z - 1.8), "Materials/ExitDoor", m_size=[0.35, 2.4, 0.35]),
        shape("Post", "Box", (x, 1.2, z + 1.8), "Materials/ExitDoor", m_size=[0.35, 2.4, 0.35]),
        shape("Lintel", "Box", (x, 2.5, z), "Materials/ExitDoor", m_size=[0.45, 0.4, 3.95]),
        shape("Sign", "Box", (x, 3.15, z), "Materials/ExitDoor", m_size=[2.2, 0.9, 0.15]),
        shape("Arrow", "Box", (x - 0.15, 3.15, z - 0.09), "Materials/Sign", m_size=[1.1, 0.18, 0.05]),
        shape("Arrow head", "Box", (x + 0.3, 3.3, z - 0.09), "Materials/Sign", (0, 0, -45), m_size=[0.5, 0.16, 0.05]),
        shape("Arrow head", "Box", (x + 0.3, 3.0, z - 0.09), "Materials/Sign", (0, 0, 45), m_size=[0.5, 0.16, 0.05])])


def entrance():
    """The doorway in the building's front wall where the queue walks in: two pillars
    and, beside them, the hospital cross on a pole. Nothing spans the doorway, so
    no part of the line is hidden from the camera above."""
    x, z = QUEUE_FRONT[0], FRONT_WALL_Z
    sx = x - 2.6
    return obj("Entrance", children=[
        shape("Pillar", "Box", (x - 1.4, 0.8, z), "Materials/Entrance", m_size=[0.4, 1.6, 0.4]),
        shape("Pillar", "Box", (x + 1.4, 0.8, z), "Materials/Entrance", m_size=[0.4, 1.6, 0.4]),
        shape("Sign pole", "Cylinder", (sx, 1.1, z - 0.3), "Materials/Machine", m_radius=0.07, m_height=2.2, m_segments=6),
        shape("Sign", "Box", (sx, 2.55, z - 0.3), "Materials/Sign", m_size=[1.2, 1.1, 0.15]),
        shape("Cross", "Box", (sx, 2.55, z - 0.39), "Materials/Cross", m_size=[0.8, 0.26, 0.05]),
        shape("Cross", "Box", (sx, 2.55, z - 0.39), "Materials/Cross", m_size=[0.26, 0.8, 0.05])])


def scene():
    objects = [
        obj("Bootstrap", [comp("PLCore.Bootstrap", "bootstrap",
                               m_coreUIInterface=ref("coreUIInterface"), m_audioInterface=ref("audioInterface"),
                               m_sceneExecutionOrder=[ref(i) for i in EXECUTION_ORDER])]),
        {"template": "Prefabs/Audio/AudioInterface", "name": "AudioInterface",
         "overrides": [{"component": "PLAudio.Interface.AudioInterface", "id": "audioInterface"}]},
        obj("CoreUIInterface", [comp("PLCore.Interface.CoreUIInterface", "coreUIInterface",
                                     m_templateInfoPopUp=template("Prefabs/Popups/PopUpInfo"),
                                     m_templateForceConnectionPopUp=template("Prefabs/Popups/PopUpForceConnection"),
                                     m_canvas=ref("canvasComponent"))]),
        inactive(obj("EventSystem", [comp("UI.EventSystem"), comp("AudioAutoButton")], ident="eventSystem")),
        inactive(obj("Main Camera", [
            # Looking down at 60 degrees with a 60-degree view, every ray meets the
            # ground: the far plane reaches past the farthest corner of any screen.
            comp("Engine.Camera", m_fieldOfView=60, m_nearClipPlane=1, m_farClipPlane=1000,
                 m_backgroundColor=[0.55, 0.75, 0.9, 1]),
            comp("CameraController", m_zoomCurve=ease_in_out(), m_zoomOutPos=list(WIDE_VIEW)),
            comp("CameraFit", m_smallMin=list(SMALL_PLAYFIELD[0]), m_smallMax=list(SMALL_PLAYFIELD[1]),
                 m_bigMin=list(BIG_PLAYFIELD[0]), m_bigMax=list(BIG_PLAYFIELD[1]))],
            ident="mainCamera", transform=place(SMALL_VIEW, (60, 0, 0)))),
        # A warm sun, a cool sky and warm light bounced off the grass.
        obj("Sun", [comp("Engine.Light", m_color=[1, 0.95, 0.86, 1], m_intensity=0.72,
                         m_ambientColor=[0.44, 0.47, 0.55, 1], m_groundColor=[0.32, 0.3, 0.26, 1])],
            transform=place((0, 20, 0), (50, -30, 0))),
        inactive(obj("Canvas", [
            comp("UI.Canvas", "canvasComponent"),
            # Follow the width: on phones taller than 9:16 the HUD keeps its full width
            # and gains height, instead of growing wider than the screen.
            comp("UI.CanvasScaler", uiScaleMode=1, referenceResolution=[1080, 1920], screenMatchMode=0,
                 matchWidthOrHeight=0)], [
            # Behind everything else on the canvas: a press anywhere the HUD leaves free.
            obj("TouchArea", [image("touchImage", "#FFFFFF00", hit=True), comp("PLGameplay.TouchArea")],
                transform=stretch()),
            level_up_button()],
            ident="canvas", transform={"type": "UI.RectTransform"})),
        inactive(obj("Bank", [comp("PLGameplay.SimpleBank")], ident="bank")),
        inactive(obj("ScreenManager", [comp("UI.ScreenManager")], ident="screenManager")),
        inactive(obj("UpgradeManager", [comp("UpgradeManager", **UPGRADE_TUNING)], ident="upgradeManager")),
        inactive(obj("XPManager", [comp("XPManager", "xpManagerComponent", m_button=ref("levelUpButton"),
                                        m_xpData="Economy/HospitalLevels", m_accumulativeXP=False)],
                     ident="xpManager")),
        inactive(obj("HospitalManager", [comp("HospitalManager", m_bigHospital=template("Prefabs/Hospital/BigHospital"),
                                              m_drColour=[{"specialty": s, "colour": c} for s, c in SPECIALTY_COLOURS.items()])],
                     ident="hospitalManager")),
        inactive(obj("GameManager", [comp("GameManager", m_canvas=ref("canvasComponent"), m_startingMoney=STARTING_MONEY)],
                     ident="gameManager")),
        inactive(obj("OfflineEarnings", [comp("OfflineEarnings", m_popUp=template("Prefabs/Popups/AwayPopUp"), **AWAY_TUNING)],
                     ident="offlineEarnings")),
        inactive(obj("HoldToBoost", [comp("HoldToBoost", m_tapsPerSecond=3)], ident="holdToBoost")),
        inactive(obj("Queue", [comp("Queue", m_spawnPoint=ref("spawnPoint"), m_patient=template("Prefabs/Characters/Patient"),
                                    m_maxPatients=20, m_startSpawnTime=2.0)],
                     [obj("Spawn point", ident="spawnPoint", transform=place((0, 0, SPAWN_Z)))],
                     ident="queue")),
        queue_line(SPAWN_Z),
        entrance(),
        exit_door(),
        {"template": "Prefabs/Hospital/SmallHospital", "name": "Small hospital", "id": "smallHospital", "active": False},
        inactive(obj("Hospital exit", [
            comp("Engine.BoxCollider", m_isTrigger=True, m_size=[1, 2, 3]),
            comp("HospitalExit"),
            comp("Engine.MeshFilter", m_shape="Box", m_size=[1, 0.05, 3]),
            comp("Engine.MeshRenderer", m_material="Materials/Exit")],
            ident="hospitalExit", transform=place(EXIT_GATE))),
    ]
    return {"objects": objects}


def main():
    write_json("scenes/Main.json", scene())
    write_asset("Economy/HospitalLevels", "PLGameplay.ExpData",
                {"levelData": [{"nextLevelXP": xp, "reward": reward} for xp, reward in LEVEL_TABLE]})


if __name__ == "__main__":
    main()
