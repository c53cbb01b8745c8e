#!/usr/bin/env python3
"""Writes the level mode's scenes: assets/scenes/Loader.json and Level_01.json ...

Each level is a board drawn in rows ('#' a playable tile, 'o' a locked tile
with its indicator, '.' nothing) plus the size of its progress bar. Everything
around the board (camera, sound, the letter supply, the card queue, the level
menu and the systems that live across levels) is the same for every level and
written here once; the card queue, the selection indicator and the sound set
are taken from the endless scene so both modes look and sound alike.

    python3 tools/levels/make_levels.py        # rewrites the scenes in place

The camera grows with the board so that the widest and tallest levels still
fit a phone screen with the cards below and the bar above.
"""

import json
import math
import pathlib
from dataclasses import dataclass

from level1_tutorial import tutorial_objects

ROOT = pathlib.Path(__file__).resolve().parents[2]
SCENES = ROOT / "assets" / "scenes"

# One level: its board, drawn in rows ('#' a playable tile, 'o' a locked tile
# with its indicator, '.' nothing) from the top down; the size of its bar; its
# letter sequence (the first `start` letters are the bank it opens with, the
# rest unlock in order as the bars fill); the word lengths it deals. The bars
# and lengths are set from the measured table in docs/levels.md
# (tools/levels/measure_levels.py): each level takes more words to win than
# the one before, and none is lost by the autoplayer in more than half its tries.
@dataclass
class Level:
    rows: list
    segments: int
    bank: str
    start: int
    min_len: int
    max_len: int
    note: str = ""


LEVELS = [
    # 1: the first board: a little square, one locked tile below it
    Level(['###', '###', '###', '.o.'], 3, "ETAONDRSLIUCHMPGBYKWFVZXJQ", 6, 3, 3),
    # 2: a wider block with a locked corner pair
    Level(['o##o', '####', '####', '.oo.'], 2, "ETANRMSLOIDUCHPGBYKWFVZXJQ", 6, 3, 3),
    # 3: a plus sign
    Level(['..o..', '.###.', 'o###o', '.###.', '..o..'], 2, "ETAISLRONDUCHMPGBYKWFVZXJQ", 6, 3, 4),
    # 4: an L
    Level(['##o..', '##o..', '#####', '#####', 'oo.o.'], 3, "EASHRDTLONIUCMPGBYKWFVZXJQ", 6, 3, 4),
    # 5: a ring around a hole
    Level(['o####o', '##..##', '##..##', 'o####o'], 4, "ETONSDARLIUCHMPGBYKWFVZXJQ", 6, 3, 4),
    # 6: a diamond
    Level(['...o...', '..###..', '.#####.', 'o#####o', '.#####.', '..###..', '...o...'], 4, "ETASRMLONIDUCHPGBYKWFVZXJQ", 6, 3, 5),
    # 7: two rooms, the door between them locked
    Level(['###..###', '###oo###', '###..###', '.o....o.'], 6, "ETAOSLPRNIDUCHMGBYKWFVZXJQ", 7, 3, 5),
    # 8: a staircase
    Level(['###o...', '.###o..', '..###o.', '...###o', '....###'], 4, "ETASHRLONIDUCMPGBYKWFVZXJQ", 7, 4, 4, "rest: the narrow steps take four-letter words only"),
    # 9: an H with a locked spine
    Level(['##o##', '##o##', '#####', '##o##', '##o##'], 6, "EOINSRDATLUCHMPGBYKWFVZXJQ", 7, 4, 5),
    # 10: a cross with locked arm tips
    Level(['..o#o..', '..###..', 'o#####o', '#######', 'o#####o', '..###..', '..o#o..'], 4, "EAISDLMTRONUCHPGBYKWFVZXJQ", 7, 4, 5),
    # 11: an hourglass
    Level(['o#####o', '.#####.', '..###..', '...o...', '..###..', '.#####.', 'o#####o'], 6, "ETAOSRPLNIDUCHMGBYKWFVZXJQ", 7, 4, 6, "rest: a roomy board to meet six-letter words on"),
    # 12: a block with four locked windows
    Level(['o#####o', '#######', '##o#o##', '#######', '##o#o##', '#######', 'o#####o'], 4, "ETASRDLONIUCHMPGBYKWFVZXJQ", 7, 4, 6),
    # 13: Swiss cheese
    Level(['o######o', '##.##.##', '########', '##.##.##', '########', 'o##.##.o'], 7, "ETASHRCLONIDUMPGBYKWFVZXJQ", 7, 4, 6),
    # 14: a thick ring with a locked heart
    Level(['.o####o.', '.######.', '##....##', '##.oo.##', '##....##', '.######.', '.o####o.'], 5, "ETAINSRGLODUCHMPBYKWFVZXJQ", 8, 5, 5),
    # 15: a staircase triangle, locked along its slope
    Level(['o.......', '#o......', '##o.....', '###o....', '####o...', '#####o..', '######o.', '#######o'], 4, "ETOINSLMARDUCHPGBYKWFVZXJQ", 8, 4, 6),
    # 16: a frame around a hole, locked at its corners and sides
    Level(['o##o##o#', '########', '##....##', 'o#....#o', '##....##', '########', '#o##o##o'], 4, "ETASRDLPONIUCHMGBYKWFVZXJQ", 8, 5, 6, "rest: a roomy frame before the seven-letter words"),
    # 17: a donut with locked handles
    Level(['...oo...', '.######.', 'o##..##o', 'o##..##o', '.######.', '...oo...'], 4, "ETAOSHRCLNIDUMPGBYKWFVZXJQ", 8, 5, 7),
    # 18: a big block with locked windows
    Level(['o######o', '########', '##o##o##', '########', '########', '##o##o##', '########', 'o######o'], 6, "ETAISRLCONDUHMPGBYKWFVZXJQ", 8, 5, 5),
    # 19: a heart
    Level(['.o#..#o.', '########', '########', 'o######o', '.######.', '..o##o..', '...oo...'], 5, "ETOINSRPALDUCHMGBYKWFVZXJQ", 8, 4, 8),
    # 20: the big board, locked all round
    Level(['o##oo##o', '########', '##.##.##', 'o######o', 'o######o', '##.##.##', '########', 'o##oo##o'], 4, "ETANSRDGLOIUCHMPBYKWFVZXJQ", 8, 4, 8),
]

