"""The hospital's 3D content: the patient and doctor templates with their
animations, the small and the big hospital layouts with their buildings and
grounds. Primitive shapes only; colours tell the specialties apart, soft blob
shadows keep things on the ground, and dots give the characters their eyes."""
from content_lib import *

BIG_HEAD, HULKINGS_DISEASE, LOW_POWER = 0, 1, 2
SPECIALTY_NAMES = {BIG_HEAD: "BigHead", HULKINGS_DISEASE: "Hulk", LOW_POWER: "LowPower"}
# One accent per specialty: big head blue, hulking disease green, low power yellow.
SPECIALTY_COLOURS = {BIG_HEAD: [0.3, 0.55, 1.0, 1], HULKINGS_DISEASE: [0.35, 0.8, 0.35, 1], LOW_POWER: [1.0, 0.8, 0.22, 1]}
# Treatment sounds by number (AudioSoundList.RuziRazazoroSound).
SND_DEFLATE, SND_NEEDLE, SND_HULK, SND_ZAP = 0, 1, 2, 3
CURE_LENGTH = 2.0
QUEUE_FRONT = (0, 0, 0)
EXIT_GATE = (14, 0.5, 1)
# Wide enough to fill the view to the horizon's side of any screen, 21:9 included.
GROUND_SIZE = [1500, 1, 1500]
# Heights of the flat layers, bottom up, far enough apart that a distant view
# does not mix them: grass, building floor and walkways, plots, room floors, shadows.
GROUND_Y, BUILDING_Y, LOT_Y, ROOM_FLOOR_Y, SHADOW_Y = 0.0, 0.004, 0.008, 0.012, 0.03
# The building's front wall, with the entrance the queue walks through.
FRONT_WALL_Z = -1.2
ROOM_HALF = 2.5


def material(path, colour, shader=None):
    fields = {"m_color": colour}
    if shader:
        fields["m_shader"] = shader
    write_asset("Materials/" + path, "Engine.Material", fields)
    return "Materials/" + path


def blob_shadow(width, length, opacity=0.3):
    return comp("Engine.BlobShadow", m_size=[width, length], m_opacity=opacity, m_groundHeight=SHADOW_Y)


def shape(name, kind, pos=(0, 0, 0), colour_material=None, rot=None, shadow=None, **size):
    """One primitive; `shadow` (width, length) puts a blob shadow on the floor under it."""
    fields = {"m_shape": kind}
    fields.update(size)
    parts = [comp("Engine.MeshFilter", **fields), comp("Engine.MeshRenderer", m_material=colour_material)]
    if shadow:
        parts.append(blob_shadow(*shadow))
    return obj(name, parts, transform=place(pos, rot))


def dot(name, pos, diameter, colour, children=()):
    return obj(name, [comp("Engine.DotRenderer", m_color=colour, m_diameter=diameter)], children, transform=place(pos))


def eyes(head_radius):
    """Two eyes with a glint on the front of a head (+Z), turning with it."""
    z = head_radius * 0.97
    glint = [dot("Glint", (0.018, 0.022, 0.01), 0.035, [1, 1, 1, 1])]
    return [dot("EyeL", (-0.105, 0.05, z), 0.1, [0.12, 0.1, 0.14, 1], glint),
            dot("EyeR", (0.105, 0.05, z), 0.1, [0.12, 0.1, 0.14, 1], glint)]


# Low-poly detail: few facets keep the toy look and the vertex count of a full hospital
# small (the characters are most of the triangles of a late-game frame, and the
# software driver's cost grows with them); heads and bodies stay round enough on a
# phone's full resolution, limbs are thin enough for six sides.
LIMB_DETAIL = {"m_segments": 6, "m_rings": 4}
BODY_DETAIL = {"m_segments": 12, "m_rings": 8}


def limb(name, pos, length, radius, colour_material):
    """A limb hanging from its joint, so a rotation of the joint swings it."""
    return obj(name, children=[shape("Mesh", "Capsule", (0, -length / 2, 0), colour_material,
                                     m_radius=radius, m_height=length, **LIMB_DETAIL)], transform=place(pos))


def limbs(arm_material, leg_material, shoulder_y, hip_y, width=0.42, leg_length=0.55):
    return [limb("ArmL", (-width, shoulder_y, 0), 0.7, 0.11, arm_material),
            limb("ArmR", (width, shoulder_y, 0), 0.7, 0.11, arm_material),
            limb("LegL", (-0.17, hip_y, 0), leg_length, 0.13, leg_material),
            limb("LegR", (0.17, hip_y, 0), leg_length, 0.13, leg_material)]


