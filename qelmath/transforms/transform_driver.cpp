#include "transforms/transform_driver.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>
#include <vector>

#include "base/temp_names.h"
#include "base/text.h"
#include "common/abi.h"
#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/ermapper_header.h"
#include "gridio/file_names.h"
#include "gridops/grid_convert.h"
#include "gridio/grid_format.h"
#include "gridio/header_reader.h"
#include "gridproc/extension/grid_array_output.h"
#include "gridproc/detrend/grid_detrend.h"
#include "gridproc/fill/grid_fill.h"
#include "gridproc/extension/padded_grid.h"
#include "transforms/combined_pass.h"
#include "transforms/design/convolution_design.h"
#include "transforms/convolution_passes.h"
#include "transforms/derivative_grids.h"
#include "transforms/euler/euler_files.h"
#include "transforms/fft/disk_fft_transform.h"
#include "transforms/euler/euler_gradients.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/log_power_slope.h"
#include "transforms/continuation/multilayer_continuation.h"
#include "transforms/continuation/multilayer_vrmi.h"
#include "transforms/design/operator_application.h"
#include "transforms/reuse_files.h"
#include "transforms/transform_log.h"
#include "transforms/transform_ensemble.h"
#include "transforms/transform_names.h"
#include "transforms/transform_sizes.h"
#include "transforms/continuation/variable_direction.h"
#include "transforms/fft/wavenumber_pass.h"
#include "transforms/filters/filter_record.h"

namespace qel::transforms {

namespace {

namespace fs = std::filesystem;

constexpr int32_t kConvolution = 0;
constexpr int32_t kInMemoryFft = 1;
constexpr float kDummy = -1.0E32f;

bool blank(const std::string& s) { return kestrine::base::trim_blanks(s).empty(); }
std::string trimmed(const std::string& s) { return std::string(kestrine::base::trim_blanks(s)); }

void remove_file(const std::string& path) {
  if (!path.empty()) delete_file(to_path(path));
}

// A new file with a unique name in the temporary folder; empty when none can be made.
std::string scratch_file(std::string_view prefix) {
  const auto p = kestrine::base::make_unique_file(kestrine::base::temp_folder(), prefix, ".tmp");
  return p ? p->string() : std::string();
}

std::string storage_sense_line(int32_t sense) {
  return sense == -2 ? "Storage Sense : -2 (first element at top left, stored by row. Not "
                       "supported by Oasis)"
                     : "Storage Sense :  1 (first element at bottom left, stored by row. Supported "
                       "by Oasis)";
}

// 2^k, with k the base-2 logarithm of w rounded half away from zero in single precision.
bool power_of_two(int32_t w) {
  if (w <= 0) return false;
  const float k = std::round(std::log(static_cast<float>(w)) / std::log(2.0f));
  if (!(k >= 0.0f && k <= 31.0f)) return false;
  return (int64_t{1} << static_cast<int>(k)) == w;
}

// A Geosoft grid of single reals with no scaling is filtered as it stands; any other
// grid is first converted to one.
bool plain_working_grid(const Ihdr& ih, const Dhdr& d) {
  return ih[ih::FORMAT] == GRID_FORMAT_GEOSOFT && ih[ih::ELEMENT_SIZE] == 4 &&
         ih[ih::NUMBER_TYPE] == 2 && d[dh::BASE] == 0.0 && d[dh::MULT] == 1.0;
}

class TransformRun {
 public:
  TransformRun(const TransformRequest& q, Ihdr& ihdr, Dhdr& dhdr)
      : q_(q), ihdr_(ihdr), dhdr_(dhdr) {}
  ~TransformRun() { end(); }
  TransformRun(const TransformRun&) = delete;
  TransformRun& operator=(const TransformRun&) = delete;

  TransformResult run() {
    result_.status = execute();
    end();
    return result_;
  }

 private:
  int32_t execute();
  int32_t validate();
  int32_t set_up();
  int32_t convert_input();
  int32_t fill_holes();
  int32_t allocate_arrays();
  int32_t prepare_padded_grid();
  bool reuse_padded_grid();
  int32_t generate_padded_grid();
  int32_t output_stage();
  int32_t ensemble(WavenumberPass& pass);
  int32_t spectral_slope();
  int32_t multilayer_continuation(WavenumberPass& pass);
  int32_t multilayer_vrmi(WavenumberPass& pass);
  int32_t euler(WavenumberPass& pass);
  int32_t by_panels(WavenumberPass& pass);
  int32_t disk_transform();
  int32_t euler_solutions(int32_t derivative_source);
  int32_t convolution_mode();
  bool convolve(int32_t n);
  bool write_ers(const std::string& path) const;
  int32_t fail(int32_t status, const std::string& line) {
    log_.line(line);
    return status;
  }
  void end();

