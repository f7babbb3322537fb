#!/usr/bin/env bash
# scripts/fuzz.sh, which CI runs after the tests: a passing fuzz target prints only its last
# lines, a failing one its whole output and where its saved input lies, and the script then
# stops with the target's exit status before the targets after it.
#   fuzz_script_test.sh SOURCE_DIR
# cmake is replaced by one that only notes its call, and the targets by scripts that act as
# libFuzzer does, so nothing is built or fuzzed.
set -u
[ $# -eq 1 ] || { sed -n '2,8p' "$0" >&2; exit 2; }
SOURCE=$(realpath "$1")
. "$(dirname "$0")/scratch.sh"
shims cmake
mkdir -p "$WORK/build/fuzz"
# target NAME STATUS: prints ten numbered lines; a failing one saves its input first, as
# libFuzzer does under -artifact_prefix, and names it.
target() {
  cat >"$WORK/build/fuzz/$1" <<SCRIPT
#!/bin/sh
for a; do case \$a in -artifact_prefix=*) prefix=\${a#-artifact_prefix=} ;; esac; done
for i in 1 2 3 4 5 6 7 8 9 10; do echo "$1 line \$i"; done
if [ $2 -ne 0 ]; then
  echo bad >"\${prefix}crash-1234"
  echo "Test unit written to \${prefix}crash-1234" >&2
fi
echo ran >>"$WORK/ran-$1"
exit $2
SCRIPT
}
target fuzz_a_passes 0
target fuzz_b_fails 1
target fuzz_c_after 0
chmod +x "$WORK/build/fuzz/"*

env PATH="$WORK/shims:$PATH" BUILD_DIR="$WORK/build" FUZZ_SECONDS=1 "$SOURCE/scripts/fuzz.sh" >"$WORK/out" 2>&1
status=$?
out=$(cat "$WORK/out")
[ "$status" -eq 1 ] || fail "exit status $status, not the failing target's 1: $out"
grep -q '^cmake --build' "$WORK/calls" || fail "the targets were not built first"
for i in 1 2 3 4 5 6; do
  ! grep -qx "fuzz_a_passes line $i" "$WORK/out" || fail "the passing target's line $i is shown: $out"
done
for i in 7 8 9 10; do
  grep -qx "fuzz_a_passes line $i" "$WORK/out" || fail "the passing target's line $i is missing: $out"
done
for i in 1 2 3 4 5 6 7 8 9 10; do
  grep -qx "fuzz_b_fails line $i" "$WORK/out" || fail "the failing target's line $i is missing: $out"
done
grep -q "Test unit written to $WORK/build/artifacts/fuzz_b_fails/crash-1234" "$WORK/out" ||
  fail "the saved input is not named: $out"
[ "$(cat "$WORK/build/artifacts/fuzz_b_fails/crash-1234" 2>/dev/null)" = bad ] ||
  fail "the saved input is not in the build folder"
grep -q "crash-1234" <(sed -n '/fuzz_b_fails failed/,$p' "$WORK/out") || fail "the saved input is not listed: $out"
[ ! -e "$WORK/ran-fuzz_c_after" ] || fail "a target after the failing one ran"
echo "ok"
