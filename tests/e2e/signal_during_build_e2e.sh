#!/usr/bin/env bash
# The real program under a private Xvfb, in user mode, building a large output (one segment
# over a generated source of some 10 MB), is sent SIGTERM while the output's temporary file
# stands in the output folder: the write finishes, so the output is there whole, and the program
# then ends by SIGTERM, leaving no temporary file anywhere. The signal is sent from inside the
# program by the library SHIM (signal_in_write.cpp), loaded into it, right after the first bytes
# go into that temporary file, so no timing decides where the write stands.
#   signal_during_build_e2e.sh PROGRAM SHIM
# Exit 0 passed, 1 failed, 77 skipped (no X server can be started here).
set -u
[ $# -eq 2 ] || { sed -n '2,9p' "$0" >&2; exit 2; }
PROGRAM=$(realpath "$1") SHIM=$(realpath "$2")
. "$(dirname "$0")/xserver.sh"

PHRASES=100000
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
# The folder as the program's open files name it, links resolved. A sanitizer build wants its
# run-time loaded first, and is told that the library loaded before it is wanted there.
setsid env LD_PRELOAD="$SHIM" SIGNAL_IN_WRITE_FOLDER="$(realpath "$WORK/rip")/big" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0" \
  "$WORK/tamberline" "$WORK/rip/big.tlx" >"$WORK/program.log" 2>&1 &
APP_PID=$!
wait_window 'БЕТА' || fail "the user window did not open; program said: $(cat "$WORK/program.log")"
wait_focus 'БЕТА' || fail "the user window did not get the keyboard; program said: $(cat "$WORK/program.log")"
xdotool key --delay 150 Tab space

wait_end || fail "the program did not end after the build began; program said: $(cat "$WORK/program.log")"
wait "$APP_PID"; status=$?; APP_PID=''
grep -q 'SIGTERM sent while the temporary file stands' "$WORK/program.log" ||
  fail "no write into a temporary output file was seen (exit status $status); program said: $(cat "$WORK/program.log")"
[ "$status" -eq $((128 + 15)) ] || fail "exit status $status, not ended by SIGTERM; program said: $(cat "$WORK/program.log")"

left=$(find "$WORK" -name '.tl-tmp-*')
[ -z "$left" ] || fail "temporary files left: $left"
phrases=$(grep -c -- ' --> ' "$WORK/rip/big/big.srt" 2>/dev/null)
[ "${phrases:-0}" -eq "$PHRASES" ] || fail "the output holds ${phrases:-no} phrases, not $PHRASES: its write was cut"
echo "passed: ended by SIGTERM after the output's write it met, which is whole"
