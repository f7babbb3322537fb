#!/usr/bin/env bash
# Installs what the project needs on a fresh Debian 12 machine (when missing), then configures
# and builds into build/ (or $BUILD_DIR): every target, or only those $BUILD_TARGETS names
# (blank-separated) and what they need. Extra arguments go to the CMake configure step.
# With SETUP_FOR=program it installs only what building and running the program needs; else
# also what the tests, fuzzers and benchmarks need, and the comma locale of the number tests.
set -euo pipefail
cd "$(dirname "$0")/.."

# The compiler and build tools, Qt (whose CMake files want OpenGL's), the XML library, a font.
packages=(g++ cmake make qt6-base-dev libgl-dev libpugixml-dev fonts-dejavu-core)
if [ "${SETUP_FOR:-}" != program ]; then
  # GoogleTest, clang with its fuzzer run-time, the end-to-end tests' X server and keys, the
  # screenshots, the locales. The benchmarks are plain programs and need nothing more.
  packages+=(libgtest-dev clang libclang-rt-14-dev xvfb xdotool x11-apps imagemagick locales)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale, so the tests can prove no number text depends on the process locale.
if [ "${SETUP_FOR:-}" != program ] && ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || echo "setup: could not make the de_DE.UTF-8 locale" >&2
fi

BUILD_DIR=${BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${BUILD_TYPE:-RelWithDebInfo} "$@" >/dev/null
read -ra targets <<<"${BUILD_TARGETS:-}"
cmake --build "$BUILD_DIR" -j"$(nproc)" ${targets[@]+--target "${targets[@]}"}
