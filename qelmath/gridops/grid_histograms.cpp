#include "gridops/grid_histograms.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "common/byte_file.h"
#include "gridio/geosoft_grid.h"
#include "gridio/grid_format.h"
#include "gridops/grid_statistics.h"

namespace qel {

namespace {

constexpr int NB = HISTOGRAM_BINS;

bool compressed(const Ihdr& ihdr) {
  return ihdr[ih::FORMAT] == GRID_FORMAT_GEOSOFT && ihdr[ih::ELEMENT_SIZE] < 0;
}

// The sampled rows and columns (1-based) of a grid file, read row by row on every pass.
class Sampler {
 public:
  Sampler(const Ihdr& ihdr, std::vector<int32_t> rows, std::vector<int32_t> columns)
      : ihdr_(ihdr),
        rows_(std::move(rows)),
        columns_(std::move(columns)),
        buffer_(static_cast<size_t>(std::max(ihdr[ih::NX], 0))) {}

  bool open(std::string_view file) {
    return file_.open(to_path(std::string(file)), ByteFile::Mode::Read);
  }

  template <typename F>
  bool each(F&& visit) {
    const int32_t nx = ihdr_[ih::NX], ny = ihdr_[ih::NY];
    for (int32_t row : rows_) {
      const int64_t pos = geosoft::element_position(ihdr_[ih::SENSE], ihdr_[ih::DATA_OFFSET],
                                                    ihdr_[ih::ELEMENT_SIZE], nx, ny, row, 1);
      if (!file_.read_at(pos - 1, buffer_.data(), buffer_.size() * sizeof(float))) return false;
      for (int32_t c : columns_) visit(buffer_[static_cast<size_t>(c - 1)]);
    }
    return true;
  }

