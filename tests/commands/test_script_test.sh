#!/usr/bin/env bash
# scripts/test.sh, the README's command that runs every test: it builds every target (the
# program, the tests, the benchmarks), then runs the tests.
#   test_script_test.sh SOURCE_DIR
# Every command the set-up calls (package queries and installs, cmake) and ctest are replaced by
# ones that only note their calls, so nothing is built or run.
set -u
[ $# -eq 1 ] || { sed -n '2,6p' "$0" >&2; exit 2; }
SOURCE=$(realpath "$1")
. "$(dirname "$0")/scratch.sh"
shims cmake ctest dpkg-query apt-get sudo localedef

env -u BUILD_TARGETS PATH="$WORK/shims:$PATH" BUILD_DIR="$WORK/build" "$SOURCE/scripts/test.sh" >"$WORK/out" 2>&1 ||
  fail "exit status $?: $(cat "$WORK/out")"
builds=$(grep '^cmake --build' "$WORK/calls")
[ "$builds" = "cmake --build $WORK/build -j$(nproc)" ] || fail "not every target was built: '$builds'"
[ "$(tail -n 1 "$WORK/calls")" = "ctest --test-dir $WORK/build --output-on-failure -j$(nproc)" ] ||
  fail "the tests did not run after the build: $(cat "$WORK/calls")"
echo "ok"
