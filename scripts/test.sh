#!/usr/bin/env bash
# Builds everything and runs every test. The tests and benchmarks are asked for by name, since
# run.sh configures the same build folder without them.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh -DTAMBERLINE_TESTS=ON -DTAMBERLINE_BENCH=ON "$@"
ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure -j"$(nproc)"