def spline(ident, waypoints):
    """A path through waypoints, one straight cubic per leg, in world units."""
    points = [list(waypoints[0])]
    for a, b in zip(waypoints, waypoints[1:]):
        for f in (1 / 3, 2 / 3):
            points.append([round(a[i] + (b[i] - a[i]) * f, 4) for i in range(3)])
        points.append(list(b))
    modes = [0] * len(waypoints)
    return comp("PLGameplay.Spline", ident, m_points=points, m_modes=modes, m_isInWorldSpace=True)


# ---- animations --------------------------------------------------------------------

def scales(head=1.0, body=(1, 1, 1)):
    return [track("Body/Head", "localScale", [(0, (head, head, head))]),
            track("Body", "localScale", [(0, body)])]


def bob(length, height, base=0.9):
    return track("Body", "localPosition", [(0, (0, base, 0)), (length / 2, (0, base + height, 0)), (length, (0, base, 0))])


def swing(length, angle, arms=True, legs=True, lift=0):
    """Arms and legs swinging in opposition over one loop of `length` seconds."""
    out = []
    for side, sign in (("L", 1), ("R", -1)):
        a = angle * sign
        if arms:
            out.append(track("Body/Arm" + side, "localEulerAngles",
                             [(0, (a - lift, 0, 0)), (length / 2, (-a - lift, 0, 0)), (length, (a - lift, 0, 0))]))
        if legs:
            out.append(track("Body/Leg" + side, "localEulerAngles",
                             [(0, (-a, 0, 0)), (length / 2, (a, 0, 0)), (length, (-a, 0, 0))]))
    return out


def lean(angle, head=0):
    """The body bent forward by `angle` degrees and the head tipped by `head` (down is positive)."""
    return [track("Body", "localEulerAngles", [(0, (angle, 0, 0))]),
            track("Body/Head", "localEulerAngles", [(0, (head, 0, 0))])]


def waddle(length, angle):
    """A side-to-side rock of the body over one step cycle, on top of its lean."""
    return track("Body", "localEulerAngles", [(0, (angle[0], 0, angle[1])), (length / 2, (angle[0], 0, -angle[1])),
                                              (length, (angle[0], 0, angle[1]))])


def write_patient_animations():
    write_asset("Animations/Characters/Patient", "Engine.AnimatorController", controller([
        {"name": "Base Layer", "defaultState": "char_idle_ill", "states": [
            state("char_idle_ill", "idle"), state("char_walk_ill", "walk"), state("char_walk_healed", "healed"),
            state("character_cure_big_head", "cureBigHead"), state("character_cure_hulk", "cureHulk"),
            state("character_cure_low_power", "cureLowPower")]},
        {"name": "Big Head", "defaultState": "New State", "states": [state("New State"), state("char_big_head", "bigHead")]},
        {"name": "Hulk", "defaultState": "New State", "states": [state("New State"), state("char_hulk", "hulk")]}], [
        # Ill: drooping forward, head hanging, a slow bobbing shuffle (the low-power
        # look; the big-head and hulk layers straighten the body); healed: upright,
        # hopping with the arms up.
        clip("idle", 1.2, True, scales() + lean(26, 28) + [bob(1.2, 0.03, 0.82)] + swing(1.2, 4)),
        clip("walk", 0.7, True, scales() + [waddle(0.7, (22, 6)), track("Body/Head", "localEulerAngles", [(0, (26, 0, 0))]),
                                            bob(0.7, 0.1, 0.8)] + swing(0.7, 20)),
        clip("healed", 0.4, True, scales() + lean(-6, -12) + [bob(0.4, 0.38)] + swing(0.4, 35, lift=130)),
        clip("cureBigHead", CURE_LENGTH, tracks=[
            track("Body/Head", "localScale", [(0, (1.8, 1.8, 1.8)), (0.6, (1.9, 1.9, 1.9)), (1.6, (1, 1, 1))]),
            track("Body", "localScale", [(0, (1, 1, 1))])] + lean(0) + swing(0.5, 30, legs=False, lift=60)),
        clip("cureHulk", CURE_LENGTH, tracks=[
            track("Body/Head", "localScale", [(0, (1, 1, 1)), (0.5, (1.2, 1.2, 1.2)), (1.0, (1, 1, 1)), (1.5, (1.2, 1.2, 1.2)), (2, (1, 1, 1))]),
            track("Body", "localScale", [(0, (1, 1, 1))])] + lean(0) + swing(0.5, 50, legs=False, lift=90)),
        clip("cureLowPower", CURE_LENGTH, tracks=scales() + lean(0) + [track("Body", "localPosition", [
            (0, (0, 0.9, 0)), (0.2, (0.08, 1.0, 0)), (0.4, (-0.08, 0.9, 0)), (0.6, (0.08, 1.05, 0)),
            (0.8, (-0.08, 0.9, 0)), (1.2, (0, 1.2, 0)), (2, (0, 0.9, 0))])] + swing(0.4, 60, lift=60)),
        # A swollen head that wobbles, held up; a wide green body standing tall, arms out.
        clip("bigHead", 1, True, [track("Body/Head", "localScale", [(0, (2.0, 2.0, 2.0)), (0.5, (2.15, 2.1, 2.15)), (1, (2.0, 2.0, 2.0))]),
                                  track("Body/Head", "localEulerAngles", [(0, (-4, 0, -8)), (0.5, (-4, 0, 8)), (1, (-4, 0, -8))]),
                                  track("Body", "localEulerAngles", [(0, (6, 0, 0))])]),
        clip("hulk", 1, True, [track("Body", "localScale", [(0, (1.8, 1.3, 1.55)), (0.5, (1.95, 1.35, 1.65)), (1, (1.8, 1.3, 1.55))]),
                               track("Body", "localEulerAngles", [(0, (-3, 0, 0))]),
                               track("Body/Head", "localEulerAngles", [(0, (0, 0, 0))]),
                               track("Body/ArmL", "localEulerAngles", [(0, (0, 0, -35))]),
                               track("Body/ArmR", "localEulerAngles", [(0, (0, 0, 35))])])]))


