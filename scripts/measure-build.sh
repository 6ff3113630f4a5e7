#!/usr/bin/env bash
# Measures a cold build and test run the way a two-core CI machine sees it: a fresh
# clone in a temporary folder, an empty compiler cache, everything pinned to two cores.
# Prints the wall time of configure, build and tests and the ten slowest translation
# units. Run it on a quiet machine; it leaves nothing behind unless --keep is given.
#
#   scripts/measure-build.sh [--cores "0,1"] [--keep]
set -euo pipefail
cores="0,1"
keep=0
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --keep) keep=1; shift ;;
    *) echo "usage: $0 [--cores LIST] [--keep]" >&2; exit 2 ;;
  esac
done
jobs=$(awk -F, '{print NF}' <<<"$cores")
source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d "${TMPDIR:-/tmp}/kestrine-measure.XXXXXX")
cleanup() { [ "$keep" -eq 1 ] && echo "kept: $work" || rm -rf "$work"; }
trap cleanup EXIT

git clone --quiet "$source_dir" "$work/src"
export CCACHE_DIR="$work/ccache"
mkdir -p "$CCACHE_DIR"
export QT_QPA_PLATFORM=offscreen
pin=(taskset -c "$cores")
build="$work/src/build"

seconds() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$2" 'BEGIN { s = b - a; printf "%d min %02d s", s / 60, s % 60 }'; }

t0=$(seconds)
# The clone sits in a temporary folder, not beside the shared test files: name them.
testdata="$(cd "$source_dir/.." && pwd)/shared/testdata"
"${pin[@]}" cmake -S "$work/src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRINE_TESTDATA="$testdata" >"$work/configure.log"
t1=$(seconds)
"${pin[@]}" cmake --build "$build" -j "$jobs" >"$work/build.log"
t2=$(seconds)
# The tests as CI runs them: test.sh's own steps after the build, on the same cores.
(cd "$work/src" && BUILD_DIR="$build" "${pin[@]}" ./test.sh) >"$work/test.log" 2>&1 || {
  tail -n 40 "$work/test.log"
  echo "test.sh failed (log kept)"
  keep=1
}
t3=$(seconds)

echo "configure: $(elapsed "$t0" "$t1")"
echo "build:     $(elapsed "$t1" "$t2")  (-j$jobs on cores $cores, empty ccache)"
echo "test.sh:   $(elapsed "$t2" "$t3")  (the build already done: the shuffled in-process pass, then ctest)"
echo "total:     $(elapsed "$t0" "$t3")"
tail -n 1 "$work/test.log"
echo "slowest translation units (seconds):"
# .ninja_log: start ms, end ms, mtime, output, hash; a rebuilt output keeps its last line.
# head leaves sort writing into a closed pipe: its SIGPIPE is no failure of the measurement.
awk -F'\t' 'NR > 1 && $4 ~ /\.o$/ { t[$4] = ($2 - $1) / 1000 } END { for (o in t) printf "%8.1f  %s\n", t[o], o }' \
  "$build/.ninja_log" | sort -rn | head -n 10 || true
