# Sourced by the end-to-end scripts: `skip` and `fail`, a scratch folder $WORK, a private Xvfb
# (DISPLAY set, Qt asked for its X11 platform), the waits `wait_window`, `wait_focus` and
# `wait_end`, and on exit the program in $APP_PID (its process group), the X server and the
# scratch folder are ended and removed. Each wait ends as soon as what it waits for holds; its
# bound is only there so that what never comes fails the test, and is generous, since a loaded
# machine or a sanitizer build may take long to start the program.
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || skip "no $tool here, so no X server to run the program under"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamberline-e2e.XXXXXX") || fail "mktemp"
XVFB_PID='' APP_PID=''
# until SECONDS COMMAND...: runs COMMAND every tenth of a second until it succeeds (status 0),
# or until SECONDS have passed or the process $UNTIL_ALIVE names has ended (status 1).
UNTIL_ALIVE=''
until_true() {
  local deadline=$((SECONDS + $1)); shift
  while :; do
    "$@" && return 0
    [ -z "$UNTIL_ALIVE" ] || kill -0 "$UNTIL_ALIVE" 2>/dev/null || return 1
    [ "$SECONDS" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
stop() { # stop PID [group]: TERM, a short wait, then KILL
  local pid=$1 target=$1
  [ -n "$pid" ] || return 0
  [ "${2:-}" = group ] && target=-$pid
  kill -TERM -- "$target" 2>/dev/null || return 0
  for _ in $(seq 30); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL -- "$target" 2>/dev/null
  wait "$pid" 2>/dev/null
  return 0
}
cleanup() { stop "$APP_PID" group; stop "$XVFB_PID"; rm -rf "$WORK"; }
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
UNTIL_ALIVE=$XVFB_PID until_true 60 test -s "$WORK/display" ||
  skip "Xvfb could not be started: $(tail -n 3 "$WORK/xvfb.log" | tr '\n' ' ')"
export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$WORK/xdg" && export XDG_RUNTIME_DIR="$WORK/xdg"

# Waits for a visible window whose title matches $1 (up to $2 seconds, 90 unless given), while
# the program runs.
wait_window() {
  UNTIL_ALIVE=$APP_PID until_true "${2:-90}" xdotool search --onlyvisible --name "$1"
} >/dev/null 2>&1
# Waits until the window that has the keyboard has a title matching $1 (up to $2 seconds, 30
# unless given), while the program runs: keys sent before then would go to no window.
has_focus() { [[ $(xdotool getwindowfocus getwindowname 2>/dev/null) == *$1* ]]; }
wait_focus() { UNTIL_ALIVE=$APP_PID until_true "${2:-30}" has_focus "$1"; }
# Waits until the program has ended (up to $1 seconds, 120 unless given).
ended() { ! kill -0 "$APP_PID" 2>/dev/null; }
wait_end() { until_true "${1:-120}" ended; }
