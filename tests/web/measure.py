#!/usr/bin/env python3
"""Measures the browser build in headless Chromium (software WebGL) on this machine:
- start-up: from asking for the page to the splash on screen, each run in a fresh browser profile
  with nothing cached (the server forbids caching), served from 127.0.0.1;
- the frame rate of a battle held at 40 zombies on a 960 x 640 canvas, counted by the game's own
  frames drawn over a stretch of wall-clock time;
- the size of the page with its data package.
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
from browser_test import Game, play_to_battle  # noqa: E402

RUNS = 3
CROWD = 40
WARM_S = 3
MEASURE_S = 10


def startup(site):
    """Milliseconds on the page's own clock (from the start of its navigation) to the splash."""
    with Browser() as browser:
        page = browser.open(site.url("index.html"), 960, 640)
        while True:
            found = page.evaluate(
                "(typeof Module != 'undefined' && Module.calledRun && "
                "JSON.parse(Module.ccall('bm_test_dump', 'string', [], [])).scene == 'openingScreen') ? "
                "performance.now() : 0")
            if found:
                return found
            time.sleep(0.01)


def battle_rate(site, shots):
    with Browser() as browser:
        page = browser.open(site.url("index.html"), 960, 640)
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
        state = game.dump()
        ticks = state["frame"] - ticks0
        on_field = sum(1 for e in state["enemies"] if e.get("Type") == "Enemy")
        page.screenshot(os.path.join(shots, "crowd.png"))
        return frames / seconds, ticks / seconds, min(zombies), on_field, state["battle"]["GameState"], busy_ms


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web-test"
    shots = os.path.join(folder, "..", "web-measure")
    os.makedirs(shots, exist_ok=True)
    sizes = {name: os.path.getsize(os.path.join(folder, name)) for name in sorted(os.listdir(folder))}
    print("page: %s, %.1f MB in all" % (", ".join("%s %.2f MB" % (n, s / 1e6) for n, s in sizes.items()),
                                         sum(sizes.values()) / 1e6))
    with Site(folder) as site:
        times = [startup(site) for _ in range(RUNS)]
        print("start-up to the splash: %s ms (median %.0f ms); load average %.1f"
              % (", ".join("%.0f" % t for t in times), sorted(times)[len(times) // 2], os.getloadavg()[0]))
        fps, tps, least, on_field, game_state, busy_ms = battle_rate(site, shots)
        print("battle with %d zombies (at least %d kept, %d on the field at the end, %s), 960 x 640: "
              "%.1f frames a second, %.1f ticks a second over %d s, %.1f ms of the game's own work a frame; "
              "load average %.1f"
              % (CROWD, least, on_field, game_state, fps, tps, MEASURE_S, busy_ms, os.getloadavg()[0]))
        print(json.dumps({"startup_ms": times, "fps": fps, "ticks_per_s": tps, "game_ms_per_frame": busy_ms}))


if __name__ == "__main__":
    main()
