#include "render/shading_derivatives.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <system_error>
#include <vector>

#include "base/temp_names.h"
#include "common/byte_file.h"
#include "common/dummy_values.h"
#include "common/work_memory.h"
#include "gridio/grid_format.h"
#include "render/work_grid_access.h"

namespace qel::render {

namespace {

constexpr double kStep = 0.004884005;

// A uniquely named file made beside `near` (or in the temporary folder); removed by
// the destructor unless kept.
class TempFile {
 public:
  bool create(const std::filesystem::path& folder, const std::string& stem) {
    const auto made = kestrine::base::make_unique_file(folder, stem + ".", "");
    if (!made) return false;
    // A unique file is made private; the finished output gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::chmod(made->c_str(), 0666 & ~mask);
    path_ = *made;
    return file.open(path_, ByteFile::Mode::Update);
  }
  ~TempFile() { discard(); }
  void discard() {
    file.close();
    if (!path_.empty()) {
      std::error_code ec;
      std::filesystem::remove(path_, ec);
      path_.clear();
    }
  }
  bool keep_as(const std::filesystem::path& target) {
    file.close();
    std::error_code ec;
    std::filesystem::rename(path_, target, ec);
    if (ec) return false;
    path_.clear();
    return true;
  }
  ByteFile file;

 private:
  std::filesystem::path path_;
};

// The derivative rows: whole grids in memory, or one row each spilled to a scratch file.
class SlopeStore {
 public:
  bool init(int32_t nc, int32_t nr) {
    nc_ = nc;
    const size_t cells = static_cast<size_t>(nc) * static_cast<size_t>(nr);
    dx_ = try_alloc_work<float>(cells);
    dy_ = dx_ ? try_alloc_work<float>(cells) : nullptr;
    if (dx_ && dy_) {
      in_memory_ = true;
      return true;
    }
    dx_.reset();
    dy_.reset();
    in_memory_ = false;
    dx_ = try_alloc_work<float>(static_cast<size_t>(nc));
    dy_ = try_alloc_work<float>(static_cast<size_t>(nc));
    return dx_ && dy_ && scratch_.create(kestrine::base::temp_folder(), "qelsun");
  }
  bool in_memory() const { return in_memory_; }
  float* dx(int32_t i) { return dx_.get() + (in_memory_ ? static_cast<size_t>(i) * nc_ : 0); }
  float* dy(int32_t i) { return dy_.get() + (in_memory_ ? static_cast<size_t>(i) * nc_ : 0); }
  // Scratch form: append row i after filling, fetch row i in the order written.
  bool store(int32_t i) {
    if (in_memory_) return true;
    return scratch_.file.write(dx(i), static_cast<size_t>(nc_) * 4) &&
           scratch_.file.write(dy(i), static_cast<size_t>(nc_) * 4);
  }
  void rewind() { scratch_.file.seek(0); }
  bool fetch(int32_t i) {
    if (in_memory_) return true;
    return scratch_.file.read(dx(i), static_cast<size_t>(nc_) * 4) &&
           scratch_.file.read(dy(i), static_cast<size_t>(nc_) * 4);
  }

