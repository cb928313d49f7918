#!/usr/bin/env bash
# Screens as a player sees them at 1x (480 x 320, the 1x art), checked on the harness's own
# screenshots: what must be legible is, what must be covered is, and nothing is left over.
# Usage: screens_1x.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
BUILD="$1"; SRC="$2"
if [ ! -x "$BUILD/brackenmaw-sim" ]; then
  echo "screens_1x: $BUILD/brackenmaw-sim not built yet; skipping"
  exit 0
fi
BRACKENMAW_SHOT_SCALE=1 PYTHONPATH="$SRC/tests/e2e" python3 - "$BUILD" <<'PY'
import os
import sys
import tempfile
from pngimage import Png, luma
from simdriver import Sim, check

BUILD = sys.argv[1]
SHOTS = tempfile.mkdtemp(prefix="bm-screens-")
DATE = ("--date", "2027-01-05", "--time", "21:00:00")


def shot(lines, name, *profile):
    """Plays the lines on a new profile (after the given set lines) and returns the last frame."""
    sim = Sim(BUILD, *DATE)
    path = os.path.join(SHOTS, name + ".png")
    sim.send(*profile, *lines, "screenshot " + path)
    state = sim.dump()
    status, _, err = sim.finish()
    check(status == 0, "%s: the harness ended with %s: %s" % (name, status, err))
    picture = Png(path)
    check((picture.width, picture.height) == (480, 320), "%s: %dx%d, not 1x" % (name, picture.width, picture.height))
    return picture, state


def changed_box(a, b, box, by=40):
    """Bounds of the pixels that differ by more than `by` between two pictures inside a box, or None."""
    found = [(x, y) for x, y, p in a.pixels(*box) if max(abs(u - v) for u, v in zip(p, b.pixel(x, y))) > by]
    if not found:
        return None
    xs, ys = [x for x, _ in found], [y for _, y in found]
    return min(xs), min(ys), max(xs) + 1, max(ys) + 1


def dark_share(picture, box, below=35):
    values = [luma(p) for _, _, p in picture.pixels(*box)]
    return sum(1 for v in values if v < below) / len(values)


def weapon_panel_hides_the_score_tab():
    # The score and its tab go together: with the weapon panel open the street shows where they were.
    into_play = ["goto gameplay", "frames 80"]
    closed, _ = shot(into_play, "hud_closed")
    opened, _ = shot(into_play + ["tap 25 24", "frames 20"], "hud_weapon_panel")
    tab = (340, 56, 470, 70)
    check(dark_share(closed, tab) > 0.3, "no score tab under the plate's right end with the panel closed")
    check(dark_share(opened, tab) < 0.5,
          "the score's empty tab stays with the weapon panel open (%.0f%% dark)" % (100 * dark_share(opened, tab)))


def pause_counts_stand_in_the_icons_corner():
    # The counts' own pixels, found by changing only the counts, lie in each icon's lower right
    # corner, as on the setup screen, and never over the middle of its art.
    pause = ["goto gameplay", "frames 80", "tap 456 24", "frames 20"]
    some, state = shot(pause, "pause_counts_a", "set PlayerHealthPacks 3", "set PlayerFuel 5", "set PlayerAmmo 10")
    other, _ = shot(pause, "pause_counts_b", "set PlayerHealthPacks 17", "set PlayerFuel 12", "set PlayerAmmo 4")
    for icon in ("SetupGraphics/MedkitIcon.png", "SetupGraphics/FuelIcon.png", "SetupGraphics/AmmoIcon.png"):
        box = [b for b in state["images"] if b["file"] == icon]
        check(len(box) == 1, "%s: shown %d times" % (icon, len(box)))
        b = box[0]
        x1, y1, x2, y2 = int(b["x1"]), int(b["y1"]), int(b["x2"]), int(b["y2"])
        count = changed_box(some, other, (x1 - 10, y1 - 5, x2 + 10, y2 + 5))
        check(count is not None, "%s: no count drawn" % icon)
        cx, cy = (x1 + x2) / 2, (y1 + y2) / 2
        check(count[0] >= cx and count[1] >= cy and count[2] <= x2 and count[3] <= y2,
              "%s: count at %s, not in the corner of %s" % (icon, count, (x1, y1, x2, y2)))


