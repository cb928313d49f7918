#!/usr/bin/env bash
# The game's command line as a user meets it: --help and --version answer on standard output with
# status 0 and open no window; a mistyped option or a missing value is named on standard error, with
# status 2 and nothing on standard output.
# Usage: command_line.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build_dir=${1:?build dir}
src_dir=${2:?source dir}
game="$build_dir/brackenmaw"
if [ ! -x "$game" ]; then
  echo "command_line: $game is not built yet; skipping"
  exit 0
fi
# No display at all: an answer that tried to open a window would fail.
unset DISPLAY WAYLAND_DISPLAY
export SDL_VIDEODRIVER=none
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fails=0
fail() { echo "command_line: $*"; fails=$((fails + 1)); }

run() {  # args...; sets status, out, err
  status=0
  timeout 20 "$game" "$@" >"$work/out" 2>"$work/err" || status=$?
  out=$(cat "$work/out")
  err=$(cat "$work/err")
}

run --help
[ "$status" -eq 0 ] || fail "--help: status $status"
for option in --frames --screenshot --docs --assets --help --version; do
  grep -q -- "$option" <<<"$out" || fail "--help does not list $option"
done
[ -z "$err" ] || fail "--help wrote to standard error: $err"

version=$(sed -n 's/^project(Brackenmaw VERSION \([0-9.]*\).*/\1/p' "$src_dir/CMakeLists.txt")
run --version
[ "$status" -eq 0 ] || fail "--version: status $status"
[ "$out" = "brackenmaw $version" ] || fail "--version printed \"$out\", expected \"brackenmaw $version\""

# Each: the arguments, then words the message must hold.
while IFS='|' read -r args words; do
  # shellcheck disable=SC2086
  run $args
  [ "$status" -eq 2 ] || fail "\"$args\": status $status, expected 2"
  [ -z "$out" ] || fail "\"$args\": wrote to standard output: $out"
  grep -qF -- "$words" <<<"$err" || fail "\"$args\": message \"$err\" does not say \"$words\""
  grep -qF -- "--help" <<<"$err" || fail "\"$args\": message does not point to --help"
done <<'CASES'
--fullscreen|unknown option "--fullscreen"
play|unknown option "play"
--frames|--frames needs a value
--docs|--docs needs a value
--assets|--assets needs a value
--screenshot|--screenshot needs a value
--docs --frames 5|--docs needs a value
--frames ten|--frames needs a whole number
--frames -3|--frames needs a whole number
CASES

[ "$fails" -eq 0 ] || exit 1
echo "command_line: --help, --version and 9 mistakes answered as they should be"
