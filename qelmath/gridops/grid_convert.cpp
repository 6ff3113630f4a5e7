#include "gridops/grid_convert.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <system_error>
#include <vector>

#include "common/byte_file.h"
#include "common/vector_lanes.h"
#include "common/work_memory.h"
#include "gridio/binary/compressed_grid.h"
#include "common/dummy_values.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "gridio/formats/grid_driver.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

constexpr int64_t GEOSOFT_HEADER = geosoft::HEADER_BYTES;

// Removes the temporary expanded grid on every way out.
struct TempFile {
  std::optional<fs::path> path;
  ~TempFile() {
    if (path) {
      std::error_code ec;
      fs::remove(*path, ec);
    }
  }
};

bool same_file(const fs::path& a, const fs::path& b) {
  std::error_code ec;
  return fs::equivalent(a, b, ec) && !ec;
}

// Delivered range along one axis, 1-based indices.
struct Axis {
  int32_t first = 1, last = 1, step = 1;
  int32_t count() const { return (last - first) / step + 1; }
  bool delivers(int32_t i) const { return i >= first && i <= last && (i - first) % step == 0; }
  int32_t out_index(int32_t i) const { return (i - first) / step; }  // 0-based
};

// The window of one axis: lo/hi the asked range, a/b the grid's first and last
// coordinate, d the spacing, n the node count. False when the range misses the grid.
bool window_axis(double lo, double hi, double a, double b, double d, int32_t n, int32_t step,
                 Axis& axis) {
  if (!(lo < b && a < hi)) return false;
  const double eps = static_cast<double>(0.001f) * d;
  axis.first = lo > a + eps ? static_cast<int32_t>((lo - a) / d) + 1 : 1;
  axis.last = b - eps > hi ? static_cast<int32_t>((hi - a) / d) + 1 : n;
  axis.first = std::clamp(axis.first, 1, n);
  axis.last = std::clamp(axis.last, 1, n);
  axis.step = step;
  if (axis.last < axis.first) return false;
  axis.last -= (axis.last - axis.first) % step;
  return true;
}

// Statistics of the delivered values in double precision. Each delivered vector is
// summed on its own, with plain adds in independent lanes and its squares taken about
// its own mean, then merged into the totals by the pairwise update of Chan, Golub and
// LeVeque: no division per value. Every sum is taken about the first value of the grid
// (`shift`), so that means far from zero keep the precision of the deviations.
struct Stats {
  int64_t values = 0, dummies = 0;
  double min = 0, max = 0;
  double shift = 0, mean = 0, m2 = 0;  // mean about the shift

  void add(std::span<const float> v);
  double grid_mean() const { return shift + mean; }
};

// Count, sum about a shift, least and greatest of the values of one vector (dummies
// left out).
struct VectorSums {
  int64_t count = 0;
  double sum = 0;
  float lo = std::numeric_limits<float>::infinity();
  float hi = -std::numeric_limits<float>::infinity();
};

// A single is a value exactly when it is above the dummy limit as a single: no single
// lies between the limit and its rounding to single precision.
constexpr float kValueLimit = static_cast<float>(DUMMY_LIMIT);
static_assert(static_cast<double>(kValueLimit) < DUMMY_LIMIT);

VectorSums vector_sums(const float* p, size_t n, double shift) {
  using namespace lanes;
  const f32x4 limit = splat<f32x4>(kValueLimit);
  const f32x4 inf = splat<f32x4>(std::numeric_limits<float>::infinity());
  const f64x2 k = splat<f64x2>(shift), zero = splat<f64x2>(0.0);
  i32x4 count4 = splat<i32x4>(0);
  f32x4 lo4 = inf, hi4 = -inf;
  f64x2 s0 = zero, s1 = zero;
  size_t i = 0;
  // Lane counts stay far below 2^31 for any vector a grid can hold.
  for (; i + 4 <= n; i += 4) {
    const f32x4 x = load<f32x4>(p + i);
    const i32x4 ok = greater(x, limit);
    count4 -= ok;
    lo4 = min(lo4, select(ok, x, inf));
    hi4 = max(hi4, select(ok, x, -inf));
    s0 += select(widen_mask_low(ok), widen_low(x) - k, zero);
    s1 += select(widen_mask_high(ok), widen_high(x) - k, zero);
  }
  VectorSums r;
  const f64x2 s = s0 + s1;
  r.sum = s[0] + s[1];
  for (int lane = 0; lane < 4; ++lane) {
    r.count += count4[lane];
    r.lo = std::min(r.lo, lo4[lane]);
    r.hi = std::max(r.hi, hi4[lane]);
  }
  for (; i < n; ++i) {
    const float x = p[i];
    if (!(x > kValueLimit)) continue;
    ++r.count;
    r.sum += static_cast<double>(x) - shift;
    r.lo = std::min(r.lo, x);
    r.hi = std::max(r.hi, x);
  }
  return r;
}

