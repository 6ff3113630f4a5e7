#include "gridio/grid_convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "common/byte_file.h"
#include "common/work_memory.h"
#include "gridio/compressed_grid.h"
#include "gridio/byte_order.h"
#include "gridio/convert_values.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"
#include "gridio/header_reader.h"
#include "gridio/header_util.h"
#include "gridio/text_grid_readers.h"

namespace qel {

namespace {

namespace fs = std::filesystem;

constexpr int64_t GEOSOFT_HEADER = geosoft::HEADER_BYTES;
constexpr double SCALE_THRESHOLD = 1.0E-6;

enum Format : int32_t {
  ERMAPPER = 1,
  GEOSOFT = 2,
  GXF = 3,
  PCI = 4,
  BIL = 5,
  BIP = 6,
  DOLLAR_GRID = 7,
  ARCINFO = 9,
  GEOPAK = 12,
  SURFER6 = 13,
  SRTM3 = 16,
  SRTM1 = 17,
  ZMAP = 24,
  GEODYSY = 25,
};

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

// The ER Mapper data file beside its header: the header's name without extension,
// else that base with ".erm", else with ".dat".
std::optional<fs::path> ermapper_data_file(const std::string& header) {
  const size_t slash = header.find_last_of("/\\");
  const size_t dot = header.find_last_of('.');
  const std::string base = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                               ? header.substr(0, dot)
                               : header;
  for (const char* ext : {"", ".erm", ".dat"})
    if (auto p = gridio::find_side_file(to_path(base + ext))) return p;
  return std::nullopt;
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

// Running statistics of the delivered values, in double precision.
struct Stats {
  int64_t values = 0, dummies = 0;
  double min = 0, max = 0, mean = 0, m2 = 0;
  void add(float v) {
    if (is_dummy(v)) {
      ++dummies;
      return;
    }
    const double x = v;
    if (values == 0) min = max = x;
    min = std::min(min, x);
    max = std::max(max, x);
    ++values;
    const double delta = x - mean;
    mean += delta / static_cast<double>(values);
    m2 += delta * (x - mean);
  }
};

// What the stored vectors look like and how they become single reals.
struct Layout {
  int32_t format = 0;
  int32_t es = 0;                 // bytes per element
  bool reversed = false;          // bytes of each element most significant first
  int32_t type = 0;               // IHDR(7)
  bool columns = false;           // column-stored
  bool north_first = false;       // rows: first stored row is the north row
  bool east_first = false;        // rows run east to west / first column is the east one
  bool runs_north_south = false;  // columns run north to south
  int32_t length = 0;             // elements per stored vector
  int64_t first = 0;              // 0-based offset of the first vector's first element
  int64_t stride = 0;             // bytes between stored vectors
  int64_t raw_bytes = 0;          // bytes of one stored vector
};

Layout describe(const Ihdr& ih, bool expanded) {
  Layout L;
  L.format = ih[ih::FORMAT];
  const int32_t s = ih[ih::SENSE];
  L.columns = s == -1 || s == 2 || s == -3 || s == 4;
  if (L.columns) {
    L.east_first = s == -3 || s == 4;
    L.runs_north_south = s == 2 || s == -3;
  } else {
    L.north_first = s == -2 || s == 3;
    L.east_first = !(s == 1 || s == -2);
  }
  L.es = std::abs(ih[ih::ELEMENT_SIZE]);
  if (expanded) L.es &= 0xFF;
  L.reversed = ih[ih::ELEMENT_SIZE] < 0 && !expanded;
  L.type = ih[ih::NUMBER_TYPE];
  L.length = L.columns ? ih[ih::NY] : ih[ih::NX];
  if (L.format == GEOPAK) {
    L.es = 2;
    L.raw_bytes = 2 * (static_cast<int64_t>(L.length) + (L.length - 1) / 64 + 1);
  } else {
    L.raw_bytes = static_cast<int64_t>(L.length) * L.es;
  }
  L.stride = L.raw_bytes;
  if (L.format == GEOSOFT || L.format == SRTM3 || L.format == SRTM1)
    L.stride += static_cast<int64_t>(ih[ih::PREFIX]) + ih[ih::SUFFIX];
  L.first = static_cast<int64_t>(ih[ih::DATA_OFFSET]) + ih[ih::PREFIX];
  if (L.format == ERMAPPER) {
    L.first = ih[ih::DATA_OFFSET];
    L.stride = L.raw_bytes;
  }
  return L;
}

template <typename T>
T load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

float finite_or_dummy(double v) {
  const float f = static_cast<float>(v);
  return std::isfinite(f) ? f : DUMMY_R4;
}

// One stored binary vector into single reals, in stored order.
void decode_binary(const Layout& L, uint8_t* raw, std::span<float> out) {
  const size_t n = out.size();
  if (L.format == GEOPAK) {
    // One word that is not a value precedes every group of 64 values.
    for (size_t i = 0; i < n; ++i) {
      uint8_t* p = raw + 2 * (i + i / 64 + 1);
      if (L.reversed) std::swap(p[0], p[1]);
      out[i] = load<int16_t>(p);
    }
    return;
  }
  const bool vulcan = L.es == 8 && L.type == 4;
  if (L.reversed && L.es > 1 && !vulcan)
    reverse_each(raw, static_cast<int64_t>(n), static_cast<size_t>(L.es));
  const bool is_signed = L.type != 0;
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* p = raw + i * static_cast<size_t>(L.es);
    switch (L.es) {
      case 8: {
        // Vulcan cells are binary64 values least significant byte first.
        const double d = vulcan ? decode_binary64(p, false) : load<double>(p);
        if (vulcan)
          out[i] = (std::isnan(d) || d <= -1.0E8) ? DUMMY_R4 : finite_or_dummy(d);
        else
          out[i] = (!std::isfinite(d) || d < -1.0E32) ? DUMMY_R4 : finite_or_dummy(d);
        break;
      }
      case 4:
        if (L.type == 2) {
          const float f = load<float>(p);
          out[i] = std::isfinite(f) ? f : DUMMY_R4;
        } else {
          out[i] = is_signed ? static_cast<float>(load<int32_t>(p))
                             : static_cast<float>(load<uint32_t>(p));
        }
        break;
      case 2:
        if (L.type == gridio::kSignedMagnitude)  // DTED elevations
          out[i] = static_cast<float>(gridio::decode_signed_magnitude16(load<uint16_t>(p)));
        else
          out[i] = is_signed ? static_cast<float>(load<int16_t>(p))
                             : static_cast<float>(load<uint16_t>(p));
        break;
      default:
        out[i] =
            is_signed ? static_cast<float>(static_cast<int8_t>(p[0])) : static_cast<float>(p[0]);
        break;
    }
  }
}

void map_dummies(std::span<float> v, double dummy) {
  const double tol = dummy_tolerance(dummy);
  for (float& x : v)
    if (near_dummy(x, dummy, tol)) x = DUMMY_R4;
}

void non_finite_to_dummy(std::span<float> v) {
  for (float& x : v)
    if (!std::isfinite(x)) x = DUMMY_R4;
}

void scale(std::span<float> v, double base, double mult) {
  if (!(std::fabs(mult - 1.0) > SCALE_THRESHOLD || std::fabs(base) > SCALE_THRESHOLD)) return;
  for (float& x : v)
    if (x > DUMMY_LIMIT) x = scaled_value(x, base, mult);
}

class Converter {
 public:
  Converter(Ihdr& ih, Dhdr& dh) : ih_(ih), dh_(dh) {}