def write_doctor_animations():
    write_asset("Animations/Characters/Doctor", "Engine.AnimatorController", controller([
        {"name": "Base Layer", "defaultState": "doc_idle", "states": [
            state("doc_idle", "idle"), state("doc_idle_hulk", "idle"), state("doc_idle_low_power", "idle"),
            state("doc_cure_big_head", "cureBigHead"), state("doc_cure_hulk", "cureHulk"),
            state("doc_cure_low_power", "cureLowPower")]}], [
        clip("idle", 1.5, True, [track("Body", "localEulerAngles", [(0, (0, -10, 0)), (0.75, (0, 10, 0)), (1.5, (0, -10, 0))])]
             + swing(1.5, 6, legs=False)),
        clip("cureBigHead", CURE_LENGTH, tracks=[track("Body", "localEulerAngles", [(0, (0, 0, 0)), (0.5, (20, 0, 0)), (1.5, (20, 0, 0)), (2, (0, 0, 0))]),
                                                 track("Body/ArmR", "localEulerAngles", [(0, (0, 0, 0)), (0.5, (-100, 0, 0)), (0.7, (-70, 0, 0)), (1.0, (-100, 0, 0)), (2, (0, 0, 0))])],
             events=[{"time": 0.5, "function": "PlaySFX", "int": SND_NEEDLE}, {"time": 1.0, "function": "PlaySFX", "int": SND_DEFLATE}]),
        clip("cureHulk", CURE_LENGTH, tracks=[track("Body", "localEulerAngles", [(0, (0, 0, 0)), (0.4, (0, 0, 15)), (0.8, (0, 0, -15)), (1.2, (0, 0, 15)), (2, (0, 0, 0))])]
             + swing(0.4, 45, legs=False, lift=80),
             events=[{"time": 0.6, "function": "PlaySFX", "int": SND_HULK}]),
        clip("cureLowPower", CURE_LENGTH, tracks=[track("Body", "localEulerAngles", [(0, (0, 0, 0)), (0.3, (0, 30, 0)), (1.7, (0, 30, 0)), (2, (0, 0, 0))]),
                                                  track("Body/ArmL", "localEulerAngles", [(0, (0, 0, 0)), (0.3, (-90, 0, 0)), (1.7, (-90, 0, 0)), (2, (0, 0, 0))]),
                                                  track("Body/ArmR", "localEulerAngles", [(0, (0, 0, 0)), (0.3, (-90, 0, 0)), (1.7, (-90, 0, 0)), (2, (0, 0, 0))])],
             events=[{"time": 0.4, "function": "PlaySFX", "int": SND_ZAP}])]))


# ---- characters ----------------------------------------------------------------------

