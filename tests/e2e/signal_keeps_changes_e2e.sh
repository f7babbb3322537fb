#!/usr/bin/env bash
# The real program under a private Xvfb, in developer mode, with a line typed into the SSA header
# on "Настройки" (a change that waits for the next write), is sent an ending signal: it ends by
# that signal, and its scenario file holds the line, as when its window is closed.
#   signal_keeps_changes_e2e.sh PROGRAM EXAMPLES_DIR SIGNAL_MAIN_THREAD STOP_AFTER_RENAME CASE
#   CASE: idle-TERM, idle-HUP, idle-INT   the window waits for the user
#         message   SIGTERM while the build's message window waits (a source is missing)
#         build     SIGTERM to a build of many outputs stopped just after its first output: it ends
#                   at its next step, that output is kept whole, no temporary file is left
# SIGNAL_MAIN_THREAD sends a signal to the program's main thread alone (signal_main_thread.cpp);
# STOP_AFTER_RENAME is preloaded to stop the program after its first output (stop_after_rename.cpp).
# Exit 0 passed, 1 failed, 77 skipped (no X server can be started here).
set -u
[ $# -eq 5 ] || { sed -n '2,12p' "$0" >&2; exit 2; }
PROGRAM=$(realpath "$1") EXAMPLES=$(realpath "$2") SIGNAL_MAIN_THREAD=$(realpath "$3")
STOP_AFTER_RENAME=$(realpath "$4") CASE=$5
. "$(dirname "$0")/xserver.sh"

TITLE='РЕЖИМ ДЕВЕЛОПЕРА'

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
  wait_window "$TITLE" 20 || fail "the developer window did not open; program said: $(cat "$LOG")"
  WID=$(xdotool search --onlyvisible --name "$TITLE" | head -n 1)
  # The keys go to the focused window: wait until the developer window has the keyboard.
  for _ in $(seq 100); do
    case $(xdotool getwindowfocus getwindowname 2>/dev/null) in *"$TITLE"*) return 0 ;; esac
    sleep 0.1
  done
  fail "the developer window never had the keyboard"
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

# waits SCENARIO LINE: the typed line has not reached the scenario file yet (it waits).
waits() { ! grep -qF -- "$2" "$1" || fail "the typed line was written before the signal: no change waited"; }

