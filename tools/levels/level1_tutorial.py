"""The first level's pointing tutorial: the finger, the places it points at
and the tutorial component, as scene objects for Level_01.

Level 1 is a 3 x 3 board (columns 0..2, rows 1..3) with one locked tile
below it at (1, 0); its bar fills with the first word. The finger shows a
stroke along the bottom row and then points up at the locked tile: the hand
hangs below the board, where it covers no cell. The finger sprite (images/finger.png, drawn
by tools/images/make_pointers.py) points up with its tip 58 px above and
10 px left of its centre; its child is shifted so that the tip sits on the
finger object's own position, which is what the tutorial places.
"""

FINGER_SIZE = 1.3  # world units
TIP = (-10 / 128 * FINGER_SIZE, 58 / 128 * FINGER_SIZE)


def tutorial_objects(board_origin, cards_y):
    """board_origin: the board object's position; cards_y: the card stack's."""
    ox, oy = board_origin[0], board_origin[1]

    def cell(x, y):
        return [round(ox + x + 0.5, 2), round(oy + y + 0.5, 2), 0]

    def marker(name, pos):
        return {"name": name, "position": pos}

    top_card = [1.7, round(cards_y + 3.4, 2), 0]  # the right end of the top card of a full start deal
    return [
        {"name": "TutorialFinger", "active": False, "position": [0, 0, -0.5], "children": [
            {"name": "FingerSprite", "position": [round(-TIP[0], 3), round(-TIP[1], 3), 0],
             "components": [{"type": "Sprite", "texture": "images/finger.png", "size": [FINGER_SIZE, FINGER_SIZE],
                             "sortingOrder": 400}]}]},
        marker("TutorialCardHint", top_card),
        marker("TutorialDrawStart", cell(0, 1)),
        marker("TutorialDrawEnd", cell(2, 1)),
        marker("TutorialActivatorHint", cell(1, 0)),
        {"name": "Tutorial", "components": [{
            "type": "TutorialManager", "fingerIndicator": "TutorialFinger",
            "cardIndicatorPosition": "TutorialCardHint", "drawStartPosition": "TutorialDrawStart",
            "drawEndPosition": "TutorialDrawEnd", "activatorHintPosition": "TutorialActivatorHint",
            "activatorToClick": "Indicator_1_0", "cardIndicatorRotationZ": 20,
            "activatorIndicatorRotationZ": 0}]},
    ]