// Sum of the squared deviations of the values of one vector from shift + m.
double vector_squares(const float* p, size_t n, double shift, double m) {
  using namespace lanes;
  const f32x4 limit = splat<f32x4>(kValueLimit);
  const f64x2 k = splat<f64x2>(shift), mean = splat<f64x2>(m), zero = splat<f64x2>(0.0);
  f64x2 q0 = zero, q1 = zero;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const f32x4 x = load<f32x4>(p + i);
    const i32x4 ok = greater(x, limit);
    const f64x2 da = (widen_low(x) - k) - mean, db = (widen_high(x) - k) - mean;
    q0 += select(widen_mask_low(ok), da * da, zero);
    q1 += select(widen_mask_high(ok), db * db, zero);
  }
  const f64x2 q = q0 + q1;
  double squares = q[0] + q[1];
  for (; i < n; ++i) {
    if (!(p[i] > kValueLimit)) continue;
    const double d = (static_cast<double>(p[i]) - shift) - m;
    squares += d * d;
  }
  return squares;
}

void Stats::add(std::span<const float> v) {
  if (values == 0) {
    const auto first = std::find_if(v.begin(), v.end(), [](float x) { return x > kValueLimit; });
    if (first != v.end()) shift = *first;
  }
  const VectorSums r = vector_sums(v.data(), v.size(), shift);
  dummies += static_cast<int64_t>(v.size()) - r.count;
  if (r.count == 0) return;
  const double m = r.sum / static_cast<double>(r.count);
  const double squares = vector_squares(v.data(), v.size(), shift, m);
  if (values == 0) {
    min = r.lo;
    max = r.hi;
    mean = m;
    m2 = squares;
    values = r.count;
    return;
  }
  min = std::min(min, static_cast<double>(r.lo));
  max = std::max(max, static_cast<double>(r.hi));
  const double share = static_cast<double>(r.count) / static_cast<double>(values + r.count);
  const double delta = m - mean;
  mean += delta * share;
  m2 += squares + delta * delta * static_cast<double>(values) * share;
  values += r.count;
}

// Rows for the working grid gathered into one write while their places in the file
// follow on each other: from the north (ascending) or from the south (descending).
class RowBatch {
 public:
  RowBatch(ByteFile& out, size_t row_floats, bool descending)
      : out_(out),
        row_bytes_(static_cast<int64_t>(row_floats * sizeof(float))),
        capacity_(
            std::max<size_t>(1, kBatchBytes / std::max<size_t>(1, row_floats * sizeof(float)))),
        descending_(descending) {}

  // Buffers row for byte position at; false when a write failed.
  bool put(int64_t at, std::span<const float> row) {
    if (count_ > 0 && at != next_ && !flush()) return false;
    if (capacity_ == 1) return out_.write_at(at, row.data(), row.size_bytes());
    if (rows_.empty()) rows_.resize(capacity_ * row.size());
    const size_t slot = descending_ ? capacity_ - 1 - count_ : count_;
    std::copy(row.begin(), row.end(), rows_.begin() + static_cast<ptrdiff_t>(slot * row.size()));
    if (count_ == 0 || descending_) first_ = at;
    ++count_;
    next_ = descending_ ? at - row_bytes_ : at + row_bytes_;
    return count_ < capacity_ || flush();
  }

  // Writes the rows held; false when the write failed.
  bool flush() {
    if (count_ == 0) return true;
    const size_t row_floats = static_cast<size_t>(row_bytes_) / sizeof(float);
    const float* from = rows_.data() + (descending_ ? (capacity_ - count_) * row_floats : 0);
    const bool ok = out_.write_at(first_, from, count_ * static_cast<size_t>(row_bytes_));
    count_ = 0;
    return ok;
  }

