# Sourced by the end-to-end scripts: `skip` and `fail`, a scratch folder $WORK, a private Xvfb
# (DISPLAY set, Qt asked for its X11 platform), `wait_window`, and on exit the program in
# $APP_PID (its process group), the X server and the scratch folder are ended and removed.
skip() { echo "SKIPPED: $*"; exit 77; }
fail() { echo "FAILED: $*" >&2; exit 1; }
for tool in Xvfb xdotool setsid; do
  command -v "$tool" >/dev/null || skip "no $tool here, so no X server to run the program under"
done

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamberline-e2e.XXXXXX") || fail "mktemp"
XVFB_PID='' APP_PID=''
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
for _ in $(seq 100); do
  [ -s "$WORK/display" ] && break
  kill -0 "$XVFB_PID" 2>/dev/null || break
  sleep 0.1
done
[ -s "$WORK/display" ] || skip "Xvfb could not be started: $(tail -n 3 "$WORK/xvfb.log" | tr '\n' ' ')"
export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
export QT_QPA_PLATFORM=xcb
mkdir -m 700 "$WORK/xdg" && export XDG_RUNTIME_DIR="$WORK/xdg"

# Waits up to $2 seconds for a visible window whose title matches $1.
wait_window() {
  local tries=$(( $2 * 10 ))
  for _ in $(seq "$tries"); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    kill -0 "$APP_PID" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}
