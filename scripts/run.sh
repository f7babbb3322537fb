#!/usr/bin/env bash
# Builds the program and starts it on the bundled example scenario. It runs from the build
# folder, so the file-type record (reg.xml) it keeps in its working folder stays out of the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
root=$PWD
build=${BUILD_DIR:-build}
cd "$build"
exec "$PWD/src/windows/tamberline" "$root/examples/ep01_bd.tlx"
