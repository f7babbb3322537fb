#!/usr/bin/env bash
# Builds the program and starts it on the bundled example scenario.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
exec "${BUILD_DIR:-build}/src/windows/tamberline" "$PWD/examples/ep01_bd.tlx"
