#!/usr/bin/env python3
"""Measures the browser build in headless Chromium (software WebGL) on this machine:
- a first visit at 1.6 Mbps / 150 ms and at 10 Mbps / 40 ms (Chromium's network throttling, gzip
  copies sent as a server for precompressed files does): bytes on the wire and time on the page's
  clock to the splash and to the main menu, each in a fresh browser profile with nothing cached;
- the frame rate of a battle held at 40 zombies at 960 x 640 and at 844 x 390 at 3 pixels per
  point, counted by the game's own frames drawn over a stretch of wall-clock time;
- the page's JavaScript heap and the game's wasm memory in that battle;
- the size of the page's files.
The machine's load average is printed beside each figure: Chromium's software WebGL and its
software compositor share the cores with everything else running.

  measure.py [WEB_TEST_DIR]      (default build/web-test; `make web` builds it)
"""

import json
import os
import sys
import time

sys.dont_write_bytecode = True
HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from browser import Browser, Site  # noqa: E402
from browser_test import Game, page_clock_at, play_to_battle, watch_network  # noqa: E402

THROTTLES = [(1.6, 150), (10, 40)]
SCREENS = [(960, 640, 1), (844, 390, 3)]
CROWD = 40
WARM_S = 3
MEASURE_S = 10


def first_visit(site, throttle):
    """Bytes and page-clock milliseconds to the splash and to the main menu."""
    with Browser() as browser:
        page = browser.open(site.url("index.html"), 960, 640, setup=lambda p: watch_network(p, throttle))
        splash = page_clock_at(page, "openingScreen")
        splash_bytes = page.wire()
        menu = page_clock_at(page, "mainmenu")
        return splash, splash_bytes, menu, page.wire()


def battle_rate(site, shots, width, height, scale):
    with Browser(["--enable-precise-memory-info"]) as browser:
        page = browser.open(site.url("index.html"), width, height, scale=scale, mobile=scale > 1)
        game = Game(page)
        play_to_battle(game, shots)
        crowd = "Module.ccall('bm_test_crowd', 'number', ['number'], [%d])" % CROWD
        end = time.monotonic() + WARM_S
        while time.monotonic() < end:
            page.evaluate(crowd)
            time.sleep(0.25)
        # The game's own share of each frame: the time inside the browser's calls of the main loop.
        page.evaluate("window.bmBusy = 0; window.bmCalls = 0;"
                      "Module.preMainLoop = function () { window.bmStart = performance.now(); };"
                      "Module.postMainLoop = function () {"
                      " window.bmBusy += performance.now() - window.bmStart; window.bmCalls++; };")
        frames0 = page.evaluate("Module.ccall('bm_test_frames', 'number', [], [])")
        ticks0 = game.dump()["frame"]
        t0 = time.monotonic()
        zombies = []
        while time.monotonic() - t0 < MEASURE_S:
            zombies.append(page.evaluate(crowd))
            time.sleep(0.25)
        seconds = time.monotonic() - t0
        frames = page.evaluate("Module.ccall('bm_test_frames', 'number', [], [])") - frames0
        busy_ms = page.evaluate("window.bmBusy / Math.max(1, window.bmCalls)")
        memory = page.evaluate("[performance.memory ? performance.memory.usedJSHeapSize : 0, Module.HEAP8.length,"
                               " Module.canvas.width, Module.canvas.height]")
        state = game.dump()
        ticks = state["frame"] - ticks0
        on_field = sum(1 for e in state["enemies"] if e.get("Type") == "Enemy")
        page.screenshot(os.path.join(shots, "crowd-%dx%d@%d.png" % (width, height, scale)))
        return {"fps": frames / seconds, "ticks_per_s": ticks / seconds, "least": min(zombies),
                "on_field": on_field, "game_state": state["battle"]["GameState"], "game_ms": busy_ms,
                "js_heap": memory[0], "wasm_memory": memory[1], "canvas": memory[2:]}


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web-test"
    shots = os.path.join(folder, "..", "web-measure")
    os.makedirs(shots, exist_ok=True)
    sizes = {}
    for base, _, names in os.walk(folder):
        for name in names:
            if not name.endswith(".gz"):
                sizes[os.path.relpath(os.path.join(base, name), folder)] = os.path.getsize(os.path.join(base, name))
    print("page: %d files, %.1f MB in all (every density)" % (len(sizes), sum(sizes.values()) / 1e6))
    results = {"visits": [], "battles": []}
    with Site(folder) as site:
        for throttle in THROTTLES:
            splash, splash_bytes, menu, menu_bytes = first_visit(site, throttle)
            print("first visit at %.1f Mbps / %d ms: splash at %.1f s after %.2f MB, main menu at %.1f s after "
                  "%.2f MB (%.1f s after the splash, whose own time is 5 s); load average %.1f"
                  % (throttle[0], throttle[1], splash / 1000, splash_bytes / 1e6, menu / 1000, menu_bytes / 1e6,
                     (menu - splash) / 1000, os.getloadavg()[0]))
            results["visits"].append({"mbps": throttle[0], "latency_ms": throttle[1], "splash_ms": splash,
                                      "splash_bytes": splash_bytes, "menu_ms": menu, "menu_bytes": menu_bytes})
        for width, height, scale in SCREENS:
            r = battle_rate(site, shots, width, height, scale)
            print("battle with %d zombies (at least %d kept, %d on the field at the end, %s), %d x %d at %d "
                  "(canvas %d x %d): %.1f frames a second, %.1f ticks a second over %d s, %.1f ms of the game's "
                  "own work a frame; JS heap %.1f MB, wasm memory %.1f MB; load average %.1f"
                  % (CROWD, r["least"], r["on_field"], r["game_state"], width, height, scale, r["canvas"][0],
                     r["canvas"][1], r["fps"], r["ticks_per_s"], MEASURE_S, r["game_ms"], r["js_heap"] / 1e6,
                     r["wasm_memory"] / 1e6, os.getloadavg()[0]))
            r.update({"width": width, "height": height, "scale": scale})
            results["battles"].append(r)
    print(json.dumps(results))


if __name__ == "__main__":
    main()
