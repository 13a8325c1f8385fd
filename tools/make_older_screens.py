#!/usr/bin/env python3
"""Writes the older start screen's interface templates: the start panel UI/UIStart (Play, the
upgrade sub-panel with its ad dialog, the special-level button) and the skin shop
UI/OlderStart/SkinShop that the panel includes. Run from the repository root; the output is
deterministic."""
import json
import os

RES = "assets/Resources"


def rect(size, pos, anchor=(0.5, 0.5)):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "sizeDelta": list(size), "anchoredPosition": list(pos)}


def stretch():
    return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
            "offsetMin": [0, 0], "offsetMax": [0, 0]}


def image(sprite, raycast=False, color=None):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": raycast}
    if color:
        c["color"] = color
    return c


def text(t, size, raycast=False):
    return {"type": "Text", "text": t, "fontSize": size, "alignment": "MiddleCenter", "raycastTarget": raycast}


def label(t, size, box):
    return {"name": "Label", "components": [rect(box, (0, 0)), text(t, size)]}


def button(name, sprite, size, pos, caption=None, anchor=(0.5, 0.5), extra=None, active=True):
    node = {"name": name, "components": [rect(size, pos, anchor), image(sprite, True), {"type": "Button"}]}
    if caption:
        node["children"] = [label(caption, 28, size)]
    if not active:
        node["active"] = False
    return node


# --- The skin shop ---

KINDS = {  # tab object name -> (component, kind, sprite prefix, title)
    "Character": ("UIPiFuJuSe", 2, "Player", "角色"),
    "Train": ("UIPiFuHuoChe", 1, "Train", "火车"),
    "Weapon": ("UIPiFuDaoJu", 3, "WuQi", "武器"),
}
# The two switch buttons of each tab: (field, button name, target tab), then the image fields.
SWITCHES = {
    "Character": [("tmpHuoChe", "ToTrain", "Train", "tmpHuoCheI"), ("DaoJu", "ToWeapon", "Weapon", "tmpDaoJuI")],
    "Train": [("tmpJuse", "ToCharacter", "Character", "tmpJuSeI"), ("DaoJu", "ToWeapon", "Weapon", "tmpDaoJuI")],
    "Weapon": [("tmpJuse", "ToTrain", "Train", "tmpJuSeI"), ("DaoJu", "ToCharacter", "Character", "tmpDaoJuI")],
}
AD_FIELD = {"Character": "CanShowGuangGao", "Train": "CanShwoGuangGao", "Weapon": "CanShowGuanGGao"}
SLOTS = 9


def slot(tab, kind, sprite, i):
    col, row = (i - 1) % 3, (i - 1) // 3
    base = f"{tab}/Slots/Slot_{i}"
    return {
        "name": f"Slot_{i}",
        "components": [
            rect((180, 180), ((col - 1) * 220, 220 - row * 220)),
            {"type": "UIButtonCanShow", "MyFatherID": kind, "MyID": i, "tmpMeFather": {"ref": tab},
             "ShowME": {"ref": base + "/Button"}, "tmpCanShowsHand": {"ref": base + "/Picture"},
             "CanSHowDuiGou": {"ref": base + "/Check"}},
        ],
        "children": [
            {"name": "Picture", "components": [rect((170, 170), (0, 0)), image(f"UI/PiFu/{sprite}_{i}_Suo")]},
            {"name": "Button", "components": [stretch(), image("UI/PiFu/SlotFrame", True, [1, 1, 1, 0.2]),
                                                {"type": "Button"}]},
            {"name": "Check", "active": False, "components": [rect((60, 60), (60, -60)), image("UI/PiFu/DuiGou")]},
        ],
    }