 private:
  const Ihdr& ihdr_;
  std::vector<int32_t> rows_, columns_;
  std::vector<float> buffer_;
  ByteFile file_;
};

std::vector<int32_t> stepped(int32_t first, int32_t step, int32_t count) {
  std::vector<int32_t> v(static_cast<size_t>(std::max(count, 0)));
  for (int32_t k = 0; k < count; ++k) v[static_cast<size_t>(k)] = first + k * step;
  return v;
}

// The smallest step >= 2 that leaves at most 512 steps over `span` cells.
int32_t sample_step(int32_t span) { return span <= 512 ? 1 : std::max(2, span / 513 + 1); }

// A range too narrow to split into bins.
bool degenerate(float lo, float hi) {
  return hi - lo == 0.0f || (lo == 0.0f && hi == 0.0f) ||
         std::fabs(hi - lo) < 1.0E-6f * std::max(std::fabs(lo), std::fabs(hi));
}

// Takes the statistics' range when none is given. `strict` also treats a bound at or
// below -1.0E30 as no range. Returns 0 or -1 (reversed range, a dummy bound, or no
// statistics to take the range from).
int32_t choose_range(Dhdr& dhdr, bool strict, bool& clipping) {
  double& lo = dhdr[dh::HIST_LO];
  double& hi = dhdr[dh::HIST_HI];
  clipping = lo >= hi || (strict && (lo < DUMMY_LIMIT || hi < DUMMY_LIMIT));
  if (clipping) {
    lo = dhdr[dh::ZMIN];
    hi = dhdr[dh::ZMAX];
    // Statistics that were never computed give no range, whatever DHDR(7) holds.
    if (is_dummy(lo)) return -1;
  }
  const double dummy = dhdr[dh::DUMMY];
  if (lo > hi || is_header_dummy(lo, dummy, dummy_tolerance(dummy))) return -1;
  return 0;
}

// One counting pass over [lo, hi]; a value equal to hi goes to the last bin.
bool count_pass(Sampler& s, float lo, float hi, Histogram4096& h, int64_t& counted) {
  h.fill(0);
  counted = 0;
  const float w = (hi - lo) * 0x1p-12f;
  return s.each([&](float v) {
    if (!(v > -1.0E30f) || v < lo || v > hi) return;
    const float q = (v - lo) / w;
    const int bin = q < static_cast<float>(NB) ? static_cast<int>(q) + 1 : NB;  // NaN: last
    ++h[static_cast<size_t>(std::min(bin, NB) - 1)];
    ++counted;
  });
}

enum class Search { Full, Subset, Cumulative };

struct Cuts {
  int32_t s, e;
  int64_t q, r;
};

// Lower cut S and upper cut E where the running sums from either end reach P.
Cuts find_cuts(const Histogram4096& h, int64_t p, Search kind) {
  auto n = [&](int32_t bin) { return int64_t{h[static_cast<size_t>(bin - 1)]}; };
  Cuts c{};
  const bool one_bin = kind == Search::Subset;
  c.s = one_bin ? 1 : 2;
  c.q = one_bin ? n(1) : n(1) + n(2);
  while (c.q < p && c.s < NB) c.q += n(++c.s);
  c.e = one_bin ? NB : NB - 1;
  c.r = one_bin ? n(NB) : n(NB) + n(NB - 1);
  while (c.r < p && c.e > 1) c.r += n(--c.e);
  return c;
}

// The passes of the three file routines: count, and while clipping, cut about p per
// cent at each end and count again over the narrower range.
int32_t run_passes(Sampler& sampler, Dhdr& dhdr, bool clipping, float p, Search kind,
                   Histogram4096& h, int64_t& counted) {
  float lo = static_cast<float>(dhdr[dh::HIST_LO]);
  float hi = static_cast<float>(dhdr[dh::HIST_HI]);
  int clip_passes = 0, adjustments = 0;
  for (;;) {
    if (kind != Search::Cumulative && degenerate(lo, hi)) {
      h.fill(1);
      counted = 0;
      return 0;
    }
    if (!count_pass(sampler, lo, hi, h, counted)) return HISTOGRAM_UNREADABLE;
    if (!clipping || clip_passes >= 3) return 0;
    const float w = (hi - lo) * 0x1p-12f;
    const auto cut = static_cast<int64_t>(static_cast<float>(counted / 100) * p);
    if (cut < 1) return 0;
    Cuts c = find_cuts(h, cut, kind);

    if (kind == Search::Cumulative) {
      while (c.e - c.s < 1024) {
        if (c.s > 3) --c.s;
        if (c.e < NB - 1) ++c.e;
      }
      if (c.e - c.s >= 2000) return 0;
      ++clip_passes;
    } else {
      if (c.e - c.s >= 3000) return 0;
      const int32_t top = kind == Search::Subset ? NB : NB - 1;
      // A heavy end would leave too little of the range: move the cuts in proportion.
      if ((5 * cut < c.q || 5 * cut < c.r) && adjustments < 10) {
        const float total = static_cast<float>(c.r + c.q);
        c.s = std::max(1, static_cast<int32_t>(static_cast<float>(int64_t{c.s} * c.r) / total));
        c.e = std::min(top,
                       static_cast<int32_t>(static_cast<float>(top) -
                                            static_cast<float>(int64_t{top - c.e} * c.q) / total));
        ++adjustments;
      } else {
        ++clip_passes;
      }
    }
    const double base = dhdr[dh::HIST_LO];
    lo = static_cast<float>(base + static_cast<double>(static_cast<float>(c.s - 1) * w));
    hi = static_cast<float>(base + static_cast<double>(static_cast<float>(c.e - 1) * w));
    dhdr[dh::HIST_LO] = lo;
    dhdr[dh::HIST_HI] = hi;
  }
}

// The checks every file routine makes, in their order, once its own are done.
int32_t file_checks(std::string_view file, const Ihdr& ihdr, bool too_few) {
  if (file.empty() || is_image_format(ihdr[ih::FORMAT])) return -1;
  if (too_few) return -2;
  if (compressed(ihdr)) return -1;
  return 0;
}

// Integer part of a cell position, held where a 32-bit index cannot overflow.
int32_t cell_index(double offset, double step) {
  const double q = std::trunc(offset / step);
  if (!(q > -1.0E9)) return -1000000000;
  return static_cast<int32_t>(std::min(q, 1.0E9)) + 1;
}

}  // namespace

int32_t grid_file_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr, float clip_percent,
                            Histogram4096& histogram) {
  const int32_t nx = ihdr[ih::NX], ny = ihdr[ih::NY];
  if (int32_t st = file_checks(file, ihdr, nx <= 1 || ny <= 1); st != 0) return st;
  bool clipping = false;
  if (choose_range(dhdr, true, clipping) != 0) return -1;
  if (degenerate(static_cast<float>(dhdr[dh::HIST_LO]), static_cast<float>(dhdr[dh::HIST_HI]))) {
    histogram.fill(1);
    return 0;
  }
  Sampler sampler(ihdr, stepped(1, 1, ny), stepped(1, 1, nx));
  if (!sampler.open(file)) return HISTOGRAM_UNREADABLE;
  int64_t counted = 0;
  return run_passes(sampler, dhdr, clipping, clip_percent, Search::Full, histogram, counted);
}

