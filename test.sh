#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test through ctest.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$jobs"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$BUILD_DIR" --output-on-failure -j "$jobs" --timeout 600

# The fuzz targets of the file readers are built (not run) with clang in a folder of
# their own, only they, so that they cannot break unnoticed; scripts/fuzz.sh runs them.
KESTRINE_FUZZ_BUILD="${FUZZ_BUILD_DIR:-$PWD/build-fuzz}" KESTRINE_FUZZ_JOBS="$jobs" \
  ./scripts/fuzz.sh --build-only

# Then every test program once more in one process, its tests in a shuffled order, so
# that a test leaning on what another left behind shows. The seed is fixed and printed:
# rerun a failure with the same --gtest_shuffle --gtest_random_seed.
seed=${SHUFFLE_SEED:-4242}
echo "Shuffled in-process runs, seed $seed"
passed=0
failed=0
while IFS= read -r program; do
  [ -n "$program" ] || continue
  echo "== $program --gtest_shuffle --gtest_random_seed=$seed"
  log=$(mktemp)
  if "$program" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 </dev/null | tee "$log"; then
    n=$(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?\.$/\1/p' "$log" | tail -n 1)
    passed=$((passed + ${n:-0}))
  else
    failed=$((failed + 1))
  fi
  rm -f "$log"
done < "$BUILD_DIR/test-programs.txt"
echo "shuffled: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