# The level colours: three levels share one, then the next.
PALETTE = ["#1B2233", "#231E3A", "#15292E", "#2A1C2C", "#1C2A20", "#2B2419", "#1A2440"]

ENDLESS = json.loads((SCENES / "Endless_new.json").read_text())


def endless_object(name):
    for o in ENDLESS["objects"]:
        if o.get("name") == name:
            return json.loads(json.dumps(o))
    raise SystemExit(f"Endless_new.json has no object {name}")


def rect(anchor, pivot, pos, size):
    return {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "pivot": pivot,
            "anchoredPosition": pos, "sizeDelta": size}


def label(name, text, size, color="#FFFFFF", bold=True):
    return {"name": name, "components": [
        {"type": "RectTransform", "stretch": True},
        {"type": "UiText", "text": text, "bold": bold, "fontSize": size, "color": color}]}


def button(name, pos, size, text, action, color="#F6BD60", text_color="#2B2F3A", font=64, scene=None,
           anchor=(0.5, 1), pivot=(0.5, 0.5)):
    comps = [rect(list(anchor), list(pivot), pos, size),
             {"type": "Image", "color": color, "cornerRadius": min(size) / 2},
             {"type": "Button"},
             {"type": "AnimatedButton"}]
    if action:
        b = {"type": "LevelMenuButton", "action": action}
        if scene:
            b["sceneName"] = scene
        comps.append(b)
    return {"name": name, "components": comps, "children": [label("Label", text, font, text_color)]}


def persistent_systems():
    """The systems that live across levels; a later copy in another scene removes itself."""
    fader_text = lambda name, pos, size, color, alpha: {  # noqa: E731
        "name": name, "components": [
            rect([0.5, 0.5], [0.5, 0.5], pos, [700, size * 1.3]),
            {"type": "UiText", "text": "1", "bold": True, "fontSize": size,
             "color": color if alpha is None else [0, 0, 0, alpha]}]}
    line = lambda name, pos, color: {  # noqa: E731
        "name": name, "components": [
            rect([0.5, 0.5], [0.5, 0.5], pos, [300, 16]),
            {"type": "Image", "color": color, "cornerRadius": 8, "raycastTarget": False}]}
    return [
        {"name": "LevelManager", "components": [{"type": "LevelManager", "levelScenePrefix": "Level_"}]},
        {"name": "ThemeManager", "components": [
            {"type": "ThemeManager", "changeColorEveryNLevels": 3, "backgroundColors": PALETTE}]},
        {"name": "ScreenOverlayFader",
         "components": [
             {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5, "sortingOrder": 10},
             {"type": "ScreenOverlayFader",
              "overlaySprite": "ScreenOverlayFader/Overlay",
              "currentLevelText": "ScreenOverlayFader/CurrentLevel",
              "currentLevelText_Shadow": "ScreenOverlayFader/CurrentLevelShadow",
              "totalLevelsText": "ScreenOverlayFader/TotalLevels",
              "totalLevelsText_Shadow": "ScreenOverlayFader/TotalLevelsShadow",
              "separatorLine": "ScreenOverlayFader/Separator",
              "separatorLine_Shadow": "ScreenOverlayFader/SeparatorShadow",
              "lockIcon": "ScreenOverlayFader/Lock"}],
         "children": [
             {"name": "Overlay", "components": [
                 {"type": "RectTransform", "stretch": True},
                 {"type": "Image", "color": "#1B2233", "raycastTarget": False}]},
             fader_text("CurrentLevelShadow", [8, 152], 260, None, 0.3),
             fader_text("CurrentLevel", [0, 160], 260, "#FFFFFF", None),
             line("SeparatorShadow", [8, -8], [0, 0, 0, 0.3]),
             line("Separator", [0, 0], "#FFFFFF"),
             fader_text("TotalLevelsShadow", [6, -136], 120, None, 0.3),
             fader_text("TotalLevels", [0, -130], 120, "#C9D2EA", None),
             lock_icon([260, 160]),
         ]},
    ]


