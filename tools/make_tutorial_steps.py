#!/usr/bin/env python3
"""Writes the seven tutorial step templates NewUI/UI_XinShouYindao/XinSHouYinDao1..7: a speech
bubble with the guide, her text and the step's next button, and the step's hands and pointers.
The panel's root catches no taps, so the hall and the HUD stay usable around the bubble. Run from
the repository root; the output is deterministic."""
import json
import os

OUT = "assets/Resources/NewUI/UI_XinShouYindao"
INK = [0.14, 0.15, 0.18, 1]


def rect(size, pos, anchor=(0.5, 0.5), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "sizeDelta": list(size), "anchoredPosition": list(pos)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}


def image(sprite, raycast=False):
    return {"type": "Image", "sprite": sprite, "raycastTarget": raycast}


def node(name, components, children=None, active=None):
    n = {"name": name, "layer": 5, "components": components}
    if active is not None:
        n["active"] = active
    if children:
        n["children"] = children
    return n


def bubble(button_name, top):
    """The bubble, at the bottom of the screen (the top in the race, above the joystick)."""
    anchor, pivot, y = ((0.5, 1), (0.5, 1), -170) if top else ((0.5, 0), (0.5, 0), 190)
    return node("SpeakImage", [rect((720, 250), (0, y), anchor, pivot), image("NewUI/XinShou/Bubble", True)], [
        node("Guide", [rect((150, 190), (-270, 10)), image("NewUI/XinShou/Guide")]),
        node("ShowSpeak", [rect((500, 170), (70, 22)),
                           {"type": "Text", "text": "", "fontSize": 30, "alignment": "MiddleLeft",
                            "color": INK, "raycastTarget": False}]),
        node(button_name, [rect((170, 64), (255, -88)), image("NewUI/XinShou/Next", True), {"type": "Button"}], [
            node("Label", [stretch(), {"type": "Text", "text": "下一步", "fontSize": 26,
                                       "alignment": "MiddleCenter", "color": [1, 1, 1, 1],
                                       "raycastTarget": False}])]),
    ])


def art(name, sprite, size, pos, anchor=(0.5, 0.5), active=True, button=False):
    comps = [rect(size, pos, anchor), image(sprite, button)]
    if button:
        comps.append({"type": "Button"})
    return node(name, comps, active=active)


def step(n, cls, fields, extras, button="ShowNext", top=False, values=None):
    prefix = ""
    comp = {"type": cls, "SpeakImage": {"ref": prefix + "SpeakImage"},
            "ShowSpeak": {"ref": prefix + "SpeakImage/ShowSpeak"},
            button: {"ref": prefix + "SpeakImage/" + button}}
    for f in fields:
        comp[f] = {"ref": prefix + f}
    comp.update(values or {})
    root = node("XinSHouYinDao%d" % n, [stretch(), comp], [bubble(button, top)] + extras)
    return root


LEFT_BOTTOM = (0, 0)
steps = {
    # Greeting: two hands point at the hall and the railway button.
    1: step(1, "NewUI_XinShou1", ["OneHand", "TwoHand"], [
        art("OneHand", "NewUI/XinShou/Hand", (110, 110), (0, 80)),
        art("TwoHand", "NewUI/XinShou/Hand", (110, 110), (160, -40), anchor=(0, 0.5)),
    ]),
    2: step(2, "NewUI_XinShow2", [], []),
    # The race: three pointers at the joystick, the trees and the track.
    3: step(3, "NewUI_XinShow3", ["OneShowPeo", "OneShowPeo2", "OneShowPeo3"], [
        art("OneShowPeo", "NewUI/XinShou/Pointer", (120, 120), (0, 260), anchor=(0.5, 0)),
        art("OneShowPeo2", "NewUI/XinShou/Pointer", (120, 120), (-180, 40)),
        art("OneShowPeo3", "NewUI/XinShou/Pointer", (120, 120), (180, -60)),
    ], top=True),
    4: step(4, "NewUI_XinShow4", [], [], button="ExcelPanel"),
    # The ticket hall: a pointer and a hand over the middle of the hall where the camera goes.
    5: step(5, "NewUI_XinShow5", ["ShowADDSSS", "HandOne"], [
        art("ShowADDSSS", "NewUI/XinShou/Pointer", (140, 140), (0, 90)),
        art("HandOne", "NewUI/XinShou/Hand", (110, 110), (60, 10)),
    ], values={"tmpQcANgO": 4.0}),
    6: step(6, "NewUI_XinShow6", ["CANgO"], [
        art("CANgO", "NewUI/XinShou/Pointer", (140, 140), (0, 90)),
    ]),
    # The speed-up refill: pointers at the speed-up button; the first one brings the bubble back.
    7: step(7, "NewUI_XinShow7", ["ShowADDSSS", "ShowADDSSS2", "HandOne"], [
        art("ShowADDSSS", "NewUI/XinShou/Pointer", (140, 140), (0, 250), anchor=(0.5, 0), button=True),
        art("ShowADDSSS2", "NewUI/XinShou/Pointer", (140, 140), (0, 400), anchor=(0.5, 0)),
        art("HandOne", "NewUI/XinShou/Hand", (110, 110), (60, 200), anchor=(0.5, 0)),
    ]),
}

os.makedirs(OUT, exist_ok=True)
for n, root in steps.items():
    with open(os.path.join(OUT, "XinSHouYinDao%d.prefab" % n), "w", encoding="utf-8") as f:
        json.dump(root, f, ensure_ascii=False, indent=1)
        f.write("\n")
