#!/usr/bin/env python3
"""Writes the mini-game's shipped content: the 21 level assets "Config/Level_0".."Config/Level_20",
their templates (scenery with trees, both tracks, train heads, the rival, markers, camera box), the
character, train and axe skins' play templates, the five props' templates, the race screens, and
the older start screen's special level "Config/Level_10086".

The balance of every level is one row of LEVELS below; ABILITY_PLAN beside it is the ability
level (move speed, chop range, chop interval) that the balance expects a player to have reached
when playing that level. Run from the repository root:  python3 tools/make_levels.py
"""
import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Resources")

# One row per level: planks to lay to the finish, segments per tree on each half, the rival's
# walking step (units per frame) and reach, the spacing of the trees on each half, the rival
# train's speed cap, the trees per half that drop a prop when felled (the prop drops only once the
# player has unlocked it), and the lighting preset of the level's time of day (1 a clear morning,
# 3 a grey noon, 2 the evening sun). The rival's step is set so that it finishes no later than on
# the level before while the planned player's lead narrows smoothly (tests/minigame/balance_test
# plays every level and prints the table of minigame/README.md).
#      need seg_p seg_ai ai_speed reach spacing_p spacing_ai ai_train props light
ROWS = [
    (10, 3, 3, 0.0417, 3, 3.5, 3.5, 0.070, 0, 1),
    (10, 3, 3, 0.0431, 3, 3.5, 3.5, 0.070, 1, 1),
    (10, 3, 3, 0.0439, 3, 3.5, 3.5, 0.070, 1, 1),
    (11, 3, 3, 0.0457, 3, 3.5, 3.5, 0.070, 1, 1),
    (11, 3, 3, 0.0462, 3, 3.5, 3.5, 0.070, 2, 1),
    (11, 3, 3, 0.0472, 3, 3.5, 3.5, 0.070, 2, 1),
    (12, 3, 3, 0.0355, 3, 3.5, 3.5, 0.070, 2, 1),
    (12, 3, 3, 0.0356, 3, 3.5, 3.5, 0.070, 2, 3),
    (12, 3, 3, 0.0360, 3, 3.5, 3.5, 0.070, 3, 3),
    (13, 3, 3, 0.0749, 3, 3.5, 3.5, 0.070, 3, 3),
    (13, 3, 3, 0.0759, 3, 3.5, 3.5, 0.070, 3, 3),
    (13, 3, 3, 0.0771, 3, 3.5, 3.5, 0.070, 3, 3),
    (14, 3, 3, 0.0673, 3, 3.5, 3.5, 0.070, 4, 3),
    (14, 3, 3, 0.0679, 3, 3.5, 3.5, 0.070, 4, 3),
    (14, 3, 3, 0.0687, 3, 3.5, 3.5, 0.070, 4, 2),
    (15, 3, 3, 0.0716, 3, 3.5, 3.5, 0.070, 4, 2),
    (15, 3, 3, 0.0756, 3, 3.5, 3.5, 0.070, 5, 2),
    (15, 3, 3, 0.0783, 3, 3.5, 3.5, 0.070, 5, 2),
    (16, 3, 3, 0.1199, 3, 3.5, 3.5, 0.070, 5, 2),
    (16, 3, 3, 0.1219, 3, 3.5, 3.5, 0.070, 5, 2),
    (16, 3, 3, 0.1248, 3, 3.5, 3.5, 0.070, 5, 2),
]
FIELDS = ("need", "seg_p", "seg_ai", "ai_speed", "ai_reach", "spacing_p", "spacing_ai", "ai_train", "props", "light")
LEVELS = [dict(zip(FIELDS, row)) for row in ROWS]
# The special level of the older start screen: a short race with a prop on every other tree.
SPECIAL_LEVEL = 10086
SPECIAL = dict(LEVELS[2], props=6, ai_speed=0.034)
# Ability levels (0 to 10) the balance plans for each level, in the order move speed, chop range,
# chop interval: one step of one ability per level won, taking turns.
ABILITY_PLAN = [[(i + 2) // 3, (i + 1) // 3, i // 3] for i in range(21)]

# The game camera: it follows the character from 30 units behind its start, at this height and
# pitch, with the field of view of the scene's game camera (60 degrees).
CAMERA_HEIGHT = 20.0
CAMERA_BACK = 30.0
PLAYER_TRACK_X = 3.0
RIVAL_TRACK_X = -3.0
SLOT_STEP = 1.0
PLAYER_PRELAID = 6   # the head starts on slot 5, its carriages 2 and 2 more slots behind
RIVAL_PRELAID = 8    # the head starts on slot 7, its carriage 7 slots behind
EXTRA_SLOTS = 4      # track beyond the finish for the final run
PLAYER_START_Z = 2.0


def write(rel, data):
    path = os.path.join(ROOT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def rect(**kw):
    c = {"type": "RectTransform"}
    c.update(kw)
    return c


def tree_template(segments):
    children = [{"name": "Trunk", "position": [0, segments, 0]}, {"name": "Effect", "active": False}]
    for k in range(1, segments + 1):
        children.append({"name": "Wood_%d" % k, "position": [0, k - 0.5, 0],
                         "components": [{"type": "NewWoodData", "MeID": k}]})
    for n, kind in enumerate([2, 1, 3]):
        children.append({"name": "SuiPian_%d" % n, "active": False, "position": [0.8 * (n - 1), 0.5, 1.0],
                         "components": [{"type": "PlayerSuiPian", "ID": kind},
                                        {"type": "SphereCollider", "isTrigger": True, "radius": 0.6}]})
    return {"name": "Tree", "components": [{"type": "NewTreeData"}, {"type": "Look", "look": "tree"}], "children": children}


def bag(pieces):
    return {"name": "Bag", "position": [0, 1, -0.5],
            "children": [{"name": "Piece_%d" % k, "active": False, "position": [0, 0.05 * k, 0]} for k in range(pieces)]}


def shared():
    for s in range(2, 7):
        write("Prefabs/MiniGame/Tree_%d.prefab" % s, tree_template(s))
    write("Prefabs/MiniGame/DividingPoint.prefab", {"name": "TheThreePos", "position": [0, 0, 0]})
    write("Prefabs/MiniGame/PassengerFloor.prefab", {"name": "ChengKeDiBiao", "components": [{"type": "AllCanFlowCube"}]})
    write("Prefabs/MiniGame/LevelFather.prefab", {"name": "GameObjectFather"})
    write("Prefabs/MiniGame/TrainParent.prefab", {"name": "TrainFather", "position": [PLAYER_TRACK_X, 0, 0],
                                                  "rotation": [0, 180, 0], "components": [{"type": "TrainGo"}]})
    write("Prefabs/MiniGame/TrainParentAI.prefab", {"name": "TrainFatherAI", "position": [RIVAL_TRACK_X, 0, 0],
                                                    "rotation": [0, 180, 0], "components": [{"type": "TrainGoAI"}]})
    write("Prefabs/MiniGame/RivalTrainHead.prefab", {"name": "TrainHeadAI", "components": [
        {"type": "TrainHandAI"}, {"type": "TrainHandGoAddTraingAI"}, {"type": "Look", "look": "train"}]})
    write("Prefabs/MiniGame/RivalCarriage.prefab", {"name": "TrainBoxAI", "components": [
        {"type": "TrainBoxFatherAI"}, {"type": "TrainBoxAI"}, {"type": "Look", "look": "train"}]})
    write("Prefabs/MiniGame/RivalBase.prefab", {
        "name": "Rival", "tag": "AI",
        "components": [
            {"type": "AIGoScript", "Speed": 0.03, "huangguan": {"ref": "Crown"}},
            {"type": "FSMAI"},
            {"type": "AIDao_D", "YanWuTe": {"ref": "Smoke"}, "xuanyun": {"ref": "Stars"},
             "tmpFuTou": {"ref": "Hand/Axe"}, "tmpShouGuGe": {"ref": "Hand"}, "aiTreeFlow": 3},
            {"type": "AIData"}, {"type": "AiWoodBag"}, {"type": "QMR_IsRendering"}, {"type": "Look", "look": "rival"},
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [0.8, 2, 0.8]}],
        "children": [{"name": "Crown", "active": False, "position": [0, 2.5, 0]},
                     {"name": "Smoke", "active": False}, {"name": "Stars", "active": False, "position": [0, 2.2, 0]},
                     {"name": "Hand", "position": [0.4, 1, 0.3], "children": [{"name": "Axe"}]}, bag(102)]})
    write("Prefabs/MiniGame/PlayerBase.prefab", {
        "name": "Player", "tag": "Player",
        "components": [
            {"type": "CeShiPlay", "HunagGuan": {"ref": "Crown"}}, {"type": "FSMplayer"},
            {"type": "PlayerDao_D", "YanWuTe": {"ref": "Smoke"}, "xuanyun": {"ref": "Stars"}, "tmpShouGuGe": {"ref": "Hand"}},
            {"type": "PlayData"}, {"type": "WoodBagPlayer"}, {"type": "Look", "look": "character"},
            {"type": "BoxCollider", "center": [0, 1, 0], "size": [0.8, 2, 0.8]}],
        "children": [{"name": "Crown", "active": False, "position": [0, 2.5, 0]},
                     {"name": "Smoke", "active": False}, {"name": "Stars", "active": False, "position": [0, 2.2, 0]},
                     {"name": "Hand", "position": [0.4, 1, 0.3]}, bag(101)]})
    for n in range(1, 10):
        write("Prefabs/Player/Player_%d.prefab" % n, {"include": "Prefabs/MiniGame/PlayerBase", "name": "Player_%d" % n})
        write("Prefabs/Train/TrainHead_%d.prefab" % n, {"name": "TrainHead_%d" % n, "components": [
            {"type": "TrainHand"}, {"type": "TrainHandGoAddTraing"}, {"type": "Look", "look": "train"}]})
        write("Prefabs/Train/TrainBox_%d.prefab" % n, {"name": "TrainBox_%d" % n, "components": [
            {"type": "TrainBoxFather"}, {"type": "TrainBox"}, {"type": "Look", "look": "train"}]})
        write("Prefabs/WuQi/Axe_%d.prefab" % n, {"name": "Axe_%d" % n})


def track(name, tag, kind, key, x, count, rival):
    slots = []
    for i in range(count):
        comps = [{"type": kind, key: i}, {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 1.0, 0.9]}]
        if rival:
            comps[1]["enabled"] = False
        slots.append({"name": "Slot_%d" % i, "tag": tag, "position": [0, 0, SLOT_STEP * i], "components": comps,
                      "children": [{"name": "Plank", "components": [{"type": "Look", "look": "track"}]}]})
    manager = "AllCanShowWoodAI" if rival else "AllCanShowWood"
    # The manager stands one step before slot 0, so distance order is track order.
    return {"name": name, "position": [x, 0, -SLOT_STEP], "components": [{"type": manager}],
            "children": [dict(s, position=[0, 0, SLOT_STEP * (i + 1)]) for i, s in enumerate(slots)]}


def trees(side, count, seg, spacing, length, props=0, first_kind=0):
    # Two columns keep a half's trees in the picture beside the character; more only when the
    # rows would run past the track.
    cols = 2
    while math.ceil(count / cols) * spacing > length:
        cols += 1
    # The prop trees are spread over the half; their kinds take turns (dark cloud, smoke bomb,
    # knife, stick, bomb), starting at a different kind on each level.
    flagged = {round(k * count / props) for k in range(props)} if props else set()
    out = []
    kind = first_kind
    for n in range(count):
        row, col = divmod(n, cols)
        tree = {"include": "Prefabs/MiniGame/Tree_%d" % seg, "name": "Tree_%s%d" % ("P" if side > 0 else "A", n),
                "position": [round(side * (6.0 + spacing * col), 3), 0, round(1.5 + spacing * row, 3)]}
        if n in flagged:
            tree["components"] = [{"type": "NewTreeData", "DaoJuKaiQi": True, "tmpDaoJuEunm": kind % 5}]
            kind += 1
        out.append(tree)
    return out


def prop_templates():
    """The five props as they lie after a tree drops them; a knife or stick in a hand is made from
    the same template with its pickup taken off."""
    pickup = {"type": "SphereCollider", "isTrigger": True, "radius": 0.7, "center": [0, 0.5, 0]}
    write("Prefabs/DaoJu/WuYun.prefab", {
        "name": "WuYun", "components": [
            {"type": "WuYu_D", "ShandAIAN": {"ref": "Pickup"}, "MyData": {"ref": "Cloud"}}, pickup],
        "children": [{"name": "Pickup", "position": [0, 0.5, 0]},
                     {"name": "Cloud", "active": False, "position": [0, 3, 0],
                      "components": [{"type": "WuYunSun_D", "tmpME": {"ref": "Cloud/Strike"}}],
                      "children": [{"name": "Strike", "active": False, "position": [0, -1.5, 0]}]}]})
    write("Prefabs/DaoJu/YanWuDan.prefab", {"name": "YanWuDan", "components": [{"type": "YanWuDan_D"}, pickup]})
    write("Prefabs/DaoJu/Dao.prefab", {"name": "Dao", "components": [{"type": "Dao_D"}, pickup]})
    write("Prefabs/DaoJu/MuGun.prefab", {"name": "MuGun", "components": [
        {"type": "BangZi_D"}, {"type": "Bangzi_D1", "enabled": False}, pickup]})
    write("Prefabs/DaoJu/ZhaDan.prefab", {"name": "ZhaDan", "components": [
        {"type": "ZhaDan_D", "tExIAObAO": {"ref": "Explosion"}}, pickup],
        "children": [{"name": "Explosion", "active": False}]})


def old_wood_templates():
    """The older tree and its logs, for scenes that place them: the tree's own pile waits at scale
    0 until the rival fells the tree; the player's chopping stacks logs into a loose pile."""
    write("Prefabs/MiniGame/OldLog.prefab", {"name": "OldLog", "components": [
        {"type": "WoodData"}, {"type": "BoxCollider", "isTrigger": True, "size": [1.2, 0.5, 0.5]}]})
    write("Prefabs/MiniGame/OldTree.prefab", {
        "name": "OldTree", "components": [
            {"type": "treeData", "tmpMeTeXiao": {"ref": "Effect"}, "CanShowMEWood": 3, "MyWood": {"ref": "Pile"}},
            {"type": "BoxCollider", "center": [0, 1.5, 0], "size": [1, 3, 1]}],
        "children": [
            {"name": "Effect", "active": False, "position": [0, 1, 0]},
            {"name": "Pile", "scale": [0, 0, 0], "position": [1.5, 0, 0], "components": [
                {"type": "WoodFather", "MeTRain": "Prefabs/MiniGame/OldLog"},
                {"type": "WoodData", "myFather": {"ref": ""}, "TmpMe": {"ref": "Pile/Stack"}},
                {"type": "BoxCollider", "isTrigger": True, "size": [1.5, 1, 1.5]}],
             "children": [{"name": "Stack"}]}]})


def level(i, p, asset_id=None):
    d = "Prefabs/MiniGame/Level_%d/" % i
    need = p["need"]
    f_p = PLAYER_PRELAID - 1 + need
    f_ai = RIVAL_PRELAID - 1 + need
    n_p = f_p + 1 + EXTRA_SLOTS
    n_ai = f_ai + 1 + EXTRA_SLOTS
    length = max(n_p, n_ai) * SLOT_STEP
    write(d + "Track.prefab", track("Track", "DownWood", "WoodMain", "CanShowsID", PLAYER_TRACK_X, n_p, False))
    write(d + "TrackAI.prefab", track("TrackAI", "DownWoodAI", "WoodMainAI", "CanShowID", RIVAL_TRACK_X, n_ai, True))
    trees_p = math.ceil(need * 1.6 / p["seg_p"])
    trees_ai = math.ceil(need * 1.6 / p["seg_ai"])
    scene_trees = (trees(1, trees_p, p["seg_p"], p["spacing_p"], length, p["props"], i) +
                   trees(-1, trees_ai, p["seg_ai"], p["spacing_ai"], length, p["props"], i + 2))
    write(d + "Scene.prefab", {"name": "Level_%d" % i, "children": scene_trees})
    write(d + "PlayerStart.prefab", {"name": "PlayerStart", "position": [PLAYER_TRACK_X + 2, 0, PLAYER_START_Z]})
    write(d + "TrainMarker.prefab", {"name": "TrainMarker", "position": [PLAYER_TRACK_X, 0, SLOT_STEP * (PLAYER_PRELAID - 1) - 0.6]})
    write(d + "RivalTrainHead.prefab", {"include": "Prefabs/MiniGame/RivalTrainHead", "name": "TrainHeadAI",
                                        "position": [RIVAL_TRACK_X, 0, SLOT_STEP * (RIVAL_PRELAID - 1) - 0.6]})
    write(d + "Rival.prefab", {"include": "Prefabs/MiniGame/RivalBase", "name": "Rival", "position": [RIVAL_TRACK_X - 2, 0, 2],
                               "components": [{"type": "AIGoScript", "Speed": p["ai_speed"]},
                                              {"type": "AIDao_D", "aiTreeFlow": p["ai_reach"]}]})
    # The box holds the game camera, which stands CAMERA_BACK behind the character: from behind
    # the start to the far end of the field, and across from the rival's track to the player's
    # outer trees.
    far = max(length, max(t["position"][2] for t in scene_trees))
    outer = max(t["position"][0] for t in scene_trees)
    write(d + "CameraBox.prefab", {"name": "CameraQube", "components": [{"type": "CameraLoadBox"}], "children": [
        {"name": "Point_1", "position": [RIVAL_TRACK_X - 3, CAMERA_HEIGHT, 0]},
        {"name": "Point_2", "position": [outer, CAMERA_HEIGHT, 0]},
        {"name": "Point_3", "position": [0, CAMERA_HEIGHT, PLAYER_START_Z - CAMERA_BACK - 1]},
        {"name": "Point_4", "position": [0, CAMERA_HEIGHT, far - CAMERA_BACK + 4]}]})
    write("Config/Level_%d.asset" % i, {
        "ID": asset_id if asset_id is not None else i + 1,
        "CanAIGetWoodToShow": False,
        "tmpchangjingID": p["light"],
        "TotalTime": 3,
        # The final run's overview: both tracks up to the finish, at the camera's height.
        "CameraPos": [0, CAMERA_HEIGHT, SLOT_STEP * f_p - CAMERA_BACK + 2],
        "CameraRol": [30, 0, 0],
        "tmpWoodCanShowPlayer": "",
        "tmpChengKeDiBiao": "Prefabs/MiniGame/PassengerFloor",
        "tmpOneToLeve": d + "Scene",
        "tmpplayerZhenMuID": f_p,
        "tmpAIZhenMuID": f_ai,
        "tmpCanPlayer": d + "PlayerStart",
        "tmpCanShowAi": d + "Rival",
        "thethreePos": "Prefabs/MiniGame/DividingPoint",
        "CameraQube": d + "CameraBox",
        "CameraPosY": CAMERA_HEIGHT,
        "WoodNumberToGuiDao": 1,
        "PlayToShowTrain": {
            "TarinObjectParent": "Prefabs/MiniGame/TrainParent",
            "TarinObject": d + "TrainMarker",
            "TarinBoxObject": "",
            "TarinGoMao": d + "Track",
            "IntToTrain": 2,
            "trainSpeed": 0.08,
            "trainCanGoNumber": PLAYER_PRELAID,
            "ChanegKe": "",
            "ChengKePox": [0, 0, 0],
            "WoodCanGOflIY": 0.3,
        },
        "aIToShowTrain": {
            "TarinObjectParent": "Prefabs/MiniGame/TrainParentAI",
            "TarinObject": d + "RivalTrainHead",
            "TarinBoxObject": "Prefabs/MiniGame/RivalCarriage",
            "TarinGoMao": d + "TrackAI",
            "IntToTrain": 1,
            "trainAddSpeed": p["ai_train"],
            "trainCanGoNumber": RIVAL_PRELAID,
        },
        "GameObjectFather": "Prefabs/MiniGame/LevelFather",
        "WoodGoUpNumber": 0.5,
        "WoodGoDownTime": 0.25,
        "tarinFloatToSpeed": 0.25,
    })


def text(name, pos, size, txt, font=32, anchor=(0.5, 0.5)):
    return {"name": name, "layer": 5, "components": [
        rect(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size), anchoredPosition=list(pos)),
        {"type": "Text", "text": txt, "fontSize": font, "alignment": "MiddleCenter", "raycastTarget": False}]}


