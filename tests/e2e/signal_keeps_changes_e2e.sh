#!/usr/bin/env bash
# The real program under a private Xvfb, in developer mode, with a line typed into the SSA header
# on "Настройки" (a change that waits for the next write), is ended otherwise than by closing its
# window: its scenario file then holds the line all the same, as when its window is closed.
#   signal_keeps_changes_e2e.sh PROGRAM EXAMPLES_DIR TOOLS_DIR CASE
#   CASE: idle-TERM, idle-HUP, idle-INT   the window waits for the user; it ends by that signal
#         message   SIGTERM while the build's message window waits (a source is missing)
#         build     SIGTERM to a build of many outputs stopped just after its first output: it ends
#                   at its next step, that output is kept whole, no temporary file is left
#         output-write   SIGTERM inside the write of a build's first output: that write finishes,
#                   the build ends at its next step, the program by SIGTERM
#         end-write SIGTERM inside the end's own write of the scenario, the window being closed:
#                   that write finishes, and the program ends by SIGTERM
#         display-lost   the X server ends under the program: Qt ends it with exit status 1
# TOOLS_DIR holds the helpers built beside this script: signal_main_thread (a signal to the
# program's main thread alone), stop_after_rename.so (preloaded, stops the program after its first
# output), signal_in_write.so (preloaded, SIGTERM inside a chosen write) and close_window (the
# window manager's close button).
# Exit 0 passed, 1 failed, 77 skipped (no X server can be started here).
set -u
[ $# -eq 4 ] || { sed -n '2,20p' "$0" >&2; exit 2; }
PROGRAM=$(realpath "$1") EXAMPLES=$(realpath "$2") TOOLS=$(realpath "$3") CASE=$4
. "$(dirname "$0")/xserver.sh"
WORK=$(realpath "$WORK")

TITLE='РЕЖИМ ДЕВЕЛОПЕРА'

# preload LIBRARY: what LD_PRELOAD must hold for LIBRARY; under AddressSanitizer its run-time
# library must come first.
preload() {
  local asan
  asan=$(ldd "$PROGRAM" | awk '/libasan/ { print $3 }')
  echo "${asan:+$asan:}$1"
}

# start_program FOLDER SCENARIO: the program from a copy in FOLDER, its configuration beside it
# asking for developer mode on SCENARIO, with START_ENV added to its environment. The three
# signals are at their default action whatever this script was started with (a background job
# of a script ignores SIGINT).
START_ENV=()
start_program() {
  local dir=$1
  cp "$PROGRAM" "$dir/tamberline"
  printf '[Root]\nDeveloperModeByDefault=1\nCurrentProject=%s\n' "$2" >"$dir/Tamberline.cfg"
  cd "$dir" || fail "cd $dir"
  setsid env --default-signal=HUP,INT,TERM ${START_ENV[@]+"${START_ENV[@]}"} "$dir/tamberline" >"$dir/program.log" 2>&1 &
  APP_PID=$!
  LOG=$dir/program.log
  wait_window "$TITLE" || fail "the developer window did not open; program said: $(cat "$LOG")"
  WID=$(xdotool search --onlyvisible --name "$TITLE" | head -n 1)
  # The keys go to the focused window.
  wait_focus "$TITLE" || fail "the developer window never had the keyboard; program said: $(cat "$LOG")"
}

# type_line TEXT: TEXT as a new last line of the SSA header. The scenario opens on "Настройки",
# whose memo fills the window below the two boxes.
type_line() {
  xdotool mousemove --window "$WID" 250 300 click 1
  xdotool key --delay 50 ctrl+End Return
  xdotool type --delay 20 "$1"
}

# click X Y: a click at X,Y of the developer window (the menu bar is 19 pixels high).
click() { xdotool mousemove --window "$WID" "$1" "$2" click 1; }
BUILD_X=352 BUILD_Y=8     # "Выполнить сборку"
MODE_BOX_X=60 MODE_BOX_Y=71 # the label of "Запускать режим девелопера по умолчанию"

# typed_and_handled CONFIG: a click on the box that is written at once; once its file shows it,
# the keys typed before it were handled.
typed_and_handled() {
  click $MODE_BOX_X $MODE_BOX_Y
  UNTIL_ALIVE=$APP_PID until_true 90 grep -q '^DeveloperModeByDefault=0' "$1" ||
    fail "the click on the box was not handled; program said: $(cat "$LOG")"
}

# waits SCENARIO LINE: the typed line has not reached the scenario file yet (it waits).
waits() { ! grep -qF -- "$2" "$1" || fail "the typed line was written before the end: no change waited"; }

# line_waits SCENARIO LINE CONFIG: LINE typed and handled, and waiting for the scenario's next write.
line_waits() {
  type_line "$2"
  typed_and_handled "$3"
  waits "$1" "$2"
}

# ended_with STATUS: the program ends, with that exit status.
ended_with() {
  wait_end || fail "the program did not end; program said: $(cat "$LOG")"
  wait "$APP_PID"; local status=$?; APP_PID=''
  [ "$status" -eq "$1" ] || fail "exit status $status, not $1; program said: $(cat "$LOG")"
}
# ended_by SIGNAL_NAME: the program ends, by that signal.
ended_by() { ended_with $((128 + $(kill -l "$1"))); }

# kept SCENARIO LINE: the end wrote the typed line into the scenario.
kept() { grep -qF -- "$2" "$1" || fail "the typed line is not in the scenario: the change was lost; program said: $(cat "$LOG")"; }

no_temporary_files() {
  local left
  left=$(find "$WORK" -name '.tl-tmp-*')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# signal_came_in_write: the preloaded library did raise its signal inside a write.
signal_came_in_write() {
  grep -q 'SIGTERM sent while the temporary file stands' "$LOG" ||
    fail "no signal came inside the write; program said: $(cat "$LOG")"
}

# A copy of examples/ that opens on "Настройки".
example_rip() {
  mkdir "$1"
  cp -r "$EXAMPLES/." "$1/rip"
  sed -i 's/^TabIndex=.*/TabIndex=2/' "$1/rip/ep01_bd.tlx"
}

# many_outputs DIR OUTPUTS SEGMENTS: DIR/rip/many.tlx, OUTPUTS outputs of SEGMENTS segments each,
# all over one source DIR/rip/src.srt; the build lets pending events run after each segment.
many_outputs() {
  local dir=$1 outputs=$2 segments=$3
  mkdir -p "$dir/rip"
  awk -v n=$((segments * 3)) 'BEGIN {
    for (i = 0; i < n; i++) {
      ms = i * 100
      printf "%d\n00:%02d:%02d,%03d --> 00:%02d:%02d,%03d\nPhrase %d.\n\n", i + 1, ms / 60000, ms / 1000 % 60, ms % 1000,
             (ms + 50) / 60000, (ms + 50) / 1000 % 60, (ms + 50) % 1000, i + 1
    }
  }' >"$dir/rip/src.srt"
  # Segment k takes the three phrases in [k*300, k*300+300) ms; its letters are cp1251 bytes.
  awk -v outputs="$outputs" -v segments="$segments" 'BEGIN {
    printf "[Root]\nTabIndex=2\nCurrentDestFile=out0.srt\n\n[Rip]\nScript List="
    for (o = 0; o < outputs; o++) printf "%sout%d.srt", (o ? "/" : ""), o
    printf "\nSSA Header=[Script Info]{{/n}}Title: many outputs\n"
    for (o = 0; o < outputs; o++) {
      printf "out%d.srt=", o
      for (k = 0; k < segments; k++) {
        a = k * 300; b = a + 300
        printf "%s00:%02d:%02d,%03d..00:%02d:%02d,%03d, +00:00:00,000, x1.00000,  \350\347: src.srt", (k ? "/" : ""),
               a / 60000, a / 1000 % 60, a % 1000, b / 60000, b / 1000 % 60, b % 1000
      }
      printf "\n"
    }
  }' >"$dir/rip/many.tlx"
}
# start_on_many_outputs LIBRARY VAR=VALUE: the program on $WORK/run/rip/many.tlx of $OUTPUTS
# outputs of $SEGMENTS segments, with LIBRARY preloaded and told VAR.
start_on_many_outputs() {
  many_outputs "$WORK/run" "$OUTPUTS" "$SEGMENTS"
  START_ENV=(LD_PRELOAD="$(preload "$TOOLS/$1")" "$2")
  start_program "$WORK/run" "$WORK/run/rip/many.tlx"
}

