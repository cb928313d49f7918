#!/usr/bin/env python3
"""A human-like player for brackenmaw-sim, beside the scripted player in autoplayer.py.

It sees only what the screen shows: the scene's name, the images on screen with their bounds and
the texts. It never reads the harness's enemy or battle records. It acts on what it saw a
reaction time ago (200 to 300 ms), swipes two to four times a second through the zombie nearest
the front line, and misses its aim by a few points. Its noise comes from its own seeded generator,
so one seed replays one player.

    player_model.py --once AREA DAY [--loadouts 1:1]   one battle, a line of JSON
    player_model.py --table [--jobs 6]                 20 days x areas 1..5 x each loadout

A loadout is ITEM:LEVEL, the weapon in hand and its upgrade level (1:1 the starting knife).

The harness's records are read only by the referee code below (when the battle is over, how it
went), never passed to the model.
"""

import argparse
import collections
import concurrent.futures
import json
import os
import random
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import autoplayer as ap  # noqa: E402
from simdriver import Sim  # noqa: E402

# A slash above the HUD strip does nothing; a player keeps to the street.
PLAY_TOP = 56
PLAY_BOTTOM = 316
PLAY_LEFT, PLAY_RIGHT = 6, 474
TICK_MS = 1000.0 / 30

REACTION_MS = (200, 300)
# Start to start of two swipes: 2 to 4 a second.
SWIPE_GAP_MS = (250, 500)
# Moved events a stroke takes, one a tick: about 100 to 170 ms of finger travel.
STROKE_MOVES = (3, 5)
AIM_SD = 4.0
# How far past the figure a stroke starts and ends.
STROKE_MARGIN = (12, 30)
MAX_STROKE = 170

WEAPON_FILES = {1: "Knife", 2: "Hatchet", 3: "Machette", 4: "Axe", 5: "Chainsaw", 6: "Shotgun", 7: "Rifle"}
RANGED = {6, 7}


def screen_view(dump):
    """What a player could know from looking at the screen."""
    return {"scene": dump["scene"], "clock_ms": dump["clock_ms"], "images": dump["images"], "texts": dump["texts"]}


def figures(view):
    """Zombies on screen, back to front: one box per torso, as drawn.

    Every zombie has one body and keeps it to the end; the layer is drawn far to near, so the last
    torso drawn is the zombie nearest the front line."""
    bodies = []
    for image in view["images"]:
        f = image["file"]
        if f.startswith("EnemyGraphics/") and f.endswith("Body.png"):
            bodies.append(image)
    return bodies


def visible_part(box):
    """The box clipped to the street, or None when too little of it shows to aim at."""
    x1, x2 = max(box["x1"], PLAY_LEFT), min(box["x2"], PLAY_RIGHT)
    y1, y2 = max(box["y1"], PLAY_TOP), min(box["y2"], PLAY_BOTTOM)
    if x2 - x1 < 4 or y2 - y1 < 4:
        return None
    return x1, y1, x2, y2


def nearest_zombie(view):
    """The visible box of the zombie nearest the front line, or None."""
    for body in reversed(figures(view)):
        part = visible_part(body)
        if part:
            return part
    return None


def clamp(v, lo, hi):
    return max(lo, min(hi, v))


