#!/usr/bin/env bash
# scripts/run.sh, the README's command that starts the program: where there is no X server it
# stops with one line and exit status 1 before anything is built or removed; where there is one
# it installs what building and running the program needs and none of the packages that only
# the tests need (as packages.sh finds them), configures without the tests, builds the program's
# target alone, starts from a fresh copy of the examples and asks Qt for its X11 platform.
#   run_script_test.sh SOURCE_DIR
# Every command the set-up calls (package queries and installs, locales, cmake) is replaced by
# one that only notes its call, as on a machine where no package is installed yet, and the
# program by one that notes how it was started, so nothing is installed, built or shown.
set -u
[ $# -eq 1 ] || { sed -n '2,11p' "$0" >&2; exit 2; }
SOURCE=$(realpath "$1")
. "$(dirname "$0")/scratch.sh"
. "$(dirname "$0")/packages.sh"
shims cmake dpkg-query apt-get sudo locale localedef

run() { # run NAME ENV-ASSIGNMENTS...: run.sh in a build folder of its own, DISPLAY and
        # WAYLAND_DISPLAY only as given; leaves $build and $status
  build="$WORK/build-$1"; shift
  mkdir -p "$build/run" "$build/src/windows" && echo kept >"$build/run/earlier-output"
  printf '#!/bin/sh\necho "$PWD|$QT_QPA_PLATFORM|$*" >"%s/started"\n' "$build" >"$build/src/windows/tamberline"
  chmod +x "$build/src/windows/tamberline"
  : >"$WORK/calls"
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@" PATH="$WORK/shims:$PATH" BUILD_DIR="$build" \
    "$SOURCE/scripts/run.sh" >"$WORK/out" 2>"$WORK/err" </dev/null
  status=$?
}

no_x() { # no_x NAME ENV-ASSIGNMENTS...
  local name=$1
  run "$@"
  [ "$status" -eq 1 ] || fail "$name: exit status $status, not 1"
  [ ! -s "$WORK/out" ] || fail "$name: printed on stdout: $(cat "$WORK/out")"
  [ "$(wc -l <"$WORK/err")" -eq 1 ] || fail "$name: not one line on stderr: $(cat "$WORK/err")"
  grep -q 'DISPLAY' "$WORK/err" || fail "$name: the line does not name DISPLAY: $(cat "$WORK/err")"
  [ ! -s "$WORK/calls" ] || fail "$name: the set-up ran: $(cat "$WORK/calls")"
  [ "$(cat "$build/run/earlier-output" 2>/dev/null)" = kept ] || fail "$name: build/run was touched"
  [ ! -e "$build/started" ] || fail "$name: the program was started"
  echo "ok: $name"
}

no_x wayland-only WAYLAND_DISPLAY=wayland-0
no_x empty-display DISPLAY=
no_x empty-display-and-wayland DISPLAY= WAYLAND_DISPLAY=wayland-0
no_x neither

# An X server beside a Wayland session, as a Wayland desktop has it.
run with-x DISPLAY=:99 WAYLAND_DISPLAY=wayland-0 XDG_SESSION_TYPE=wayland
[ "$status" -eq 0 ] || fail "with-x: exit status $status: $(cat "$WORK/err")"
# Every package the program's build and run need, none that only the tests need, and a build
# folder without the tests and benchmarks.
asked=$(asked_for "$WORK/calls")
[ -n "$asked" ] || fail "with-x: no package asked for, on a machine that has none: $(cat "$WORK/calls")"
check_asked_for "$asked" program
grep -q '^localedef' "$WORK/calls" && fail "with-x: the tests' comma locale was made"
configure=" $(grep '^cmake -S' "$WORK/calls") "
[[ $configure == *" -DTAMBERLINE_TESTS=OFF "* && $configure == *" -DTAMBERLINE_BENCH=OFF "* ]] ||
  fail "with-x: not configured without the tests and benchmarks:$configure"
# The program's target only: not the tests and benchmarks.
builds=$(grep '^cmake --build' "$WORK/calls")
[ "$builds" = "cmake --build $build -j$(nproc) --target tamberline" ] ||
  fail "with-x: not the program's target alone was built: '$builds'"
[ ! -e "$build/run/earlier-output" ] || fail "with-x: the run folder was not made anew"
[ -f "$build/run/examples/ep01_bd.tlx" ] || fail "with-x: no fresh copy of the examples"
expected="$build/run|xcb|$build/run/examples/ep01_bd.tlx"
[ "$(cat "$build/started" 2>/dev/null)" = "$expected" ] ||
  fail "with-x: started as '$(cat "$build/started" 2>/dev/null)', not '$expected'"
echo "ok: with-x"