def lock_icon(pos):
    """A padlock beside the level number, shown when a locked level is refused."""
    part = lambda name, at, size, radius: {  # noqa: E731
        "name": name, "components": [
            rect([0.5, 0.5], [0.5, 0.5], at, size),
            {"type": "Image", "color": "#F6BD60", "cornerRadius": radius, "raycastTarget": False}]}
    return {"name": "Lock", "components": [rect([0.5, 0.5], [0.5, 0.5], pos, [120, 150])],
            "children": [part("ShackleLeft", [-32, 30], [18, 70], 9), part("ShackleRight", [32, 30], [18, 70], 9),
                         part("ShackleTop", [0, 62], [82, 18], 9), part("Body", [0, -30], [110, 90], 18)]}


def level_menu(number):
    """The level menu: a toggle at the top right and the panel it slides down.

    The toggle has a canvas of its own under the screen fader's (a covered
    screen shows no MENU); the panel stays above it, since its < and > buttons
    are pressed while the fader shows the level counter."""
    toggle = {"name": "LevelMenuToggle",
              "components": [{"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                              "sortingOrder": 5}],
              "children": [button("MenuToggle", [-24, -20], [230, 96], "MENU", None, color="#2A3654",
                                  text_color="#FFFFFF", font=46, anchor=(1, 1), pivot=(1, 1))]}
    return [toggle, {"name": "LevelUi",
            "components": [
                {"type": "Canvas", "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5,
                 "sortingOrder": 20},
                {"type": "UIManager", "menuPanel": "LevelUi/MenuPanel",
                 "menuToggleButton": "LevelMenuToggle/MenuToggle", "offScreenOffset": 480}],
            "children": [
                {"name": "MenuPanel",
                 "components": [rect([0.5, 1], [0.5, 1], [0, -24], [1000, 420]),
                                {"type": "Image", "color": "#2A3654", "cornerRadius": 48}],
                 "children": [
                     {"name": "Title", "components": [
                         rect([0.5, 1], [0.5, 0.5], [0, -110], [460, 120]),
                         {"type": "UiText", "text": f"LEVEL {number}", "bold": True, "fontSize": 72,
                          "color": "#FFFFFF"}]},
                     button("PreviousLevel", [-360, -110], [180, 150], "<", "PreviousLevel", font=90),
                     button("NextLevel", [360, -110], [180, 150], ">", "NextLevel", font=90),
                     button("RestartButton", [-245, -300], [420, 130], "RESTART", "ReloadLevel",
                            color="#F6BD60", font=52),
                     button("EndlessButton", [230, -300], [450, 130], "ENDLESS GAME", "LoadScene",
                            color="#5FD0C0", font=52, scene="Endless_new"),
                 ]},
            ]}]


def end_panel(y):
    """The "TRY AGAIN!" panel that drops onto a lost board; the next tap restarts."""
    plate = lambda name, pos, w, h, color, order, radius: {  # noqa: E731
        "name": name, "position": pos, "components": [
            {"type": "RoundedRect", "width": w, "height": h, "cornerRadius": radius, "color": color,
             "sortingOrder": order}]}
    return {"name": "EndPanel", "position": [0, round(y, 2), -1],
            "components": [{"type": "EndGamePanel", "board": "EndPanel/Board", "headerText": "EndPanel/Board/Header",
                            "playBtn": "EndPanel/Board/PlayButton", "hiddenPos": [0, 12, 0]}],
            "children": [{
                "name": "Board",
                "components": [{"type": "RoundedRect", "width": 5.4, "height": 3.3, "cornerRadius": 0.5,
                                "color": "#F5EBD3", "sortingOrder": 80}],
                "children": [
                    {"name": "Header", "position": [0, 0.85, -0.01], "components": [
                        {"type": "TextLabel", "text": "TRY AGAIN!", "bold": True, "fontSize": 0.72,
                         "color": "#2B2F3A", "sortingOrder": 82}]},
                    {"name": "PlayButton", "position": [0, -0.55, -0.01],
                     "components": [{"type": "RoundedRect", "width": 2.4, "height": 1.0, "cornerRadius": 0.5,
                                     "color": "#F6BD60", "sortingOrder": 81}],
                     "children": [
                         {"name": "Label", "position": [0, 0, -0.01], "components": [
                             {"type": "TextLabel", "text": "PLAY", "bold": True, "fontSize": 0.5,
                              "color": "#2B2F3A", "sortingOrder": 83}]}]},
                ]}]}


def end_panel_opener():
    return {"name": "EndPanelOpener", "components": [{"type": "EndGamePanelOpener", "panel": "EndPanel"}]}


def camera_size(width, height):
    # Cells are one world unit. The view is 9:16; the board needs half a cell
    # of margin at the sides, and room for the bar above and the cards below.
    return max(6.6, (width + 0.6) / 1.125, (height + 6.6) / 2)


def level_scene(number, level):
    rows, segments = level.rows, level.segments
    width = max(len(r) for r in rows)
    height = len(rows)
    rows = [r.ljust(width, ".") for r in rows]
    size = round(camera_size(width, height), 2)
    view_width = size * 2 * 9 / 16
    top, bottom = size - 1.5, -size + 5.05  # the board's room between bar and cards
    centre = (top + bottom) / 2
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": size,
                         "backgroundColor": PALETTE[((number - 1) // 3) % len(PALETTE)]}]},
        endless_object("SoundManager"),
    ]
    objects += persistent_systems()
    objects += [
        {"name": "GameManager", "components": [{
            "type": "GameManager", "endlessMode": False,
            "letterTemplate": "Letter", "countTextTemplate": "CountLabel", "popupTemplate": "Popup",
            "removalDiscTemplate": "RemovalDisc", "flyingTileTemplate": "Tile", "crossTemplate": "Cross",
            "overlapHighlightColor": "#FFEB04", "previewErrorColor": "#FF4A4A"}]},
        {"name": "LetterPicker", "components": [{
            "type": "LetterPicker", "dictionaryFile": "words/words_en.txt",
            "letterBankString": level.bank, "startLettersCount": level.start,
            "startMinWordLength": level.min_len, "startMaxWordLength": level.max_len, "MAX_LEN": level.max_len,
            "wordLengthGrowthMode": "StaticRange"}]},
        {"name": "LevelLabel", "position": [round(-view_width / 2 + 0.35, 2), round(size - 0.5, 2), 0],
         "components": [{"type": "TextLabel", "text": f"LEVEL {number}", "bold": True, "fontSize": 0.42,
                         "alignment": "left", "color": "#C9D2EA", "sortingOrder": 60}]},
        {"name": "Board", "position": [-width / 2, round(centre - height / 2, 2), 0],
         "components": [{"type": "Grid", "cellSize": [1, 1]}, {"type": "Tilemap"}],
         "board": {"legend": {"#": "Tile", "o": "Indicator"}, "rows": rows}},
        bar(segments, size - 1.05),
    ]
    cards = endless_object("Cards")
    cards["position"] = [0.3, round(-size + 0.45, 2), 0]
    objects += [cards, endless_object("SelectionIndicator"), end_panel(centre), end_panel_opener()]
    objects += level_menu(number)
    if number == 1:  # the first level teaches the three moves
        objects += tutorial_objects(objects[[o["name"] for o in objects].index("Board")]["position"], cards["position"][1])
    return {"objects": objects}


def bar(segments, y):
    step = 0.68
    children = []
    for i in range(segments):
        x = (i - (segments - 1) / 2) * step
        children.append({"name": f"Segment{i}", "position": [round(x, 2), 0, 0], "components": [
            {"type": "RoundedRect", "width": 0.56, "height": 0.3, "thickness": 0.045, "cornerRadius": 0.11,
             "color": "#5FD0C0", "sortingOrder": 30}]})
    return {"name": "Bar", "position": [0, round(y, 2), 0], "components": [{"type": "BarManager"}],
            "children": children}


def loader_scene():
    objects = [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 6.6, "backgroundColor": PALETTE[0]}]},
        endless_object("SoundManager"),
    ]
    objects += persistent_systems()
    return {"objects": objects}


def write(name, scene):
    (SCENES / f"{name}.json").write_text(json.dumps(scene, indent=1, ensure_ascii=False) + "\n")


def main():
    write("Loader", loader_scene())
    for i, level in enumerate(LEVELS, start=1):
        write(f"Level_{i:02d}", level_scene(i, level))
    print(f"wrote Loader and {len(LEVELS)} levels to {SCENES}")


if __name__ == "__main__":
    main()