 private:
  // Large enough that each write costs little, small enough to stay in the cache.
  static constexpr size_t kBatchBytes = 512 * 1024;
  ByteFile& out_;
  int64_t row_bytes_;
  size_t capacity_;
  bool descending_;
  std::vector<float> rows_;
  size_t count_ = 0;
  int64_t first_ = 0, next_ = 0;
};

class Converter {
 public:
  Converter(Ihdr& ih, Dhdr& dh) : ih_(ih), dh_(dh) {}

  int32_t run(const std::string& file, const fs::path& outfile, ConvertWindow& w);

 private:
  int32_t open_input(const std::string& file, const fs::path& outfile);
  int32_t check_size() const;
  // The farthest stored vector (1-based, file order) the window delivers.
  int32_t last_vector() const {
    const gridio::CellLayout& L = cells_.layout;
    if (L.columns) return L.east_first ? ih_[ih::NX] - ax_.first + 1 : ax_.last;
    return L.north_first ? ih_[ih::NY] - ay_.first + 1 : ay_.last;
  }
  int32_t read_vector(int32_t k, std::span<float> out) {
    return driver_->cells.read(cells_, k, out);
  }
  int32_t write_row(RowBatch& batch, int32_t out_row, std::span<const float> row);
  int32_t read_rows(std::vector<float>& vec, std::vector<float>& picked);

  Ihdr& ih_;
  Dhdr& dh_;
  const gridio::GridDriver* driver_ = nullptr;
  gridio::CellSource cells_;
  Axis ax_, ay_;
  Stats stats_;
  ByteFile out_;
  bool is_text_ = false;
  TempFile temp_;
  fs::path data_path_;
};

int32_t Converter::open_input(const std::string& file, const fs::path& outfile) {
  using gridio::CellStore;
  driver_ = gridio::find_grid_driver(ih_[ih::FORMAT]);
  const auto& cells = driver_ != nullptr ? driver_->cells : gridio::CellFormat{};
  bool expanded = false;
  if (cells.data_file != nullptr) {
    const auto data = cells.data_file(file);
    if (!data) return -1;
    data_path_ = *data;
  } else if (cells.compressed != nullptr && cells.compressed(ih_)) {
    // A compressed grid is always expanded first, so every caller gets REAL*4 rows.
    temp_.path = temp_file_name("", "unc_");
    if (!temp_.path) return -10902;
    if (same_file(to_path(file), outfile)) return -12;
    if (expand_compressed_grid(to_path(file), *temp_.path) != 0) return -10001;
    data_path_ = *temp_.path;
    expanded = true;
  } else {
    data_path_ = to_path(file);
  }
  const CellStore store = cells.store != nullptr ? cells.store(ih_) : CellStore::None;
  if (store == CellStore::None || cells.read == nullptr) return -11;
  is_text_ = store == CellStore::Text;
  if (is_text_) {
    if (!cells_.text.open(data_path_)) return -1;
  } else if (!cells_.bin.open(data_path_, ByteFile::Mode::Read)) {
    return expanded ? -10002 : -1;
  }
  cells_.ih = &ih_;
  cells_.dh = &dh_;
  cells_.layout = gridio::describe_cells(ih_, expanded);
  if (cells.layout != nullptr) cells.layout(ih_, cells_.layout);
  return 0;
}

// A grid must hold every stored vector the window delivers before its buffers
// are sized from the header's counts: a damaged or crafted header would otherwise ask
// for memory that no data backs.
int32_t Converter::check_size() const {
  if (is_text_) {
    // A text grid needs at least one byte for each value of one stored vector.
    std::error_code ec;
    const auto bytes = fs::file_size(data_path_, ec);
    return !ec && cells_.layout.length >= 0 && static_cast<uintmax_t>(cells_.layout.length) <= bytes
               ? 0
               : -1001;
  }
  const gridio::CellLayout& L = cells_.layout;
  const int32_t last = last_vector();
  if (L.raw_bytes < 0 || L.first < 0 || L.stride < 0 || L.interleave < 1 || L.band < 0)
    return gridio::kCellsShort;
  // Wide arithmetic: the counts are the file's own and may be anything.
  const __int128 at = L.first + (static_cast<__int128>(L.interleave) * (last - 1) + L.band) *
                                    static_cast<__int128>(L.stride);
  return at + L.raw_bytes <= cells_.bin.size() ? 0 : gridio::kCellsShort;
}

