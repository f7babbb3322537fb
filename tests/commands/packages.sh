# Sourced by the tests of the commands that install packages (after scratch.sh): what the
# program's build and run need and what only the tests, fuzzers and benchmarks need, as this
# machine's package manager tells it from the files a real configure finds and the tools those
# tests run, not from a list kept beside the commands'. Skips (exit 77) where there is no dpkg
# or apt-cache, or where the program's configure fails here.
#   needed_by_program          the packages of the program's build and run, one a line
#   needed_by_tests_only       those only the tests, fuzzers and benchmarks need, one a line
#   with_dependencies PKG...   the packages and every installed package they depend on
#   asked_for CALLS            the packages the calls noted in CALLS asked apt-get to install
#   check_asked_for ASKED FOR  fails where the packages ASKED (blank-separated) and what they
#                              depend on leave out one that FOR needs: "program" (then they must
#                              also take in none that only the tests need) or "everything"
skip() { echo "SKIPPED: $*"; exit 77; }
for tool in dpkg dpkg-query apt-cache cmake; do
  command -v "$tool" >/dev/null || skip "no $tool here to tell which package holds what"
done
REAL_CMAKE=$(command -v cmake)

# owners FILE...: the packages that hold the files (links resolved), one a line.
owners() {
  local file
  for file; do
    [ -e "$file" ] || continue
    dpkg -S "$(realpath "$file")" 2>/dev/null | sed 's/: .*//; s/, /\n/g; s/:[a-z0-9]*$//'
  done | sort -u
}

# configured_files BUILD_DIR: what a configure in BUILD_DIR found outside the sources: the
# compiler, the build tool, CMake, a file of every package's CMake folder, and what the program
# links.
configured_files() {
  local cache=$1/CMakeCache.txt dir
  sed -n 's/^CMAKE_CXX_COMPILER:FILEPATH=//p; s/^CMAKE_MAKE_PROGRAM:FILEPATH=//p; s/^CMAKE_COMMAND:INTERNAL=//p' "$cache"
  sed -n 's/^[A-Za-z0-9_]*_DIR:PATH=\(\/.*\)$/\1/p' "$cache" | while read -r dir; do
    find "$dir" -maxdepth 1 -name '*.cmake' -print -quit 2>/dev/null
  done
  find "$1" -name link.txt -path '*tamberline.dir*' -exec cat {} + | tr ' ' '\n' | grep '^/usr/'
}

configure() { # configure NAME ARGUMENT...: a real configure of the sources into $WORK/NAME
  local name=$1; shift
  "$REAL_CMAKE" -S "$SOURCE" -B "$WORK/$name" "$@" >"$WORK/$name.log" 2>&1
}

needed_by_program() {
  if [ ! -f "$WORK/program.needs" ]; then
    configure program -DTAMBERLINE_TESTS=OFF -DTAMBERLINE_BENCH=OFF ||
      skip "the program cannot be configured here: $(tail -n 3 "$WORK/program.log")"
    # The font the program asks Qt for, at run time.
    owners $(configured_files "$WORK/program") "$(fc-match -f '%{file}' 'DejaVu Sans' 2>/dev/null)" >"$WORK/program.needs"
  fi
  cat "$WORK/program.needs"
}

needed_by_tests_only() {
  local program tests tool files=()
  program=$(with_dependencies $(needed_by_program))
  configure tests -DTAMBERLINE_TESTS=ON -DTAMBERLINE_BENCH=ON || fail "the tests cannot be configured: $(tail -n 3 "$WORK/tests.log")"
  # The end-to-end tests' X server and keys, the fuzzers' compiler and run-time, the screenshots'
  # tools, and the comma locale's source.
  for tool in Xvfb xdotool clang++ xwd convert; do
    command -v "$tool" >/dev/null && files+=("$(command -v "$tool")")
  done
  files+=(/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a /usr/share/i18n/locales/de_DE)
  # Less what the program needs too, and what every machine has.
  owners $(configured_files "$WORK/tests") "${files[@]}" | while read -r p; do
    grep -qx -- "$p" <<<"$program" && continue
    [ "$(dpkg-query -W -f='${Essential}' "$p" 2>/dev/null)" = yes ] && continue
    echo "$p"
  done
}

with_dependencies() {
  [ $# -gt 0 ] || return 0
  { printf '%s\n' "$@"
    apt-cache depends --recurse --installed --no-recommends --no-suggests --no-conflicts --no-breaks \
      --no-replaces --no-enhances "$@" 2>/dev/null | grep -v '^ ' | sed 's/:[a-z0-9]*$//'
  } | sort -u
}

asked_for() { sed -n 's/^\(sudo \)\{0,1\}apt-get install //p' "$1" | tr ' ' '\n' | grep -v '^-' | tr '\n' ' '; }

check_asked_for() {
  local asked for=$2 reach p
  read -ra asked <<<"$1"
  reach=$(with_dependencies "${asked[@]}")
  for p in $(needed_by_program); do
    grep -qx -- "$p" <<<"$reach" || fail "the program needs $p, which is not asked for (nor brought by what is): ${asked[*]}"
  done
  for p in $(needed_by_tests_only); do
    if [ "$for" = program ]; then
      ! grep -qx -- "$p" <<<"$reach" || fail "$p is asked for (or brought by what is), which only the tests need: ${asked[*]}"
    else
      grep -qx -- "$p" <<<"$reach" || fail "the tests need $p, which is not asked for (nor brought by what is): ${asked[*]}"
    fi
  done
  return 0
}
