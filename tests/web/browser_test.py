#!/usr/bin/env python3
"""The browser game as a player on a phone meets it: headless Chromium opens the test page from a
local server and plays with touch events only, reading the game through the test page's hook (the
harness's dump).

  browser_test.py WEB_TEST_DIR SOURCE_DIR [SCREENSHOT_DIR]

A knife upgrade bought in the shop; main menu, Campaign, Enter Area, Play, through the comic and
the loading screen into a battle; a swipe across a zombie must land, with the browser's own handling
of every finger move stopped; the screen must not be blank; audio stays silent until the first
touch and runs after it, with no error in the console; the purchase must come back after a reload;
a second tab must wait with the "already running" notice until the first one closes, and so it must
without Web Locks (plain http on a local network), where the mouse plays the first tab; a phone-sized
screen gets a canvas of its full pixel size and the @3 images, one jolt of its motion sensors and
the S key each pay once in the credits, the canvas follows a resized window, and an upright phone
shows the "turn your device" notice.

WEB=0 in the environment skips it (exit 77, which ctest reports as skipped), saying so.
"""

import json
import os
import struct
import sys
import tempfile
import time
import zlib

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "e2e"))

from browser import Browser, Failure, Site  # noqa: E402
import autoplayer  # noqa: E402

SKIP = 77
LOGICAL_W, LOGICAL_H = 480, 320


def log(text):
    print("web_browser: " + text, flush=True)


class Game:
    """The game in one tab: dumps, and touches at the game's logical points."""

    def __init__(self, page):
        self.page = page

    def dump(self):
        text = self.page.evaluate(
            "typeof Module != 'undefined' && Module.calledRun ? Module.ccall('bm_test_dump', 'string', [], []) : 'null'")
        return json.loads(text)

    def wait(self, test, timeout, what):
        end = time.monotonic() + timeout
        while True:
            state = self.dump()
            if state and test(state):
                return state
            if time.monotonic() > end:
                summary = state and {"scene": state["scene"], "transitioning": state["transitioning"],
                                     "texts": state["texts"][:10]}
                raise Failure("timed out after %.0f s waiting for %s; last: %s" % (timeout, what, summary))
            time.sleep(0.05)

    def wait_scene(self, scene, timeout=20):
        return self.wait(lambda s: s["scene"] == scene and not s["transitioning"], timeout, "scene " + scene)

    def css(self, x, y):
        w, h = self.page.evaluate("[window.innerWidth, window.innerHeight]")
        return x * w / LOGICAL_W, y * h / LOGICAL_H

    def tap(self, x, y):
        cx, cy = self.css(x, y)
        self.page.touch("touchStart", cx, cy)
        time.sleep(0.1)
        self.page.touch("touchEnd", cx, cy)

    def tap_image(self, state, file):
        boxes = [i for i in state["images"] if i["file"] == file]
        if not boxes:
            raise Failure("no %s on screen to tap in %s" % (file, state["scene"]))
        x, y = autoplayer.centre(boxes[-1])
        self.tap(x, y)

    def swipe(self, points, step_s=0.045):
        """One finger through the points; each move more than a tick after the last."""
        css = [self.css(x, y) for x, y in points]
        self.page.touch("touchStart", *css[0])
        for point in css[1:]:
            time.sleep(step_s)
            self.page.touch("touchMove", *point)
        time.sleep(step_s)
        self.page.touch("touchEnd", *css[-1])


def png_colours(path):
    """The number of distinct colours in a PNG (8-bit RGB or RGBA, as Chromium writes them)."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise Failure(path + " is not a PNG")
    pos, idat, width, height, channels = 8, b"", 0, 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour not in (2, 6):
                raise Failure("unexpected PNG format in " + path)
            channels = 3 if colour == 2 else 4
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    previous = bytearray(stride)
    colours = set()
    for row in range(height):
        line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
        kind, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - channels] if i >= channels else 0
            b = previous[i]
            c = previous[i - channels] if i >= channels else 0
            if kind == 1:
                cur[i] = (cur[i] + a) & 0xFF
            elif kind == 2:
                cur[i] = (cur[i] + b) & 0xFF
            elif kind == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 0xFF
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
        # Every eighth pixel of every fourth row is plenty to tell a picture from a blank.
        if row % 4 == 0:
            for x in range(0, width, 8):
                colours.add(bytes(cur[x * channels:x * channels + 3]))
        previous = cur
    return len(colours)


def enemy_life(state):
    """Every zombie's life plus the life of its parts: a landed slash takes some away."""
    total = 0.0
    for enemy in state["enemies"]:
        if enemy.get("Type") == "Enemy":
            total += enemy["Life"] + sum(p["Life"] for p in enemy["parts"])
    return total