def write_patient():
    skin = material("PatientSkin", [0.95, 0.8, 0.7, 1])
    coin = material("Coin", [1.0, 0.8, 0.1, 1])
    write_template("Prefabs/Characters/Patient", obj("Patient", [
        animator("animator", "Animations/Characters/Patient"),
        ui_animator("anim", ["character_cure_big_head", "character_cure_hulk", "character_cure_low_power"], "animator"),
        # Centred on the feet: the queue's ray runs along the floor.
        comp("Engine.SphereCollider", "collider", m_center=[0, 0, 0], m_radius=0.45),
        comp("Engine.ParticleSystem", "sweat", m_looping=True, m_rateOverTime=3, m_startLifetime=0.6,
             m_startSpeed=1, m_startSize=0.08, m_startColor=[0.6, 0.8, 1, 0.8], m_gravityModifier=0.5, m_maxParticles=12),
        comp("Patient", "patient", m_ailment=BIG_HEAD, m_anim=ref("anim"), m_moneyVFX=ref("money")),
        blob_shadow(1.0, 0.9, 0.32)], [
        obj("Body", [comp("Engine.SkinnedMeshRenderer", m_shape="Capsule", m_radius=0.35, m_height=1.2,
                          m_material="Materials/PatientBody", **BODY_DETAIL)], [
            obj("Head", [comp("Engine.MeshFilter", m_shape="Sphere", m_radius=0.3, **BODY_DETAIL),
                         comp("Engine.MeshRenderer", m_material=skin)], eyes(0.3), transform=place((0, 0.85, 0)))]
            + limbs(skin, material("PatientTrousers", [0.3, 0.35, 0.5, 1]), 0.4, -0.35),
            transform=place((0, 0.9, 0))),
        obj("MoneyVFX", [comp("Engine.MeshFilter", m_shape="Cylinder", m_radius=0.3, m_height=0.08),
                         comp("Engine.MeshRenderer", m_material=coin),
                         comp("Engine.ParticleSystem", m_looping=False, m_duration=0.5, m_rateOverTime=0,
                              m_bursts=[{"time": 0, "count": 12}], m_startLifetime=0.9, m_startSpeed=3.5,
                              m_startSize=0.15, m_startColor=[1, 0.85, 0.2, 1], m_gravityModifier=0.4, m_maxParticles=12)],
            # Turned so the burst (along local +Z) goes up: the sparks rise over the exit and fall back a little.
            ident="money", active=False, transform=place((0, 2.6, 0), (-90, 0, 0)))]))
    material("PatientBody", [1, 1, 1, 1])


def write_doctor(specialty):
    name = SPECIALTY_NAMES[specialty]
    coat = material("DoctorCoat", [1, 1, 1, 1])
    skin = material("DoctorSkin", [0.9, 0.72, 0.6, 1])
    # Turned to look across the room at the patient's spot and half towards the player.
    children = [obj("Model", [
        animator("animator", "Animations/Characters/Doctor"),
        ui_animator("anim", ["doc_idle", "doc_cure_big_head", "doc_idle_hulk", "doc_cure_hulk",
                             "doc_idle_low_power", "doc_cure_low_power"], "animator"),
        comp("AnimSound", "sounds")], [
        obj("Body", [comp("Engine.SkinnedMeshRenderer", m_shape="Capsule", m_radius=0.38, m_height=1.4, m_material=coat, **BODY_DETAIL)], [
            obj("Head", [comp("Engine.MeshFilter", m_shape="Sphere", m_radius=0.3, **BODY_DETAIL),
                         comp("Engine.MeshRenderer", m_material=skin)], eyes(0.3), transform=place((0, 0.95, 0)))]
            + limbs(skin, material("DoctorTrousers", [0.2, 0.22, 0.3, 1]), 0.45, -0.45, 0.46),
            transform=place((0, 1.0, 0)))], transform=place((0, 0, 0), (0, -125, 0)))]
    if specialty == HULKINGS_DISEASE:
        # Where a hulk patient stands for the treatment: inside the room's chamber.
        children.append(obj("Chamber and door test", transform=place((-1.6, 0, 0.8))))
    write_template("Prefabs/Characters/Doctor" + name, obj("Doctor " + name, [
        comp("Doctor", "doctor", m_speciality=specialty), blob_shadow(1.1, 1.0, 0.32)], children))


# ---- rooms and layouts --------------------------------------------------------------

