#!/usr/bin/env bash
# The real program under a private Xvfb (no window manager), driven with keys as a user drives
# it: started on a scenario of a scratch copy of examples/, it must build from the keyboard.
#   user_mode_e2e.sh PROGRAM EXAMPLES_DIR EXPECTED_DIR CASE
#   CASE: build       Tab Space ("Собрать"): the SSA output, exit status 0
#         relative    the same, started from inside the rip folder on the scenario's bare name
#         plain-srt   Tab x4, Space (the plain-SRT box), Shift+Tab x3, Space: SRT output only
#         failing     a source missing: the program stays, with the build's message open
#         twin-lower  started on ep01.tlx beside EP01.tlx (each its own output): Tab Space builds
#         twin-upper  the one named, ep01.tlx or EP01.tlx, and only that one
#         upper-ext   started on EP02.TLX beside the older ep01_bd.tlx: Tab Space builds EP02.TLX
# Exit 0 passed, 1 failed, 77 skipped (no X server can be started here). With E2E_KEEP=DIR the
# output folder is copied there, for a look at what the program wrote.
set -u
[ $# -eq 4 ] || { sed -n '2,13p' "$0" >&2; exit 2; }
PROGRAM=$(realpath "$1") EXAMPLES=$(realpath "$2") EXPECTED=$(realpath "$3") CASE=$4

. "$(dirname "$0")/xserver.sh"

# The program from a copy, so its configuration lands in the scratch folder; the working folder
# (where the file-type record goes) is the scratch folder too, or the rip folder when the
# scenario is named relative to it.
cp "$PROGRAM" "$WORK/tamberline"
cp -r "$EXAMPLES" "$WORK/rip"
[ "$CASE" = failing ] && rm "$WORK/rip/ep01_tv.srt"
# What the build must write: the scenario's folder and the output file in it; of two scenarios
# alike but for letter case, the one that must stay unbuilt.
OUT=ep01_bd NAME=ep01_bd OTHER='' EXT=tlx
case "$CASE" in twin-*)
  mv "$WORK/rip/ep01_bd.tlx" "$WORK/rip/ep01.tlx"
  LC_ALL=C sed 's/ep01_bd\.srt/EP01_bd.srt/g' "$WORK/rip/ep01.tlx" >"$WORK/rip/EP01.tlx"
  touch -d @1600000000 "$WORK/rip/ep01.tlx" # listed first, so a look-up that ignores case finds it
  if [ "$CASE" = twin-upper ]; then OUT=EP01 NAME=EP01_bd OTHER=ep01; else OUT=ep01 OTHER=EP01; fi ;;
upper-ext)
  cp "$WORK/rip/ep01_bd.tlx" "$WORK/rip/EP02.TLX"
  touch -d @1600000000 "$WORK/rip/ep01_bd.tlx" # the oldest, chosen where the argument's is not listed
  OUT=EP02 EXT=TLX OTHER=ep01_bd ;;
esac
if [ "$CASE" = relative ]; then
  cd "$WORK/rip" || fail "cd"
  SCENARIO=ep01_bd.tlx
else
  cd "$WORK" || fail "cd"
  SCENARIO="$WORK/rip/$OUT.$EXT"
fi
setsid "$WORK/tamberline" "$SCENARIO" >"$WORK/program.log" 2>&1 &
APP_PID=$!

# The user window must have the keyboard by itself: nothing here focuses it for the program.
wait_window 'БЕТА' || fail "the user window did not open; program said: $(cat "$WORK/program.log")"
wait_focus 'БЕТА' || fail "the user window did not get the keyboard; program said: $(cat "$WORK/program.log")"

keys() { xdotool key --delay 150 "$@"; }
case "$CASE" in
  build|relative|twin-*|upper-ext) keys Tab space ;;
  plain-srt) keys Tab Tab Tab Tab space shift+Tab shift+Tab shift+Tab space ;;
  failing) keys Tab space ;;
  *) fail "unknown case $CASE" ;;
esac

if [ "$CASE" = failing ]; then
  wait_window 'СБОРКА ПРЕРВАНА' || fail "no message window of the failed build"
  sleep 1
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended after a failed build"
  [ -e "$WORK/rip/$OUT/$NAME.ssa" ] && fail "a failed build left an output file"
  echo "passed: the failed build keeps the program, with its message open"
  exit 0
fi

wait_end || fail "the program did not end after the build"
wait "$APP_PID"; status=$?; APP_PID=''
[ "$status" -eq 0 ] || fail "exit status $status; program said: $(cat "$WORK/program.log")"

[ -n "${E2E_KEEP:-}" ] && cp -r "$WORK/rip/$OUT" "$E2E_KEEP/"
expected=$NAME.ssa
[ "$CASE" = plain-srt ] && expected=$NAME.srt
[ -n "$OTHER" ] && [ -e "$WORK/rip/$OTHER" ] && fail "the scenario $OTHER.tlx was built, not $OUT.$EXT"
[ "$CASE" = upper-ext ] && [ -e "$WORK/rip/EP02.tlx" ] && fail "an empty EP02.tlx was made beside EP02.TLX"
listed=$(ls "$WORK/rip/$OUT" 2>/dev/null | tr '\n' ' ')
[ "$listed" = "$expected " ] || fail "output folder holds '$listed', not '$expected'"
# The SRT output is compared whole, times included; of the SSA output everything but the event
# times, whose text form is the SSA writer's own business.
shape() { if [ "$CASE" = plain-srt ]; then cat "$1"; else sed 's/^\(Dialogue: [^,]*\),[^,]*,[^,]*,/\1,T,T,/' "$1"; fi; }
diff <(shape "$EXPECTED/ep01_bd.${expected##*.}") <(shape "$WORK/rip/$OUT/$expected") >"$WORK/diff" ||
  fail "$expected differs from the expected re-timed phrases: $(head -n 10 "$WORK/diff")"
echo "passed: $CASE wrote $expected and ended with status 0"