# ended_by SIGNAL_NAME: the program ends, by that signal.
ended_by() {
  local number
  number=$(kill -l "$1")
  for _ in $(seq 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end after SIG$1"
  wait "$APP_PID"; local status=$?; APP_PID=''
  [ "$status" -eq $((128 + number)) ] || fail "exit status $status, not ended by SIG$1; program said: $(cat "$LOG")"
}

# kept SCENARIO LINE: the end wrote the typed line into the scenario.
kept() { grep -qF -- "$2" "$1" || fail "the typed line is not in the scenario: the change was lost; program said: $(cat "$LOG")"; }

no_temporary_files() {
  local left
  left=$(find "$WORK" -name '.tl-tmp-*')
  [ -z "$left" ] || fail "temporary files left: $left"
}

# A copy of examples/ that opens on "Настройки".
example_rip() {
  mkdir "$1"
  cp -r "$EXAMPLES/." "$1/rip"
  sed -i 's/^TabIndex=.*/TabIndex=2/' "$1/rip/ep01_bd.tlx"
}

case "$CASE" in
idle-*)
  sig=${CASE#idle-} line="Comment: kept through SIG$sig"
  example_rip "$WORK/run"
  scenario=$WORK/run/rip/ep01_bd.tlx
  start_program "$WORK/run" "$scenario"
  type_line "$line"
  # The box is written at once; once its file shows it, the keys typed before it were handled.
  click $MODE_BOX_X $MODE_BOX_Y
  for _ in $(seq 200); do grep -q '^DeveloperModeByDefault=0' "$WORK/run/Tamberline.cfg" && break; sleep 0.1; done
  grep -q '^DeveloperModeByDefault=0' "$WORK/run/Tamberline.cfg" || fail "the click on the box was not handled"
  waits "$scenario" "$line"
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
  wait_window 'СБОРКА ПРЕРВАНА' 20 || fail "no message window of the failed build; program said: $(cat "$LOG")"
  waits "$scenario" "$line"
  kill -s TERM "$APP_PID"
  ended_by TERM
  kept "$scenario" "$line"
  no_temporary_files
  echo "passed: ended by SIGTERM while the message waited, the typed line written" ;;

build)
  # OUTPUTS outputs of SEGMENTS segments each, all over one source; the build lets pending events
  # run after each segment.
  OUTPUTS=8 SEGMENTS=100
  line="Comment: kept through a build"
  dir=$WORK/run
  mkdir -p "$dir/rip"
  awk -v n=$((SEGMENTS * 3)) 'BEGIN {
    for (i = 0; i < n; i++) {
      ms = i * 100
      printf "%d\n00:%02d:%02d,%03d --> 00:%02d:%02d,%03d\nPhrase %d.\n\n", i + 1, ms / 60000, ms / 1000 % 60, ms % 1000,
             (ms + 50) / 60000, (ms + 50) / 1000 % 60, (ms + 50) % 1000, i + 1
    }
  }' >"$dir/rip/src.srt"
  # Segment k takes the three phrases in [k*300, k*300+300) ms; its letters are cp1251 bytes.
  awk -v outputs=$OUTPUTS -v segments=$SEGMENTS 'BEGIN {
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
  outputs_written() { compgen -G "$dir/rip/many/out*.ssa" | wc -l; }
  # The program stops itself once its first output is renamed into place (stop_after_rename.cpp),
  # so it stands between two writes whatever the machine's speed. Under AddressSanitizer its
  # run-time library must come first.
  preload=$STOP_AFTER_RENAME
  asan=$(ldd "$PROGRAM" | awk '/libasan/ { print $3 }')
  [ -n "$asan" ] && preload="$asan:$preload"
  START_ENV=(LD_PRELOAD="$preload" TL_STOP_AFTER_RENAME_INTO="$dir/rip/many/")
  start_program "$dir" "$dir/rip/many.tlx"
  type_line "$line"
  click $BUILD_X $BUILD_Y
  for _ in $(seq 600); do
    [ "$(sed 's/^.*) //' "/proc/$APP_PID/stat" 2>/dev/null | cut -d' ' -f1)" = T ] && break
    kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the build; program said: $(cat "$LOG")"
    sleep 0.1
  done
  kill -0 "$APP_PID" 2>/dev/null || fail "the program ended during the build; program said: $(cat "$LOG")"
  before=$(outputs_written)
  [ "$before" -eq 1 ] || fail "the program did not stop after its first output: $before outputs"
  compgen -G "$dir/rip/many/.tl-tmp-*" >/dev/null && fail "a write in flight where the build stopped"
  waits "$dir/rip/many.tlx" "$line"
  # The main thread stopped inside the rename, with the signals held off; sent to it alone, the
  # signal comes in as the rename's step ends, before the build goes on. Sent to the process,
  # one of Qt's threads could take it and pass it on only later.
  "$SIGNAL_MAIN_THREAD" "$APP_PID" "$(kill -l TERM)" || fail "the signal could not be sent"
  kill -CONT "$APP_PID"
  ended_by TERM
  no_temporary_files
  after=$(outputs_written)
  [ "$after" -eq 1 ] || fail "$after of $OUTPUTS outputs at the end: the build did not stop at its next step"
  dialogues=$(grep -c '^Dialogue:' "$dir/rip/many/out0.ssa")
  [ "$dialogues" -eq $((SEGMENTS * 3)) ] || fail "out0.ssa holds $dialogues phrases, not $((SEGMENTS * 3)): not whole"
  kept "$dir/rip/many.tlx" "$line"
  echo "passed: ended by SIGTERM at the step after the first of $OUTPUTS outputs, which is whole" ;;

*) fail "unknown case $CASE" ;;
esac