int32_t Converter::write_row(RowBatch& batch, int32_t out_row, std::span<const float> row) {
  // Output row 0 is the south row; the working grid is stored from the north.
  const int64_t at =
      geosoft::element_position(-2, GEOSOFT_HEADER, 4, ax_.count(), ay_.count(), out_row + 1, 1) -
      1;
  return batch.put(at, row) ? 0 : CONVERT_WRITE_FAILED;
}

// The row loop of row-stored input. A failure still leaves every row delivered before
// it written.
int32_t Converter::read_rows(std::vector<float>& vec, std::vector<float>& picked) {
  const gridio::CellLayout& L = cells_.layout;
  const int32_t ny = ih_[ih::NY], nxo = ax_.count();
  // Rows from the south land ever further up the file.
  RowBatch batch(out_, static_cast<size_t>(nxo), !L.north_first);
  for (int32_t r = 1; r <= ny; ++r) {
    const int32_t y = L.north_first ? ny - r + 1 : r;
    const bool wanted = ay_.delivers(y);
    if (!wanted && !is_text_) continue;
    if (int32_t rc = read_vector(r, vec); rc != 0) {
      batch.flush();
      return rc;
    }
    if (!wanted) continue;
    std::span<const float> row(vec.data() + (ax_.first - 1), static_cast<size_t>(nxo));
    if (ax_.step > 1) {
      for (int32_t i = 0; i < nxo; ++i)
        picked[static_cast<size_t>(i)] = vec[static_cast<size_t>(ax_.first - 1 + i * ax_.step)];
      row = picked;
    }
    stats_.add(row);
    if (int32_t rc = write_row(batch, ay_.out_index(y), row); rc != 0) return rc;
  }
  return batch.flush() ? 0 : CONVERT_WRITE_FAILED;
}