def audio_state(page):
    return page.evaluate("(Module.SDL2 && Module.SDL2.audioContext) ? Module.SDL2.audioContext.state : 'none'")


def upgrade_in_shop(game):
    """Main menu, Shop, Upgrade the knife, Confirm, back to the main menu: progress worth saving.
    Returns the profile after the purchase."""
    page = game.page
    state = game.wait_scene("mainmenu", 30)
    if audio_state(page) == "running":
        raise Failure("audio runs before any gesture")
    cash = state["profile"]["PlayerCash"]
    knife = state["profile"]["WeaponsLevelArray"][0]
    game.tap_image(state, "Interface/ShopButton.png")
    state = game.wait_scene("Shop")
    # The end of the first touch lets the page start its audio.
    page.wait_for("Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state == 'running'", 5,
                  "the audio to run after the first touch")
    costs = [t for t in state["texts"] if t.startswith("Cost: $")]
    if not costs:
        raise Failure("the shop shows no cost: %s" % state["texts"])
    cost = int(costs[0][len("Cost: $"):].replace(",", ""))
    game.tap_image(state, "Interface/UpgradeButton.png")
    state = game.wait(lambda s: any(i["file"] == "ShopGraphics/ConfirmText.png" for i in s["images"]), 10,
                      "the purchase box")
    time.sleep(0.6)
    game.tap_image(state, "ShopGraphics/ConfirmText.png")
    state = game.wait(lambda s: s["profile"]["PlayerCash"] != cash, 10, "the purchase")
    bought = state["profile"]
    if bought["PlayerCash"] != cash - cost or bought["WeaponsLevelArray"][0] != knife + 1:
        raise Failure("the upgrade left cash %s, knife %s (from %s, %s at a cost of %s)"
                      % (bought["PlayerCash"], bought["WeaponsLevelArray"][0], cash, knife, cost))
    time.sleep(0.5)
    game.tap_image(state, "Interface/BackButtonLarge2.png")
    game.wait_scene("mainmenu")
    return bought


def play_to_battle(game, shots):
    page = game.page
    state = game.wait_scene("mainmenu", 30)
    game.tap_image(state, "Interface/CampaignButton.png")
    state = game.wait_scene("LevelSelection")
    game.tap_image(state, "LevelSelectGraphics/EnterArea.png")
    state = game.wait_scene("BattleSetup")
    game.tap_image(state, "LevelSelectGraphics/PlayButton.png")
    state = game.wait_scene("ComicPanel")
    # The comic lets touches through after two seconds.
    time.sleep(2.3)
    game.tap(240, 160)
    game.wait(lambda s: s["scene"] == "sceneLoad", 10, "the loading screen")
    state = game.wait_scene("gameplay", 30)
    page.screenshot(os.path.join(shots, "battle-start.png"))
    return game.wait(lambda s: s["battle"] and s["battle"]["GameState"] == "Gameplay", 30, "play to start")


def slash_lands(game, timeout=40):
    """Swipes across the nearest zombie until a slash takes life away; returns the swipes made."""
    end = time.monotonic() + timeout
    swipes = 0
    while time.monotonic() < end:
        state = game.dump()
        target = autoplayer.pick_target(state) if state["battle"] else None
        if not target:
            time.sleep(0.1)
            continue
        _, x, y, half = target
        reach = max(6.0, min(half, 14.0))
        before = enemy_life(state), state["battle"]["EnemiesKilled"]
        game.swipe([(x - reach, y), (x, y), (x + reach, y)])
        swipes += 1
        time.sleep(0.1)
        after_state = game.dump()
        after = enemy_life(after_state), after_state["battle"]["EnemiesKilled"]
        if after[1] > before[1] or after[0] < before[0]:
            return swipes
    raise Failure("no slash landed in %d swipes across zombies" % swipes)


MOTION_SENSORS = {"accelerometer": (0, 9.8, 0), "linear-acceleration": (0, 0, 0), "gyroscope": (0, 0, 0),
                  "gravity": (0, 9.8, 0)}


def motion_sensors(page):
    """A device with motion sensors, lying still."""
    for sensor, still in MOTION_SENSORS.items():
        page.call("Emulation.setSensorOverrideEnabled", enabled=True, type=sensor, metadata={"available": True})
        motion(page, sensor, still)


def motion(page, sensor, xyz):
    page.call("Emulation.setSensorOverrideReadings", type=sensor,
              reading={"xyz": {"x": xyz[0], "y": xyz[1], "z": xyz[2]}})


def shake_device(page):
    """One sharp jolt sideways (2.5 g for a third of a second), then still again."""
    motion(page, "linear-acceleration", (25, 0, 0))
    motion(page, "accelerometer", (25, 9.8, 0))
    time.sleep(0.35)
    motion(page, "linear-acceleration", (0, 0, 0))
    motion(page, "accelerometer", (0, 9.8, 0))