  int32_t run(const std::string& file, const fs::path& outfile, ConvertWindow& w);

 private:
  int32_t open_input(const std::string& file, const fs::path& outfile);
  int64_t vector_offset(int32_t k) const;
  bool binary_vectors_fit(int32_t n) const;
  bool text_vector_fits() const;
  int32_t read_vector(int32_t k, std::span<float> out);
  int32_t write_row(int32_t out_row, std::span<const float> row);
  int32_t finish();

  Ihdr& ih_;
  Dhdr& dh_;
  Layout L_;
  Axis ax_, ay_;
  Stats stats_;
  ByteFile in_, out_;
  TextGridReader text_;
  bool is_text_ = false;
  TempFile temp_;
  fs::path data_path_;
  std::vector<uint8_t> raw_;
  std::vector<int64_t> gxf_;
  std::string dollar_;
};

int32_t Converter::open_input(const std::string& file, const fs::path& outfile) {
  const int32_t fmt = ih_[ih::FORMAT];
  const int32_t es = ih_[ih::ELEMENT_SIZE];
  bool expanded = false;
  if (fmt == ERMAPPER) {
    const auto data = ermapper_data_file(file);
    if (!data) return -1;
    data_path_ = *data;
  } else if (fmt == GEOSOFT && ih_[ih::DATA_OFFSET] == 512 && es < 0) {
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
  const bool binary = fmt == GEOSOFT || fmt == 8 || fmt == 10 || fmt == 11 || fmt == GEOPAK ||
                      fmt == 14 || (fmt >= 16 && fmt <= 23) || fmt == GEODYSY || fmt == ERMAPPER ||
                      (fmt == SURFER6 && es >= 2);
  is_text_ = fmt == GXF || fmt == DOLLAR_GRID || fmt == ARCINFO || fmt == ZMAP ||
             (fmt == SURFER6 && es == 1);
  if (!binary && !is_text_) return -11;
  if (is_text_) {
    if (!text_.open(data_path_)) return -1;
  } else if (!in_.open(data_path_, ByteFile::Mode::Read)) {
    return expanded ? -10002 : -1;
  }
  L_ = describe(ih_, expanded);
  return 0;
}

// 0-based byte offset of stored vector k (1-based, file order) of a binary layout.
int64_t Converter::vector_offset(int32_t k) const {
  if (L_.format == ERMAPPER)
    return L_.first +
           (static_cast<int64_t>(ih_[ih::BANDS]) * (k - 1) + ih_[ih::BAND] - 1) * L_.stride;
  return L_.first + static_cast<int64_t>(k - 1) * L_.stride;
}

// Whether the binary input holds stored vectors 1 to n whole. Worked in 128 bits, since
// the counts are the file's own and may be anything.
bool Converter::binary_vectors_fit(int32_t n) const {
  if (n < 1 || L_.raw_bytes < 0 || L_.stride < 0) return false;
  const __int128 band = L_.format == ERMAPPER ? ih_[ih::BAND] - 1 : 0;
  const __int128 vectors = L_.format == ERMAPPER ? __int128{ih_[ih::BANDS]} * (n - 1) : n - 1;
  const __int128 end = __int128{L_.first} + (vectors + band) * L_.stride + L_.raw_bytes;
  return L_.first >= 0 && end <= in_.size();
}

// Whether the text input has at least one byte for each value of one stored vector.
bool Converter::text_vector_fits() const {
  std::error_code ec;
  const auto bytes = fs::file_size(data_path_, ec);
  return !ec && L_.length >= 0 && static_cast<uintmax_t>(L_.length) <= bytes;
}

// Reads stored vector k (1-based, file order) into out as single reals running west
// to east (rows) or south to north (columns), missing values -1.0E32, scaled.
int32_t Converter::read_vector(int32_t k, std::span<float> out) {
  const double dummy = dh_[dh::DUMMY], base = dh_[dh::BASE], mult = dh_[dh::MULT];
  const bool reverse = L_.columns ? L_.runs_north_south : L_.east_first;
  const int32_t status = -1000 - k;
  if (!is_text_) {
    if (!in_.read_at(vector_offset(k), raw_.data(), static_cast<size_t>(L_.raw_bytes)))
      return -3000;
    decode_binary(L_, raw_.data(), out);
    if (L_.columns && L_.runs_north_south) std::reverse(out.begin(), out.end());
    if (!L_.columns && L_.east_first && L_.format != ERMAPPER) std::reverse(out.begin(), out.end());
    map_dummies(out, dummy);
    if (L_.format != ERMAPPER) scale(out, base, mult);
    return 0;
  }
  switch (L_.format) {
    case DOLLAR_GRID: {
      const int32_t w = std::abs(ih_[ih::ELEMENT_SIZE]);
      if (read_dollar_grid_row(text_.lines(), ih_[ih::DATA_OFFSET], w, L_.length, dollar_) != 0)
        return status;
      for (size_t i = 0; i < out.size(); ++i)
        out[i] = decode_dollar_grid_value(std::string_view(dollar_).substr(i * w, w), base, mult);
      return 0;
    }
    case ZMAP: {
      if (int32_t rc = text_.read_zmap_column(ih_, dh_, out, k); rc != 0) return rc;
      if (reverse) std::reverse(out.begin(), out.end());
      map_dummies(out, dummy);
      scale(out, base, mult);
      return 0;
    }
    default:
      break;
  }
  if (L_.format == GXF && ih_[ih::ELEMENT_SIZE] >= 1) {
    gxf_.resize(out.size());
    if (read_gxf_compressed_row(text_.lines(), ih_[ih::ELEMENT_SIZE], gxf_) != 0) return status;
    for (size_t i = 0; i < out.size(); ++i)
      out[i] = gxf_[i] < 0 ? DUMMY_R4 : static_cast<float>(gxf_[i]);
    if (reverse) std::reverse(out.begin(), out.end());
    if (L_.columns) map_dummies(out, dummy);
    scale(out, base, mult);
    return 0;
  }
  // Plain numbers: ArcInfo ASCII, Surfer ASCII, plain GXF.
  if (!text_.read_list(out)) return status;
  non_finite_to_dummy(out);
  if (reverse) std::reverse(out.begin(), out.end());
  map_dummies(out, dummy);
  scale(out, base, mult);
  return 0;
}

int32_t Converter::write_row(int32_t out_row, std::span<const float> row) {
  // Output row 0 is the south row; the working grid is stored from the north.
  const int64_t at =
      geosoft::element_position(-2, GEOSOFT_HEADER, 4, ax_.count(), ay_.count(), out_row + 1, 1) -
      1;
  return out_.write_at(at, row.data(), row.size_bytes()) ? 0 : CONVERT_WRITE_FAILED;
}

int32_t Converter::run(const std::string& file, const fs::path& outfile, ConvertWindow& w) {
  const int32_t fmt = ih_[ih::FORMAT];
  if (file.empty() || fmt == PCI || fmt == BIL || fmt == BIP) return -1;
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
  // Counts come from the header: buffers are sized from them only once the file is seen
  // to hold what they claim, else the first read's own failure is reported now.
  // Column-stored grids are gathered whole, so every column must be there.
  if (!is_text_ && !binary_vectors_fit(L_.columns ? nx : 1)) return -3000;
  if (is_text_ && !text_vector_fits()) return -1001;

  std::vector<float> vec;
  std::unique_ptr<float[]> whole;
  try {
    vec.resize(static_cast<size_t>(L_.length));
    if (!is_text_) raw_.resize(static_cast<size_t>(L_.raw_bytes));
  } catch (const std::bad_alloc&) {
    return -1;
  }
  if (L_.columns) {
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
    if (int32_t rc = text_.skip_header(ih_); rc != 0) return rc;
  dh_[dh::ZMIN] = dh_[dh::HIST_LO] = 1.0E32;
  dh_[dh::ZMAX] = dh_[dh::HIST_HI] = -1.0E32;

  std::vector<float> picked;
  if (!L_.columns) {
    picked.resize(static_cast<size_t>(nxo));
    for (int32_t r = 1; r <= ny; ++r) {
      const int32_t y = L_.north_first ? ny - r + 1 : r;
      const bool wanted = ay_.delivers(y);
      if (!wanted && !is_text_) continue;
      if (int32_t rc = read_vector(r, vec); rc != 0) return rc;
      if (!wanted) continue;
      for (int32_t i = 0; i < nxo; ++i) {
        picked[static_cast<size_t>(i)] = vec[static_cast<size_t>(ax_.first - 1 + i * ax_.step)];
        stats_.add(picked[static_cast<size_t>(i)]);
      }
      if (int32_t rc = write_row(ay_.out_index(y), picked); rc != 0) return rc;
    }
  } else {
    for (int32_t c = 1; c <= nx; ++c) {
      const int32_t x = L_.east_first ? nx - c + 1 : c;
      const bool wanted = ax_.delivers(x);
      if (!wanted && !is_text_) continue;
      if (int32_t rc = read_vector(c, vec); rc != 0) return rc;
      if (!wanted) continue;
      const int32_t col = ax_.out_index(x);
      for (int32_t j = 0; j < nyo; ++j) {
        const float v = vec[static_cast<size_t>(ay_.first - 1 + j * ay_.step)];
        stats_.add(v);
        whole[static_cast<size_t>(nyo - 1 - j) * nxo + col] = v;
      }
    }
    if (!out_.write_at(GEOSOFT_HEADER, whole.get(), static_cast<size_t>(nxo) * nyo * sizeof(float)))
      return CONVERT_WRITE_FAILED;
  }

  // Statistics into DHDR and the written header.
  float zmean = 0;
  if (stats_.values > 0) {
    dh_[dh::ZMIN] = stats_.min;
    dh_[dh::ZMAX] = stats_.max;
    dh_[dh::MEAN] = stats_.mean;
    dh_[dh::STDDEV] = std::fabs(stats_.mean) < static_cast<double>(1.0E18f)
                          ? std::sqrt(std::max(0.0, stats_.m2 / static_cast<double>(stats_.values)))
                          : 0.0;
    zmean = static_cast<float>(stats_.mean);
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