def area_tile_names_read_upright():
    # Each tile's name, in the part of the tile the next one leaves in view: letters at least 6 px
    # tall, standing level on screen although the tile is turned.
    _, state = shot(["goto LevelSelection", "frames 40"], "level_selection", "set HighestLevelUnlocked 5")
    picture = Png(os.path.join(SHOTS, "level_selection.png"))
    for level in range(1, 6):
        tile = [i for i in state["images"] if i["file"].startswith("LevelSelectGraphics/Preview%d" % level)]
        check(len(tile) == 1, "tile %d shown %d times" % (level, len(tile)))
        x1, y1 = int(tile[0]["x1"]), int(tile[0]["y1"])
        letters = [(x, y) for x, y, p in picture.pixels(x1, y1, x1 + 46, y1 + 29) if min(p) > 150]
        check(len(letters) > 20, "tile %d: no name to be seen" % level)
        columns = {}
        for x, y in letters:
            columns.setdefault(x, []).append(y)
        tallest = max(max(ys) - min(ys) + 1 for ys in columns.values())
        xs = [x for x, _ in letters]
        middle = (min(xs) + max(xs)) / 2
        left = [y for x, y in letters if x < middle]
        right = [y for x, y in letters if x >= middle]
        tilt = sum(right) / len(right) - sum(left) / len(left)
        check(tallest >= 6, "tile %d: its name is %d px tall" % (level, tallest))
        check(abs(tilt) <= 1.5, "tile %d: its name slants %.1f px across" % (level, tilt))


def achievements_read_on_an_opaque_panel():
    # Opened over two main menus that differ (the high score): the same picture, so nothing of the
    # menu shows through. Each row's two lines stand apart, the descriptions' letters 6 px high.
    open_it = ["goto mainmenu", "frames 60", "tap 452 292", "frames 10"]
    one, state = shot(open_it, "achievements_a", "set PlayerHighScore 0")
    other, _ = shot(open_it, "achievements_b", "set PlayerHighScore 987654")
    check("ACHIEVEMENTS" in state["texts"], "the achievements are not open: %s" % state["texts"][:5])
    through = changed_box(one, other, (0, 44, 480, 320), by=2)  # a high score unlocks one: the count above differs
    check(through is None, "the menu shows through the achievements at %s" % (through,))
    counts = [sum(1 for x in range(24, 330) if luma(one.pixel(x, y)) > 90) for y in range(44, 286)]
    lines, start = [], None
    for y, count in enumerate(counts + [0]):
        if count and start is None:
            start = y
        elif not count and start is not None:
            lines.append(counts[start:y])
            start = None
    names = [t for t in state["texts"] if t.startswith("Locked")]
    check(len(lines) == 2 * len(names), "%d rows on the page but %d separate lines of text" % (len(names), len(lines)))
    for n, line in enumerate(lines[1::2]):
        body = sum(1 for c in line if c >= 0.5 * max(line))
        check(body >= 6, "description %d: letters %d px high" % (n + 1, body))


def shop_confirmation_is_opaque_and_clear_of_back():
    # The same box over two shops that differ beneath it (the icon strip scrolled or not): the same
    # picture once the backdrop has faded in. The box's left rim stands right of the Back button,
    # which stays in use over it.
    opening = ["goto Shop", "frames 40"]
    box_open = ["tap 415 226", "frames 30"]
    still, state = shot(opening + box_open, "shop_box_a")
    scrolled, _ = shot(opening + ["swipe 400 282 150 282 10", "frames 30"] + box_open, "shop_box_b")
    box = [i for i in state["images"] if i["file"] == "ShopGraphics/PurchaseBox.png"]
    back = [i for i in state["images"] if i["file"] == "Interface/BackButtonLarge2.png"]
    check(len(box) == 1 and len(back) == 1, "no confirmation box or Back button: %s" % [i["file"] for i in state["images"]])
    b = box[0]
    rim = next((x for x in range(int(b["x1"]), 240) if min(still.pixel(x, 160)) > 20 or max(still.pixel(x, 160)) > 60), None)
    check(rim is not None, "no confirmation box drawn")
    check(rim > back[0]["x2"], "the box's left edge at x %d is under the Back button (to x %d)" % (rim, back[0]["x2"]))
    through = changed_box(still, scrolled, (0, 0, 480, 320), by=2)
    check(through is None, "the shop shows through the confirmation box at %s" % (through,))


CHECKS = [shop_confirmation_is_opaque_and_clear_of_back, achievements_read_on_an_opaque_panel, weapon_panel_hides_the_score_tab, pause_counts_stand_in_the_icons_corner, area_tile_names_read_upright]
for each in CHECKS:
    each()
print("screens_1x: ok (%d screens)" % len(CHECKS))
PY
