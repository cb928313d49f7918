#!/usr/bin/env bash
# Full screen on a bare X server: no window manager grants it, so the window itself must cover the
# screen on F11 and go back on the second F11. Runs the window size tests under Xvfb.
# Usage: fullscreen_x11.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=${1:?build dir}
tests="$build_dir/test_sdl"
if [ ! -x "$tests" ]; then
  echo "fullscreen_x11: $tests is not built yet; skipping"
  exit 0
fi
if [ -z "${BM_FULLSCREEN_UNDER_XVFB:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "fullscreen_x11: no xvfb-run (scripts/install-deps installs xvfb)"
    exit 1
  fi
  export BM_FULLSCREEN_UNDER_XVFB=1
  exec xvfb-run -a -s "-screen 0 1280x720x24" bash "$0" "$@"
fi
export BM_BARE_X_SCREEN=1280x720 SDL_AUDIODRIVER=dummy
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}detect_leaks=0"
out=$("$tests" --gtest_filter='WindowSizeTest.*' 2>&1) || { echo "$out"; exit 1; }
if grep -q "SKIPPED" <<<"$out"; then
  echo "$out"
  echo "fullscreen_x11: a test was skipped on the X display"
  exit 1
fi
echo "$out" | grep -E "^\[ +(OK|PASSED) "