def chair(x, z):
    return [shape("Chair seat", "Box", (x, 0.45, z), "Materials/Furniture", shadow=(1.0, 1.0), m_size=[0.8, 0.12, 0.8]),
            shape("Chair back", "Box", (x, 0.85, z + 0.36), "Materials/Furniture", m_size=[0.8, 0.8, 0.1]),
            shape("Chair legs", "Box", (x, 0.2, z), "Materials/Machine", m_size=[0.6, 0.4, 0.6])]


def bed(x, z):
    return [shape("Bed", "Box", (x, 0.3, z), "Materials/Furniture", shadow=(2.5, 1.3), m_size=[2.2, 0.45, 1.0]),
            shape("Blanket", "Box", (x + 0.25, 0.56, z), "Materials/Blanket", m_size=[1.6, 0.1, 1.02]),
            shape("Pillow", "Box", (x - 0.8, 0.6, z), "Materials/Pillow", m_size=[0.45, 0.15, 0.7])]


def crossings(cx, cz, paths):
    """Where the paths cross the room's four sides: {side: [offsets along it]}."""
    found = {"back": [], "front": [], "left": [], "right": []}
    for path in paths:
        for (ax, _, az), (bx, _, bz) in zip(path, path[1:]):
            for side, axis, edge in (("back", "z", cz + ROOM_HALF), ("front", "z", cz - ROOM_HALF),
                                     ("left", "x", cx - ROOM_HALF), ("right", "x", cx + ROOM_HALF)):
                a, b = (az, bz) if axis == "z" else (ax, bx)
                if (a - edge) * (b - edge) >= 0 or a == b:
                    continue
                t = (edge - a) / (b - a)
                along = ax + (bx - ax) * t - cx if axis == "z" else az + (bz - az) * t - cz
                if abs(along) <= ROOM_HALF:
                    found[side].append(along)
    return found


def wall_run(name, gaps, half, door, build):
    """The pieces of one wall from -half to +half, leaving a doorway of width `door` at each gap."""
    cuts = sorted((max(-half, g - door / 2), min(half, g + door / 2)) for g in gaps)
    pieces, at = [], -half
    for lo, hi in cuts + [(half, half)]:
        if lo - at > 0.05:
            pieces.append(build(name, (at + lo) / 2, lo - at))
        at = max(at, hi)
    return pieces


def room_walls(cx, cz, wall, paths):
    """Low walls round a room, with a doorway wherever a path goes in or out.
    The front wall is the lowest so the room can be seen into."""
    doors = crossings(cx, cz, paths)
    heights = {"back": 1.2, "left": 0.8, "right": 0.8, "front": 0.4}
    parts = []
    for side in ("back", "front"):
        z = cz + (ROOM_HALF if side == "back" else -ROOM_HALF)
        h = heights[side]
        parts += wall_run(side.capitalize() + " wall", doors[side], ROOM_HALF + 0.1, 1.4,
                          lambda n, mid, length, z=z, h=h: shape(n, "Box", (cx + mid, h / 2, z), wall,
                                                                m_size=[length, h, 0.2]))
    for side in ("left", "right"):
        x = cx + (ROOM_HALF if side == "right" else -ROOM_HALF)
        h = heights[side]
        parts += wall_run(side.capitalize() + " wall", doors[side], ROOM_HALF - 0.1, 1.4,
                          lambda n, mid, length, x=x, h=h: shape(n, "Box", (x, h / 2, cz + mid), wall,
                                                                m_size=[0.2, h, length]))
    return parts