# first_output_alone DIR OUTPUTS SEGMENTS LINE: the program ended by SIGTERM with the first of
# many_outputs' outputs written whole and no other, and the typed LINE in the scenario.
first_output_alone() {
  local dir=$1 outputs=$2 segments=$3 written dialogues
  ended_by TERM
  no_temporary_files
  written=$(compgen -G "$dir/rip/many/out*.ssa" | wc -l)
  [ "$written" -eq 1 ] || fail "$written of $outputs outputs at the end: the build did not stop at its next step"
  dialogues=$(grep -c '^Dialogue:' "$dir/rip/many/out0.ssa")
  [ "$dialogues" -eq $((segments * 3)) ] || fail "out0.ssa holds $dialogues phrases, not $((segments * 3)): not whole"
  kept "$dir/rip/many.tlx" "$4"
}

case "$CASE" in
idle-*)
  sig=${CASE#idle-} line="Comment: kept through SIG$sig"
  example_rip "$WORK/run"
  scenario=$WORK/run/rip/ep01_bd.tlx
  start_program "$WORK/run" "$scenario"
  line_waits "$scenario" "$line" "$WORK/run/Tamberline.cfg"
  kill -s "$sig" "$APP_PID"
  ended_by "$sig"
  kept "$scenario" "$line"
  no_temporary_files
  echo "passed: ended by SIG$sig, the typed line written" ;;

message)
  line="Comment: kept while a message waits"
  example_rip "$WORK/run"
  rm "$WORK/run/rip/ep01_tv.srt"
  scenario=$WORK/run/rip/ep01_bd.tlx
  start_program "$WORK/run" "$scenario"
  type_line "$line"
  click $BUILD_X $BUILD_Y
  wait_window 'СБОРКА ПРЕРВАНА' || fail "no message window of the failed build; program said: $(cat "$LOG")"
  waits "$scenario" "$line"
  kill -s TERM "$APP_PID"
  ended_by TERM
  kept "$scenario" "$line"
  no_temporary_files
  echo "passed: ended by SIGTERM while the message waited, the typed line written" ;;

