#!/usr/bin/env bash
# Builds every fuzz target with clang into build-fuzz/ (or $BUILD_DIR) and runs each for
# $FUZZ_SECONDS (default 30) on seeds of its kind. A passing target prints its last lines; a
# failing one prints its whole output (the fault, its stack trace and the name of the input it
# saved under BUILD_DIR/artifacts/), and the script stops with the target's exit status.
# Extra arguments go to the CMake configure step.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-fuzz}
CC=clang CXX=clang++ cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAMBERLINE_FUZZ=ON -DTAMBERLINE_GUI=OFF -DTAMBERLINE_BENCH=OFF "$@" >/dev/null
cmake --build "$BUILD_DIR" --target fuzzers -j"$(nproc)"
corpus=../shared/corpus
artifacts=$(realpath "$BUILD_DIR")/artifacts
for f in "$BUILD_DIR"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  work=$(mktemp -d)
  # Seed each fuzzer with the real and malformed files of its kind, the test fixtures and the
  # few hand-made seeds under fuzz/seeds, each named for the case it shows. An input that once
  # crashed a target is kept there too, named for its fault, so every run tries it again.
  case $name in
    fuzz_srt_reader) seeds=(tests/scripts/data/*.srt "$corpus"/*/*.srt) ;;
    fuzz_ssa_reader) seeds=(fuzz/seeds/ssa_reader/* tests/scripts/data/*.ass "$corpus"/*/*.ssa "$corpus"/*/*.ass) ;;
    fuzz_store_parser) seeds=(fuzz/seeds/store_parser/* tests/storage/data/* examples/*.tlx) ;;
    fuzz_regxml) seeds=(tests/files/data/regxml/*.xml) ;;
    fuzz_segment_line) seeds=(fuzz/seeds/segment_line/*) ;;
    *) seeds=() ;;
  esac
  # Numbered copies: seeds of one name from two folders both count.
  i=0
  for s in "${seeds[@]}"; do if [ -f "$s" ]; then i=$((i + 1)); cp "$s" "$work/$i-$(basename "$s")"; fi; done
  echo "-- $name"
  mkdir -p "$artifacts/$name"
  status=0
  "$f" -max_total_time="${FUZZ_SECONDS:-30}" -max_len=16384 -print_final_stats=1 \
    -artifact_prefix="$artifacts/$name/" "$work" >"$work.log" 2>&1 || status=$?
  if [ "$status" -eq 0 ]; then
    tail -n 4 "$work.log"
  else
    cat "$work.log"
    echo "-- $name failed with exit status $status; what it saved is in $artifacts/$name/:"
    ls -l "$artifacts/$name"
  fi
  rm -rf "$work" "$work.log"
  [ "$status" -eq 0 ] || exit "$status"
done