 private:
  int32_t nc_ = 0;
  bool in_memory_ = false;
  std::unique_ptr<float[]> dx_, dy_;
  TempFile scratch_;
};

int64_t round_away(double x) { return static_cast<int64_t>(std::lround(x)); }

}  // namespace

const std::array<int16_t, 4096>& slope_shade_table() {
  static const std::array<int16_t, 4096> table = [] {
    std::array<int16_t, 4096> t{};
    for (int k = 0; k < 4096; ++k) {
      const double x = k * kStep - 10.0;
      const double z = 10.0 *
                       (x > 0   ? 1.0
                        : x < 0 ? -1.0
                                : 0.0) *
                       std::pow(std::fabs(x / 10.0), 0.75);
      const double e = (1.0 + std::asin(-z / std::sqrt(1.0 + z * z)) / 1.5708) * 127.0 + 1.0;
      t[static_cast<size_t>(k)] = static_cast<int16_t>(std::clamp(static_cast<int>(e), 1, 255));
    }
    return t;
  }();
  return table;
}

int16_t shade_code(double u) {
  u = std::clamp(u, -1.0, 1.0);
  const int k = std::clamp(static_cast<int>((10.0 * u + 10.0) / kStep), 0, 4095);
  return slope_shade_table()[static_cast<size_t>(k)];
}

int32_t grddrv(const std::string& infile, const Ihdr& ih, const Dhdr& dh,
               const std::string& outfile) {
  if (infile.empty() || outfile.empty() || ih[ih::FORMAT] != GRID_FORMAT_GEOSOFT) return -1;
  const int32_t nc = ih[ih::NX], nr = ih[ih::NY];
  if (nc < 1 || nr < 1 || ih[ih::ELEMENT_SIZE] != 4) return -1;
  const double cw = dh[dh::DX], ch = dh[dh::DY];

  ByteFile in;
  if (!in.open(to_path(infile), ByteFile::Mode::Read)) return -1;
  if (in.size() < ih[ih::DATA_OFFSET] + static_cast<int64_t>(nc) * nr * 4) return -1;
  const std::filesystem::path out_path = to_path(outfile);
  {
    std::error_code ec;
    if (std::filesystem::exists(out_path, ec) &&
        std::filesystem::equivalent(out_path, to_path(infile), ec))
      return -1;
  }
  // Written under a temporary name and renamed at the end, so that a failed run never
  // leaves a partial file for the viewer to reuse.
  TempFile out;
  std::filesystem::path folder = out_path.parent_path();
  if (folder.empty()) folder = ".";
  if (!out.create(folder, out_path.filename().string())) return -1;
  WorkHeader hdr;
  hdr.es = 2, hdr.sf = 0, hdr.ne = 2 * nc, hdr.nv = nr, hdr.kx = -2;
  hdr.x0 = dh[dh::X0], hdr.y0 = dh[dh::Y0], hdr.de = cw * 0.5, hdr.dv = ch;
  if (!write_work_header(out.file, hdr)) return -1;

  SlopeStore slopes;
  if (!slopes.init(nc, nr)) return -1;

  const double dummy = dh[dh::DUMMY];
  const float dummy4 = static_cast<float>(dummy);
  const double tol = dummy_tolerance(dummy);
  auto valid = [&](float v) {
    return std::isfinite(v) && std::fabs(static_cast<double>(v) - dummy) > tol && v > -1.0E30f;
  };
  auto not_dummy = [&](float v) { return std::fabs(static_cast<double>(v) - dummy) > tol; };

  // Window rows with a dummy column on each side: south (w1), current (w2), north (w3).
  const size_t width = static_cast<size_t>(nc) + 2;
  std::vector<float> w1(width, dummy4), w2(width, dummy4), w3(width, dummy4);
  auto read_row = [&](int32_t row_south0, std::vector<float>& w) {
    return in.read_at(work_row_offset(ih, row_south0), w.data() + 1, static_cast<size_t>(nc) * 4);
  };
  if (!read_row(nr - 1, w1)) return -1;
  w2 = w1;
  std::vector<uint16_t> code(static_cast<size_t>(nc));
  double raw_scale = 0.0;
  for (int32_t i = 0; i < nr; ++i) {  // i counted from the north, 0-based
    w3.swap(w2);
    w2.swap(w1);
    if (i < nr - 1) {
      if (!read_row(nr - 2 - i, w1)) return -1;
    } else {
      std::fill(w1.begin(), w1.end(), dummy4);
    }
    float* dx = slopes.dx(i);
    float* dy = slopes.dy(i);
    std::fill(dx, dx + nc, dummy4);
    std::fill(dy, dy + nc, dummy4);
    for (int32_t j = 0; j < nc; ++j) {
      const size_t c = static_cast<size_t>(j) + 1;  // window column of grid column j
      auto group = [&](size_t col) {
        if (col == 0 || col == width - 1) return 0u;
        return (valid(w1[col]) ? 1u : 0u) | (valid(w2[col]) ? 2u : 0u) | (valid(w3[col]) ? 4u : 0u);
      };
      code[static_cast<size_t>(j)] =
          static_cast<uint16_t>(group(c + 1) | group(c) << 3 | group(c - 1) << 6);
    }
    for (int32_t j = 0; j < nc; ++j) {
      const uint32_t k = code[static_cast<size_t>(j)];
      if ((k & 16u) == 0) continue;
      const size_t c = static_cast<size_t>(j) + 1;
      auto has = [&](uint32_t mask) { return (k & mask) == mask; };
      float sx, sy;
      if (has(511)) {
        const float ex =
            (w1[c + 1] - w1[c - 1]) + (w2[c + 1] - w2[c - 1]) + (w3[c + 1] - w3[c - 1]);
        const float ny = (w3[c - 1] - w1[c - 1]) + (w3[c] - w1[c]) + (w3[c + 1] - w1[c + 1]);
        sx = static_cast<float>(static_cast<double>(ex) / cw / 6.0);
        sy = static_cast<float>(static_cast<double>(ny) / ch / 6.0);
      } else if (has(186)) {
        sx = static_cast<float>(static_cast<double>(w2[c + 1] - w2[c - 1]) / cw * 0.5);
        sy = static_cast<float>(static_cast<double>(w3[c] - w1[c]) / ch * 0.5);
      } else if (has(27)) {
        sx = static_cast<float>(static_cast<double>(w2[c + 1] - w2[c]) / cw);
        sy = static_cast<float>(static_cast<double>(w2[c] - w1[c]) / ch);
      } else if (has(54)) {
        sx = static_cast<float>(static_cast<double>(w2[c + 1] - w2[c]) / cw);
        sy = static_cast<float>(static_cast<double>(w3[c] - w2[c]) / ch);
      } else if (has(216)) {
        sx = static_cast<float>(static_cast<double>(w2[c] - w2[c - 1]) / cw);
        sy = static_cast<float>(static_cast<double>(w2[c] - w1[c]) / ch);
      } else if (has(432)) {
        sx = static_cast<float>(static_cast<double>(w2[c] - w2[c - 1]) / cw);
        sy = static_cast<float>(static_cast<double>(w3[c] - w2[c]) / ch);
      } else {
        continue;
      }
      if (!std::isfinite(sx) || !std::isfinite(sy)) continue;
      dx[j] = sx;
      dy[j] = sy;
      raw_scale = std::max(
          {raw_scale, std::fabs(static_cast<double>(sx)), std::fabs(static_cast<double>(sy))});
    }
    if (!slopes.store(i)) return -1;
  }

  // Slope scale: the 99 % point of the slope magnitudes should fall in the upper half
  // of the shading range without saturating it; one adjustment at most.
  double scale = raw_scale < 1.0E-8 ? 1.0 : raw_scale;
  for (int pass = 0; pass < 2; ++pass) {
    std::vector<int64_t> bins(2049, 0);  // 1-based
    slopes.rewind();
    const double f = 2048.0 / scale;
    int64_t samples = 0;
    for (int32_t i = 0; i < nr; ++i) {
      if (!slopes.fetch(i)) return -1;
      const float* dx = slopes.dx(i);
      const float* dy = slopes.dy(i);
      for (int32_t j = 0; j < nc; ++j) {
        if (!valid(dx[j]) || !valid(dy[j])) continue;
        ++bins[static_cast<size_t>(
            std::clamp<int64_t>(round_away(std::fabs(dx[j] * f) + 1.0), 1, 2048))];
        ++bins[static_cast<size_t>(
            std::clamp<int64_t>(round_away(std::fabs(dy[j] * f) + 1.0), 1, 2048))];
        samples += 2;
      }
    }
    if (samples == 0) break;
    const double w = samples <= 32000 ? 1.0 : 32000.0 / static_cast<double>(samples);
    int64_t cum = 0;
    for (int b = 1; b <= 2048; ++b) {
      cum += round_away(w * static_cast<double>(bins[static_cast<size_t>(b)]));
      bins[static_cast<size_t>(b)] = cum;
    }
    const double total = static_cast<double>(bins[2048]);
    if (total <= 0) break;
    int j = 1;
    while (j < 2047 && static_cast<double>(bins[static_cast<size_t>(j)]) / total < 0.99) ++j;
    if (pass == 1 || !(scale > 0)) break;
    if (j < 1024)
      scale = scale * j / 2048.0;
    else if (j >= 2041)
      scale = scale / 0.8;
    else
      break;
  }

  // Output, north row first.
  slopes.rewind();
  std::vector<int16_t> record(static_cast<size_t>(2 * nc));
  for (int32_t i = 0; i < nr; ++i) {
    if (!slopes.fetch(i)) return -1;
    const float* dx = slopes.dx(i);
    const float* dy = slopes.dy(i);
    for (int32_t j = 0; j < nc; ++j) {
      int16_t cx = 0, cy = 0;
      if (not_dummy(dx[j]) && not_dummy(dy[j])) {
        cx = shade_code(dx[j] / scale);
        cy = shade_code(dy[j] / scale);
      }
      record[static_cast<size_t>(j)] = cx;
      record[static_cast<size_t>(j + nc)] = cy;
    }
    if (!out.file.write_at(512 + 4 * static_cast<int64_t>(nc) * i, record.data(),
                           record.size() * 2))
      return -1;
  }
  if (!out.keep_as(out_path)) return -1;
  return 0;
}

}  // namespace qel::render