def check_shakes(game):
    """The credits pay for shakes: one jolt of the device pays once, and so does the S key."""
    page = game.page
    state = game.wait_scene("mainmenu", 30)
    game.tap_image(state, "Interface/CreditsButton.png")
    state = game.wait_scene("CreditsMenu")
    cash = state["profile"]["PlayerCash"]
    shake_device(page)
    state = game.wait(lambda s: s["profile"]["PlayerCash"] != cash, 5, "the device shake to pay")
    time.sleep(1.0)
    pay = game.dump()["profile"]["PlayerCash"] - cash
    if pay <= 0:
        raise Failure("a shake took cash: %d" % pay)
    page.call("Input.dispatchKeyEvent", type="keyDown", key="s", code="KeyS", text="s", windowsVirtualKeyCode=83)
    page.call("Input.dispatchKeyEvent", type="keyUp", key="s", code="KeyS", windowsVirtualKeyCode=83)
    state = game.wait(lambda s: s["profile"]["PlayerCash"] != cash + pay, 5, "the S key to shake")
    if state["profile"]["PlayerCash"] != cash + 2 * pay:
        raise Failure("one jolt paid %d, then the S key took cash from %d to %d"
                      % (pay, cash + pay, state["profile"]["PlayerCash"]))
    return pay


def mouse_click(page, game, state, file):
    boxes = [i for i in state["images"] if i["file"] == file]
    if not boxes:
        raise Failure("no %s on screen to click" % file)
    x, y = game.css(*autoplayer.centre(boxes[-1]))
    page.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    page.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
    time.sleep(0.1)
    page.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)


def check_without_web_locks(browser, site):
    """A page over plain http on a local network has no Web Locks: two tabs still take turns (the
    page asks the others over a BroadcastChannel). The first tab is played with the mouse."""
    def hide(page):
        page.call("Page.addScriptToEvaluateOnNewDocument", source="delete Navigator.prototype.locks;")

    first = browser.open(site.url("index.html"), 960, 640, setup=hide)
    game = Game(first)
    state = game.wait_scene("mainmenu", 30)
    if first.evaluate("'locks' in navigator"):
        raise Failure("the Web Locks could not be hidden")
    second = browser.open(site.url("index.html"), 960, 640, setup=hide)
    second.wait_for("document.getElementById('busy') && !document.getElementById('busy').hidden", 20,
                    "the already-running notice without Web Locks")
    time.sleep(1.0)
    if second.evaluate("!!Module.calledRun"):
        raise Failure("without Web Locks the second tab started the game while the first one runs")
    # The left mouse button is a finger too. (A tab in the background gets no animation frames.)
    first.call("Page.bringToFront")
    mouse_click(first, game, state, "Interface/CampaignButton.png")
    game.wait_scene("LevelSelection")
    browser.close(first)
    second.wait_for("!!Module.calledRun", 30, "the second tab to start once the first closed, without Web Locks")
    Game(second).wait_scene("mainmenu", 30)
    browser.close(second)


def check_page_clean(page):
    if page.exceptions:
        raise Failure("the page threw: %s" % page.exceptions[:3])
    errors = [text for kind, text in page.console if kind in ("error", "assert")]
    if errors:
        raise Failure("errors in the page's console: %s" % errors[:5])
    # Every image, sound and font the game asked for was in the page's data package.
    missing = [text for _, text in page.console
               if text.startswith(("Missing image:", "missing sound:", "missing font:"))]
    if missing:
        raise Failure("the data package lacks what the game asked for: %s" % missing[:5])


