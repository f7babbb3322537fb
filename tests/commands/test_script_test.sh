#!/usr/bin/env bash
# scripts/test.sh, the README's command that runs every test: it installs every package the
# program and the tests need (as packages.sh finds them), makes the comma locale, configures
# with the tests and benchmarks (also where run.sh configured the build folder without them),
# builds every target (the program, the tests, the benchmarks), then runs the tests.
#   test_script_test.sh SOURCE_DIR
# Every command the set-up calls (package queries and installs, locales, cmake) and ctest are
# replaced by ones that only note their calls, as on a machine where no package is installed
# yet, so nothing is installed, built or run.
set -u
[ $# -eq 1 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
SOURCE=$(realpath "$1")
. "$(dirname "$0")/scratch.sh"
. "$(dirname "$0")/packages.sh"
shims cmake ctest dpkg-query apt-get sudo locale localedef

env -u BUILD_TARGETS -u SETUP_FOR PATH="$WORK/shims:$PATH" BUILD_DIR="$WORK/build" "$SOURCE/scripts/test.sh" \
  >"$WORK/out" 2>&1 || fail "exit status $?: $(cat "$WORK/out")"
asked=$(asked_for "$WORK/calls")
check_asked_for "$asked" everything
grep -q '^localedef -i de_DE -f UTF-8 de_DE.UTF-8$' "$WORK/calls" || fail "the comma locale was not made: $(cat "$WORK/calls")"
configure=" $(grep '^cmake -S' "$WORK/calls") "
[[ $configure == *" -DTAMBERLINE_TESTS=ON "* && $configure == *" -DTAMBERLINE_BENCH=ON "* ]] ||
  fail "not configured with the tests and benchmarks:$configure"
builds=$(grep '^cmake --build' "$WORK/calls")
[ "$builds" = "cmake --build $WORK/build -j$(nproc)" ] || fail "not every target was built: '$builds'"
[ "$(tail -n 1 "$WORK/calls")" = "ctest --test-dir $WORK/build --output-on-failure -j$(nproc)" ] ||
  fail "the tests did not run after the build: $(cat "$WORK/calls")"
echo "ok"
