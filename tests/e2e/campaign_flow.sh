#!/usr/bin/env bash
# The road into a battle as a player takes it: main menu, Campaign, level selection, Enter Area,
# battle setup, Play, the opening comic, the loading screen, the battle. Then the way back: the
# closing comic after a won area leads to the level selection with the next area open.
# Drives brackenmaw-sim line by line, finding every button by its image on screen.
# Usage: campaign_flow.sh BUILD_DIR SOURCE_DIR
set -euo pipefail

BUILD_DIR=${1:?usage: campaign_flow.sh BUILD_DIR SOURCE_DIR}
SIM="$BUILD_DIR/brackenmaw-sim"
if [ ! -x "$SIM" ]; then
  echo "campaign_flow: $SIM not built yet; skipping"
  exit 0
fi
command -v jq >/dev/null || { echo "campaign_flow: needs jq" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
DOCS="$WORK/docs"
mkdir -p "$DOCS"
LOG="$WORK/sim.log"

coproc SIMPROC { "$SIM" --docs "$DOCS" --date 2026-12-23 --time 12:00:00 2>"$LOG"; }
SIM_IN=${SIMPROC[1]}
SIM_OUT=${SIMPROC[0]}
SIM_PID=$SIMPROC_PID

fail() {
  echo "campaign_flow: FAIL: $*" >&2
  echo "--- last dump:" >&2
  echo "${DUMP:-}" | jq -c '{scene, transitioning, texts, images: [.images[]?.file]}' >&2 2>/dev/null || echo "${DUMP:-}" >&2
  echo "--- sim log (tail):" >&2
  tail -n 30 "$LOG" >&2 || true
  exit 1
}
send() { echo "$1" >&"$SIM_IN"; }
dump() {
  send dump
  IFS= read -r -t 60 DUMP <&"$SIM_OUT" || fail "no dump from the harness"
}
q() { echo "$DUMP" | jq -r "$1"; }
expect() {  # expect JQ_BOOLEAN DESCRIPTION
  [ "$(q "$1")" = "true" ] || fail "$2"
}
scene_is() {
  dump
  [ "$(q .scene)" = "$1" ] && [ "$(q .transitioning)" = "false" ] || fail "expected scene $1, got $(q .scene)"
}
shows_text() { expect "any(.texts[]; . == \"$1\")" "text \"$1\" not shown"; }
shows_image() { expect "any(.images[]; .file == \"$1\")" "image $1 not shown"; }
tap_image() {
  dump
  local at
  at=$(q "[.images[] | select(.file == \"$1\")] | last | if . == null then \"\" else \"\((.x1 + .x2) / 2) \((.y1 + .y2) / 2)\" end")
  [ -n "$at" ] || fail "no $1 on screen to tap"
  send "tap $at"
}

# Splash, then the main menu.
send "wait 5200"
send "wait 1500"
scene_is mainmenu

tap_image "Interface/CampaignButton.png"
send "wait 1500"
scene_is LevelSelection
shows_text DOWNTOWN
shows_text 000000
shows_image "LevelSelectGraphics/Preview1b.png"
shows_image "LevelSelectGraphics/Preview2c.png"
shows_image "LevelSelectGraphics/DisabledDifficultyButton2.png"

tap_image "LevelSelectGraphics/EnterArea.png"
send "wait 1500"
scene_is BattleSetup
expect '.profile.CurrentScreen == "SetUp"' "CurrentScreen is not SetUp"
expect '.profile.ComicFrame == "begin"' "ComicFrame is not begin"
expect '(.profile.ComicLevel | tostring) == "1"' "ComicLevel is not 1"
expect '.profile.SelectedLevel == 1 and .profile.Difficulty == 1' "level or difficulty not stored"
shows_text "LVL: 1 KNIFE"
shows_text "DAMAGE   : 21 pts."
shows_text "FATIGUE   : 0 pts."
shows_text "20/20"
expect '.audio.channels["1"].state == "playing"' "menu music not playing in the setup"
grep -q '^1 1 1 ' "$DOCS/ZombieGameData.txt" || fail "the level selection did not save"

tap_image "LevelSelectGraphics/PlayButton.png"
send "wait 1500"
scene_is ComicPanel
shows_image "CutScenes/cutScene1start.png"

# A touch in the first two seconds does nothing; after them it moves on.
send "tap 240 160"
send "frames 2"
dump
[ "$(q .scene)" = "ComicPanel" ] || fail "an early touch left the comic"
send "wait 1000"
send "tap 240 160"
send "frames 2"
dump
[ "$(q .scene)" = "sceneLoad" ] || fail "the comic did not lead to the loading screen (got $(q .scene))"
expect '.audio.channels["1"].state == "stopped"' "menu music still playing on the loading screen"
expect 'any(.audio.played[]; . == "Sound/Fade.mp3")' "no fade sound when the comic moved on"
send "wait 1500"
scene_is sceneLoad
expect 'any(.images[]; .file | startswith("Interface/Tip"))' "no tip on the loading screen"
send "wait 2700"
send "wait 1000"
scene_is gameplay
expect '.battle != null' "no battle state in the battle"

# The way back after a won area: closing comic, then the level selection with area 2 open.
send "set HighestLevelUnlocked 2"
send "set ComicLevel 1"
send "set ComicFrame ended"
send "goto ComicPanel"
send "frames 1"
dump
[ "$(q .scene)" = "ComicPanel" ] || fail "goto ComicPanel failed"
shows_image "CutScenes/cutScene1end.png"
send "wait 10100"
send "wait 1500"
scene_is LevelSelection
shows_image "LevelSelectGraphics/Preview2a.png"

# The newly opened area can be chosen and entered.
tap_image "LevelSelectGraphics/Preview2a.png"
send "frames 2"
dump
shows_text SEWER
shows_image "LevelSelectGraphics/Preview2b.png"
tap_image "LevelSelectGraphics/EnterArea.png"
send "wait 1500"
scene_is BattleSetup
expect '.profile.SelectedLevel == 2 and (.profile.ComicLevel | tostring) == "2"' "area 2 was not entered"

send quit
wait "$SIM_PID" 2>/dev/null || true
echo "campaign_flow: ok"
