#!/usr/bin/env bash
# Smoke test of the real window: the game runs 90 ticks under X (Xvfb when there is no display),
# exits cleanly, and leaves a screenshot of the right size that is not blank.
# Usage: window_smoke.sh BUILD_DIR SOURCE_DIR
# BM_SMOKE_GAME runs another copy of the game (an installed one), BM_SMOKE_FRAMES another tick count.
set -euo pipefail
build_dir=${1:?build dir}
game="${BM_SMOKE_GAME:-$build_dir/brackenmaw}"
frames="${BM_SMOKE_FRAMES:-90}"
if [ ! -x "$game" ]; then
  echo "window_smoke: $game is not built yet; skipping"
  exit 0
fi

# A real window wants the X driver, not the dummy one the other tests use; sound stays dummy.
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
if [ -z "${DISPLAY:-}" ]; then
  if [ -z "${BM_SMOKE_UNDER_XVFB:-}" ] && command -v xvfb-run >/dev/null; then
    export BM_SMOKE_UNDER_XVFB=1
    exec xvfb-run -a -s "-screen 0 1920x1080x24" bash "$0" "$@"
  fi
  echo "window_smoke: no display and no xvfb-run; using SDL's dummy video driver"
  export SDL_VIDEODRIVER=dummy
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
shot="$work/window.png"
status=0
# The display's GL driver keeps allocations for the life of the process; in a sanitizer build they
# are not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"
timeout 120 "$game" --frames "$frames" --screenshot "$shot" --docs "$work/docs" 2>"$work/stderr" || status=$?
if [ "$status" -ne 0 ]; then
  echo "window_smoke: the game exited with status $status"
  cat "$work/stderr"
  exit 1
fi
if ! grep -Eq "window: $frames ticks, [1-9][0-9]* frames drawn" "$work/stderr"; then
  echo "window_smoke: the game did not report $frames ticks and some frames drawn"
  cat "$work/stderr"
  exit 1
fi
if grep -q "window: no assets folder" "$work/stderr"; then
  echo "window_smoke: the game found no assets"
  cat "$work/stderr"
  exit 1
fi
if grep -q "Missing image" "$work/stderr"; then
  echo "window_smoke: the game asked for an image that is not there"
  grep "Missing image" "$work/stderr"
  exit 1
fi
if [ ! -s "$shot" ]; then
  echo "window_smoke: no screenshot at $shot"
  cat "$work/stderr"
  exit 1
fi

if ! command -v python3 >/dev/null; then
  echo "window_smoke: screenshot written ($(stat -c %s "$shot") bytes); no python3 to look inside it"
  exit 0
fi
python3 - "$shot" <<'PY'
import struct, sys, zlib

data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat = 8, b""
while pos < len(data):
    length, kind = struct.unpack(">I4s", data[pos:pos + 8])
    body = data[pos + 8:pos + 8 + length]
    if kind == b"IHDR":
        width, height, depth, colour = struct.unpack(">IIBB", body[:10])
    elif kind == b"IDAT":
        idat += body
    pos += 12 + length
channels = {2: 3, 6: 4}.get(colour)
assert depth == 8 and channels, f"unexpected PNG format depth {depth} colour {colour}"
if (width, height) != (960, 640):
    sys.exit(f"window_smoke: screenshot is {width}x{height}, expected 960x640")

raw, stride = zlib.decompress(idat), width * channels
prev, colours = bytearray(stride), set()
for y in range(height):
    kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - channels] if i >= channels else 0
        b, c = prev[i], prev[i - channels] if i >= channels else 0
        if kind == 1: line[i] = (line[i] + a) & 255
        elif kind == 2: line[i] = (line[i] + b) & 255
        elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif kind == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    if y % 8 == 0:
        colours.update(bytes(line[x:x + 3]) for x in range(0, stride, channels * 8))
    prev = line
if len(colours) < 2:
    sys.exit("window_smoke: the screenshot is blank (one colour)")
print(f"window_smoke: {width}x{height} screenshot with {len(colours)} sampled colours")
PY
