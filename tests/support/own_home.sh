#!/bin/sh
# Runs a test with a home and XDG folders of its own, so that nothing it starts writes into the
# user's: Qt keeps its file dialogs' history in the configuration folder and, without a runtime
# folder, makes one in /tmp. Qt wants the runtime folder to be the user's own, with mode 0700.
# The folders are made in a new folder under SCRATCH, which is removed when the test ends.
#   own_home.sh SCRATCH COMMAND [ARGUMENT...]
# The exit status is the command's.
[ $# -ge 2 ] || { sed -n '2,7p' "$0" >&2; exit 2; }
mkdir -p "$1" && own=$(mktemp -d "$1/home.XXXXXX") || exit 1
shift
export HOME="$own/home" XDG_RUNTIME_DIR="$own/runtime"
export XDG_CONFIG_HOME="$HOME/.config" XDG_CACHE_HOME="$HOME/.cache" XDG_DATA_HOME="$HOME/.local/share" \
       XDG_STATE_HOME="$HOME/.local/state"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_STATE_HOME" &&
  mkdir -m 700 "$XDG_RUNTIME_DIR" || { rm -rf "$own"; exit 1; }
"$@"
status=$?
rm -rf "$own"
exit "$status"