def room(key, specialty, centre, entrance, exit_path):
    """One treatment room: tiled floor, low walls with doorways, its machine, the
    doctor, both paths and the opening puff; inactive until the hospital opens it."""
    cx, _, cz = centre
    s = SPECIALTY_NAMES[specialty]
    parts = [shape("Floor", "Plane", (cx, ROOM_FLOOR_Y, cz), "Materials/Floor" + s, m_size=[5, 1, 5])]
    parts += room_walls(cx, cz, "Materials/Wall" + s, [entrance, exit_path])
    if specialty == BIG_HEAD:
        parts.append(shape("Needle stand", "Cylinder", (cx - 1.2, 0.6, cz + 1.2), "Materials/Machine", shadow=(0.6, 0.6),
                           m_radius=0.15, m_height=1.2))
        parts += chair(cx - 1.6, cz - 1.4)
    elif specialty == HULKINGS_DISEASE:
        parts.append(shape("Chamber", "Cylinder", (cx - 0.1, 1.1, cz + 0.8), "Materials/Glass", shadow=(1.8, 1.8),
                           m_radius=0.7, m_height=2.2))
        parts.append(shape("Chamber roof", "Cylinder", (cx - 0.1, 2.25, cz + 0.8), "Materials/Machine", m_radius=0.78, m_height=0.12))
        # The door stands open beside the chamber's front, the side the patient steps in from.
        parts.append(shape("Chamber door", "Box", (cx - 0.95, 1.05, cz + 0.2), "Materials/ChamberDoor", (0, 40, 0), m_size=[0.9, 2.0, 0.08]))
        parts += chair(cx - 1.6, cz - 1.4)
    else:
        parts.append(shape("Zap machine", "Box", (cx - 1.6, 0.7, cz - 1.2), "Materials/Machine", shadow=(1.2, 1.2),
                           m_size=[0.8, 1.4, 0.8]))
        parts.append(shape("Zap lamp", "Sphere", (cx - 1.6, 1.5, cz - 1.2), "Materials/ZapLamp", m_radius=0.18, m_segments=10, m_rings=6))
        parts += bed(cx - 0.4, cz + 1.6)
    parts.append({"template": "Prefabs/Characters/Doctor" + s, "name": "Doctor", "id": key + "DoctorObject",
                  "transform": {"position": [cx + 1.5, 0, cz]},
                  "overrides": [{"component": "Doctor", "id": key + "Doctor", "fields": {
                      "m_entranceSpline": ref(key + "Entrance"), "m_exitSpline": ref(key + "Exit")}}]})
    parts.append(obj("Entrance path", [spline(key + "Entrance", entrance)]))
    parts.append(obj("Exit path", [spline(key + "Exit", exit_path)]))
    parts.append(obj("Opening puff", [comp("Engine.ParticleSystem", m_looping=False, m_duration=1, m_rateOverTime=0,
                                           m_bursts=[{"time": 0, "count": 40}], m_startLifetime=1.2, m_startSpeed=2.5,
                                           m_startSize=0.6, m_startColor=[0.95, 0.95, 0.95, 0.9], m_gravityModifier=-0.2,
                                           m_maxParticles=40)],
                     ident=key + "Puff", active=False, transform=place((cx, 0.5, cz))))
    return obj("Room " + key[4:] + " " + s, [comp("Upgrade", key + "Upgrade", m_doctor=ref(key + "Doctor"), m_vfx=ref(key + "Puff"))],
               parts, ident=key, active=False)


def lot(x, z):
    """The plot a room will stand on, striped like a building site until the room opens over it."""
    return shape("Lot", "Plane", (x, LOT_Y, z), "Materials/Lot", m_size=[5.2, 1, 5.2])


def building(x0, x1, z1):
    """The hospital's tiled floor and its low outer walls from the front wall (z =
    FRONT_WALL_Z) back to z1: a gap in the front for the queue's entrance, one in the
    right wall for the exit door."""
    z0 = FRONT_WALL_Z
    wall = "Materials/BuildingWall"
    h = 0.55
    parts = [shape("Floor", "Plane", ((x0 + x1) / 2, BUILDING_Y, (z0 + z1) / 2), "Materials/BuildingFloor",
                   m_size=[x1 - x0, 1, z1 - z0])]
    mid_x, half_x = (x0 + x1) / 2, (x1 - x0) / 2
    mid_z, half_z = (z0 + z1) / 2, (z1 - z0) / 2
    parts += wall_run("Front wall", [QUEUE_FRONT[0] - mid_x], half_x, 2.6,
                      lambda n, m, length: shape(n, "Box", (mid_x + m, h / 2, z0), wall, m_size=[length, h, 0.3]))
    parts.append(shape("Back wall", "Box", (mid_x, h / 2, z1), wall, m_size=[x1 - x0 + 0.3, h, 0.3]))
    parts.append(shape("Left wall", "Box", (x0, h / 2, mid_z), wall, m_size=[0.3, h, z1 - z0]))
    parts += wall_run("Right wall", [EXIT_GATE[2] - mid_z], half_z, 3.4,
                      lambda n, m, length: shape(n, "Box", (x1, h / 2, mid_z + m), wall, m_size=[0.3, h, length]))
    return obj("Building", children=parts)


def tree(x, z, size=1.0):
    return obj("Tree", [blob_shadow(2.6 * size, 2.6 * size, 0.28)], [
        shape("Trunk", "Cylinder", (0, 0.7 * size, 0), "Materials/TreeTrunk", m_radius=0.22 * size, m_height=1.4 * size, m_segments=6),
        shape("Crown", "Sphere", (0, 2.0 * size, 0), "Materials/TreeCrown", m_radius=1.15 * size, m_segments=8, m_rings=6)],
        transform=place((x, 0, z)))


