#!/usr/bin/env bash
# Builds the fuzz targets of the file readers with clang and libFuzzer and runs each for
# a while:
#   scripts/fuzz.sh [seconds-per-target] [target...]
#   scripts/fuzz.sh --build-only        (the libFuzzer targets must build)
#   scripts/fuzz.sh --replay BUILD [target...]
#                                       (the ctest entries FuzzReplay.*: each target's
#                                        seeds once through BUILD/bin/<target>_replay,
#                                        the plain program of the normal build)
# The library's grid readers (qelmath/fuzz), the platform's transform, colour-table and
# raster georeference readers (platform/fuzz), the grid viewer's projection files (controls/qelgrid/fuzz)
# and the program's readers (orvexdb/fuzz: instrument, column, Geosoft database, TEM,
# inversion result, station-location, layer and inversion definition files, the Res2dinv
# parameter file's name, name definition, MPT tomography, time-window, 3-D lookup, EM
# output definition, EMLayer control and UBC 3-D mesh files, histogram, zone and
# colour-scale files, drillhole files, elevation grids, the TEM files whose use flags are
# written back and EMLayer run folders) are built in
# a folder of their own with every library instrumented (clang's -fsanitize=undefined
# holds float-cast-overflow). Seeds come from the real files in ../shared/testdata, the
# grid formats GDAL writes (gdal-bin), the tests' own data and the small seeds beside
# each target folder (seeds/); new inputs and any crash found are kept under
# build-fuzz/corpus and build-fuzz/findings. Each run works in a temporary folder of its
# own, removed at the end. An input a run found faulty is kept, once fixed, as a seed of
# its target under seeds/found/<target> of the target's folder, and replayed with the
# other seeds from then on.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
build="${KESTRINE_FUZZ_BUILD:-$here/build-fuzz}"
testdata="${KESTRINE_TESTDATA:-$here/../shared/testdata}"
jobs="${KESTRINE_FUZZ_JOBS:-3}"

all_targets=(fuzz_header_convert fuzz_text_grids fuzz_lzrw1 fuzz_compressed_grid fuzz_segy_traces
             fuzz_elrec_binary fuzz_elrec_text fuzz_instrument_text fuzz_import_detection
             fuzz_column_files fuzz_geosoft_database fuzz_tem_files fuzz_inversion_results
             fuzz_station_locations fuzz_layer_definitions fuzz_inversion_definitions
             fuzz_epsg_definitions fuzz_epsg_dataset fuzz_mapinfo_projections
             fuzz_datum_transforms fuzz_transform_files fuzz_colour_tables
             fuzz_res2d_parameter_files fuzz_name_lists fuzz_tomography_files fuzz_window_files
             fuzz_lookup_tables fuzz_em_output_definitions fuzz_emlayer_control_files
             fuzz_mesh_files fuzz_raster_side_files fuzz_histogram_files fuzz_drillhole_files
             fuzz_topography_grids fuzz_use_flag_files fuzz_emlayer_run_folders)

configure_and_build() {
  CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DKESTRINE_FUZZ=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRINE_TESTDATA="$testdata" >/dev/null
  ninja -C "$build" -j"$jobs" qelmath_fuzzers platform_fuzzers qelgrid_fuzzers orvexdb_fuzzers
}

if [ "${1:-}" = "--build-only" ]; then
  configure_and_build
  exit 0
fi

replay=0
if [ "${1:-}" = "--replay" ]; then
  replay=1
  build="$(cd "${2:?usage: $0 --replay BUILD [target...]}" && pwd)"
  shift 2
else
  seconds="${1:-60}"
  shift || true
  configure_and_build
fi

scratch="$(mktemp -d "${TMPDIR:-/tmp}/kestrine-fuzz.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
# Fuzzing keeps its corpus between runs; a replay makes the seeds afresh and drops them.
corpus="$build/corpus"
[ "$replay" -eq 0 ] || corpus="$scratch/corpus"

