#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#
# The main pass runs each test program of build/test-programs.txt once, in one process,
# its tests in a shuffled order (so a test leaning on what another left behind shows),
# the programs in parallel across the cores. Then ctest runs the checks that are not
# tests of a program (layering, install layout, the comma-decimal locale runs, the
# seeds of the fuzz targets replayed).
# The seed is fixed and printed; SHUFFLE_SEED overrides it. TEST_JOBS sets how many
# programs run at once, TEST_TIMEOUT the seconds one program may take.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
BUILD_DIR=${BUILD_DIR:-build}
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$jobs"

export QT_QPA_PLATFORM=offscreen
seed=${SHUFFLE_SEED:-4242}
test_jobs=${TEST_JOBS:-$jobs}
test_timeout=${TEST_TIMEOUT:-1800}
logdir="$BUILD_DIR/test-logs"
rm -rf "$logdir"
mkdir -p "$logdir"

# Counts a finished program's log into <log>.result as "passed failed skipped" and
# prints the log whole, under a lock so that the outputs of parallel programs never
# interleave. A program without gtest's closing summary (a crash, a signal, an exit in
# the middle of a test) or with a non-zero exit and no failed test counts one failure.
report_program() {
  local program=$1 log=$2 rc=$3 command=$4
  local passed failed skipped verdict=""
  passed=$(sed -n 's/^\[  PASSED  \] \([0-9]\+\) tests\?\.$/\1/p' "$log" | tail -n 1)
  failed=$(sed -n 's/^\[  FAILED  \] \([0-9]\+\) tests\?, listed below:$/\1/p' "$log" | tail -n 1)
  skipped=$(sed -n 's/^\[  SKIPPED \] \([0-9]\+\) tests\?, listed below:$/\1/p' "$log" | tail -n 1)
  failed=${failed:-0}
  skipped=${skipped:-0}
  if [ "$rc" -eq 124 ]; then
    verdict="timed out after ${test_timeout} s"
  elif [ "$rc" -gt 128 ]; then
    verdict="killed by signal $((rc - 128)) ($(kill -l $((rc - 128)) 2>/dev/null || echo '?'))"
  elif [ "$rc" -ne 0 ]; then
    verdict="exit code $rc"
  fi
  if [ -z "$passed" ]; then
    # No summary: the tests that finished count as passed, the one running as failed.
    passed=$(grep -c '^\[       OK \]' "$log" || true)
    failed=$((failed + 1))
    local running
    running=$(sed -n 's/^\[ RUN      \] //p' "$log" | tail -n 1)
    verdict="${verdict:-ended} without a test summary${running:+, last test started: $running}"
  elif [ "$rc" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    verdict="$verdict after all tests passed"
  fi
  echo "$passed $failed $skipped" >"$log.result"
  {
    flock 9
    if [ "$failed" -eq 0 ]; then
      local note=""
      [ "$skipped" -eq 0 ] || note=", $skipped skipped"
      echo "== $(basename "$program"): $passed passed$note"
      # The routine lines of each passing test are left out; the log keeps them.
      grep -v -e '^\[ RUN      \]' -e '^\[       OK \]' "$log" || true
    else
      echo "== $(basename "$program"): FAILED ($failed failed${verdict:+; $verdict})"
      cat "$log"
      echo "== $(basename "$program") failed; log: $log; rerun with:"
      echo "   QT_QPA_PLATFORM=offscreen $command"
    fi
    echo
  } 9>"$logdir/.lock"
}

run_program() {
  local program=$1 log rc=0
  log="$logdir/$(basename "$program").log"
  local args=(--gtest_shuffle --gtest_random_seed="$seed")
  if [ ! -x "$program" ]; then
    echo "[ MISSING  ] $program is listed but not built" >"$log"
    rc=127
  else
    # The outer 2>/dev/null keeps the shell's own "Aborted" line out of the report.
    { timeout --kill-after=30 "$test_timeout" \
        "$program" "${args[@]}" --gtest_color=no </dev/null >"$log" 2>&1; } 2>/dev/null || rc=$?
  fi
  report_program "$program" "$log" "$rc" "$program ${args[*]}"
}

# The largest programs start first so that the long runs overlap the short ones.
mapfile -t programs < <(
  while IFS= read -r program; do
    [ -n "$program" ] || continue
    echo "$(stat -c %s "$program" 2>/dev/null || echo 0) $program"
  done <"$BUILD_DIR/test-programs.txt" | sort -rn | cut -d' ' -f2-)

echo "In-process runs of ${#programs[@]} test programs, $test_jobs at once, shuffle seed $seed"
start=$SECONDS
running=0
for program in "${programs[@]}"; do
  if [ "$running" -ge "$test_jobs" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  run_program "$program" &
  running=$((running + 1))
done
wait

passed=0
failed=0
skipped=0
failed_programs=()
for program in "${programs[@]}"; do
  result="$logdir/$(basename "$program").log.result"
  if [ -f "$result" ]; then
    read -r p f s <"$result"
  else
    p=0 f=1 s=0
  fi
  passed=$((passed + p))
  failed=$((failed + f))
  skipped=$((skipped + s))
  [ "$f" -eq 0 ] || failed_programs+=("$(basename "$program")")
done
echo "In-process runs: $passed passed, $failed failed, $skipped skipped in $((SECONDS - start)) s"

# The ctest entries that are not the programs' own tests (those just ran in-process).
echo "== ctest, entries without the label unit"
ctest_log="$logdir/ctest.log"
ctest_rc=0
ctest --test-dir "$BUILD_DIR" -LE unit --output-on-failure -j "$jobs" --timeout 600 \
  </dev/null >"$ctest_log" 2>&1 || ctest_rc=$?
cat "$ctest_log"
ctest_summary=$(sed -n 's/^[0-9]\+% tests passed, \([0-9]\+\) tests\? failed out of \([0-9]\+\)$/\1 \2/p' "$ctest_log" | tail -n 1)
if [ -n "$ctest_summary" ]; then
  read -r f total <<<"$ctest_summary"
  passed=$((passed + total - f))
  failed=$((failed + f))
  [ "$f" -eq 0 ] || failed_programs+=("ctest")
fi
if [ -z "$ctest_summary" ] || { [ "$ctest_rc" -ne 0 ] && [ "$f" -eq 0 ]; }; then
  echo "ctest ended with exit code $ctest_rc and no clean summary; log: $ctest_log"
  failed=$((failed + 1))
  failed_programs+=("ctest")
fi

[ "${#failed_programs[@]}" -eq 0 ] || echo "Failed: ${failed_programs[*]} (logs in $logdir)"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