def planter(x, z, length=2.4):
    return obj("Planter", [blob_shadow(length + 0.4, 1.3, 0.25)], [
        shape("Box", "Box", (0, 0.3, 0), "Materials/Planter", m_size=[length, 0.6, 0.9]),
        shape("Bushes", "Capsule", (0, 0.75, 0), "Materials/Bush", (0, 0, 90), m_radius=0.45, m_height=length, m_segments=8, m_rings=6)],
        transform=place((x, 0, z)))


# How far the grass reaches in under the building's floor: the grass leaves a hole
# under the building (no grass drawn where the floor hides it), and its edge stays
# out of sight under the floor's.
GROUND_UNDER_FLOOR = 0.5


def ground(centre, footprint):
    """Grass to the horizon round the building's footprint (x0, x1, z0, z1), as four
    planes that overlap where they meet, so no seam can show between them."""
    cx, y, cz = centre
    half = GROUND_SIZE[0] / 2
    gx0, gx1, gz0, gz1 = cx - half, cx + half, cz - half, cz + half
    x0, x1, z0, z1 = (footprint[0] + GROUND_UNDER_FLOOR, footprint[1] - GROUND_UNDER_FLOOR,
                      footprint[2] + GROUND_UNDER_FLOOR, footprint[3] - GROUND_UNDER_FLOOR)
    pieces = [("Ground left", gx0, x0, gz0, gz1), ("Ground right", x1, gx1, gz0, gz1),
              ("Ground front", x0 - 1, x1 + 1, gz0, z0), ("Ground back", x0 - 1, x1 + 1, z1, gz1)]
    return [shape(name, "Plane", ((a + b) / 2, y, (c + d) / 2), "Materials/Ground", m_size=[b - a, 1, d - c])
            for name, a, b, c, d in pieces]


def grounds(trees, planters, ground_centre, footprint):
    """Grass out to the horizon, a path from the exit door, trees and planters."""
    parts = ground(ground_centre, footprint) + [
        shape("Exit path", "Plane", (EXIT_GATE[0] + 6, BUILDING_Y, EXIT_GATE[2]), "Materials/Path", m_size=[12, 1, 2.4])]
    parts += [tree(x, z, size) for x, z, size in trees]
    parts += [planter(x, z) for x, z in planters]
    return obj("Grounds", children=parts)


SMALL_TREES = [(-13, 4, 1.0), (-12, 11, 1.2), (-14, 18, 1.1), (-5, 18, 1.3), (3, 17, 1.0), (10, 19, 1.2),
               (18, 12, 1.1), (19, 5, 1.0), (17, -5, 1.2), (-12, -6, 1.0), (-4, 24, 1.2), (14, 25, 1.0)]
SMALL_PLANTERS = [(-5, -2.4), (5, -2.4), (-9, -2.4)]


def small_hospital():
    rooms = []
    order = [(BIG_HEAD, -6), (HULKINGS_DISEASE, 0), (LOW_POWER, 6)]
    for i, (specialty, x) in enumerate(order):
        spot = (x, 0, 8)
        entrance = [QUEUE_FRONT, (0, 0, 3), (x, 0, 5), spot]
        exit_path = [spot, (x, 0, 10.8), (x + 1.5 if x < 6 else x + 3.5, 0, 12), (11, 0, 12), (11, 0, 2.5), (12, 0, 1), (17, 0, 1)]
        if x == 6:
            exit_path = [spot, (6, 0, 10.8), (9.5, 0, 12), (11, 0, 12), (11, 0, 2.5), (12, 0, 1), (17, 0, 1)]
        rooms.append(room("room" + str(i), specialty, (x, 0, 8), entrance, exit_path))
    lots = [lot(x, 8) for _, x in order]
    return obj("Small hospital", [comp("Hospital", "hospital", m_upgrades=[ref("room" + str(i)) for i in range(3)])],
               [grounds(SMALL_TREES, SMALL_PLANTERS, (3, GROUND_Y, 10), (-9.5, 14, FRONT_WALL_Z, 13.5)), building(-9.5, 14, 13.5)] + lots + rooms)


