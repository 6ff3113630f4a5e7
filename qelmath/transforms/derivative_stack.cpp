#include "transforms/derivative_stack.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "common/work_memory.h"
#include "transforms/derivative_grids.h"
#include "transforms/design/convolution_design.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/transform_names.h"
#include "transforms/filters/filter_code.h"

namespace qel::transforms {

namespace {

constexpr int32_t kFileFailed = -1;
constexpr float kNoDirection = -1.0f;

struct Band {
  int32_t code;
  int32_t order;    // IPARAM(1) and RPARAM(1)
  float direction;  // RPARAM(2) in degrees, or kNoDirection to keep the previous one
};

// Bands 1 to 15; band 0 is the data window itself and band 15 takes a vertical
// integral of its total gradient afterwards.
constexpr Band kBands[kDerivativeStackBands - 1] = {
    {FILTER_HORIZONTAL_DERIVATIVE, 1, 90.0f},
    {FILTER_HORIZONTAL_DERIVATIVE, 1, 0.0f},
    {FILTER_VERTICAL_DERIVATIVE, 1, kNoDirection},
    {FILTER_DXDZ, 1, 90.0f},
    {FILTER_DYDZ, 1, 0.0f},
    {FILTER_HORIZONTAL_DERIVATIVE, 2, 90.0f},
    {FILTER_HORIZONTAL_DERIVATIVE, 2, 0.0f},
    {FILTER_VERTICAL_DERIVATIVE, 2, kNoDirection},
    {FILTER_DXDY, 1, kNoDirection},
    {FILTER_VERTICAL_INTEGRAL, 1, kNoDirection},
    {FILTER_DX_INTEGRAL, 1, 90.0f},
    {FILTER_DZ_INTEGRAL, 1, 0.0f},
    {FILTER_VERTICAL_INTEGRAL, 2, kNoDirection},
    {FILTER_TOTAL_GRADIENT, 1, kNoDirection},
    {FILTER_TOTAL_GRADIENT, 1, kNoDirection},
};
constexpr int32_t kIntegratedBand = 15;
constexpr int32_t kVerticalIntegral = FILTER_VERTICAL_INTEGRAL;

void set_band(const Band& b) {
  FilterParameters& p = filter_parameters();
  p.CODE = b.code;
  p.IPARAM[0] = b.order;
  p.RPARAM[0] = static_cast<float>(b.order);
  if (b.direction != kNoDirection) {
    p.RPARAM[1] = b.direction;
    set_filter_direction(b.direction);
  }
}

// The band grids written so far, removed again unless the whole stack is written.
class BandWriter {
 public:
  explicit BandWriter(const WindowOutput& o, float dummy) : o_(o), dummy_(dummy) {}
  BandWriter(const BandWriter&) = delete;
  BandWriter& operator=(const BandWriter&) = delete;
  ~BandWriter() {
    for (const std::string& name : written_) {
      std::error_code ec;
      std::filesystem::remove(to_path(name), ec);
    }
  }
  bool write(ByteFile& source, int32_t band) {
    const std::string name = derivative_band_name(o_.output, band);
    if (!gridproc::write_grid_array(*o_.input, source, window_grid_request(o_, name, dummy_))
             .written)
      return false;
    written_.push_back(name);
    row_pause();
    return true;
  }
  void keep() { written_.clear(); }

 private:
  const WindowOutput& o_;
  float dummy_;
  std::vector<std::string> written_;
};

// The bands in turn; false as soon as a file fails.
bool write_stack(const WindowOutput& o, int32_t n, float* c, float dummy, int32_t& status) {
  BandWriter bands(o, dummy);
  if (!bands.write(*o.work, 0)) return false;
  ByteFile band_file;
  if (!open_anonymous_scratch(band_file, "~grdml")) return false;
  FilterParameters& p = filter_parameters();
  for (int32_t band = 1; band < kDerivativeStackBands; ++band) {
    p.IPARAM[0] = 1;
    set_band(kBands[band - 1]);
    status = DESIGN_CONVOLUTION_FILTER(n, n, c);
    if (!convolve_by_code(n, c, o.ncols, o.nrows, dummy, o.sense, *o.work, band_file)) return false;
    ByteFile integrated;
    ByteFile* source = &band_file;
    if (band == kIntegratedBand) {
      p.CODE = kVerticalIntegral;
      status = DESIGN_CONVOLUTION_FILTER(n, n, c);
      if (!open_anonymous_scratch(integrated, "~grdml") ||
          !convolve_by_code(n, c, o.ncols, o.nrows, dummy, o.sense, band_file, integrated))
        return false;
      source = &integrated;
    }
    if (!bands.write(*source, band)) return false;
  }
  bands.keep();
  return true;
}

}  // namespace

std::string derivative_band_name(std::string_view output, int32_t band) {
  char suffix[16];
  std::snprintf(suffix, sizeof suffix, "_band%02d.grd", static_cast<int>(band));
  return output_base_name(output) + suffix;
}

int32_t SOM_CONVOLUTION_STACK(const WindowOutput& o, int32_t n, float* c, float dummy) {
  int32_t status = 0;
  if (o.input == nullptr || o.work == nullptr || !write_stack(o, n, c, dummy, status))
    return kFileFailed;
  return status;
}

}  // namespace qel::transforms