int32_t grid_subset_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                              const Rectangle& r, float clip_percent, Histogram4096& histogram) {
  const int32_t nx = ihdr[ih::NX], ny = ihdr[ih::NY];
  if (!(r.x1 < r.x2 && dhdr[dh::X0] <= r.x2 && r.x1 <= dhdr[dh::X1] && r.y1 < r.y2 &&
        dhdr[dh::Y0] <= r.y2 && r.y1 <= dhdr[dh::Y1]))
    return -1;
  const int32_t i1 = std::max(1, cell_index(r.x1 - dhdr[dh::X0], dhdr[dh::DX]));
  const int32_t i2 = std::min(nx, cell_index(r.x2 - dhdr[dh::X0], dhdr[dh::DX]));
  const int32_t j1 = std::max(1, cell_index(r.y1 - dhdr[dh::Y0], dhdr[dh::DY]));
  const int32_t j2 = std::min(ny, cell_index(r.y2 - dhdr[dh::Y0], dhdr[dh::DY]));
  if (!(i1 < nx && j1 < ny)) return -1;
  if (int32_t st = file_checks(file, ihdr, i2 <= i1 || j2 <= j1); st != 0) return st;
  bool clipping = false;
  if (choose_range(dhdr, false, clipping) != 0) return -1;
  if (degenerate(static_cast<float>(dhdr[dh::HIST_LO]), static_cast<float>(dhdr[dh::HIST_HI]))) {
    histogram.fill(1);
    return 0;
  }
  const int32_t sx = sample_step(i2 - i1), sy = sample_step(j2 - j1);
  Sampler sampler(ihdr, stepped(j1, sy, 1 + (j2 - j1) / sy), stepped(i1, sx, 1 + (i2 - i1) / sx));
  if (!sampler.open(file)) return HISTOGRAM_UNREADABLE;
  int64_t counted = 0;
  return run_passes(sampler, dhdr, clipping, clip_percent, Search::Subset, histogram, counted);
}

int32_t grid_cumulative_histogram(std::string_view file, const Ihdr& ihdr, Dhdr& dhdr,
                                  float clip_percent, Histogram4096& histogram,
                                  Histogram4096& table) {
  const int32_t nx = ihdr[ih::NX], ny = ihdr[ih::NY];
  if (int32_t st = file_checks(file, ihdr, nx < 2 || ny < 2); st != 0) return st;
  bool clipping = false;
  if (choose_range(dhdr, false, clipping) != 0) return -1;
  const int32_t sx = nx <= 513 ? 1 : sample_step(nx - 1);
  const int32_t sy = ny <= 513 ? 1 : sample_step(ny - 1);
  if (dhdr[dh::HIST_LO] == dhdr[dh::HIST_HI]) {
    histogram.fill(1);
    for (int k = 0; k < NB; ++k) table[static_cast<size_t>(k)] = k + 1;
    return 0;
  }
  Sampler sampler(ihdr, stepped(1, sy, (ny + sy - 1) / sy), stepped(1, sx, (nx + sx - 1) / sx));
  if (!sampler.open(file)) return HISTOGRAM_UNREADABLE;
  int64_t counted = 0;
  if (int32_t st =
          run_passes(sampler, dhdr, clipping, clip_percent, Search::Cumulative, histogram, counted);
      st != 0)
    return st;
  if (counted < 1) return 0;

  // Scaled so that T(k) x 4095 stays within 32 bits.
  const float scale = counted <= 32000 ? 1.0f : 32000.0f / static_cast<float>(counted);
  std::array<int32_t, NB> t{};
  t[0] = static_cast<int32_t>(static_cast<float>(histogram[0]) * scale);
  for (int k = 1; k < NB; ++k)
    t[static_cast<size_t>(k)] =
        static_cast<int32_t>(static_cast<float>(histogram[static_cast<size_t>(k)]) * scale +
                             static_cast<float>(t[static_cast<size_t>(k - 1)]));
  const int32_t last = t[NB - 1];
  for (int k = 0; k < NB; ++k) {
    const int32_t v = t[static_cast<size_t>(k)];
    table[static_cast<size_t>(k)] =
        last > 0 ? static_cast<int32_t>(int64_t{v} * 4095 / last) + 1 : v;
  }
  return 0;
}

