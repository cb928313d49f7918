#!/usr/bin/env bash
# A battle state word that is not in its list does not compile; the right words do, and the dump
# of a battle shows the words themselves.
set -euo pipefail
BUILD="$1"; SRC="$2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
compiles() {
    printf '#include "battle/enemies/StateWords.h"\nusing namespace bm;\n%s\n' "$1" > "$tmp/word.cpp"
    c++ -std=c++20 -fsyntax-only -I"$SRC/src" "$tmp/word.cpp" 2>/dev/null
}
good=(
    'ActionWord a = "Walking";'
    'CameraModeWord c = "false"; bool idle = c == camera::Idle;'
    'PlacementWord p = placement::FrontPops; HitDirectionWord h = "ThrownObject"; AttackTypeWord t = "Metalic";'
    'void f() { ActionWord a; a = "Stand Still"; }'
)
bad=(
    'ActionWord a = "Walkin";'
    'CameraModeWord c = "False";'
    'AttackTypeWord t = "Metallic";'
    'void f() { LayerTypeWord l = "Enemy"; l = "Zombie"; }'
    'auto x = action::Runing;'
)
for code in "${good[@]}"; do compiles "$code" || { echo "FAIL: should compile: $code"; exit 1; }; done
for code in "${bad[@]}"; do ! compiles "$code" || { echo "FAIL: should not compile: $code"; exit 1; }; done

# The dump shows the words as text.
out=$(printf 'wait 6000\ngoto gameplay\nframes 200\ndump\nquit\n' | "$BUILD/brackenmaw-sim" --docs "$tmp" 2>/dev/null | tail -1)
python3 - "$out" <<'PY'
import json, sys
d = json.loads(sys.argv[1])
b = d["battle"]
assert b["CameraMode"] in ("false", "Pan", "Shake"), b["CameraMode"]
assert b["GameState"] in ("Intro", "Gameplay"), b["GameState"]
for e in d["enemies"]:
    assert e["Type"] in ("Enemy", "Body", "Mover"), e
    if e["Type"] == "Enemy":
        assert e["Action"] in ("Walking", "Stand Still", "StepNegitiveDirection", "StepPositiveDirection",
                               "MoveFromSide", "MoveFromBottom", "Attacking", "AltAttack"), e["Action"]
PY
echo "state words ok"