class PlayerModel:
    def __init__(self, seed, weapon=1):
        self.rng = random.Random(seed)
        self.ranged = weapon in RANGED
        self.seen = collections.deque()
        self.reaction = self.rng.uniform(*REACTION_MS)
        self.next_start = 0.0
        self.stroke = []
        self.in_stroke = False
        # What the model did, for the referee and the tests: (clock, clock of the view acted on).
        self.actions = []

    def perceived(self, now):
        """The newest view at least a reaction time old."""
        chosen = None
        for view in self.seen:
            if view["clock_ms"] <= now - self.reaction:
                chosen = view
            else:
                break
        return chosen

    def step(self, view):
        """Takes the view of this tick; returns the input lines to send before the next tick."""
        now = view["clock_ms"]
        self.seen.append(view)
        while len(self.seen) > 2 and self.seen[1]["clock_ms"] <= now - REACTION_MS[1] - 100:
            self.seen.popleft()
        if self.stroke:
            return [self.stroke.pop(0)]
        if now < self.next_start or view["scene"] != "gameplay":
            return []
        old = self.perceived(now)
        if old is None:
            return []
        target = nearest_zombie(old)
        if target is None:
            return []
        self.actions.append((now, old["clock_ms"]))
        self.next_start = now + self.rng.uniform(*SWIPE_GAP_MS)
        self.reaction = self.rng.uniform(*REACTION_MS)
        x1, y1, x2, y2 = target
        # The chest: the upper part of what shows of the torso.
        ax = (x1 + x2) / 2 + self.rng.gauss(0, AIM_SD)
        ay = y1 + (y2 - y1) * 0.3 + self.rng.gauss(0, AIM_SD)
        ax, ay = clamp(ax, PLAY_LEFT, PLAY_RIGHT), clamp(ay, PLAY_TOP, PLAY_BOTTOM)
        if self.ranged:
            self.stroke = ["touch ended %.2f %.2f" % (ax, ay)]
            return ["touch began %.2f %.2f" % (ax, ay)]
        half = min((x2 - x1) / 2 + self.rng.uniform(*STROKE_MARGIN), MAX_STROKE / 2)
        if self.rng.random() < 0.5:
            half = -half
        sx, ex = clamp(ax - half, PLAY_LEFT, PLAY_RIGHT), clamp(ax + half, PLAY_LEFT, PLAY_RIGHT)
        sy = clamp(ay + self.rng.gauss(0, AIM_SD), PLAY_TOP, PLAY_BOTTOM)
        ey = clamp(ay + self.rng.gauss(0, AIM_SD), PLAY_TOP, PLAY_BOTTOM)
        moves = self.rng.randint(*STROKE_MOVES)
        points = [(sx + (ex - sx) * i / moves, sy + (ey - sy) * i / moves) for i in range(1, moves + 1)]
        self.stroke = ["touch moved %.2f %.2f" % p for p in points]
        self.stroke.append("touch ended %.2f %.2f" % points[-1])
        return ["touch began %.2f %.2f" % (sx, sy)]


# ---- the referee: sets the battle up, lets the model play, reads how it went


def enter_battle(sim, area, weapon, level=1):
    """From a fresh profile, the chosen area and weapon (at an upgrade level) as the menus and the
    shop would leave them, at Rookie; then through the menus into the battle. Returns the first
    dump of the battle scene."""
    state = ap.boot_to_menu(sim)
    lines = ["set Difficulty 1"]
    if area > 1:
        lines += ["set HighestLevelUnlocked %d" % area, "set SelectedLevel %d" % area]
    if weapon != 1 or level != 1:
        # What buying it in the shop leaves in the profile.
        lines += ["set WeaponsLevelArray %d %d" % (weapon, level), "set SelectedWeapon %d" % weapon]
    sim.send(*lines)
    state = sim.dump()
    state, _ = ap.menu_to_battle(sim, state)
    return state


def play(sim, model, max_game_ms=300000):
    """Lets the model play the battle on screen to its end. Returns the referee's summary."""
    state = sim.dump()
    start = state["clock_ms"]
    play_start = None
    cash_before = state["profile"]["PlayerCash"]
    stunned_before, killed_before, hits, winded_ticks, ticks = 0, 0, 0, 0, 0
    while True:
        battle = state["battle"]
        if battle is None:
            break
        if play_start is None and battle["GameState"] == "Gameplay":
            play_start = state["clock_ms"]
        if battle["BattleOver"] or battle["PlayerLife"] <= 0 or state["clock_ms"] - start > max_game_ms:
            break
        # The referee's count of blows landed: each one stuns the zombie it struck, or kills it.
        stunned = sum(1 for e in state["enemies"] if e.get("StunSlash"))
        hits += max(stunned - stunned_before, 0) + battle["EnemiesKilled"] - killed_before
        stunned_before, killed_before = stunned, battle["EnemiesKilled"]
        ticks += 1
        winded_ticks += 1 if battle.get("Winded") else 0
        lines = model.step(screen_view(state))
        sim.send(*lines, "frames 1")
        state = sim.dump()
    battle = state["battle"] or {}
    won = bool(battle.get("BattleOver")) and battle.get("PlayerLife", 0) > 0
    end_ms = state["clock_ms"]
    if won:
        # The result screen pays when it comes up; let the count-up finish.
        state = ap.wait_for_continue(sim)
    return {
        "won": won,
        "life": round(max(battle.get("PlayerLife", 0), 0), 1),
        "battle_ms": end_ms - (play_start or start),
        "killed": battle.get("EnemiesKilled", 0),
        "spawned": battle.get("EnemiesSpawned", 0),
        "swipes": len(model.actions),
        "hits": hits,
        "winded_share": round(winded_ticks / max(ticks, 1), 3),
        "cash_earned": state["profile"]["PlayerCash"] - cash_before,
    }