int32_t grid_array_histogram(std::span<const float> grid, Ihdr& ihdr, Dhdr& dhdr, float kept,
                             std::span<float> histogram, std::span<float> cumulative,
                             ArrayHistogram& out) {
  if (ihdr[ih::NX] <= 0 || ihdr[ih::NY] <= 0 || histogram.empty() ||
      cumulative.size() < histogram.size())
    return -1;
  const size_t nb = histogram.size();
  std::fill(histogram.begin(), histogram.end(), 0.0f);
  std::fill(cumulative.begin(), cumulative.begin() + nb, 0.0f);
  out = ArrayHistogram{};

  const double dummy = dhdr[dh::DUMMY];
  const double tol = dummy_tolerance(dummy);
  if (!(dhdr[dh::ZMIN] <= dhdr[dh::ZMAX] && !is_header_dummy(dhdr[dh::HIST_LO], dummy, tol))) {
    const int32_t st = grid_array_statistics(grid, ihdr, dhdr);
    if (!(st >= 0 && dhdr[dh::ZMIN] <= dhdr[dh::ZMAX] &&
          !is_header_dummy(dhdr[dh::ZMIN], dummy, tol)))
      return 0;
  }
  double lo = dhdr[dh::HIST_LO] = dhdr[dh::ZMIN];
  double hi = dhdr[dh::HIST_HI] = dhdr[dh::ZMAX];
  out.lower = static_cast<float>(lo);
  out.upper = static_cast<float>(hi);
  out.has_bounds = true;

  bool clipping = kept > 0.0f && kept <= 1.0f;
  const double p = (1.0 - static_cast<double>(kept)) / 2.0;
  const size_t cells =
      std::min(grid.size(), static_cast<size_t>(ihdr[ih::NX]) * static_cast<size_t>(ihdr[ih::NY]));
  auto flat = [&] {
    out.counted = 0;
    out.bin_width = 0;
    std::fill(histogram.begin(), histogram.end(), 1.0f);
    for (size_t k = 0; k < nb; ++k) cumulative[k] = static_cast<float>(k);
  };

  for (;;) {
    std::fill(histogram.begin(), histogram.end(), 0.0f);
    std::fill(cumulative.begin(), cumulative.begin() + nb, 0.0f);
    if (hi == lo || std::fabs(hi - lo) < 1.0E-6 * std::max(std::fabs(lo), std::fabs(hi))) {
      flat();
      return 0;
    }
    const double bw = (hi - lo) / static_cast<double>(nb);
    // Both bounds belong to the range, as in the file routines, so that the cells at the
    // minimum and maximum (all of a two-valued grid) are counted.
    std::vector<int64_t> counts(nb, 0);
    int64_t counted = 0;
    for (size_t i = 0; i < cells; ++i) {
      const double v = grid[i];
      if (is_header_dummy(v, dummy, tol) || v < lo || v > hi) continue;
      const double q = (v - lo) / bw;
      const size_t bin = q < static_cast<double>(nb) ? static_cast<size_t>(q) : nb - 1;
      ++counts[bin];
      ++counted;
    }
    if (counted == 0) {
      flat();
      return 0;
    }
    out.bin_width = static_cast<float>(bw);
    std::vector<double> c(nb);
    int64_t run = 0, fullest = 0;
    for (size_t k = 0; k < nb; ++k) {
      run += counts[k];
      c[k] = static_cast<double>(run);
      fullest = std::max(fullest, counts[k]);
    }
    for (size_t k = 0; k < nb; ++k) {
      histogram[k] =
          static_cast<float>(static_cast<double>(counts[k]) / static_cast<double>(fullest));
      c[k] /= static_cast<double>(run);
      cumulative[k] = static_cast<float>(c[k]);
    }
    if (!clipping) {
      out.counted = static_cast<int32_t>(counted);
      return 0;
    }
    // 1-based bins u and t where the cumulative share first reaches p from below and
    // last leaves at least p above.
    size_t u = 1;
    while (u < nb && c[u - 1] < p) ++u;
    size_t t = nb;
    while (t > 1 && 1.0 - c[t - 1] < p) --t;
    double uf = static_cast<double>(u), tf = static_cast<double>(t);
    if (tf - uf < 0.75 * static_cast<double>(nb)) {
      const double cu = c[u - 1], above = 1.0 - c[t - 1];
      if (2.0 * p < cu) uf = std::trunc((uf - 1.0) * p / cu) + 1.0;
      if (2.0 * p < above)
        tf = static_cast<double>(nb) - std::trunc((static_cast<double>(nb) - tf) * p / above);
    }
    const double from = lo;
    lo = dhdr[dh::HIST_LO] = from + (uf - 1.0) * bw;
    hi = dhdr[dh::HIST_HI] = from + (tf - 1.0) * bw;
    out.lower = static_cast<float>(lo);
    out.upper = static_cast<float>(hi);
    clipping = false;
  }
}

}  // namespace qel
