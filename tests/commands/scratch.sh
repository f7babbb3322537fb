# Sourced by the tests of the commands under scripts/: `fail`, a scratch folder $WORK removed
# on exit, and `shims TOOL...`, which puts into $WORK/shims a command of each name that only
# notes its call (its name and arguments) in $WORK/calls. Run a command with
# PATH="$WORK/shims:$PATH" and those tools do nothing.
fail() { echo "FAILED: $*" >&2; exit 1; }

WORK=$(mktemp -d "${TMPDIR:-/tmp}/tamberline-command.XXXXXX") && WORK=$(realpath "$WORK") || fail "mktemp"
trap 'rm -rf "$WORK"' EXIT

shims() {
  mkdir -p "$WORK/shims"
  local tool
  for tool; do
    printf '#!/bin/sh\necho "%s $*" >>"%s/calls"\n' "$tool" "$WORK" >"$WORK/shims/$tool"
    chmod +x "$WORK/shims/$tool"
  done
}