def image(name, pos, size, sprite, anchor=(0.5, 0.5), raycast=False, children=None, extra=None, active=True, pivot=None):
    r = rect(anchorMin=list(anchor), anchorMax=list(anchor), sizeDelta=list(size), anchoredPosition=list(pos))
    if pivot:
        r["pivot"] = list(pivot)
    comps = [r, {"type": "Image", "sprite": sprite, "raycastTarget": raycast}]
    if extra:
        comps[1].update(extra)
    node = {"name": name, "layer": 5, "components": comps}
    if not active:
        node["active"] = False
    if children:
        node["children"] = children
    return node


def button(name, pos, size, sprite, label, anchor=(0.5, 0.5)):
    b = image(name, pos, size, sprite, anchor, raycast=True, children=[text("Label", [0, 0], size, label, 28)])
    b["components"].append({"type": "Button"})
    return b


def screens():
    bar = lambda name, y, sprite: image(name, [-200, y], [400, 24], sprite, anchor=(0.5, 1), pivot=(0, 0.5), extra={
        "imageType": "Filled", "fillMethod": "Horizontal", "fillAmount": 0}, children=[
        image(name + "Sun", [0, 0], [36, 36], sprite + "Sun", anchor=(0, 0.5)),
        image(name + "Suns", [-40, 0], [40, 40], "UI/Playing/HuangGuan", anchor=(0, 0.5))])
    write("UI/UIhandPlayer.prefab", {
        "name": "UIhandPlayer", "layer": 5,
        "components": [
            rect(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0]),
            {"type": "Image", "sprite": "", "color": [0, 0, 0, 0], "raycastTarget": False},
            {"type": "UIRockerPlay",
             "tmpRed": {"ref": "Red"}, "tmpRedSun": {"ref": "Red/RedSun"}, "tmpRedSuns": {"ref": "Red/RedSuns"},
             "tmpBlue": {"ref": "Blue"}, "tmpBlueSun": {"ref": "Blue/BlueSun"}, "tmpBlueSuns": {"ref": "Blue/BlueSuns"},
             "LeveTmp": {"ref": "Level"}, "DaoJishi": {"ref": "Countdown"}, "CanSHows": {"ref": "RivalMarker"},
             "tmpOne": {"ref": "Leave"}, "tmpTwo": {"ref": "Again"}, "tmpPanel": {"ref": "RivalView"},
             "CanShowsGuangGaoAgain": {"ref": "AgainConfirm"},
             "GuangGaoButtonGoAgAin": {"ref": "AgainConfirm/Yes"}, "NoPlayIng": {"ref": "AgainConfirm/No"},
             "tmpCanGoplay": {"ref": "Base"}, "selfTransform": {"ref": "Base/Knob"}, "touchArea": {"ref": "TouchArea"},
             "JoyStickRadius": 50, "tmp25": 25}],
        "children": [
            {"name": "TouchArea", "layer": 5, "components": [
                rect(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0]),
                {"type": "Image", "sprite": "", "color": [0, 0, 0, 0], "raycastTarget": False},
                {"type": "UIRockerTouch"}]},
            bar("Red", -60, "UI/Playing/Red"),
            bar("Blue", -100, "UI/Playing/Blue"),
            text("Level", [0, -150], [300, 40], "", 30, anchor=(0.5, 1)),
            text("Countdown", [0, 120], [300, 160], "", 120),
            dict(image("RivalMarker", [0, 0], [60, 60], "UI/Playing/AiArrow", anchor=(0, 0), active=False,
                       children=[text("Wood", [0, 0], [60, 30], "0", 22)]),
                 components=[rect(anchorMin=[0, 0], anchorMax=[0, 0], sizeDelta=[60, 60], anchoredPosition=[0, 0]),
                             {"type": "Image", "sprite": "UI/Playing/AiArrow", "raycastTarget": False},
                             {"type": "UIPlayingGOSeeUI", "CanShows": {"ref": "RivalMarker/Wood"}}]),
            button("Leave", [60, -60], [90, 90], "UI/Playing/Home", "离开", anchor=(0, 1)),
            button("Again", [-60, -60], [90, 90], "UI/Playing/Again", "重来", anchor=(1, 1)),
            image("RivalView", [-110, -260], [200, 150], "UI/Playing/AiView", anchor=(1, 1), active=False),
            image("AgainConfirm", [0, 0], [520, 300], "UI/TanChuang/Di", raycast=True, active=False, children=[
                text("Ask", [0, 60], [480, 80], "重新开始本关？", 34),
                button("Yes", [-110, -80], [180, 80], "UI/TanChuang/Yes", "确定"),
                button("No", [110, -80], [180, 80], "UI/TanChuang/No", "取消")]),
            image("Base", [0, 0], [160, 160], "UI/Playing/RockerBase", active=False, children=[
                image("Knob", [0, 0], [80, 80], "UI/Playing/RockerKnob")]),
        ]})
    # Each amount stands beside its currency's icon; on the win screen's gold panel the amounts
    # are dark, on the loss screen's grey one and the fragments' purple row light.
    def amount(name, icon, x, y, colour, icon_size=64, width=130, font=34):
        label = text(name, [x + icon_size / 2 + 6 + width / 2, y], [width, 50], "0", font)
        label["components"][1].update({"alignment": "MiddleLeft", "color": colour})
        return [image(name + "Icon", [x, y], [icon_size, icon_size], icon), label]
    DARK = [0.29, 0.17, 0.0, 1]
    LIGHT = [1, 1, 1, 1]
    pay = lambda colour: (amount("Gold", "NewUI/Icon/Gold", -200, -20, colour) +
                          amount("Wood", "NewUI/Icon/Wood", 40, -20, colour))
    win_title = text("Title", [0, 250], [500, 80], "胜利", 60)
    win_title["components"][1]["color"] = DARK
    write("UI/UIOverWin.prefab", {
        "name": "UIOverWin", "layer": 5,
        "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0]),
                       {"type": "Image", "sprite": "UI/Over/Mask", "color": [0, 0, 0, 0.6], "raycastTarget": True},
                       {"type": "UIOver", "CanShowMe": {"ref": "Panel/Collect"}, "OneShow": {"ref": "Panel/Fragments"},
                        "TwoShow": {"ref": "Panel/NoFragments"}, "ShowMoney": {"ref": "Panel/Gold"},
                        "ShowWood": {"ref": "Panel/Wood"}, "GaoJi": {"ref": "Panel/Fragments/GaoJi"},
                        "ChuJi": {"ref": "Panel/Fragments/ChuJi"}, "Juse": {"ref": "Panel/Fragments/Juse"}}],
        "children": [image("Panel", [0, 0], [600, 700], "UI/Over/WinDi", children=[
            win_title] + pay(DARK) + [
            image("Fragments", [0, -130], [520, 100], "UI/Over/SuiPianDi", children=
                  amount("Juse", "NewUI/Icon/FragmentRole", -215, 0, LIGHT, 56, 90, 30) +
                  amount("ChuJi", "NewUI/Icon/FragmentBasic", -45, 0, LIGHT, 56, 90, 30) +
                  amount("GaoJi", "NewUI/Icon/FragmentAdvanced", 125, 0, LIGHT, 56, 90, 30)),
            image("NoFragments", [0, -130], [520, 100], "UI/Over/NoSuiPian"),
            button("Collect", [0, -270], [260, 90], "UI/Over/Button", "领取")])]})
    write("UI/UIOverLose.prefab", {
        "name": "UIOverLose", "layer": 5,
        "components": [rect(anchorMin=[0, 0], anchorMax=[1, 1], offsetMin=[0, 0], offsetMax=[0, 0]),
                       {"type": "Image", "sprite": "UI/Over/Mask", "color": [0, 0, 0, 0.6], "raycastTarget": True},
                       {"type": "UIOverLose", "ShowWood": {"ref": "Panel/Wood"}, "ShowGold": {"ref": "Panel/Gold"},
                        "CanShowMe": {"ref": "Panel/Collect"}}],
        "children": [image("Panel", [0, 0], [600, 600], "UI/Over/LoseDi", children=[
            text("Title", [0, 200], [500, 80], "失败", 60)] + pay(LIGHT) + [
            button("Collect", [0, -200], [260, 90], "UI/Over/Button", "领取")])]})


def main():
    shared()
    prop_templates()
    old_wood_templates()
    for i, p in enumerate(LEVELS):
        level(i, p)
    level(SPECIAL_LEVEL, SPECIAL, SPECIAL_LEVEL)
    # What the special level pays (a row of the drop table's form): more than the early levels,
    # for a race the player may run once a day.
    write("Config/SpecialLevelPrize.asset", {
        "LevelID": SPECIAL_LEVEL, "Debrisprobability1": 0, "DebrisCeiling1": 0, "Debrisprobability2": 0,
        "DebrisCeiling2": 0, "Debrisprobability3": 0, "DebrisCeiling3": 0,
        "WinWood": 300, "WinGold": 2000, "LostWood": 60, "LostGold": 400, "output": 0})
    screens()
    write("Config/AbilityPlan.json", {"comment": "ability levels (move speed, chop range, chop interval) the balance plans per level",
                                      "levels": ABILITY_PLAN})


if __name__ == "__main__":
    main()