BIG_TREES = [(-15, 4, 1.1), (-16, 14, 1.3), (-15, 25, 1.0), (-16, 34, 1.2), (-6, 38, 1.3), (4, 39, 1.1), (13, 38, 1.2),
             (19, 30, 1.0), (18, 19, 1.3), (19, 8, 1.0), (17, -5, 1.2), (-13, -6, 1.0)]
BIG_PLANTERS = [(-5, -2.4), (5, -2.4), (-10, -2.4)]


def big_hospital():
    # Two wings along a corridor from the queue; opening order alternates the wings
    # and cycles the specialties.
    places = []
    for row in range(5):
        places.append((-6, 6 + 6 * row))
        if row < 4:
            places.append((6, 6 + 6 * row))
    rooms = []
    for i, (x, z) in enumerate(places):
        specialty = i % 3
        spot = (x, 0, z)
        entrance = [QUEUE_FRONT, (0, 0, 2), (0, 0, z), (x * 0.6, 0, z), spot]
        if x < 0:
            exit_path = [spot, (x, 0, z + 1.5), (-10, 0, z + 1.5), (-10, 0, 2.5), (12.5, 0, 2.5), (12.5, 0, 1), (17, 0, 1)]
        else:
            exit_path = [spot, (x, 0, z + 1.5), (10, 0, z + 1.5), (12.5, 0, z), (12.5, 0, 1), (17, 0, 1)]
        rooms.append(room("room" + str(i), specialty, (x, 0, z), entrance, exit_path))
    return obj("Big hospital", [comp("Hospital", "hospital", m_upgrades=[ref("room" + str(i)) for i in range(len(places))])],
               [grounds(BIG_TREES, BIG_PLANTERS, (3, GROUND_Y, 15), (-11.5, 14, FRONT_WALL_Z, 33.5)), building(-11.5, 14, 33.5),
                shape("Corridor", "Plane", (0, LOT_Y, 16), "Materials/Corridor", m_size=[3, 1, 30])]
               + [lot(x, z) for x, z in places] + rooms)


def write_materials():
    for specialty, name in SPECIALTY_NAMES.items():
        r, g, b, a = SPECIALTY_COLOURS[specialty]
        material("Wall" + name, [0.5 + r * 0.45, 0.5 + g * 0.45, 0.5 + b * 0.45, 1])
        material("Floor" + name, [0.74 + r * 0.22, 0.74 + g * 0.22, 0.74 + b * 0.22, 1], "Tiles")
    material("BuildingFloor", [0.9, 0.85, 0.77, 1], "Tiles")
    material("BuildingWall", [0.97, 0.95, 0.92, 1])
    material("Corridor", [0.82, 0.86, 0.9, 1], "Tiles")
    material("Ground", [0.56, 0.76, 0.45, 1])
    material("Path", [0.84, 0.78, 0.68, 1], "Tiles")
    material("TreeTrunk", [0.55, 0.4, 0.3, 1])
    material("TreeCrown", [0.36, 0.66, 0.36, 1])
    material("Planter", [0.82, 0.52, 0.38, 1])
    material("Bush", [0.42, 0.72, 0.4, 1])
    material("Machine", [0.55, 0.57, 0.62, 1])
    material("ZapLamp", [1.0, 0.9, 0.35, 1], "Unlit")
    material("Glass", [0.7, 0.9, 1.0, 0.5])
    material("Exit", [0.3, 0.85, 0.45, 0.45])
    material("Furniture", [0.62, 0.46, 0.36, 1])
    material("Lot", [0.8, 0.8, 0.76, 1], "Stripes")
    material("Blanket", [0.45, 0.68, 0.92, 1])
    material("Pillow", [0.97, 0.97, 0.97, 1])
    material("ChamberDoor", [0.55, 0.8, 0.95, 1])
    material("QueueLine", [0.84, 0.78, 0.68, 1], "Tiles")
    material("QueuePost", [0.9, 0.3, 0.3, 1])
    material("ExitDoor", [0.2, 0.72, 0.38, 1])
    material("Sign", [0.98, 0.98, 0.98, 1])
    material("Cross", [0.92, 0.25, 0.28, 1])
    material("Entrance", [0.35, 0.55, 0.85, 1])


def main():
    write_materials()
    write_patient_animations()
    write_doctor_animations()
    write_patient()
    for specialty in SPECIALTY_NAMES:
        write_doctor(specialty)
    write_template("Prefabs/Hospital/SmallHospital", small_hospital())
    write_template("Prefabs/Hospital/BigHospital", big_hospital())


if __name__ == "__main__":
    main()
