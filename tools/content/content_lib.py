"""Small builders for the engine's JSON object format (engine/content/ObjectLoader.hpp)."""
import json
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", "..", "content"))

# Text anchors (engine/ui/TextAnchor.hpp).
UPPER_LEFT, UPPER_CENTER, UPPER_RIGHT, MIDDLE_LEFT, MIDDLE_CENTER, MIDDLE_RIGHT = 0, 1, 2, 3, 4, 5
# Image types and fill methods (engine/ui/Image.hpp).
SIMPLE, FILLED = 0, 1
HORIZONTAL, RADIAL = 0, 2
# Radial fill origins.
ORIGIN_LEFT = 3


def ref(ident):
    return {"ref": ident}


def template(path):
    return {"template": path}


def comp(type_name, ident=None, **fields):
    c = {"type": type_name}
    if ident:
        c["id"] = ident
    if fields:
        c["fields"] = fields
    return c


def obj(name, components=(), children=(), ident=None, active=True, transform=None):
    o = {"name": name}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    if transform:
        o["transform"] = transform
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), scale=None):
    t = {"type": "UI.RectTransform", "anchorMin": list(anchor_min),
         "anchorMax": list(anchor_max if anchor_max is not None else anchor_min),
         "anchoredPosition": list(pos), "sizeDelta": list(size), "pivot": list(pivot)}
    if scale:
        t["scale"] = list(scale)
    return t


def stretch():
    return rect((0, 0), (1, 1), (0, 0), (0, 0))


def place(pos=(0, 0, 0), rot=None, scale=None):
    t = {"position": list(pos)}
    if rot:
        t["rotation"] = list(rot)
    if scale:
        t["scale"] = list(scale)
    return t


def text(ident, value, size=48, align=MIDDLE_CENTER, color=None, bold=False):
    f = {"text": value, "fontSize": size, "alignment": align, "raycastTarget": False}
    if color:
        f["color"] = color
    if bold:
        f["bold"] = True
    return comp("UI.Text", ident, **f)


def image(ident=None, color="#FFFFFF", hit=False, **more):
    return comp("UI.Image", ident, color=color, raycastTarget=hit, **more)


def label(name, ident, value, r, **kw):
    return obj(name, [text(ident, value, **kw)], transform=r)


def write_json(relative, data):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def write_template(relative, root):
    write_json(os.path.join("resources", relative + ".json"), {"object": root})


def write_asset(relative, type_name, fields):
    write_json(os.path.join("resources", relative + ".json"), {"type": type_name, "fields": fields})


def controller(layers, clips):
    return {"layers": layers, "clips": clips}


def state(name, clip=None, transitions=None, speed=None):
    s = {"name": name}
    if clip:
        s["inlineClip"] = clip
    if transitions:
        s["transitions"] = transitions
    if speed is not None:
        s["speed"] = speed
    return s


def clip(name, length, loop=False, tracks=(), events=()):
    c = {"name": name, "length": length, "loop": loop}
    if tracks:
        c["tracks"] = list(tracks)
    if events:
        c["events"] = list(events)
    return c


def track(path, prop, keys):
    return {"path": path, "property": prop, "keys": [{"time": t, "value": list(v)} for t, v in keys]}


def ui_animator(ident, states, animator=None):
    f = {"m_animStates": [{"animationName": s} for s in states]}
    if animator:
        f["m_animator"] = ref(animator)
    return comp("PLCore.UI.UIAnimator", ident, **f)


def animator(ident, controller_path):
    return comp("Engine.Animator", ident, m_controller=controller_path)


def button(ident, target, method):
    return comp("UI.Button", ident, onClick={"calls": [{"target": ref(target), "method": method}]})


def encode_png(width, height, pixel):
    """The bytes of an RGBA PNG; `pixel(x, y)` gives (r, g, b, a) bytes, rows from the top."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_png(relative, width, height, pixel):
    """An RGBA PNG under the content root (see encode_png)."""
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(encode_png(width, height, pixel))