  const TransformRequest& q_;
  Ihdr& ihdr_;
  Dhdr& dhdr_;
  TransformResult result_;
  TransformLog log_;
  bool ended_ = false;

  int32_t extension_mode_ = 0, detrend_option_ = 0;
  int32_t nx_ = 0, ny_ = 0, sense_ = 1;
  double x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0, dx_ = 0, dy_ = 0;

  std::string working_input_;
  int32_t working_sense_ = 1;
  std::string conversion_path_;
  std::string work_path_;
  ReuseNames reuse_;
  std::string scratch_fft_;
  ReuseIdentity identity_;
  TransformSizes sizes_;

  bool arrays_allocated_ = false;
  std::unique_ptr<float[]> coefficients_, row_strip_, fft_, slope_rows_;

  ByteFile input_, work_;
  WorkingGrid working_grid() { return {&input_, working_sense_, x0_, y0_, dx_, dy_}; }
  CombinedPass combined_;
  float c0_ = 0, cx_ = 0, cy_ = 0, average_ = 0;
};

int32_t TransformRun::execute() {
  FilterParameters& p = filter_parameters();
  result_.range_max = 1.0f;
  p.LOG_HANDLE = 0;
  p.POWER_SPECTRUM_ON = 1;
  const LogNames names = transform_log_names(q_.output, q_.work_base, q_.filter_index);
  p.SPECTRUM_PREFIX = names.spectrum_prefix;
  p.SPECTRUM_PREFIX_LEN = static_cast<int32_t>(names.spectrum_prefix.size());
  log_.create(names.log);
  log_.line("Transform log file");

  if (const int32_t status = validate(); status != 0) return status;
  if (const int32_t status = set_up(); status != 0) return status;
  if (const int32_t status = convert_input(); status != 0) return status;
  if (q_.filter_index == FILTER_HOLE_FILL) return fill_holes();

  reuse_ = reuse_names(q_.work_base, q_.option_digits, q_.padding, q_.transform_mode);
  if (const int32_t status = allocate_arrays(); status != 0) return status;
  if (const int32_t status = prepare_padded_grid(); status != 0) return status;
  if (!input_.open(to_path(working_input_), ByteFile::Mode::Read))
    return fail(kTransformOpenFailed, "Failed to open the input grid file");

  if (q_.filter_index == FILTER_SPECTRAL_SLOPE) return spectral_slope();
  if (q_.transform_mode < 0) return disk_transform();
  if (q_.transform_mode == kConvolution) return convolution_mode();
  // Only the in-memory transform reaches this point (see filter_runs_in_mode).
  if (scratch_fft_.empty() && reuse_.fft.empty()) scratch_fft_ = scratch_file("~grdReUseFFT");
  WavenumberPass pass;
  pass.log = &log_;
  pass.sizes = sizes_;
  pass.transform_mode = q_.transform_mode;
  pass.filter_code = q_.filter_index;
  pass.keep_work_files = q_.keep_work_files > 0;
  pass.work = &work_;
  pass.work_path = work_path_;
  pass.work_sense = working_sense_;
  pass.extension_mode = extension_mode_;
  pass.average = average_;
  pass.fft_path = reuse_.fft.empty() ? scratch_fft_ : reuse_.fft;
  pass.fft_geometry = {sizes_.nn1,           sizes_.nn2, dx_, dy_, x0_ - sizes_.ox * dx_,
                       y0_ - sizes_.oy * dy_};
  pass.identity = identity_;
  pass.fft = fft_.get();
  if (!forward_transform(pass))
    return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  if (q_.filter_index == FILTER_EULER) return euler(pass);
  if (variable_direction_code(q_.filter_index, q_.iparams, q_.rparams)) {
    return by_panels(pass);
  } else if (q_.filter_index == FILTER_ENSEMBLE) {
    if (const int32_t status = ensemble(pass); status != 0) return status;
  } else if (q_.filter_index == FILTER_MULTILAYER_CONTINUATION) {
    return multilayer_continuation(pass);
  } else if (q_.filter_index == FILTER_VRMI && multilayer_vrmi_code(q_.iparams, q_.rparams)) {
    if (const int32_t status = multilayer_vrmi(pass); status != 0) return status;
  } else if (combined_code(q_.filter_index, q_.iparams, q_.rparams)) {
    combined_.pass = &pass;
    combined_.input = working_grid();
    combined_.hf = q_.hf;
    combined_.lf = q_.lf;
    combined_.iparams = q_.iparams;
    combined_.rparams = q_.rparams;
    if (!combined_codes_pass(combined_))
      return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  } else if (!apply_operator_and_return(pass)) {
    return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  }
  return output_stage();
}

int32_t TransformRun::validate() {
  bool names_given = true;
  if (blank(q_.input)) {
    log_.line("The input grid name has not been specified");
    names_given = false;
  }
  if (blank(q_.output)) {
    log_.line("The output grid name has not been specified");
    names_given = false;
  }
  if (!names_given) return kTransformBadRequest;

  extension_mode_ = extension_mode_of(q_.option_digits);
  detrend_option_ = detrend_option_of(q_.option_digits);
  log_.line("Filter index : " + int_field(q_.filter_index, 6) + int_field(q_.transform_mode, 6) +
            int_field(extension_mode_, 6) + int_field(detrend_option_, 6));
  log_.line("Input file: " + trimmed(q_.input));
  log_.line("Output file: " + trimmed(q_.output));

  nx_ = ihdr_[ih::NX];
  ny_ = ihdr_[ih::NY];
  sense_ = ihdr_[ih::SENSE];
  x0_ = dhdr_[dh::X0];
  x1_ = dhdr_[dh::X1];
  y0_ = dhdr_[dh::Y0];
  y1_ = dhdr_[dh::Y1];
  dx_ = dhdr_[dh::DX];
  dy_ = dhdr_[dh::DY];

  if (sense_ != 1 && sense_ != -2)
    return fail(kTransformBadRequest,
                "The grid storage sense is not supported: " + int_field(sense_, 6));
  if (!(dx_ > 0.0) || !(dy_ > 0.0))
    return fail(kTransformBadRequest, "The grid cell size is not valid: " + fixed_field(dx_, 6, 4) +
                                          fixed_field(dy_, 6, 4));
  if (q_.padding <= 0 && !(q_.filter_index == FILTER_HOLE_FILL && q_.iparams[1] >= 0))
    return fail(kTransformBadPadding,
                "The padding width is not valid: " + int_field(q_.padding, 6));
  // The convolution passes leave a border of w - 1 cells, which must stay in the padding.
  if (q_.transform_mode == kConvolution && q_.filter_index != FILTER_HOLE_FILL &&
      q_.window_width - 1 > 3 * q_.padding + 1)
    return fail(kTransformBadPadding,
                "The padding width is not valid: " + int_field(q_.padding, 6));
  if (q_.filter_index == FILTER_SPECTRAL_SLOPE && q_.padding >= 1 && !power_of_two(q_.window_width))
    return fail(kTransformWidthNotPowerOfTwo,
                "The filter width is not a power of 2: " + int_field(q_.window_width, 6));
  return 0;
}

int32_t TransformRun::set_up() {
  int32_t status = 0;
  SET_FILTER_PARAMETERS(q_.filter_index, q_.window_width, extension_mode_, q_.transform_mode, q_.hf,
                        q_.lf, q_.azimuth, q_.iparams, q_.rparams, dx_, dy_, status);
  const FilterRecord* filter = find_filter(q_.filter_index);
  if (filter != nullptr && filter->in_memory_only) {
    if (q_.transform_mode < 0) {
      log_.line("This filter is not supported for disk based FFT mode: " +
                int_field(q_.window_width, 6));
      status = kTransformModeUnsupported;
    } else if (q_.transform_mode == 0) {
      log_.line("This filter is not supported for convolution mode: " +
                int_field(q_.window_width, 6));
      status = kTransformModeUnsupported;
    }
    filter_parameters().POWER_SPECTRUM_ON = 0;
  }
  // Modes above 1 have no transform array; a code with no way through in its mode would
  // otherwise come out as its input.
  if (status < 0 || q_.transform_mode > kInMemoryFft ||
      !filter_runs_in_mode(q_.filter_index, q_.transform_mode, q_.iparams, q_.rparams))
    return fail(kTransformBadFilter, "There was a problem with the filter parameters");
  return 0;
}

int32_t TransformRun::convert_input() {
  identity_ = reuse_identity(trimmed(q_.input), q_.transform_mode, extension_mode_);
  if (plain_working_grid(ihdr_, dhdr_)) {
    working_input_ = trimmed(q_.input);
    working_sense_ = sense_;
    return 0;
  }
  conversion_path_ = scratch_file("~grdcnv");
  log_.line("Convert the input grid file to standard Geosoft");
  ConvertWindow window{x0_, x1_, y0_, y1_, 1, 1};
  const int32_t status =
      conversion_path_.empty()
          ? -1
          : convert_to_working_grid(to_path(trimmed(q_.input)), to_path(conversion_path_), ihdr_,
                                    dhdr_, window);
  if (status < 0) return fail(kTransformReadFailed, "Failed to read the input grid file");
  working_input_ = conversion_path_;
  working_sense_ = -2;
  return 0;
}

int32_t TransformRun::fill_holes() {
  result_.range_min = result_.range_max = 0.0f;
  const gridproc::GridFillResult r = gridproc::fill_grid_file(
      working_input_, to_path(trimmed(q_.output)), q_.iparams[1], q_.padding);
  if (r.status == gridproc::FILL_INPUT_UNOPENED)
    return fail(kTransformOpenFailed, "Failed to open the input grid file");
  if (r.status != 0 || r.filled < 0) return kTransformFillFailed;
  result_.range_min = r.zmin;
  result_.range_max = r.zmax;
  log_.line("Number of cells filled: " + int_field(r.filled, 8));
  return r.filled;
}

int32_t TransformRun::allocate_arrays() {
  sizes_ = transform_sizes(nx_, ny_, q_.padding);
  const bool fft_mode = q_.transform_mode != kConvolution;
  if (fft_mode) {
    log_.line("FFT array size: " + int_field(sizes_.nn1, 8) + int_field(sizes_.nn2, 8));
    log_.line("FFT Padding Offsest: " + int_field(sizes_.qx, 8) + int_field(sizes_.qy, 8));
    log_.line("FFT Origin Offsest: " + int_field(sizes_.ox, 8) + int_field(sizes_.oy, 8));
  }
  log_.line("Allocate padded grid arrays : " + int_field(sizes_.nxp, 6) + int_field(sizes_.nyp, 6));
  arrays_allocated_ = true;
  const int64_t w = q_.window_width;
  const auto count = [](int64_t n) { return static_cast<size_t>(n > 0 ? n : 1); };
  if (q_.filter_index == FILTER_SPECTRAL_SLOPE) {
    // The window's transform and the rows the window slides over.
    row_strip_ = try_alloc_work<float>(count(2 * w * w));
    if (row_strip_) slope_rows_ = try_alloc_work<float>(count((w + 1) * sizes_.nxp));
    if (!row_strip_ || !slope_rows_)
      return fail(kTransformSlopeArraysFailed, "Allocation of padded grid arrays failed : " +
                                                   int_field(kTransformSlopeArraysFailed, 8));
    return 0;
  }
  coefficients_ = try_alloc_work<float>(count((2 * w - 1) * (2 * w - 1)));
  if (!coefficients_)
    return fail(kTransformCoefficientsFailed, "Allocation of padded grid arrays failed : " +
                                                  int_field(kTransformCoefficientsFailed, 8));
  row_strip_ = try_alloc_work<float>(count((2 * w + 4) * (fft_mode ? sizes_.nn1 : sizes_.nxp)));
  const int32_t strip_failed =
      fft_mode ? kTransformRowStripFailed : kTransformConvolutionStripFailed;
  if (!row_strip_)
    return fail(strip_failed,
                "Allocation of padded grid arrays failed : " + int_field(strip_failed, 8));
  // The convolution mode, and the disk transform with its records, hold no whole FFT array.
  if (!fft_mode || q_.transform_mode < 0) return 0;
  log_.line("Allocate FFT arrays : " + int_field(sizes_.nn1, 8) + int_field(sizes_.nn2, 8));
  if (sizes_supported(sizes_)) fft_ = try_alloc_work<float>(static_cast<size_t>(sizes_.reals));
  if (!fft_) {
    log_.line("There was a problem allocating the work array: " +
              int_field(qel::ALLOCATION_FAILED, 4));
    return kTransformArrayFailed;
  }
  log_.line("Initialise the allocated FFT array: " + int_field(sizes_.nn1, 8) +
            int_field(sizes_.nn2, 8));
  // The allocation hands the array over already zeroed; the log gap stays where the
  // array is prepared.
  log_.pause();
  log_.resume();
  return 0;
}

int32_t TransformRun::prepare_padded_grid() {
  work_path_ = scratch_file("~grdext");
  if (work_path_.empty())
    return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  if (!reuse_.padded.empty()) {
    PaddedExpectation e;
    e.nxp = sizes_.nxp;
    e.nyp = sizes_.nyp;
    e.sense = working_sense_;
    e.dx = dx_;
    e.dy = dy_;
    e.x_west = x0_ - sizes_.px * dx_;
    e.y_south = y0_ - sizes_.py * dy_;
    e.extension_mode = extension_mode_;
    e.identity = identity_;
    if (padded_grid_reusable(reuse_.padded, e, log_) && reuse_padded_grid()) return 0;
  }
  return generate_padded_grid();
}

bool TransformRun::reuse_padded_grid() {
  log_.line("Read the existing padded grid file");
  gridio::GridHeader header;
  if (!qel::copy_file(to_path(reuse_.padded), to_path(work_path_)) ||
      gridio::read_grid_header(work_path_, header) < 0 ||
      !work_.open(to_path(work_path_), ByteFile::Mode::Update)) {
    remove_file(reuse_.padded);
    return false;
  }
  log_.line(storage_sense_line(header.ihdr[ih::SENSE]));
  cx_ = static_cast<float>(header.dhdr[dh::ZMIN]);
  cy_ = static_cast<float>(header.dhdr[dh::ZMAX]);
  c0_ = static_cast<float>(header.dhdr[dh::MEAN]);
  average_ = static_cast<float>(header.dhdr[dh::STDDEV]);
  return true;
}

int32_t TransformRun::generate_padded_grid() {
  log_.line("Generate padded grid file : " + int_field(nx_, 6) + int_field(ny_, 6) +
            int_field(working_sense_, 6));
  log_.line(storage_sense_line(working_sense_));
  DetrendResult trend;
  detrend_grid_plane(detrend_option_ == 1 ? FIT_ALL_CELLS : FIT_ROW_COLUMN_ENDS, working_input_, "",
                     trend);
  c0_ = trend.plane.a0;
  cx_ = trend.plane.ax;
  cy_ = trend.plane.ay;
  average_ = trend.mean;
  gridproc::PaddedGridRequest r;
  r.input = working_input_;
  r.output = to_path(work_path_);
  r.transform_mode = q_.transform_mode;
  r.padding = q_.padding;
  r.px = sizes_.px;
  r.py = sizes_.py;
  r.nxp = sizes_.nxp;
  r.nyp = sizes_.nyp;
  r.average = average_;
  r.extension_mode = extension_mode_;
  r.c0 = c0_;
  r.cx = cx_;
  r.cy = cy_;
  const gridproc::PaddedGridResult made = gridproc::make_padded_grid(r);
  if (made.status < 0)
    return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  if (q_.keep_work_files > 0 && !reuse_.padded.empty()) {
    if (!qel::copy_file(to_path(work_path_), to_path(reuse_.padded)) ||
        !write_identity(reuse_.padded, identity_, kPaddedKind))
      remove_file(reuse_.padded);
  }
  if (!work_.open(to_path(work_path_), ByteFile::Mode::Update))
    return fail(kTransformPaddedFailed, "Generation of the padded grid file failed");
  log_.line("Padded grid data range,average : " + fixed_field(made.zmin, 12, 4) +
            fixed_field(made.zmax, 12, 4) + fixed_field(average_, 12, 4));
  return 0;
}

int32_t TransformRun::output_stage() {
  log_.line("Output the transformed grid");
  const std::string out = trimmed(q_.output);
  const bool raw = out.find(".ers") != std::string::npos || out.find(".ERS") != std::string::npos;
  gridproc::GridArrayRequest r;
  r.output = to_path(raw ? out.substr(0, out.size() >= 4 ? out.size() - 4 : 0) : out);
  r.filter_code = q_.filter_index;
  r.hole_option = -1;
  r.write_mode = raw ? gridproc::GRID_ARRAY_RAW_ROWS : gridproc::GRID_ARRAY_NEW_GRID;
  r.sense = working_sense_;
  r.extension_mode = extension_mode_;
  r.x0 = x0_;
  r.y0 = y0_;
  r.dx = dx_;
  r.dy = dy_;
  r.dummy = kDummy;
  r.nx = nx_;
  r.ny = ny_;
  r.nxp = sizes_.nxp;
  r.nyp = sizes_.nyp;
  r.px = sizes_.px;
  r.py = sizes_.py;
  r.c0 = c0_;
  r.cx = cx_;
  r.cy = cy_;
  if (raw && !write_ers(out))
    return fail(kTransformOutputFailed, "Failed to write the output grid");
  delete_file(r.output);
  const gridproc::GridArrayResult written = gridproc::write_grid_array(input_, work_, r);
  if (!written.written) {
    if (raw) remove_file(out);
    return fail(kTransformOutputFailed, "Failed to write the output grid");
  }
  result_.range_min = written.zmin;
  result_.range_max = written.zmax;
  log_.line("Transformed range : " + fixed_field(result_.range_min, 14, 4) +
            fixed_field(result_.range_max, 14, 4));
  if (q_.filter_index == FILTER_VRMI && combined_.grids[2].is_open()) {
    // The field components beside the magnitude, each through the padded work grid.
    const std::string base = raw ? r.output.string() : output_base_name(out);
    const char* suffixes[3] = {"_Bx", "_By", "_Bz"};
    std::vector<float> row(static_cast<size_t>(sizes_.nxp));
    for (size_t k = 0; k < 3; ++k) {
      for (int32_t j = 1; j <= sizes_.nyp; ++j) {
        // The transform's component grids run from the north; the convolution passes
        // store theirs as the work grid is stored.
        const bool copied =
            q_.transform_mode == kConvolution
                ? read_stored_row(combined_.grids[k], sizes_.nxp, j, row.data()) &&
                      write_stored_row(work_, sizes_.nxp, j, row.data())
                : read_component_row(combined_.grids[k], sizes_, j, row.data()) &&
                      write_padded_row(work_, sizes_, working_sense_, j, row.data());
        if (!copied) return fail(kTransformOutputFailed, "Failed to write the output grid");
      }
      const std::string name = base + suffixes[k] + (raw ? "" : ".grd");
      r.output = to_path(name);
      delete_file(r.output);
      if (raw && !write_ers(name + ".ers"))
        return fail(kTransformOutputFailed, "Failed to write the output grid");
      if (!gridproc::write_grid_array(input_, work_, r).written)
        return fail(kTransformOutputFailed, "Failed to write the output grid");
    }
  }
  return 0;
}

// The ER Mapper header of a raw output raster of the input's size.
bool TransformRun::write_ers(const std::string& path) const {
  gridio::ErsRaster ers;
  ers.x0 = x0_;
  ers.y0 = y0_;
  ers.dx = dx_;
  ers.dy = dy_;
  ers.columns = nx_;
  ers.rows = ny_;
  ers.null_value = kDummy;
  return gridio::write_ers_header(to_path(path), ers);
}

int32_t TransformRun::ensemble(WavenumberPass& pass) {
  remove_file(trimmed(q_.output));
  log_.line("Generate transform ensemble FFT");
  ByteFile spectrum;
  EnsembleRequest e;
  e.output = trimmed(q_.output);
  e.sizes = sizes_;
  e.input = working_grid();
  e.lf = q_.lf;
  e.hf = q_.hf;
  e.options = q_.iparams;
  e.magnetic = q_.rparams;
  e.coefficients = &spectrum;
  e.fft = pass.fft;
  e.log = &log_;
  ByteFile secondary;
  if (!q_.ensemble_secondary_output.empty()) {
    if (!secondary.open(to_path(q_.ensemble_secondary_output), ByteFile::Mode::Create))
      return fail(kTransformEnsembleFailed, "Transform ensemble failed: " + int_field(-1, 8));
    e.secondary = &secondary;
  }
  const int32_t status =
      spectrum.open(to_path(pass.fft_path), ByteFile::Mode::Read) ? MULTI_OUTPUT_TRANSFORM(e) : -1;
  if (status != 0)
    return fail(kTransformEnsembleFailed, "Transform ensemble failed: " + int_field(status, 8));
  return 0;
}

int32_t TransformRun::spectral_slope() {
  SpectralSlopeRequest r;
  r.output = trimmed(q_.output);
  r.window = q_.window_width;
  r.step = filter_parameters().IPARAM[0];
  r.input = working_grid();
  r.nx = nx_;
  r.ny = ny_;
  r.padded = &work_;
  r.nxp = sizes_.nxp;
  r.nyp = sizes_.nyp;
  r.ex = sizes_.px;
  r.ey = sizes_.py;
  r.rows = slope_rows_.get();
  r.window_array = row_strip_.get();
  const int32_t status = LOG_SPECTRAL_SLOPE(r);
  if (status != 0)
    return fail(kTransformSpectralSlopeFailed,
                "Spectral convolution filter failed: " + int_field(status, 6));
  return 0;
}

int32_t TransformRun::multilayer_continuation(WavenumberPass& pass) {
  const std::string out = trimmed(q_.output);
  remove_file(out);
  ByteFile spectrum, volume;
  const auto failed = [this](int32_t status) {
    return fail(kTransformMultilayerFailed,
                "Multilayer continuation failed: " + int_field(status, 8));
  };
  if (!open_saved_spectrum(pass, q_.iparams, q_.rparams, spectrum) ||
      !open_anonymous_scratch(volume, "~grdmlc"))
    return failed(kMultilayerFileFailed);
  log_.line("Start depth: " + fixed_field(q_.rparams[0], 9, 3));
  log_.line("End depth: " + fixed_field(q_.rparams[1], 9, 3));
  log_.line("Distance step: " + fixed_field(q_.rparams[2], 9, 3));
  log_.line("Output file: " + out);
  work_.close();
  log_.line("Generate multilayer continuation FFT");
  ContinuationLevels levels;
  levels.sizes = sizes_;
  levels.input = working_grid();
  levels.volume = &volume;
  levels.spectrum = &spectrum;
  levels.fft = pass.fft;
  levels.operator_code =
      q_.iparams[1] == 1 ? FILTER_MAGNETIC_LAYER : FILTER_MULTILAYER_CONTINUATION;
  levels.log = &log_;
  const int32_t made = MULTILAYER_CONTINUATION_FFT(levels);
  if (made < 0) return failed(made);
  const ContinuationGeometry geometry{out, nx_, ny_, x0_, y0_, dx_, dy_};
  if (const int32_t status = WRITE_CONTINUATION_MODEL(geometry, volume); status != 0)
    return failed(status);
  return 0;
}

int32_t TransformRun::multilayer_vrmi(WavenumberPass& pass) {
  remove_file(trimmed(q_.output));
  log_.line("Generate multilayer VRMI FFT");
  ByteFile spectrum;
  MultilayerVrmiRequest r;
  r.sizes = sizes_;
  r.sense = working_sense_;
  r.x_west = x0_;
  r.x_east = x1_;
  r.de = dx_;
  r.dv = dy_;
  r.work = &work_;
  r.spectrum = &spectrum;
  r.fft = pass.fft;
  r.log = &log_;
  const int32_t status = open_saved_spectrum(pass, q_.iparams, q_.rparams, spectrum)
                             ? MULTILAYER_VRMI(r)
                             : kVrmiFileFailed;
  if (status != 0)
    return fail(kTransformMultilayerVrmiFailed, "Multilayer VRMI failed: " + int_field(status, 8));
  return 0;
}

// Euler deconvolution on the derivative grids of the transform; the count of solutions
// is the run's status.
int32_t TransformRun::euler(WavenumberPass& pass) {
  ByteFile spectrum;
  DerivativeGridRequest d;
  d.sizes = sizes_;
  d.input = working_grid();
  d.filter_code = FILTER_EULER;
  d.hf = q_.hf;
  d.spectrum = &spectrum;
  d.fft = pass.fft;
  if (!spectrum.open(to_path(pass.fft_path), ByteFile::Mode::Read) ||
      FFT_DERIVATIVE_GRIDS(d, combined_.grids) != 0)
    return kTransformEulerFailed;
  spectrum.close();
  return euler_solutions(q_.transform_mode);
}

// Euler deconvolution on the three derivative grids; the count of solutions is the
// run's status.
int32_t TransformRun::euler_solutions(int32_t derivative_source) {
  EulerFilesRequest e;
  e.log = &log_;
  e.solutions = trimmed(q_.output);
  e.input = &input_;
  e.sense = working_sense_;
  e.nx = nx_;
  e.ny = ny_;
  e.dx = dx_;
  e.dy = dy_;
  e.x1 = x0_;
  e.y1 = y0_;
  e.dummy = kDummy;
  e.padded = &work_;
  e.pnx = sizes_.nxp;
  e.pny = sizes_.nyp;
  e.oc = sizes_.px;
  e.orow = sizes_.py;
  e.derivative_source = derivative_source;
  e.derivatives = {&combined_.grids[0], &combined_.grids[1], &combined_.grids[2]};
  // A filter width of 1 asks for one-cell windows.
  const int32_t w = q_.window_width;
  e.filter_width = w == 1 ? 11 : 2 * w - 1;
  e.w = w == 1 ? 1 : 2 * w - 1;
  e.coefficients = coefficients_.get();
  e.step = q_.iparams[0];
  const auto& r = q_.rparams;
  e.params = {r[0], r[1], r[2], r[3], r[4], r[5]};
  int32_t count = 0;
  if (EULER_DECON_FILES(e, count) != 0) return kTransformEulerFailed;
  log_.line("Number of solutions found: " + int_field(count, 8));
  return count;
}

// Reduction to the pole or VRMI with the field direction of the grids beside the output.
int32_t TransformRun::by_panels(WavenumberPass& pass) {
  const bool rtp = q_.filter_index == FILTER_POLE_REDUCTION;
  if (rtp) log_.line("variable RTP");
  ByteFile spectrum;
  PanelRequest r;
  r.output = trimmed(q_.output);
  r.ne = nx_;
  r.nv = ny_;
  r.extents = {x0_, x1_, y0_, y1_};
  r.de = dx_;
  r.dv = dy_;
  r.sizes = sizes_;
  r.fft = pass.fft;
  r.spectrum = &spectrum;
  r.input = &input_;
  r.input_sense = working_sense_;
  r.log = &log_;
  int32_t status = kPanelsFileFailed;
  if (open_saved_spectrum(pass, q_.iparams, q_.rparams, spectrum))
    status = rtp ? VARIABLE_RTP_BY_PANELS(r) : VARIABLE_VRMI_BY_PANELS(r, q_.hf);
  if (status == 0) return 0;
  return rtp ? fail(kTransformVariableRtpFailed, "variable RTP failed: " + int_field(status, 8))
             : fail(kTransformVariableVrmiFailed,
                    "Variable direction VRMI failed: " + int_field(status, 8));
}

int32_t TransformRun::disk_transform() {
  log_.line("Perform FFT : " + int_field(q_.transform_mode, 5) + int_field(sizes_.nn1, 8) +
            int_field(sizes_.nn2, 8));
  DiskTransformRequest r;
  r.work = &work_;
  r.sizes = sizes_;
  r.sense = working_sense_;
  r.extension_mode = extension_mode_;
  r.average = average_;
  r.dx = dx_;
  r.dy = dy_;
  r.filter_code = q_.filter_index;
  if (const int32_t status = DISK_FFT_TRANSFORM(r); status != 0)
    return fail(kTransformDiskFftFailed, "Disk FFT failed: " + int_field(status, 8));
  return output_stage();
}

// Convolution mode: the kernel of the code slid over the padded work grid in place.
int32_t TransformRun::convolution_mode() {
  const int32_t w = q_.window_width, n = 2 * w - 1;
  if (q_.filter_index == FILTER_EULER) {
    EulerGradientRequest g;
    g.input = &input_;
    g.work = &work_;
    g.hf = q_.hf;
    g.u = w;
    g.sense = working_sense_;
    g.nx = nx_;
    g.ny = ny_;
    g.dx = dx_;
    g.ncols = sizes_.nxp;
    g.nrows = sizes_.nyp;
    g.oc = sizes_.px;
    g.orow = sizes_.py;
    g.dummy = kDummy;
    g.log = &log_;
    if (EULER_GRADIENT_CONVOLUTION(g, combined_.grids) < 0)
      return fail(kTransformGradientsFailed,
                  "Generation of the VG convolution filter coefficients failed");
    return euler_solutions(1);
  }
  if (q_.filter_index == FILTER_VRMI) {
    const int32_t status = VRMI_CONVOLUTION(sizes_.nxp, sizes_.nyp, working_sense_, work_,
                                            combined_.grids, n, coefficients_.get(), kDummy);
    if (status != 0)
      return fail(kTransformVrmiFailed,
                  "VRMI continuation convolution filter failed: " + int_field(status, 8));
    return output_stage();
  }
  FilterParameters& p = filter_parameters();
  const int32_t status = DESIGN_CONVOLUTION_FILTER(n, n, coefficients_.get());
  if (status < 0)
    return fail(kTransformDesignFailed,
                "Convolution coefficient calculation failed: " + int_field(status, 8));
  if (!convolve(n)) return fail(kTransformOutputFailed, "Failed to write the output grid");
  // The vertical integral of the total gradient, and the total gradient of the vertical
  // integral, take a second symmetric pass.
  const bool total_gradient = q_.filter_index == FILTER_TOTAL_GRADIENT;
  if (q_.iparams[1] == 1 && (total_gradient || q_.filter_index == FILTER_VERTICAL_INTEGRAL)) {
    p.CODE = total_gradient ? FILTER_VERTICAL_INTEGRAL : FILTER_TOTAL_GRADIENT;
    if (total_gradient) p.RPARAM[0] = 1.0f;
    const int32_t again = DESIGN_CONVOLUTION_FILTER(n, n, coefficients_.get());
    if (again < 0)
      return fail(kTransformDesignFailed,
                  "Convolution coefficient calculation failed: " + int_field(again, 8));
    if (!convolve(n)) return fail(kTransformOutputFailed, "Failed to write the output grid");
  }
  return output_stage();
}

bool TransformRun::convolve(int32_t n) {
  return convolve_by_code(n, coefficients_.get(), sizes_.nxp, sizes_.nyp, kDummy, working_sense_,
                          work_, work_);
}

void TransformRun::end() {
  if (ended_) return;
  ended_ = true;
  if (arrays_allocated_) {
    log_.line("Deallocate");
    coefficients_.reset();
    row_strip_.reset();
    fft_.reset();
    slope_rows_.reset();
  }
  log_.line("Transform complete");
  log_.close();
  input_.close();
  work_.close();
  remove_file(work_path_);
  remove_file(conversion_path_);
  remove_file(scratch_fft_);
  if (q_.keep_work_files == 0) {
    remove_file(reuse_.padded);
    remove_file(reuse_.fft);
  }
}

}  // namespace

bool variable_direction_code(int32_t code, const std::array<int32_t, 3>& iparams,
                             const std::array<float, 8>& rparams) {
  const FilterRecord* f = find_filter(code);
  return f != nullptr && f->by_panels != nullptr && f->by_panels(iparams, rparams);
}

bool multilayer_vrmi_code(const std::array<int32_t, 3>& iparams,
                          const std::array<float, 8>& rparams) {
  return iparams[2] == 1 && !(rparams[5] > 0.0f);
}

bool filter_runs_in_mode(int32_t code, int32_t transform_mode,
                         const std::array<int32_t, 3>& iparams,
                         const std::array<float, 8>& rparams) {
  const FilterRecord* f = find_filter(code);
  if (f != nullptr && f->every_mode) return true;
  if (transform_mode < 0) return disk_operator_code(code, iparams, rparams);
  // Every other code has a kernel, or a refusal of its own, in the convolution mode.
  if (transform_mode == kConvolution) return true;
  if (transform_mode != kInMemoryFft) return false;
  return f != nullptr && f->in_memory;
}

TransformResult run_transform(const TransformRequest& request, Ihdr& ihdr, Dhdr& dhdr) {
  TransformRun run(request, ihdr, dhdr);
  return run.run();
}

}  // namespace qel::transforms