# Grids in the formats that have no file in the test data, written by GDAL from the
# ArcInfo grid of the test data (or by hand where GDAL writes no such file).
make_grids() {
  local out="$scratch/grids" g="$testdata/gdal-grids"
  [ -d "$out" ] && return 0
  mkdir -p "$out"
  gdal_translate -q -of GTiff "$g/arcinfo.asc" "$out/grid.tif"
  gdal_translate -q -of BMP -ot Byte -scale "$g/arcinfo.asc" "$out/grid.bmp"
  gdal_translate -q -of PCIDSK "$g/arcinfo.asc" "$out/grid.pix"
  gdal_translate -q -of EHdr -ot Float32 "$g/arcinfo.asc" "$out/float.bil"
  gdal_translate -q -of SRTMHGT -ot Int16 -outsize 1201 1201 -a_srs EPSG:4326 \
    -a_ullr 5.99958333 46.00041667 7.00041667 44.99958333 "$g/arcinfo.asc" "$out/N45E006.hgt"
  # The ESRI float grid: the same cells as 4-byte reals beside an ArcInfo-style header.
  cp "$out/float.bil" "$out/grid.flt"
  sed -n '1,6p' "$g/arcinfo.asc" | sed 's/^NODATA_value/NODATA_value/' >"$out/grid_flt.hdr"
  echo "byteorder LSBFIRST" >>"$out/grid_flt.hdr"
  # Band-interleaved by pixel: one band reads as BIL does; the header says BIP.
  sed 's/^LAYOUT.*/LAYOUT BIP/I' "$g/esri_int16.hdr" >"$out/grid_bip.hdr"
  grep -qi '^LAYOUT' "$out/grid_bip.hdr" || echo "LAYOUT BIP" >>"$out/grid_bip.hdr"
  cp "$g/esri_int16.bil" "$out/grid.bip"
  # GXF: keyword lines, each followed by its value, then the rows after #GRID.
  {
    printf '#TITLE\nseed\n#POINTS\n7\n#ROWS\n5\n#PTSEPARATION\n25\n#RWSEPARATION\n50\n'
    printf '#XORIGIN\n500012.5\n#YORIGIN\n6999775\n#DUMMY\n-9999\n#GRID\n'
    tac "$g/expected_values.txt" | grep -v '^#'
  } >"$out/grid.gxf"
}

# A seed of the byte given (decimal) and the file.
picked() {  # byte, file, seed
  { printf "\\x$(printf %02x "$1")"; cat "$2"; } >"$3"
}
# A seed of two files: the length of the first in two bytes (low first), then both.
paired() {  # first file, second file (may be missing), seed
  local n
  n=$(stat -c %s "$1")
  { printf "\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8 & 255)))"
    cat "$1"
    [ ! -f "$2" ] || cat "$2"; } >"$3"
}