def day_of(index):
    """The index-th day of the seeds: the battle seeds itself from the local date, day x day x month
    x (year - 2010) + area, so the days of one month give distinct seeds (across months they can
    meet: the 2nd of January and the 1st of April seed alike)."""
    if not 1 <= index <= 31:
        raise ValueError("day %d: the seeds are the days of one month" % index)
    return "2026-01-%02d" % index


def model_seed(area, day_index, weapon, level, player=0):
    """The model's own noise seed: one player per battle of the table."""
    return 100000000 * player + 1000000 * weapon + 10000 * level + 100 * area + day_index


def run_once(build, area, day_index, weapon=1, level=1, player=0):
    sim = Sim(build, "--date", day_of(day_index), "--time", "10:00:00", log_to_file=True)
    enter_battle(sim, area, weapon, level)
    model = PlayerModel(seed=model_seed(area, day_index, weapon, level, player), weapon=weapon)
    result = play(sim, model)
    sim.finish()
    result.update({"area": area, "day": day_index, "weapon": weapon, "level": level, "player": player})
    return result


def table(build, loadouts, areas, days, jobs, players=1):
    cases = [(build, a, d, w, lv, p) for w, lv in loadouts for a in areas for d in days for p in range(players)]
    with concurrent.futures.ProcessPoolExecutor(max_workers=jobs) as pool:
        return list(pool.map(run_once_args, cases))


def run_once_args(case):
    return run_once(*case)


def summarise(results):
    rows = []
    keys = sorted({(r["weapon"], r["level"], r["area"]) for r in results})
    for weapon, level, area in keys:
        rs = [r for r in results if (r["weapon"], r["level"], r["area"]) == (weapon, level, area)]
        wins = [r for r in rs if r["won"]]
        mean = lambda xs: sum(xs) / len(xs) if xs else float("nan")  # noqa: E731
        rows.append({
            "weapon": "%s L%d" % (WEAPON_FILES[weapon], level), "area": area, "battles": len(rs), "wins": len(wins),
            "mean_win_s": mean([r["battle_ms"] / 1000 for r in wins]),
            "mean_life_won": mean([r["life"] for r in wins]),
            "mean_killed": mean([r["killed"] for r in rs]),
            "mean_spawned": mean([r["spawned"] for r in rs]),
            "hit_share": sum(r["hits"] for r in rs) / max(sum(r["swipes"] for r in rs), 1),
            "mean_lost_s": mean([r["battle_ms"] / 1000 for r in rs if not r["won"]]),
            "mean_cash_won": mean([r["cash_earned"] for r in wins]),
        })
    return rows


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(os.path.dirname(__file__), "..", "..", "build", "release"))
    parser.add_argument("--once", nargs=2, type=int, metavar=("AREA", "DAY"))
    parser.add_argument("--table", action="store_true")
    parser.add_argument("--loadouts", default="1:1,1:3")
    parser.add_argument("--areas", default="1,2,3,4,5")
    parser.add_argument("--days", type=int, default=20)
    parser.add_argument("--players", type=int, default=1, help="model noise seeds per day")
    parser.add_argument("--jobs", type=int, default=6)
    parser.add_argument("--out", help="every battle's result, one JSON line each")
    args = parser.parse_args()
    build = os.path.abspath(args.build)
    loadouts = [tuple(int(n) for n in item.split(":")) for item in args.loadouts.split(",")]
    if args.once:
        print(json.dumps(run_once(build, args.once[0], args.once[1], *loadouts[0])))
        return
    if not args.table:
        parser.error("--once or --table")
    started = time.monotonic()
    results = table(build, loadouts, [int(a) for a in args.areas.split(",")], range(1, args.days + 1), args.jobs,
                    args.players)
    if args.out:
        with open(args.out, "w") as f:
            for r in results:
                f.write(json.dumps(r) + "\n")
    print("| weapon | area | won | mean win time s | mean life left (won) | mean lost after s | kills / spawned "
          "| swipes landing | mean cash (won) |")
    print("|---|---|---|---|---|---|---|---|---|")
    for row in summarise(results):
        print("| %s | %d | %d/%d | %.1f | %.1f | %.1f | %.1f / %.1f | %.0f%% | %.0f |" % (
            row["weapon"], row["area"], row["wins"], row["battles"], row["mean_win_s"], row["mean_life_won"],
            row["mean_lost_s"], row["mean_killed"], row["mean_spawned"], 100 * row["hit_share"],
            row["mean_cash_won"]))
    print("%d battles in %.0f s" % (len(results), time.monotonic() - started), file=sys.stderr)


if __name__ == "__main__":
    main()