def tab(name, active):
    comp_type, kind, sprite, title = KINDS[name]
    (f1, b1, t1, i1), (f2, b2, t2, i2) = SWITCHES[name]
    comp = {"type": comp_type, "tmpMyFather": {"ref": ""}, f1: {"ref": f"{name}/{b1}"}, f2: {"ref": f"{name}/{b2}"},
            i1: {"ref": t1}, i2: {"ref": t2}, "OneToGetMoney": {"ref": f"{name}/Buy"},
            "OneTosHOWtEXT": {"ref": f"{name}/Price"}, AD_FIELD[name]: {"ref": f"{name}/Ad"}}
    titles = {k: v[3] for k, v in KINDS.items()}
    node = {
        "name": name,
        "components": [stretch(), comp],
        "children": [
            {"name": "Title", "components": [rect((300, 70), (0, -110), (0.5, 1)), text(title, 48)]},
            button(b1, "UI/PiFu/Tab", (200, 80), (-150, -200), titles[t1], (0.5, 1)),
            button(b2, "UI/PiFu/Tab", (200, 80), (150, -200), titles[t2], (0.5, 1)),
            {"name": "Slots", "components": [rect((700, 700), (0, 40))],
             "children": [slot(name, kind, sprite, i) for i in range(1, SLOTS + 1)]},
            {"name": "Price", "components": [rect((400, 80), (0, -400)), text("已拥有", 40)]},
            button("Buy", "UI/PiFu/Buy", (220, 90), (-140, -520), "购买"),
            button("Ad", "UI/PiFu/GuangGao", (220, 90), (140, -520), "免费获得"),
        ],
    }
    if not active:
        node["active"] = False
    return node


def skin_shop():
    return {
        "name": "SkinShop",
        "components": [stretch(), image("UI/PiFu/BeiJing", True, [0.1, 0.12, 0.18, 0.85]),
                       {"type": "UIPiFUShow", "tmpOne": {"ref": "Back"}, "Juse": {"ref": "Character"},
                        "hUOChe": {"ref": "Train"}, "daoju": {"ref": "Weapon"}, "tmpDoaJu": {"ref": "Weapon"},
                        "tmpHuocHE": {"ref": "Train"}, "TMPjUsE": {"ref": "Character"}}],
        "children": [tab("Character", True), tab("Train", False), tab("Weapon", False),
                     button("Back", "UI/PiFu/Back", (120, 80), (80, -60), "返回", (0, 1))],
    }


# --- The start panel ---

ABILITIES = [(0, "移速"), (1, "砍树频率"), (2, "砍树范围")]
PROPS = [(0, "闪电", "WuYun"), (1, "烟雾弹", "YanWuDan"), (2, "飞刀", "Dao"), (3, "木棍", "MuGun"), (4, "炸弹", "ZhaDan")]


def upgrade_row(page, i, tmp_me, title, prop, icon=None):
    base = f"Upgrade/{page}/Row_{i}"
    comp = {"type": "UIStartButton2" if prop else "UIStartButton", "TmpMe": tmp_me,
            "TextLeve": {"ref": base + "/Level"}, "Gord": {"ref": base + "/Price"},
            "tmpMeFather": {"ref": "Upgrade"}, "CanShows": {"ref": base + "/Buy"},
            "CanShowsButton": {"ref": base + "/Buy"}}
    children = [
        {"name": "Name", "components": [rect((200, 60), (-170, 25)), text(title, 30)]},
        {"name": "Level", "components": [rect((200, 50), (-170, -25)), text("LV.0", 28)]},
        {"name": "Price", "components": [rect((160, 50), (90, 0)), text("0", 28)]},
        button("Buy", "UI/Start/Buy", (140, 70), (230, 0), "升级"),
    ]
    if prop:
        comp["TouXinag"] = {"ref": base + "/Icon"}
        comp["BeiJing"] = {"ref": base}
        children.insert(0, {"name": "Icon", "components": [rect((90, 90), (-300, 0)), image(f"UI/DaoJu/{icon}")]})
    return {"name": f"Row_{i}",
            "components": [rect((640, 120), (0, 260 - i * 140)), image("UI/Start/Row"), comp],
            "children": children}


