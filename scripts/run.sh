#!/usr/bin/env bash
# Builds the program (its own target only) and starts it on a fresh copy of the bundled
# examples, with the example scenario as its argument: the user window opens with it chosen, and
# "Собрать" writes the re-timed files into build/run/examples/ep01_bd/. Everything it writes
# stays in the build folder: the copy, the file-type record (reg.xml, in the working folder
# build/run) and the configuration (beside the program file).
set -euo pipefail
cd "$(dirname "$0")/.."
# The program runs on an X server (Qt's xcb platform: a Wayland desktop runs it through its X
# server, which sets DISPLAY). Without one Qt aborts it as it starts, so nothing is built or
# removed first.
if [ -z "${DISPLAY:-}" ]; then
  echo "run.sh: no X server here (DISPLAY is not set); scripts/setup.sh builds without starting the program" >&2
  exit 1
fi
# The program and the libraries it links, not the tests and benchmarks, and only the packages
# they need; the build folder is configured without the tests, which test.sh turns on again.
SETUP_FOR=program BUILD_TARGETS=tamberline scripts/setup.sh -DTAMBERLINE_TESTS=OFF -DTAMBERLINE_BENCH=OFF
build=$(realpath "${BUILD_DIR:-build}")
rm -rf "$build/run"
mkdir -p "$build/run"
cp -r examples "$build/run/examples"
cd "$build/run"
# On the X server, also where the session says Wayland (Qt would look for its Wayland plugin).
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-xcb}
exec "$build/src/windows/tamberline" "$build/run/examples/ep01_bd.tlx"
