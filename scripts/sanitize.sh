#!/usr/bin/env bash
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer (float-to-integer
# overflow included, which GCC's set leaves out) in a folder of its own and runs every
# test program of that folder's test-programs.txt, then the other ctest checks, as
# ./test.sh does for the plain build. Any sanitizer report fails
# the program it came from (an error stops the program; leaks found at its exit give a
# non-zero exit after its tests passed). Leaks inside third-party libraries that are no
# fault of ours are suppressed by name in scripts/lsan-suppressions.txt.
# First the fuzz targets of the file readers are built with clang (scripts/fuzz.sh
# --build-only, its own folder build-fuzz) and each runs a few seconds over its seeds,
# so that a reader change clang refuses, or one a seed now crashes, is found here and
# not at the next long fuzzing run.
#   scripts/sanitize.sh            (KESTRINE_SANITIZE_BUILD sets the folder, default
#                                   build-asan; KESTRINE_SANITIZE_JOBS the build jobs;
#                                   KESTRINE_SANITIZE_FUZZ_SECONDS each target's run, 5)
#   scripts/sanitize.sh --fuzz-only  (the fuzz step alone)
# The last line reads "<n> passed, <m> failed". It takes long: it stays out of CI.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRINE_SANITIZE_BUILD:-build-asan}"
jobs="${KESTRINE_SANITIZE_JOBS:-$(nproc 2>/dev/null || echo 2)}"
cd "$here"

export KESTRINE_FUZZ_JOBS="${KESTRINE_FUZZ_JOBS:-$jobs}"
scripts/fuzz.sh --build-only
scripts/fuzz.sh "${KESTRINE_SANITIZE_FUZZ_SECONDS:-5}" || {
  echo "sanitize.sh: a fuzz target failed (its input is in build-fuzz/findings)" >&2
  exit 1
}
[ "${1:-}" != "--fuzz-only" ] || exit 0

# The test data of a clone kept elsewhere: the test programs read KESTRINE_TESTDATA at their
# start, and the build's own checks (FuzzReplay.*) take the folder it is configured with.
cmake -S . -B "$build" -G Ninja -DKESTRINE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  ${KESTRINE_TESTDATA:+-DKESTRINE_TESTDATA="$KESTRINE_TESTDATA"}
cmake --build "$build" -j "$jobs"

# Stack traces for every report; a report ends the program with a failure.
export ASAN_OPTIONS="detect_leaks=1:halt_on_error=1${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$here/scripts/lsan-suppressions.txt:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

# The build is done: test.sh finds nothing to build and runs the programs and checks.
BUILD_DIR="$build" exec ./test.sh