build)
  OUTPUTS=8 SEGMENTS=100 line="Comment: kept through a build" dir=$WORK/run
  # The program stops itself once its first output is renamed into place (stop_after_rename.cpp),
  # so it stands between two writes whatever the machine's speed.
  start_on_many_outputs stop_after_rename.so TL_STOP_AFTER_RENAME_INTO="$dir/rip/many/"
  type_line "$line"
  click $BUILD_X $BUILD_Y
  stopped() { [ "$(sed 's/^.*) //' "/proc/$APP_PID/stat" 2>/dev/null | cut -d' ' -f1)" = T ]; }
  UNTIL_ALIVE=$APP_PID until_true 120 stopped
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the build; program said: $(cat "$LOG")"
  stopped || fail "the program did not stop after its first output; program said: $(cat "$LOG")"
  before=$(compgen -G "$dir/rip/many/out*.ssa" | wc -l)
  [ "$before" -eq 1 ] || fail "the program did not stop after its first output: $before outputs"
  compgen -G "$dir/rip/many/.tl-tmp-*" >/dev/null && fail "a write in flight where the build stopped"
  waits "$dir/rip/many.tlx" "$line"
  # The main thread stopped inside the rename; sent to it alone, the signal comes in as the
  # rename's step ends, before the build goes on. Sent to the process, one of Qt's threads could
  # take it, and the pipe's byte could wake the loop only after the next step.
  "$TOOLS/signal_main_thread" "$APP_PID" "$(kill -l TERM)" || fail "the signal could not be sent"
  kill -CONT "$APP_PID"
  first_output_alone "$dir" $OUTPUTS $SEGMENTS "$line"
  echo "passed: ended by SIGTERM at the step after the first of $OUTPUTS outputs, which is whole" ;;

output-write)
  OUTPUTS=3 SEGMENTS=100 line="Comment: kept through a signal in an output's write" dir=$WORK/run
  start_on_many_outputs signal_in_write.so SIGNAL_IN_WRITE_FOLDER="$dir/rip/many"
  line_waits "$dir/rip/many.tlx" "$line" "$dir/Tamberline.cfg"
  click $BUILD_X $BUILD_Y
  first_output_alone "$dir" $OUTPUTS $SEGMENTS "$line"
  signal_came_in_write
  echo "passed: the output's write the signal met finished, the build stopped, the typed line written" ;;

end-write)
  [ -x "$TOOLS/close_window" ] || skip "no close_window here (built only where Xlib's headers are)"
  line="Comment: kept through a signal in the end's write"
  example_rip "$WORK/run"
  scenario=$WORK/run/rip/ep01_bd.tlx
  # Opening writes the scenario too: only the writes once the window is being closed count.
  START_ENV=(LD_PRELOAD="$(preload "$TOOLS/signal_in_write.so")" SIGNAL_IN_WRITE_FOLDER="$WORK/run/rip"
             SIGNAL_IN_WRITE_ARMED="$WORK/armed")
  start_program "$WORK/run" "$scenario"
  line_waits "$scenario" "$line" "$WORK/run/Tamberline.cfg"
  touch "$WORK/armed"
  "$TOOLS/close_window" "$WID" || fail "the window could not be asked to close"
  ended_by TERM
  signal_came_in_write
  kept "$scenario" "$line"
  no_temporary_files
  echo "passed: the end's write the signal met finished, the typed line written" ;;

display-lost)
  line="Comment: kept through a lost display"
  example_rip "$WORK/run"
  scenario=$WORK/run/rip/ep01_bd.tlx
  start_program "$WORK/run" "$scenario"
  line_waits "$scenario" "$line" "$WORK/run/Tamberline.cfg"
  stop "$XVFB_PID"; XVFB_PID=''
  ended_with 1
  kept "$scenario" "$line"
  no_temporary_files
  echo "passed: ended with status 1 when the X server ended, the typed line written" ;;

*) fail "unknown case $CASE" ;;
esac
