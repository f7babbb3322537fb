#!/usr/bin/env bash
# Starts the program under a private Xvfb and saves a screenshot of each window, so a person can
# look at every window as it really renders. Needs xvfb, xdotool and imagemagick.
#   scripts/screenshots.sh [BUILD_DIR]   (default build; shots go to BUILD_DIR/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
XSHOT=${XSHOT:-../shared/tools/xshot}
PROGRAM="$BUILD_DIR/src/windows/tamberline"
DRIVER="$BUILD_DIR/tests/windows/windows_test_driver"
OUT="$BUILD_DIR/screenshots"
for f in "$PROGRAM" "$DRIVER"; do
  [ -x "$f" ] || { echo "screenshots: build $f first (targets tamberline, windows_test_driver)" >&2; exit 1; }
done
mkdir -p "$OUT"
# Absolute, since some shots run from their own working folder.
XSHOT=$(realpath "$XSHOT") PROGRAM=$(realpath "$PROGRAM") DRIVER=$(realpath "$DRIVER") OUT=$(realpath "$OUT")
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamberline-shots.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

# The program itself, as it starts in developer mode: the developer window before a scenario is
# open. It runs from a copy, so its configuration file lands in the scratch folder.
cp "$PROGRAM" "$WORK/tamberline"
printf '[Root]\nDeveloperModeByDefault=1\n' >"$WORK/Tamberline.cfg"
(cd "$WORK" && "$XSHOT" --size 800x600x24 --name 'Tamberline' --window "$OUT/developer-start.png" -- "$WORK/tamberline")

# The user window, started on the example scenario as a user starts it: the first start in a
# working folder writes the file-type record and shows its notice, the next one the instructions.
mkdir -p "$WORK/user"
cp "$PROGRAM" "$WORK/user/tamberline"
cp -r examples "$WORK/user/examples"
(cd "$WORK/user" &&
  "$XSHOT" --size 800x600x24 --name 'БЕТА' --window "$OUT/user-notice.png" -- "$WORK/user/tamberline" "$WORK/user/examples/ep01_bd.tlx" &&
  "$XSHOT" --size 800x600x24 --name 'БЕТА' --window "$OUT/user.png" -- "$WORK/user/tamberline" "$WORK/user/examples/ep01_bd.tlx")

# The windows with content, shown by the test driver on the same start-up.
shot() { # shot NAME TITLE-REGEX DRIVER-ARGS...
  local name=$1 title=$2; shift 2
  mkdir -p "$WORK/$name"
  "$XSHOT" --size 800x600x24 --name "$title" --delay 1.5 "$OUT/$name.png" -- "$DRIVER" show "$1" "$WORK/$name" "${@:2}"
}
shot developer-files 'Tamberline' developer 0
shot developer-segments 'Tamberline' developer 1
shot developer-settings 'Tamberline' developer 2
shot message 'Ась' message
shot progress 'Прогресс' progress

ls -1 "$OUT"