# Seeds per target: the real files a target's reader meets.
seed() {
  local target="$1" dir="$corpus/$1"
  mkdir -p "$dir"
  local g="$testdata/gdal-grids" s="$testdata/geosoft-grids" i=0
  local os="$here/orvexdb/fuzz/seeds" ps="$here/platform/fuzz/seeds"
  local qs="$here/controls/qelgrid/fuzz/seeds" p="$testdata/iris-prosys" r="$testdata/resipy-examples"
  local ms="$here/qelmath/fuzz/seeds"
  # Inputs a run of the target once found faulty, kept as the fuzzer wrote them.
  local found
  for found in "$os" "$ps" "$qs" "$ms"; do
    if [ -d "$found/found/$target" ]; then cp "$found/found/$target"/* "$dir/"; fi
  done
  case "$target" in
    fuzz_header_convert)
      # The first byte picks the file name the reader is given (see the target).
      make_grids
      local o="$scratch/grids"
      named() { { printf "\\x$(printf %02x "$1")"; cat "$2"; } >"$dir/seed$((i++))"; }
      for f in "$s"/om_*.grd "$g/surfer6.grd" "$g/surfer7.grd" "$g/surfer_ascii.grd"; do named 0 "$f"; done
      named 1 "$o/grid.gxf"
      named 2 "$g/arcinfo.asc"
      named 3 "$g/zmap.dat"
      for f in "$g"/netcdf_*.nc; do named 4 "$f"; done
      named 6 "$o/N45E006.hgt"
      named 7 "$o/grid.tif"
      named 8 "$o/grid.bmp"
      named 14 "$o/grid.pix"
      # The binary formats GDAL writes none of, made for the target: each .grd found by
      # its content, the $$BINARY$$ files, a DTED and two Geodysy tiles by their names.
      for f in "$ms"/grids/*.grd; do named 0 "$f"; done
      for f in "$ms"/grids/*.bgd; do named 15 "$f"; done
      named 16 "$ms/grids/tile.dt1"
      named 17 "$ms/grids/S30E145.ga"
      named 18 "$ms/grids/S30E145.dg"
      prefixed_pair() {  # name byte, first file, second file
        local n
        n=$(stat -c %s "$2")
        { printf "\\x$(printf %02x "$1")\\x$(printf %02x $((n & 255)))\\x$(printf %02x $((n >> 8)))"
          cat "$2" "$3"; } >"$dir/seed$((i++))"
      }
      prefixed_pair 10 "$g/ermapper.ers" "$g/ermapper"
      prefixed_pair 11 "$g/esri_int16.hdr" "$g/esri_int16.bil"
      prefixed_pair 12 "$o/grid_bip.hdr" "$o/grid.bip"
      prefixed_pair 13 "$o/grid_flt.hdr" "$o/grid.flt"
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
    fuzz_elrec_binary | fuzz_import_detection)
      # The header and the first records of each Prosys file (1029-byte header, 304-byte
      # records) and of the extended file (42-byte header, 4223-byte records): whole
      # files would make every mutation slow.
      for f in "$testdata"/iris-prosys/*.bin "$testdata/resipy-examples/syscal-bin.bin"; do
        head -c $((1029 + 6 * 304)) "$f" >"$dir/$(basename "$f")"
      done
      head -c $((42 + 3 * 4223)) "$testdata/resipy-examples/syscal-bin.binx" >"$dir/syscal.binx"
      if [ "$target" = fuzz_import_detection ]; then
        cp "$here"/orvexdb/fuzz/seeds/instrument/* "$dir/"
        head -c 4096 "$testdata/iris-prosys/small_data.txt" >"$dir/small_data.txt"
        head -c 4096 "$testdata/resipy-examples/res2dinv-ipgeneral.dat" >"$dir/res2dinv.dat"
      fi
      ;;
    fuzz_elrec_text | fuzz_instrument_text)
      # The first byte picks the reader (see the targets): by the seed's name.
      local f pick
      for f in "$here"/orvexdb/fuzz/seeds/*/*; do
        case "$target:$(basename "$f")" in
          fuzz_elrec_text:single_line*) pick=0 ;;
          fuzz_elrec_text:block*) pick=1 ;;
          fuzz_elrec_text:text_data*) pick=3 ;;
          fuzz_instrument_text:scintrex_ipr12*) pick=0 ;;
          fuzz_instrument_text:scintrex_ip2*) pick=1 ;;
          fuzz_instrument_text:zonge_gdp*) pick=2 ;;
          fuzz_instrument_text:zonge_avg*) pick=3 ;;
          fuzz_instrument_text:geoterrex*) pick=4 ;;
          *) continue ;;
        esac
        { printf "\\x$(printf %02x "$pick")"; cat "$f"; } >"$dir/$(basename "$f")"
      done
      ;;
    fuzz_column_files)
      # The first byte: the format when the detection finds none (low two bits), the
      # survey type (bits 2 to 6; 0 the file's own) and names only (bit 7).
      local f k
      head -c 4096 "$p/ip_data_normal.txt" >"$scratch/ip_data_normal.txt"
      head -c 4096 "$r/syscal-bin.csv" >"$scratch/syscal-bin.csv"
      head -c 4096 "$r/res2dinv-ipgeneral.dat" >"$scratch/res2dinv-ipgeneral.dat"
      for f in "$os"/columns/* "$p/small_data.txt" "$p/small_data.Dat" "$scratch/ip_data_normal.txt" \
        "$scratch/syscal-bin.csv" "$scratch/res2dinv-ipgeneral.dat"; do
        case "$f" in *.esf) k=3 ;; *) k=0 ;; esac
        picked "$k" "$f" "$dir/$(basename "$f")"
        picked $((k + 132)) "$f" "$dir/names-$(basename "$f")"
      done
      ;;
    fuzz_geosoft_database)
      cp "$os"/geosoft/* "$dir/"
      ;;
    fuzz_tem_files)
      local f
      for f in "$os"/tem/*.PRC; do paired "$f" "${f%.PRC}.CHN" "$dir/$(basename "$f")"; done
      ;;
    fuzz_inversion_results)
      # The first byte picks the format: Res2dinv, Res3dinv, UBC 2-D observed and
      # predicted, UBC 3-D observed and predicted; a 3-D file takes its ".lookup".
      local f pick
      for f in "$os"/inversion/*.inv "$os"/inversion/*.obs "$os"/inversion/*.pre; do
        case "$(basename "$f")" in
          res2dinv*) pick=0 ;;
          res3dinv*) pick=1 ;;
          ubc2d*.obs) pick=2 ;;
          ubc2d*.pre) pick=3 ;;
          ubc3d*.obs) pick=4 ;;
          *) pick=5 ;;
        esac
        paired "$f" "${f%.*}.lookup" "$scratch/pair"
        picked "$pick" "$scratch/pair" "$dir/$(basename "$f")"
      done
      # The data section a Res2dinv result file also carries.
      head -c 4096 "$r/res2dinv-ipgeneral.dat" >"$scratch/res2dinv.dat"
      paired "$scratch/res2dinv.dat" "" "$scratch/pair"
      picked 0 "$scratch/pair" "$dir/res2dinv-ipgeneral.dat"
      ;;
    fuzz_station_locations)
      # The first byte: style, map coordinates, Geosoft lines, the name line (bits 3
      # and 4) and the first data line (bits 5 and 6).
      local f
      for f in "$os"/locations/*; do
        picked 0 "$f" "$dir/$(basename "$f")"
        picked 44 "$f" "$dir/named-$(basename "$f")"
        picked 3 "$f" "$dir/positions-$(basename "$f")"
      done
      head -c 4096 "$r/syscal-bin.csv" >"$scratch/syscal-bin.csv"
      picked 40 "$scratch/syscal-bin.csv" "$dir/syscal-bin.csv"
      ;;
    fuzz_layer_definitions)
      cp "$os"/layers/* "$dir/"
      ;;
    fuzz_inversion_definitions)
      # Each file read whole and by each of its parts (the first byte).
      local f k
      for f in "$os"/definitions/*; do
        for k in 0 1 2 3 4 5; do picked "$k" "$f" "$dir/$k-$(basename "$f")"; done
      done
      ;;
    fuzz_epsg_definitions)
      cp "$qs"/*.dat "$dir/"
      ;;
    fuzz_epsg_dataset)
      cp "$here/controls/qelgrid/tests/data/epsg_dataset_small.sql" "$dir/"
      ;;
    fuzz_mapinfo_projections)
      picked 0 "$qs/mapinfow.prj" "$dir/mapinfow.prj"
      picked 1 "$qs/mapinfow.prj" "$dir/mapinfow.csv"
      ;;
    fuzz_datum_transforms)
      cp "$qs"/datum_*.csv "$dir/"
      ;;
    fuzz_transform_files)
      cp "$ps"/transforms/* "$dir/"
      ;;
    fuzz_colour_tables)
      cp "$ps"/colour_tables/* "$dir/"
      ;;
    fuzz_res2d_parameter_files)
      cp "$os"/parameter_files/* "$dir/"
      ;;
    fuzz_name_lists)
      # The first byte: the data type (low bit) and the scan's column count (the rest).
      local f
      for f in "$os"/names/*; do
        picked 4 "$f" "$dir/$(basename "$f")"
        picked 7 "$f" "$dir/frequency-$(basename "$f")"
      done
      ;;
    fuzz_tomography_files)
      cp "$os"/tomography/* "$dir/"
      ;;
    fuzz_window_files | fuzz_lookup_tables)
      # The first byte: which command reads the file (see the targets).
      local f folder=windows
      [ "$target" = fuzz_window_files ] || folder=lookup
      for f in "$os/$folder"/*; do
        picked 0 "$f" "$dir/$(basename "$f")"
        picked 1 "$f" "$dir/other-$(basename "$f")"
      done
      ;;
    fuzz_mesh_files)
      cp "$os"/mesh/* "$dir/"
      ;;
    fuzz_raster_side_files)
      # The first byte: the TIFF itself (0) or a side file by its extension.
      local f k
      for f in "$ps"/raster/*; do
        case "$f" in *.tfw) k=1 ;; *.tab) k=2 ;; *.hdr) k=3 ;; *.grf) k=4 ;; *.egb) k=5 ;; esac
        picked "$k" "$f" "$dir/$(basename "$f")"
      done
      make_grids
      picked 0 "$scratch/grids/grid.tif" "$dir/grid.tif"
      ;;
    fuzz_histogram_files)
      # The first byte: binary (0, 1 with the range to the header), raster (2), zone
      # table (3, 4 logarithmic) or colour-scale table (5).
      local f k
      for f in "$os"/histograms/*; do
        case "$(basename "$f")" in bands.hst) k=2 ;; *.hst) k=0 ;; *.zon) k=3 ;; *.awc) k=5 ;; esac
        picked "$k" "$f" "$dir/$(basename "$f")"
      done
      picked 4 "$os/histograms/classes.zon" "$dir/resist.zon"
      picked 1 "$os/histograms/linear.hst" "$dir/to-header.hst"
      ;;
    fuzz_drillhole_files | fuzz_emlayer_run_folders)
      # The first byte picks the import (collars 0, downhole electrodes 1, CSEM electrode
      # locations 2) or the run folder's file, as the seed's name starts.
      local f folder=drillholes
      [ "$target" = fuzz_drillhole_files ] || folder=emlayer_run
      for f in "$os/$folder"/*; do
        picked "$(basename "$f" | cut -d- -f1)" "$f" "$dir/$(basename "$f")"
      done
      ;;
    fuzz_topography_grids)
      # The first byte: the name's extension (grd 0, gxf 1, asc 2, tif 3, ers 4, hgt 5);
      # 128 more stores the grid in map coordinates.
      make_grids
      local o="$scratch/grids"
      picked 0 "$g/surfer6.grd" "$dir/surfer6.grd"
      picked 128 "$g/surfer7.grd" "$dir/surfer7.grd"
      picked 0 "$g/surfer_ascii.grd" "$dir/surfer_ascii.grd"
      picked 0 "$s/om_float.grd" "$dir/om_float.grd"
      picked 1 "$o/grid.gxf" "$dir/grid.gxf"
      picked 2 "$g/arcinfo.asc" "$dir/arcinfo.asc"
      picked 3 "$o/grid.tif" "$dir/grid.tif"
      ;;
    fuzz_use_flag_files)
      local f
      for f in "$os"/use_flags/* "$os"/tem/*.PRC; do cp "$f" "$dir/"; done
      ;;
    fuzz_em_output_definitions | fuzz_emlayer_control_files)
      local f ext=elo
      [ "$target" = fuzz_em_output_definitions ] || ext=ctl
      for f in "$os"/emlayer/*."$ext"; do
        picked 0 "$f" "$dir/$(basename "$f")"
        picked 1 "$f" "$dir/other-$(basename "$f")"
      done
      ;;
  esac
}

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=("${all_targets[@]}")
fi
status=0
if [ "$replay" -eq 1 ]; then
  for t in "${targets[@]}"; do
    seed "$t"
    (cd "$scratch" && TMPDIR="$scratch" "$build/bin/${t}_replay" "$corpus/$t") || status=$?
  done
  exit $status
fi
mkdir -p "$build/findings"
for t in "${targets[@]}"; do
  seed "$t"
  echo "== $t: ${seconds} s"
  # The targets' own work folders go to this run's temporary folder.
  (cd "$build/findings" &&
    TMPDIR="$scratch" "$build/bin/$t" "$corpus/$t" -max_total_time="$seconds" -timeout=10 \
      -rss_limit_mb=2048 -artifact_prefix="$build/findings/$t-" -print_final_stats=1) ||
    status=$?
done
exit $status
