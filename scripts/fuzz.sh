#!/usr/bin/env bash
# Builds the library's fuzz targets with clang and libFuzzer and runs each for a while.
#   scripts/fuzz.sh [seconds-per-target] [target...]
# Seeds come from the real files in ../shared/testdata; new inputs and any crash found
# are kept under build-fuzz/corpus and build-fuzz/findings. Not for CI.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
shift || true
build="${KESTRINE_FUZZ_BUILD:-$here/build-fuzz}"
testdata="${KESTRINE_TESTDATA:-$here/../shared/testdata}"
jobs="${KESTRINE_FUZZ_JOBS:-4}"

CC=clang CXX=clang++ cmake -S "$here/qelmath/fuzz" -B "$build" -G Ninja \
  -DKESTRINE_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C "$build" -j"$jobs" qelmath_fuzzers

# Seeds per target: the real files a target's reader meets.
seed() {
  local target="$1" dir="$build/corpus/$1"
  mkdir -p "$dir"
  local g="$testdata/gdal-grids" s="$testdata/geosoft-grids"
  case "$target" in
    fuzz_header_convert)
      # The first byte picks the file name the reader is given (see the target).
      local i=0
      for f in "$s"/om_*.grd "$g/surfer6.grd" "$g/surfer7.grd" "$g/surfer_ascii.grd"; do
        { printf '\x00'; cat "$f"; } >"$dir/seed$((i++))"
      done
      { printf '\x02'; cat "$g/arcinfo.asc"; } >"$dir/seed$((i++))"
      { printf '\x03'; cat "$g/zmap.dat"; } >"$dir/seed$((i++))"
      for f in "$g"/netcdf_*.nc; do { printf '\x04'; cat "$f"; } >"$dir/seed$((i++))"; done
      prefixed_pair() {  # name byte, first file, second file
        local n
        n=$(stat -c %s "$2")
        { printf "\\x$(printf %02x "$1")\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8)))"
          cat "$2" "$3"; } >"$dir/seed$((i++))"
      }
      prefixed_pair 10 "$g/ermapper.ers" "$g/ermapper"
      prefixed_pair 11 "$g/esri_int16.hdr" "$g/esri_int16.bil"
      ;;
    fuzz_text_grids)
      { printf '\x02'; cat "$g/arcinfo.asc"; } >"$dir/arcinfo"
      { printf '\x03'; cat "$g/surfer_ascii.grd"; } >"$dir/surfer"
      { printf '\x04'; cat "$g/zmap.dat"; } >"$dir/zmap"
      ;;
    fuzz_lzrw1 | fuzz_compressed_grid)
      cp "$s/om_compress.grd" "$dir/"
      cp "$g/surfer_ascii.grd" "$dir/"
      ;;
    fuzz_segy_traces)
      # A layout (IBM reals from byte 3600, 240-byte trace headers, 8 samples, 4 traces),
      # then a file of that shape made from real bytes.
      { printf '\x01\x00\x10\x0e\xf0\x00\x00\x00\x00\x00\x08\x04\x00\x00\x00\x00'
        head -c 4512 "$testdata/iris-prosys/ip_data_normal.bin"; } >"$dir/ibm"
      for f in "$testdata"/iris-prosys/*.bin; do
        { printf '\x03\x00\x10\x0e\x00\x00\x00\x00\x00\x00\x10\x08\x00\x00\x00\x00'
          head -c 8192 "$f"; } >"$dir/$(basename "$f")"
      done
      ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(fuzz_header_convert fuzz_text_grids fuzz_lzrw1 fuzz_compressed_grid fuzz_segy_traces)
fi
mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
  seed "$t"
  echo "== $t: ${seconds} s"
  (cd "$build/findings" &&
    "$build/$t" "$build/corpus/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$build/findings/$t-" -print_final_stats=1) || status=$?
done
exit $status