def upgrade():
    abilities = {"name": "Abilities", "components": [rect((680, 760), (0, 0))],
                 "children": [upgrade_row("Abilities", i, m, t, False) for i, (m, t) in enumerate(ABILITIES)]
                 + [button("ToProps", "UI/Start/Tab", (200, 80), (150, 330), "道具")]}
    props = {"name": "Props", "active": False, "components": [rect((680, 760), (0, 0))],
             "children": [upgrade_row("Props", i, m, t, True, icon) for i, (m, t, icon) in enumerate(PROPS)]
             + [button("ToAbilities", "UI/Start/Tab", (200, 80), (-150, 330), "属性")]}
    dialog = {"name": "AdDialog", "components": [rect((560, 380), (0, 0)), image("UI/Start/TanChuang", True),
                                                  {"type": "UISartToGuangGao", "CanShowGuanGGao": {"ref": "Upgrade/AdDialog/Watch"},
                                                   "Close": {"ref": "Upgrade/AdDialog/Close"}}],
              "children": [{"name": "Text", "components": [rect((480, 120), (0, 70)), text("金币不足，观看广告免费升级", 30)]},
                           button("Watch", "UI/Start/GuangGao", (220, 90), (-120, -100), "观看"),
                           button("Close", "UI/Start/Close", (220, 90), (120, -100), "关闭")]}
    return {"name": "Upgrade", "active": False,
            "components": [stretch(), image("UI/Start/ShengJiDi", True, [0, 0, 0, 0.6]),
                           {"type": "USratSun", "ShowButtonHui": "UI/Start/Buy_Hui", "ShowDianji": "UI/Start/Buy",
                            "ShowButtonHui2": "UI/Start/Buy_Hui_Down", "ShowDianji2": "UI/Start/Buy_Down",
                            "ShowbeijingOne": "UI/Start/Row", "ShowbeijingTwo": "UI/Start/Row_Suo",
                            "OnesToShuXing": {"ref": "Upgrade/Abilities"}, "TwosDaoJu": {"ref": "Upgrade/Props"},
                            "tmpCanShows": {"ref": "Upgrade/AdDialog"}, "CloseMe": {"ref": "Upgrade/Close"},
                            "ShuXingToDaoJu": {"ref": "Upgrade/Abilities/ToProps"},
                            "DaoJuToShuXing": {"ref": "Upgrade/Props/ToAbilities"}}],
            "children": [abilities, props, button("Close", "UI/Start/Close", (100, 100), (-70, -70), "X", (1, 1)), dialog]}


def special():
    return {"name": "Special",
            "components": [rect((220, 220), (-140, 140), (1, 0)),
                           {"type": "UIteshu", "tmpQmE": {"ref": ""}, "tmpCanShowTime": {"ref": "Special/Countdown"},
                            "CanShows": {"ref": "Special/Button"}, "Suo": {"ref": "Special/Lock"},
                            "GuangGAO": {"ref": "Special/AdBadge"}}],
            "children": [button("Button", "UI/Start/TeShu", (200, 200), (0, 0), "特殊关卡"),
                         {"name": "Lock", "components": [rect((70, 70), (-60, 60)), image("UI/Start/Suo")]},
                         {"name": "AdBadge", "components": [rect((70, 70), (60, 60)), image("UI/Start/GuangGaoBiao")]},
                         {"name": "Countdown", "components": [rect((220, 50), (0, -130)), text("", 26)]}]}


def start_panel():
    shop = skin_shop()
    shop["active"] = False
    return {
        "name": "UIStart", "layer": 5,
        "components": [stretch(), image("UI/Start/BeiJing", True, [0.3, 0.55, 0.35, 1]),
                       {"type": "UIStart", "CanShowPlaying": {"ref": "Play"}, "ShengJi": {"ref": "Upgrades"},
                        "tmpShengjiImage": {"ref": "Upgrade"}, "tmpShengjiImageSen": {"ref": "Upgrade/Abilities"},
                        "tmpOne": "UI/Start/ShengJi", "tmpTwo": "UI/Start/ShengJi_Down", "PiFu": {"ref": "Skins"},
                        "PifuI": {"ref": "SkinShop"}, "PifuISen": {"ref": "SkinShop/Character"},
                        "PifuISen2": {"ref": "SkinShop/Train"}, "PifuISen3": {"ref": "SkinShop/Weapon"}}],
        "children": [
            {"name": "Title", "components": [rect((600, 120), (0, -220), (0.5, 1)), text("砍树竞速", 72)]},
            button("Play", "UI/Start/Play", (320, 130), (0, -120), "开始游戏"),
            button("Upgrades", "UI/Start/ShengJi", (200, 100), (140, 140), "升级", (0, 0)),
            button("Skins", "UI/Start/PiFu", (200, 100), (370, 140), "皮肤", (0, 0)),
            special(), upgrade(), shop],
    }


def fix_refs(node, prefix):
    """Refs in the included shop are written from the shop's root; inside the start panel they are
    taken from the panel's root."""
    for c in node.get("components", []):
        for k, v in c.items():
            if isinstance(v, dict) and "ref" in v:
                v["ref"] = prefix + v["ref"] if v["ref"] else prefix.rstrip("/")
    for ch in node.get("children", []):
        fix_refs(ch, prefix)


def write(path, node):
    full = os.path.join(RES, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(node, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("UI/OlderStart/SkinShop.prefab", skin_shop())
    panel = start_panel()
    shop = panel["children"][-1]
    fix_refs(shop, "SkinShop/")
    write("UI/UIStart.prefab", panel)