def main():
    if os.environ.get("WEB") == "0":
        log("SKIPPED: WEB=0 leaves the web build and its browser test out")
        return SKIP
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    folder = sys.argv[1]
    shots = sys.argv[3] if len(sys.argv) > 3 else tempfile.mkdtemp(prefix="bm-web-shots-")
    os.makedirs(shots, exist_ok=True)
    if not os.path.exists(os.path.join(folder, "index.html")):
        log("FAIL: no test page in %s: run `make web` (WEB=0 skips the web build and this test)" % folder)
        return 1

    with Site(folder) as site, Browser() as browser:
        # A desktop-sized window, played with touch.
        page = browser.open(site.url("index.html"), 960, 640)
        game = Game(page)
        start = time.monotonic()
        game.wait(lambda s: s["scene"] == "openingScreen", 20, "the splash")
        log("splash on screen %.2f s after the page was asked for" % (time.monotonic() - start))
        canvas = page.evaluate("[Module.canvas.width, Module.canvas.height]")
        if canvas != [960, 640]:
            raise Failure("the canvas is %s pixels in a 960 x 640 window" % canvas)
        if game.dump()["image_scale"] != 2:
            raise Failure("a 960 x 640 canvas does not pick the @2 images")

        bought = upgrade_in_shop(game)
        log("bought a knife upgrade: cash %d, knife level %d" % (bought["PlayerCash"], bought["WeaponsLevelArray"][0]))
        state = play_to_battle(game, shots)
        # Listened for after the page's own handlers: every move of a finger must reach the page
        # with the browser's own reaction (scrolling, pull to refresh) already stopped.
        page.evaluate("window.bmMoves = []; window.addEventListener('touchmove', "
                      "function (e) { window.bmMoves.push(e.defaultPrevented); })")
        swipes = slash_lands(game)
        moves = page.evaluate("window.bmMoves")
        if not moves or not all(moves):
            raise Failure("the browser was left to handle %d of %d finger moves"
                          % (sum(1 for m in moves if not m), len(moves)))
        if page.evaluate("getComputedStyle(Module.canvas).touchAction") != "none":
            raise Failure("the canvas lets the browser take touch gestures")
        log("a slash landed after %d swipe(s)" % swipes)
        shot = os.path.join(shots, "battle.png")
        page.screenshot(shot)
        colours = png_colours(shot)
        if colours < 50:
            raise Failure("the battle screenshot looks blank (%d colours)" % colours)
        log("battle screenshot %s: %d colours" % (shot, colours))
        check_page_clean(page)

        # The saves come back after a reload.
        page.wait_for("!Module.bmSyncPending()", 10, "the saves to reach the browser storage")
        page.reload()
        time.sleep(0.5)
        back = game.wait_scene("mainmenu", 30)["profile"]
        for key in ("PlayerCash", "WeaponsLevelArray"):
            if back[key] != bought[key]:
                raise Failure("after a reload %s is %r, bought as %r" % (key, back[key], bought[key]))
        log("after a reload the purchase came back (cash %d, knife level %d)"
            % (back["PlayerCash"], back["WeaponsLevelArray"][0]))

        # A second tab of the same site waits until the first one is gone.
        second = browser.open(site.url("index.html"), 960, 640)
        second.wait_for("document.getElementById('busy') && !document.getElementById('busy').hidden", 20,
                        "the already-running notice in the second tab")
        time.sleep(1.0)
        if second.evaluate("!!Module.calledRun"):
            raise Failure("the second tab started the game while the first one runs")
        second.screenshot(os.path.join(shots, "second-tab.png"))
        browser.close(page)
        second.wait_for("!!Module.calledRun", 30, "the second tab to start once the first closed")
        Game(second).wait_scene("mainmenu", 30)
        log("a second tab waited with the notice and started when the first closed")
        browser.close(second)

        check_without_web_locks(browser, site)
        log("without Web Locks too: a second tab waited and started when the first closed; the mouse "
            "clicked through to the level selection")

        # A phone on its side: the canvas has every device pixel, and the game chooses the
        # three-times images.
        phone = browser.open(site.url("index.html"), 844, 390, scale=3, mobile=True, setup=motion_sensors)
        Game(phone).wait_scene("mainmenu", 30)
        canvas = phone.evaluate("[Module.canvas.width, Module.canvas.height]")
        if canvas != [2532, 1170]:
            raise Failure("the canvas is %s pixels on an 844 x 390 screen at 3 pixels per point" % canvas)
        if Game(phone).dump()["image_scale"] != 3:
            raise Failure("a phone at 3 pixels per point does not pick the @3 images")
        if phone.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none":
            raise Failure("the turn-your-device notice shows in landscape")
        phone.screenshot(os.path.join(shots, "phone-landscape.png"))
        # A window of another shape: the canvas follows it, still every pixel.
        phone.call("Emulation.setDeviceMetricsOverride", width=740, height=360, deviceScaleFactor=3, mobile=True)
        phone.wait_for("Module.canvas.width == 2220 && Module.canvas.height == 1080", 5,
                       "the canvas to follow a resized window")
        pay = check_shakes(Game(phone))
        log("one jolt of the phone paid %d in the credits, and so did the S key" % pay)
        # Held upright.
        phone.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        phone.wait_for("getComputedStyle(document.getElementById('turn')).display != 'none'", 5,
                       "the turn-your-device notice on an upright phone")
        phone.screenshot(os.path.join(shots, "phone-portrait.png"))
        check_page_clean(phone)
        log("phone: %s canvas pixels, the notice when upright" % canvas)

    log("screenshots in " + shots)
    print("web_browser: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("web_browser: FAIL: %s" % failure, file=sys.stderr, flush=True)
        sys.exit(1)
