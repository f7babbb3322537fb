#!/usr/bin/env bash
# The real program under a private Xvfb, in user mode, building a large output (one segment
# over a generated source of some 30 MB), is sent SIGTERM while the output's temporary file
# stands in the output folder: it ends by SIGTERM, leaves no temporary file anywhere, and the
# output is absent or whole.
#   signal_during_build_e2e.sh PROGRAM
# Exit 0 passed, 1 failed, 77 skipped (no X server can be started here).
set -u
[ $# -eq 1 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
PROGRAM=$(realpath "$1")
. "$(dirname "$0")/xserver.sh"

PHRASES=300000
mkdir "$WORK/rip"
awk -v n="$PHRASES" 'BEGIN {
  for (i = 1; i <= n; i++) {
    ms = i * 20
    printf "%d\n%02d:%02d:%02d,%03d --> %02d:%02d:%02d,%03d\n", i, ms / 3600000, ms / 60000 % 60, ms / 1000 % 60, ms % 1000,
           (ms + 10) / 3600000, (ms + 10) / 60000 % 60, (ms + 10) / 1000 % 60, (ms + 10) % 1000
    printf "Phrase %d of the long source, long enough that the output takes a while to write.\n\n", i
  }
}' >"$WORK/rip/big.srt"
# One output of one segment over the whole source; the segment line's letters are cp1251 bytes.
{
  printf '[Root]\nCurrentDestFile=big.srt\n\n[Rip]\nScript List=big.srt\n'
  printf 'big.srt=00:00:00,000..99:00:00,000, +00:00:00,000, x1.00000,  \xe8\xe7: big.srt\n'
} >"$WORK/rip/big.tlx"

cp "$PROGRAM" "$WORK/tamberline"
cd "$WORK" || fail "cd"
setsid "$WORK/tamberline" "$WORK/rip/big.tlx" >"$WORK/program.log" 2>&1 &
APP_PID=$!
wait_window 'БЕТА' 20 || fail "the user window did not open; program said: $(cat "$WORK/program.log")"
# The keys go to the focused window: wait until the user window has the keyboard.
for _ in $(seq 100); do
  case $(xdotool getwindowfocus getwindowname 2>/dev/null) in *БЕТА*) break ;; esac
  sleep 0.1
done
xdotool key --delay 150 Tab space

# Stopped the moment its temporary file is seen, the program is sent SIGTERM while the write
# is surely in flight (or, should the rename come in between, just after it).
temporary() { compgen -G "$WORK/rip/big/.tl-tmp-*" >/dev/null; }
seen=''
for _ in $(seq 6000); do
  temporary && { seen=1; break; }
  kill -0 "$APP_PID" 2>/dev/null || break
  sleep 0.01
done
[ -n "$seen" ] || fail "no temporary output file was seen during the build; program said: $(cat "$WORK/program.log")"
kill -STOP "$APP_PID"
temporary && inFlight=1 || inFlight=0
kill -TERM "$APP_PID"
kill -CONT "$APP_PID"
for _ in $(seq 300); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the program did not end after SIGTERM"
wait "$APP_PID"; status=$?; APP_PID=''
[ "$status" -eq $((128 + 15)) ] || fail "exit status $status, not ended by SIGTERM; program said: $(cat "$WORK/program.log")"

left=$(find "$WORK" -name '.tl-tmp-*')
[ -z "$left" ] || fail "temporary files left: $left"
if [ -e "$WORK/rip/big/big.srt" ]; then
  [ "$inFlight" = 0 ] || fail "an output written although its write was ended"
  last=$(tail -n 3 "$WORK/rip/big/big.srt" | head -n 1)
  [ "$last" = "$PHRASES" ] || fail "the output is not whole: its last phrase is '$last', not $PHRASES"
  echo "passed: ended by SIGTERM just after the output was written, which is whole"
else
  echo "passed: ended by SIGTERM during the output's write, leaving no file"
fi
