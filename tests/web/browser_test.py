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
import re
import shutil
import subprocess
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

    def __init__(self, page, keep_aspect=False):
        self.page = page
        self.keep_aspect = keep_aspect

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
        """A logical point in CSS pixels: the screen fills the canvas, or with keep-aspect sits
        centred in it at its own shape."""
        left, top, w, h = self.page.evaluate(
            "(function () { var r = Module.canvas.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; })()")
        if not self.keep_aspect:
            return left + x * w / LOGICAL_W, top + y * h / LOGICAL_H
        scale = min(w / LOGICAL_W, h / LOGICAL_H)
        return left + (w - LOGICAL_W * scale) / 2 + x * scale, top + (h - LOGICAL_H * scale) / 2 + y * scale

    def touches_began(self):
        return json.loads(self.page.evaluate("Module.ccall('bm_test_touches', 'string', [], [])"))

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


def png_rows(path):
    """Decodes a PNG (8-bit RGB or RGBA, as Chromium writes them): width, height, channels and
    a generator of its rows (each a bytearray)."""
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

    def rows():
        previous = bytearray(stride)
        for row in range(height):
            line = raw[row * (stride + 1):(row + 1) * (stride + 1)]
            kind, cur = line[0], bytearray(line[1:])
            if kind == 1:
                for i in range(channels, stride):
                    cur[i] = (cur[i] + cur[i - channels]) & 0xFF
            elif kind == 2:
                for i in range(stride):
                    cur[i] = (cur[i] + previous[i]) & 0xFF
            elif kind in (3, 4):
                for i in range(stride):
                    a = cur[i - channels] if i >= channels else 0
                    b = previous[i]
                    if kind == 3:
                        cur[i] = (cur[i] + (a + b) // 2) & 0xFF
                    else:
                        c = previous[i - channels] if i >= channels else 0
                        p = a + b - c
                        pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                        cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 0xFF
            yield cur
            previous = cur

    return width, height, channels, rows()


def png_colours(path):
    """The number of distinct colours in a PNG."""
    width, _, channels, rows = png_rows(path)
    colours = set()
    for row, cur in enumerate(rows):
        # Every eighth pixel of every fourth row is plenty to tell a picture from a blank.
        if row % 4 == 0:
            for x in range(0, width, 8):
                colours.add(bytes(cur[x * channels:x * channels + 3]))
    return len(colours)


def drawn_box(path, dark=12):
    """The box (x1, y1, x2, y2, in pixels, x2 and y2 past the end) of everything brighter than the
    dark border in a screenshot."""
    width, height, channels, rows = png_rows(path)
    x1, y1, x2, y2 = width, height, 0, 0
    for y, cur in enumerate(rows):
        bright = [x for x in range(width) if max(cur[x * channels:x * channels + 3]) > dark]
        if bright:
            x1, x2 = min(x1, bright[0]), max(x2, bright[-1] + 1)
            y1, y2 = min(y1, y), y + 1
    return x1, y1, x2, y2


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


def play_to_battle(game, shots, on_loading=None):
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
    if on_loading:
        on_loading()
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


def check_battle_waited_for(game, site):
    """The battle's part held back by the server: the loading screen stays past its own time, with
    the progress bar in MB, and the battle comes once the part arrives."""
    page = game.page
    time.sleep(4.0 + 1.0)
    state = game.dump()
    if state["scene"] != "sceneLoad":
        raise Failure("without the battle's files the loading screen went on to %s" % state["scene"])
    text = page.evaluate("!document.getElementById('progress').hidden && document.querySelector('#progress .text').textContent")
    if not text or " MB" not in text:
        raise Failure("the loading screen waits for the battle with no progress bar in MB (%r)" % text)
    site.release("battle-")
    log("the loading screen waited for the battle's part past its 4 s, showing %r" % text)


def watch_network(page, throttle=None):
    """Counts the bytes on the wire (page.wire()) and the asset parts asked for (page.parts())."""
    page.call("Network.enable")
    if throttle:
        mbps, latency = throttle
        page.call("Network.emulateNetworkConditions", offline=False, latency=latency,
                  downloadThroughput=mbps * 1e6 / 8, uploadThroughput=mbps * 1e6 / 8)

    def wire():
        # Per request the larger of its total at the end and what has come so far.
        got = {}
        for e in page.events:
            method, params = e.get("method"), e.get("params", {})
            if method == "Network.dataReceived":
                got[params["requestId"]] = got.get(params["requestId"], 0) + params.get("encodedDataLength", 0)
            elif method == "Network.loadingFinished":
                got[params["requestId"]] = max(got.get(params["requestId"], 0), params["encodedDataLength"])
        return sum(got.values())

    def urls():
        return [e["params"]["request"]["url"] for e in page.events if e.get("method") == "Network.requestWillBeSent"]

    page.wire = wire
    page.parts = lambda: sorted(u.rsplit("/", 1)[1] for u in urls() if u.endswith(".pack"))


def page_clock_at(page, scene):
    """The page's own clock (ms from its navigation) once the scene is on screen."""
    while True:
        found = page.evaluate(
            "(typeof Module != 'undefined' && Module.calledRun && JSON.parse(Module.ccall('bm_test_dump', "
            "'string', [], [])).scene == '%s') ? performance.now() : 0" % scene)
        if found:
            return found
        time.sleep(0.02)


def check_first_visit(browser, site):
    """A first visit at 10 Mbps with 40 ms: the splash within 5 s with at most 3 MB before it, the
    main menu at most 2 s after the splash's own 5 s, and only the screen's density fetched."""
    page = browser.open(site.url("index.html"), 960, 640, setup=lambda p: watch_network(p, (10, 40)))
    splash = page_clock_at(page, "openingScreen")
    before = page.wire()
    menu = page_clock_at(page, "mainmenu")
    if splash > 5000:
        raise Failure("a first visit at 10 Mbps took %.1f s to the splash" % (splash / 1000))
    if before > 3e6:
        raise Failure("%.2f MB came before the splash" % (before / 1e6))
    if menu - splash > 5000 + 2000 + 600:
        raise Failure("the main menu came %.1f s after the splash (its own time is 5 s)" % ((menu - splash) / 1000))
    page.wait_for("Module.bmAssetState().arrived.length == 4", 60, "every part of the assets")
    parts = page.parts()
    if len(parts) != 4 or any(not re.match(r"[a-z]+-2\.[0-9a-f]+\.pack$", p) for p in parts):
        raise Failure("a 960 x 640 screen (2 pixels a point) fetched %s" % parts)
    browser.close(page)
    log("first visit at 10 Mbps / 40 ms: splash at %.1f s after %.2f MB, the menu %.1f s after the splash; "
        "fetched %s" % (splash / 1000, before / 1e6, (menu - splash) / 1000, parts))


# Spies on what the page asks of the browser: buzzes and the storage's persistence.
PHONE_SPIES = """
window.bmBuzzes = [];
Object.defineProperty(Navigator.prototype, 'vibrate', { configurable: true, value: function (ms) {
  window.bmBuzzes.push(ms); return true; } });
window.bmPersistAsked = 0;
if (navigator.storage && navigator.storage.persist) {
  var persist = navigator.storage.persist.bind(navigator.storage);
  navigator.storage.persist = function () { window.bmPersistAsked++; return persist(); };
}
"""

# IndexedDB refusing every write (a full or broken storage), and well again.
BREAK_IDB = """
window.bmPut = IDBObjectStore.prototype.put;
IDBObjectStore.prototype.put = function () {
  throw new DOMException('the quota is used up', 'QuotaExceededError');
};
"""
MEND_IDB = "IDBObjectStore.prototype.put = window.bmPut;"


def toggle(game, name):
    """Taps one of the options screen's switches (music, sound, vibration, blood from the top)."""
    state = game.dump()
    bubbles = sorted((i for i in state["images"] if i["file"].startswith("Options/O") and "Bubble" in i["file"]),
                     key=lambda i: i["y1"])
    order = ["music", "sound", "vibration", "blood"]
    if len(bubbles) < 4:
        raise Failure("the options screen shows %d switches" % len(bubbles))
    x, y = autoplayer.centre(bubbles[order.index(name)])
    game.tap(x, y)


def check_saves_fail_visibly(game):
    """The browser's storage refuses a save: the player sees NOT SAVED, once; the next save, with
    the storage well again, gets through. The vibration switch is left on."""
    page = game.page
    state = game.wait_scene("mainmenu", 30)
    game.tap_image(state, "Interface/OptionsButton.png")
    game.wait_scene("OptionsMenu")
    was = game.dump()["profile"]["VibrationOn"]
    page.evaluate(BREAK_IDB)
    toggle(game, "vibration")
    state = game.wait(lambda s: s["alert"], 10, "the NOT SAVED notice")
    if state["alert"]["title"] != "NOT SAVED":
        raise Failure("a refused copy to the browser's storage showed %s" % state["alert"])
    page.evaluate("Module.ccall('bm_test_answer_alert', 'number', ['number'], [1])")
    page.evaluate(MEND_IDB)
    time.sleep(0.5)
    toggle(game, "vibration")
    page.wait_for("!Module.bmSyncPending()", 10, "the copy to the browser's storage")
    time.sleep(0.3)
    toggle(game, "vibration")
    state = game.wait(lambda s: s["profile"]["VibrationOn"] != was, 5, "the vibration switch")
    page.wait_for("!Module.bmSyncPending()", 10, "the copy to the browser's storage")
    if game.dump()["alert"]:
        raise Failure("the notice came again once the storage took the save")
    if not state["profile"]["VibrationOn"]:
        raise Failure("the vibration switch did not stay on")
    game.tap_image(state, "Interface/BackButtonLarge2.png")
    game.wait_scene("mainmenu")


def check_phone_in_battle(game):
    """In a battle on a phone: the screen kept awake, a buzz for a blow that hurts (the vibration
    switch is on), asked for storage that persists, full screen since the first tap."""
    page = game.page
    page.wait_for("Module.bmWakeHeld()", 5, "the screen wake lock in a battle")
    before = len(page.evaluate("window.bmBuzzes"))
    if not page.evaluate("Module.ccall('bm_test_hurt', 'number', [], [])"):
        raise Failure("no battle to strike the player in")
    buzzes = page.evaluate("window.bmBuzzes")[before:]
    if len(buzzes) != 1 or not 0 < buzzes[0] <= 200:
        raise Failure("a blow that hurt buzzed %s" % buzzes)
    if not page.evaluate("window.bmPersistAsked"):
        raise Failure("the page never asked for storage that persists")
    if not page.evaluate("!!document.fullscreenElement"):
        raise Failure("the first tap on a phone did not ask for full screen")


def check_installable_offline(browser, folder, source):
    """The page is installable (manifest, icons, service worker); a second visit plays with the
    server gone; a new build replaces the cached one whole, once no page of the old one is open."""
    work = tempfile.mkdtemp(prefix="bm-web-build-")
    site_dir = os.path.join(work, "site")
    shutil.copytree(folder, site_dir)
    with Site(site_dir) as site:
        page = browser.open(site.url("index.html"), 960, 640)
        game = Game(page)
        game.wait_scene("mainmenu", 30)
        page.wait_for("Module.bmAssetState().arrived.length == 4 && !!navigator.serviceWorker.controller", 60,
                      "every part and the service worker")
        build = page.evaluate("Module.bmAssetState().build")
        cached = 0
        end = time.monotonic() + 30
        while time.monotonic() < end:
            cached = page.evaluate("caches.open('brackenmaw-%s').then(function (c) { return c.keys(); })"
                                   ".then(function (k) { return k.length; })" % build, await_promise=True)
            if cached >= 10:  # the game's own files, the icons and the four parts
                break
            time.sleep(0.3)
        errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
        if errors:
            raise Failure("the page is not installable: %s" % errors)
        browser.close(page)

        # The server gone: only the service worker answers.
        site.down()
        page = browser.open(site.url("index.html?keep-aspect=0"), 960, 640)
        Game(page).wait_scene("mainmenu", 30)
        page.wait_for("Module.bmAssetState().arrived.length == 4", 20, "every part offline")
        browser.close(page)
        site.up()
        log("installable; %d files kept for build %s; a second visit with the server gone reached the main "
            "menu with every part" % (cached, build))

        # A new build on the server.
        with open(os.path.join(site_dir, "index.html")) as f:
            html = f.read()
        with open(os.path.join(site_dir, "index.html"), "w") as f:
            f.write(html.replace("</body>", "<!-- the next build -->\n</body>"))
        os.remove(os.path.join(site_dir, "index.html.gz"))
        subprocess.run([os.path.join(source, "scripts", "web-service-worker"), os.path.join(source, "web", "sw.js"),
                        site_dir], check=True)
        page = browser.open(site.url("index.html"), 960, 640)
        Game(page).wait_scene("mainmenu", 30)
        if page.evaluate("document.documentElement.outerHTML.indexOf('the next build') >= 0"):
            raise Failure("the new build took over a page while the old one's worker served it")
        page.wait_for("navigator.serviceWorker.getRegistration().then(function (r) { window.bmWaiting = !!(r && r.waiting); }),"
                      " window.bmWaiting", 60, "the new build's worker to be ready")
        browser.close(page)
        new_build = None
        for _ in range(10):
            time.sleep(0.5)
            page = browser.open(site.url("index.html"), 960, 640)
            Game(page).wait_scene("mainmenu", 30)
            if page.evaluate("document.documentElement.outerHTML.indexOf('the next build') >= 0"):
                new_build = page.evaluate("Module.bmAssetState().build")
                keys = page.evaluate("caches.keys()", await_promise=True)
                browser.close(page)
                break
            browser.close(page)
        if not new_build:
            raise Failure("the new build never replaced the cached one")
        if new_build == build or keys != ["brackenmaw-" + new_build]:
            raise Failure("after the new build (%s, was %s) the caches are %s" % (new_build, build, keys))
        log("a new build (%s) replaced the cached one (%s) whole: caches now %s" % (new_build, build, keys))
    shutil.rmtree(work, ignore_errors=True)


KEEP_ASPECT_SCREENS = [("19.5:9", 844, 390), ("4:3", 800, 600)]


def check_keep_aspect(browser, site, shots):
    """?keep-aspect: the screen at its own shape, centred, as large as fits, the rest dark; a touch
    lands where the picture shows the point; the page remembers the choice, ?keep-aspect=0 stretches
    again."""
    for i, (name, w, h) in enumerate(KEEP_ASPECT_SCREENS):
        # Asked for on the first screen; the second one gets it from the page's memory.
        page = browser.open(site.url("index.html?keep-aspect" if i == 0 else "index.html"), w, h, mobile=True)
        game = Game(page, keep_aspect=True)
        game.wait_scene("mainmenu", 30)
        time.sleep(0.3)
        shot = os.path.join(shots, "keep-aspect-%dx%d.png" % (w, h))
        page.screenshot(shot)
        x1, y1, x2, y2 = drawn_box(shot)
        sx, sy = (x2 - x1) / LOGICAL_W, (y2 - y1) / LOGICAL_H
        # A circle drawn in the menu is as round as these two scales are alike.
        if abs(sx / sy - 1) > 0.02:
            raise Failure("keep-aspect on %s (%d x %d): the picture is scaled %.3f across and %.3f down"
                          % (name, w, h, sx, sy))
        fit = min(w / LOGICAL_W, h / LOGICAL_H)
        if abs(min(sx, sy) - fit) > 0.02 * fit or abs(x1 - (w - x2)) > 2 or abs(y1 - (h - y2)) > 2:
            raise Failure("keep-aspect on %s: the picture is at %s, not centred at %.0f x %.0f"
                          % (name, (x1, y1, x2, y2), LOGICAL_W * fit, LOGICAL_H * fit))
        for lx, ly in ((30, 300), (450, 20)):
            cx, cy = x1 + lx * sx, y1 + ly * sy
            page.touch("touchStart", cx, cy)
            time.sleep(0.1)
            page.touch("touchEnd", cx, cy)
            got = game.wait(lambda st: game.touches_began(), 5, "the touch to arrive")
            got = game.touches_began()[-1]
            if abs(got[0] - lx) > 1.5 or abs(got[1] - ly) > 1.5:
                raise Failure("keep-aspect on %s: a touch where the picture shows (%d, %d) reached the game at %s"
                              % (name, lx, ly, got))
        check_page_clean(page)
        browser.close(page)
        log("keep-aspect on %s (%d x %d): the picture %d x %d at (%d, %d), round within %.1f %%; touches land"
            % (name, w, h, x2 - x1, y2 - y1, x1, y1, 100 * abs(sx / sy - 1)))
    page = browser.open(site.url("index.html?keep-aspect=0"), 844, 390, mobile=True)
    Game(page).wait_scene("mainmenu", 30)
    time.sleep(0.3)
    shot = os.path.join(shots, "stretched-844x390.png")
    page.screenshot(shot)
    box = drawn_box(shot)
    if box[0] > 1 or box[1] > 1 or box[2] < 843 or box[3] < 389:
        raise Failure("?keep-aspect=0 did not stretch the screen again: the picture is at %s" % (box,))
    browser.close(page)


def check_safe_area(browser, site):
    """A notch and rounded corners: the canvas stays inside the safe area, every pixel of it used."""
    insets = {"left": 47, "right": 47, "top": 0, "bottom": 21}

    def notch(page):
        page.call("Emulation.setSafeAreaInsetsOverride", insets=insets)

    for query, keep in (("?keep-aspect=0", False), ("?keep-aspect", True)):
        page = browser.open(site.url("index.html" + query), 844, 390, scale=3, mobile=True, setup=notch)
        game = Game(page, keep_aspect=keep)
        state = game.wait_scene("mainmenu", 30)
        box = page.evaluate("(function () { var r = Module.canvas.getBoundingClientRect();"
                            " return [r.left, r.top, r.right, r.bottom, Module.canvas.width, Module.canvas.height]; })()")
        left, top, right, bottom, pw, ph = box
        if (abs(left - insets["left"]) > 0.5 or abs(top - insets["top"]) > 0.5
                or abs(right - (844 - insets["right"])) > 0.5 or abs(bottom - (390 - insets["bottom"])) > 0.5):
            raise Failure("with a notch (%s) the canvas is at %s" % (insets, box[:4]))
        ratio = page.evaluate("Module.canvas.width / Module.canvas.getBoundingClientRect().width")
        if abs(ph / (bottom - top) - ratio) > 0.02:
            raise Failure("the canvas inside the safe area does not keep its pixels square: %s" % box)
        # The button nearest an edge is inside the canvas, so inside the safe area too.
        x, _ = game.css(*autoplayer.centre([i for i in state["images"] if i["file"] == "Interface/CampaignButton.png"][-1]))
        if x < insets["left"]:
            raise Failure("the Campaign button sits under the notch at x %.0f" % x)
        browser.close(page)
    log("with a notch of %s the canvas stays inside the safe area, stretched and kept in shape" % insets)


def check_upright_pauses(game, shots):
    """A phone turned upright in a battle: paused at once through the pause button's action, and
    silent until it is turned back; still paused then, waiting for Resume."""
    page = game.page
    life = game.dump()["battle"]["PlayerLife"]
    page.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
    state = game.wait(lambda s: s["battle"]["Paused"], 2, "the battle to pause when the phone is upright")
    if audio_state(page) != "suspended":
        raise Failure("upright, the audio output is %s" % audio_state(page))
    time.sleep(2.0)
    later = game.dump()["battle"]
    if later["PlayerLife"] != state["battle"]["PlayerLife"] or later["PlayerLife"] > life:
        raise Failure("upright, the battle ran on: life %s -> %s" % (state["battle"]["PlayerLife"], later["PlayerLife"]))
    page.screenshot(os.path.join(shots, "phone-upright-battle.png"))
    page.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
    page.wait_for("Module.SDL2.audioContext.state == 'running'", 5, "the sound back when the phone is turned back")
    time.sleep(0.5)
    if not game.dump()["battle"]["Paused"]:
        raise Failure("turned back, the battle went on by itself instead of waiting for Resume")


def check_hidden_silent(browser, game):
    """Another tab in front hides the page: the battle pauses and the audio output stops; back in
    front, the sound runs again and the battle waits for Resume."""
    page = game.page
    other = browser.open("about:blank", 960, 640)
    other.call("Page.bringToFront")
    page.wait_for("document.visibilityState == 'hidden'", 5, "the page to be hidden")
    page.wait_for("Module.SDL2.audioContext.state == 'suspended'", 2, "the audio to stop in a hidden tab")
    state = game.dump()
    if not state["battle"]["Paused"]:
        raise Failure("a hidden tab left the battle unpaused")
    music = state["audio"]["channels"]["2"]["state"]
    if music == "playing":
        raise Failure("the level music plays on in a hidden tab")
    browser.close(other)
    page.call("Page.bringToFront")
    page.wait_for("document.visibilityState == 'visible' && Module.SDL2.audioContext.state == 'running'", 5,
                  "the sound back with the tab")
    log("a hidden tab paused the battle and suspended the audio (music %s); back, the sound runs again" % music)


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
        check_first_visit(browser, site)
    # A fresh profile: nothing kept by the first visit's service worker.
    with Site(folder) as site, Browser() as browser:
        # A desktop-sized window, played with touch; the battle's files held back until the
        # loading screen has waited for them.
        site.hold("battle-")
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
        state = play_to_battle(game, shots, on_loading=lambda: check_battle_waited_for(game, site))
        # The page has just unpacked the battle's part and its service worker is storing the build:
        # a busy page gets its finger moves uncancelable, so the swipes wait for it to settle.
        page.wait_for("Module.bmAssetState().arrived.length == 4 && !!navigator.serviceWorker.controller", 30,
                      "the page to settle")
        time.sleep(1.5)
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
        check_hidden_silent(browser, game)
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

        # A phone on its side at 3 pixels per point: the canvas gets at most 2 pixels a game point
        # (960 across here), so the game chooses the two-times images.
        def phone_setup(p):
            motion_sensors(p)
            p.call("Page.addScriptToEvaluateOnNewDocument", source=PHONE_SPIES)
            p.call("Browser.setPermission", permission={"name": "screen-wake-lock"}, setting="granted")

        phone = browser.open(site.url("index.html"), 844, 390, scale=3, mobile=True, setup=phone_setup)
        game = Game(phone)
        game.wait_scene("mainmenu", 30)
        canvas = phone.evaluate("[Module.canvas.width, Module.canvas.height]")
        if abs(canvas[0] - 960) > 1 or abs(canvas[1] - 390 * 960 / 844) > 1:
            raise Failure("the canvas is %s pixels on an 844 x 390 screen at 3 pixels per point, not 960 x 444"
                          % canvas)
        if game.dump()["image_scale"] != 2:
            raise Failure("a canvas of 2 pixels per point does not pick the @2 images")
        if phone.evaluate("getComputedStyle(document.getElementById('turn')).display") != "none":
            raise Failure("the turn-your-device notice shows in landscape")
        phone.screenshot(os.path.join(shots, "phone-landscape.png"))
        # A window of another shape: the canvas follows it, still at most 2 pixels a point.
        phone.call("Emulation.setDeviceMetricsOverride", width=740, height=360, deviceScaleFactor=3, mobile=True)
        phone.wait_for("Math.abs(Module.canvas.width - 960) <= 1 && Math.abs(Module.canvas.height - 467) <= 1", 5,
                       "the canvas to follow a resized window")
        pay = check_shakes(game)
        log("one jolt of the phone paid %d in the credits, and so did the S key" % pay)
        game.tap_image(game.dump(), "Interface/BackButtonLarge2.png")
        phone.call("Emulation.setDeviceMetricsOverride", width=844, height=390, deviceScaleFactor=3, mobile=True)
        check_saves_fail_visibly(game)
        log("phone: a refused copy to the browser's storage showed NOT SAVED; the next save got through")
        play_to_battle(game, shots)
        check_phone_in_battle(game)
        log("phone: in a battle the screen is kept awake and a blow buzzes once; full screen and lasting "
            "storage asked for")
        check_upright_pauses(game, shots)
        log("phone: upright in a battle paused it at once and silenced it; turned back, it waits for Resume")
        # Held upright.
        phone.call("Emulation.setDeviceMetricsOverride", width=390, height=844, deviceScaleFactor=3, mobile=True)
        phone.wait_for("getComputedStyle(document.getElementById('turn')).display != 'none'", 5,
                       "the turn-your-device notice on an upright phone")
        phone.screenshot(os.path.join(shots, "phone-portrait.png"))
        check_page_clean(phone)
        log("phone: %s canvas pixels, the notice when upright" % canvas)
        browser.close(phone)

        # Asked for, the phone's every pixel and the three-times images.
        full = browser.open(site.url("index.html?full-resolution"), 844, 390, scale=3, mobile=True)
        Game(full).wait_scene("mainmenu", 30)
        canvas = full.evaluate("[Module.canvas.width, Module.canvas.height]")
        if canvas != [2532, 1170]:
            raise Failure("?full-resolution: the canvas is %s pixels on an 844 x 390 screen at 3 pixels per point"
                          % canvas)
        if Game(full).dump()["image_scale"] != 3:
            raise Failure("a phone at 3 pixels per point does not pick the @3 images at full resolution")
        browser.close(full)

        check_safe_area(browser, site)
        check_keep_aspect(browser, site, shots)
    with Browser() as browser:
        check_installable_offline(browser, folder, sys.argv[2])

    log("screenshots in " + shots)
    print("web_browser: ok")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except Failure as failure:
        print("web_browser: FAIL: %s" % failure, file=sys.stderr, flush=True)
        sys.exit(1)