int32_t Converter::run(const std::string& file, const fs::path& outfile, ConvertWindow& w) {
  if (file.empty() || is_image_format(ih_[ih::FORMAT])) return -1;
  const int32_t nx = ih_[ih::NX], ny = ih_[ih::NY];
  if (nx < 1 || ny < 1 || !(dh_[dh::DX] > 0) || !(dh_[dh::DY] > 0)) return -1;

  if (w.xstep < 1 || w.ystep < 1) {
    ax_ = {1, nx, 1};
    ay_ = {1, ny, 1};
    w.xstep = w.ystep = 1;
    w.xmin = dh_[dh::X0];
    w.xmax = dh_[dh::X1];
    w.ymin = dh_[dh::Y0];
    w.ymax = dh_[dh::Y1];
  } else if (!window_axis(w.xmin, w.xmax, dh_[dh::X0], dh_[dh::X1], dh_[dh::DX], nx, w.xstep,
                          ax_) ||
             !window_axis(w.ymin, w.ymax, dh_[dh::Y0], dh_[dh::Y1], dh_[dh::DY], ny, w.ystep,
                          ay_)) {
    return -1;
  }
  const int32_t nxo = ax_.count(), nyo = ay_.count();
  const double x_first = (ax_.first - 1) * dh_[dh::DX] + dh_[dh::X0];
  const double x_last = (ax_.last - 1) * dh_[dh::DX] + dh_[dh::X0];
  const double y_first = (ay_.first - 1) * dh_[dh::DY] + dh_[dh::Y0];
  const double y_last = (ay_.last - 1) * dh_[dh::DY] + dh_[dh::Y0];

  if (int32_t rc = open_input(file, outfile); rc != 0) return rc;
  if (int32_t rc = check_size(); rc != 0) return rc;
  // Every stored vector from the first delivered one to the last is read in file order.
  if ((cells_.layout.columns ? ax_.step : ay_.step) == 1) cells_.read_ahead_last = last_vector();

  std::vector<float> vec, picked;
  std::unique_ptr<float[]> whole;
  try {
    vec.resize(static_cast<size_t>(cells_.layout.length));
    picked.resize(static_cast<size_t>(cells_.layout.columns ? nyo : nxo));
    if (!is_text_) cells_.raw.resize(static_cast<size_t>(cells_.layout.raw_bytes));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  const gridio::CellLayout& L = cells_.layout;
  if (L.columns) {
    whole = try_alloc_work<float>(static_cast<size_t>(nxo) * static_cast<size_t>(nyo));
    if (!whole) return -1;
    std::fill_n(whole.get(), static_cast<size_t>(nxo) * nyo, DUMMY_R4);
  }

  // The output may not be the input (or its ER Mapper data): it would be cut while read.
  if (same_file(to_path(file), outfile) || same_file(data_path_, outfile)) return -12;
  if (!out_.open(outfile, ByteFile::Mode::Create)) return -12;
  geosoft::Header header;
  header.es = 4;
  header.sf = 2;
  header.ne = nxo;
  header.nv = nyo;
  header.kx = -2;
  header.x0 = x_first;
  header.y0 = y_first;
  header.de = w.xstep * dh_[dh::DX];
  header.dv = w.ystep * dh_[dh::DY];
  if (!geosoft::write_header(out_, header)) return CONVERT_WRITE_FAILED;
  if (is_text_)
    if (driver_->cells.skip_header != nullptr)
      if (int32_t rc = driver_->cells.skip_header(cells_.text, ih_); rc != 0) return rc;
  dh_[dh::ZMIN] = dh_[dh::HIST_LO] = 1.0E32;
  dh_[dh::ZMAX] = dh_[dh::HIST_HI] = -1.0E32;

  if (!L.columns) {
    if (int32_t rc = read_rows(vec, picked); rc != 0) return rc;
  } else {
    for (int32_t c = 1; c <= nx; ++c) {
      const int32_t x = L.east_first ? nx - c + 1 : c;
      const bool wanted = ax_.delivers(x);
      if (!wanted && !is_text_) continue;
      if (int32_t rc = read_vector(c, vec); rc != 0) return rc;
      if (!wanted) continue;
      const int32_t col = ax_.out_index(x);
      for (int32_t j = 0; j < nyo; ++j) {
        const float v = vec[static_cast<size_t>(ay_.first - 1 + j * ay_.step)];
        picked[static_cast<size_t>(j)] = v;
        whole[static_cast<size_t>(nyo - 1 - j) * nxo + col] = v;
      }
      stats_.add(picked);
    }
    if (!out_.write_at(GEOSOFT_HEADER, whole.get(), static_cast<size_t>(nxo) * nyo * sizeof(float)))
      return CONVERT_WRITE_FAILED;
  }

  // Statistics into DHDR and the written header.
  float zmean = 0;
  if (stats_.values > 0) {
    dh_[dh::ZMIN] = stats_.min;
    dh_[dh::ZMAX] = stats_.max;
    const double mean = stats_.grid_mean();
    dh_[dh::MEAN] = mean;
    dh_[dh::STDDEV] = std::fabs(mean) < static_cast<double>(1.0E18f)
                          ? std::sqrt(std::max(0.0, stats_.m2 / static_cast<double>(stats_.values)))
                          : 0.0;
    zmean = static_cast<float>(mean);
  }
  const float zmin = static_cast<float>(dh_[dh::ZMIN]), zmax = static_cast<float>(dh_[dh::ZMAX]);
  const double zvar = dh_[dh::STDDEV];
  if (!out_.write_at(160, &zmin, 4) || !out_.write_at(164, &zmax, 4) ||
      !out_.write_at(172, &zmean, 4) || !out_.write_at(176, &zvar, 8))
    return CONVERT_WRITE_FAILED;

  ih_[ih::NX_OUT] = nxo;
  ih_[ih::NY_OUT] = nyo;
  ih_[ih::VALID] = static_cast<int32_t>(stats_.values);
  ih_[ih::DUMMIES] = static_cast<int32_t>(stats_.dummies);
  dh_[dh::OUT_X0] = x_first;
  dh_[dh::OUT_X1] = x_last;
  dh_[dh::OUT_Y0] = y_first;
  dh_[dh::OUT_Y1] = y_last;
  dh_[dh::OUT_DX] = w.xstep * dh_[dh::DX];
  dh_[dh::OUT_DY] = w.ystep * dh_[dh::DY];
  return 0;
}

}  // namespace

int32_t convert_to_working_grid(const fs::path& file, const fs::path& outfile, Ihdr& ihdr,
                                Dhdr& dhdr, ConvertWindow& window) {
  Converter c(ihdr, dhdr);
  return c.run(file.string(), outfile, window);
}

}  // namespace qel
