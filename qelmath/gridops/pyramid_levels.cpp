#include "gridops/pyramid_levels.h"

#include <algorithm>
#include <climits>

#include "common/work_memory.h"
#include "gridio/file_names.h"
#include "gridio/geosoft_grid.h"

namespace qel::pyramid {

std::vector<std::pair<int32_t, int32_t>> level_sizes(int32_t nx, int32_t ny) {
  std::vector<std::pair<int32_t, int32_t>> sizes{{nx, ny}};
  while (nx >= 4 && ny >= 4) {
    nx = nx / 2 + 1;
    ny = ny / 2 + 1;
    sizes.emplace_back(nx, ny);
  }
  return sizes;
}

Level::Level(int32_t nx, int32_t ny, const Ihdr& ihdr, const Dhdr& dhdr)
    : nx_(nx), ny_(ny), ihdr_(ihdr), dhdr_(dhdr) {
  ihdr_[ih::NX] = nx;
  ihdr_[ih::NY] = ny;
  ihdr_[ih::DATA_OFFSET] = static_cast<int32_t>(geosoft::HEADER_BYTES);
  ihdr_[ih::ELEMENT_SIZE] = 4;
  ihdr_[ih::SENSE] = 1;
  ihdr_[ih::NUMBER_TYPE] = 2;
}

Level::~Level() {
  file_.close();
  if (!path_.empty()) delete_file(path_);
}

bool Level::allocate() {
  const size_t n = static_cast<size_t>(nx_) * static_cast<size_t>(ny_);
  cells_ = try_alloc_work<float>(n);
  if (cells_) {
    std::fill_n(cells_.get(), n, DUMMY_R4);
    return true;
  }
  if (source_) return true;
  // A unique name in the temporary folder, so that no file of the user's is touched.
  const auto name = temp_file_name("", "qel_level_");
  if (!name) return false;
  path_ = *name;
  if (!file_.open(path_, ByteFile::Mode::Create)) return false;
  geosoft::Header h;
  h.es = 4, h.sf = 2, h.ne = nx_, h.nv = ny_, h.kx = 1;
  h.x0 = dhdr_[dh::X0], h.y0 = dhdr_[dh::Y0], h.de = dhdr_[dh::DX], h.dv = dhdr_[dh::DY];
  if (!geosoft::write_header(file_, h)) return false;
  const std::vector<float> dummies(static_cast<size_t>(nx_), DUMMY_R4);
  for (int32_t j = 0; j < ny_; ++j)
    if (!write_row(j, dummies)) return false;
  return true;
}

std::span<const float> Level::cells() const {
  if (!cells_) return {};
  return {cells_.get(), static_cast<size_t>(nx_) * static_cast<size_t>(ny_)};
}

bool Level::read_row(int32_t j, std::span<float> row) const {
  const auto n = static_cast<size_t>(nx_);
  if (cells_) {
    std::copy_n(&cells_[static_cast<size_t>(j) * n], n, row.begin());
    return true;
  }
  if (source_) return source_(j, row.first(n));
  return file_.read_at(geosoft::HEADER_BYTES + int64_t{j} * nx_ * 4, row.data(), n * 4);
}

bool Level::write_row(int32_t j, std::span<const float> row) {
  const auto n = static_cast<size_t>(nx_);
  if (cells_) {
    std::copy_n(row.begin(), n, &cells_[static_cast<size_t>(j) * n]);
    return true;
  }
  if (!file_.is_open()) return false;
  return file_.write_at(geosoft::HEADER_BYTES + int64_t{j} * nx_ * 4, row.data(), n * 4);
}

Kernel kernel_for_level(int32_t k) {
  // Raw weights as the levels are built: 0.125 / 0.25 / 0.5 before level 1, doubled
  // before level 2 (the same shares), all 1 from level 3 on.
  float corner = 0.125f, edge = 0.25f, centre = 0.5f;
  if (k == 2) corner = 0.25f, edge = 0.5f, centre = 1.0f;
  if (k >= 3) corner = edge = centre = 1.0f;
  const float sum = 4.0f * corner + 4.0f * edge + centre;
  Kernel kn{corner / sum, edge / sum, centre / sum, 0.0f};
  kn.threshold = 0.5f * kn.centre;
  return kn;
}

namespace {

// Three consecutive rows of a level, read in order; rows outside the level are empty.
class RowWindow {
 public:
  explicit RowWindow(const Level& level) : level_(level), rows_{Row(nx()), Row(nx()), Row(nx())} {}

  // Makes rows j - 1, j and j + 1 available, reading each row of the level at most once
  // when j rises by 1 or 2 from call to call.
  bool centre_on(int32_t j) {
    for (int d = -1; d <= 1; ++d) {
      const int32_t want = j + d;
      if (want < 0 || want >= level_.ny()) continue;
      if (find(want) != nullptr) continue;
      Row* slot = free_slot(j);
      if (!level_.read_row(want, slot->values)) return false;
      slot->row = want;
    }
    centre_ = j;
    return true;
  }

  // Row j + d, nullptr outside the level.
  const std::vector<float>* row(int d) const {
    const Row* r = find(centre_ + d);
    return r != nullptr ? &r->values : nullptr;
  }

 private:
  static constexpr int32_t kEmpty = INT32_MIN / 2;  // far from every row asked for
  struct Row {
    explicit Row(size_t n) : values(n) {}
    int32_t row = kEmpty;
    std::vector<float> values;
  };
  size_t nx() const { return static_cast<size_t>(level_.nx()); }
  const Row* find(int32_t j) const {
    for (const Row& r : rows_)
      if (r.row == j) return &r;
    return nullptr;
  }
  Row* free_slot(int32_t j) {
    for (Row& r : rows_)
      if (r.row < j - 1 || r.row > j + 1) return &r;
    return &rows_[0];
  }

  const Level& level_;
  std::vector<Row> rows_;
  int32_t centre_ = 0;
};

}  // namespace

bool reduce(const Level& fine, Level& coarse, const Kernel& k, double& sum) {
  RowWindow window(fine);
  std::vector<float> out(static_cast<size_t>(coarse.nx()));
  const float w[3][3] = {
      {k.corner, k.edge, k.corner}, {k.edge, k.centre, k.edge}, {k.corner, k.edge, k.corner}};
  for (int32_t J = 0; J < coarse.ny(); ++J) {
    std::fill(out.begin(), out.end(), DUMMY_R4);
    const int32_t j = 2 * J;
    if (j < fine.ny()) {
      if (!window.centre_on(j)) return false;
      const std::vector<float>* rows[3] = {window.row(-1), window.row(0), window.row(1)};
      if (rows[0] != nullptr && rows[2] != nullptr) {
        for (int32_t I = 1; 2 * I + 1 < fine.nx(); ++I) {
          double sw = 0.0, swv = 0.0;
          bool complete = true;
          for (int a = 0; a < 3 && complete; ++a)
            for (int b = 0; b < 3; ++b) {
              const float v = (*rows[a])[static_cast<size_t>(2 * I - 1 + b)];
              if (!usable(v)) {
                complete = false;
                break;
              }
              sw += w[a][b];
              swv += double{w[a][b]} * v;
            }
          if (!complete) continue;
          const float value = static_cast<float>(swv / sw);
          out[static_cast<size_t>(I)] = value;
          ++coarse.values;
          sum += value;
        }
      }
    }
    if (!coarse.write_row(J, out)) return false;
  }
  return true;
}

bool grow(Level& level, const Kernel& k) {
  RowWindow window(level);
  const size_t nx = static_cast<size_t>(level.nx());
  std::vector<float> out(nx);
  const float w[3][3] = {
      {k.corner, k.edge, k.corner}, {k.edge, 0.0f, k.edge}, {k.corner, k.edge, k.corner}};
  for (int32_t j = 0; j < level.ny(); ++j) {
    if (!window.centre_on(j)) return false;
    const std::vector<float>* rows[3] = {window.row(-1), window.row(0), window.row(1)};
    out = *rows[1];
    for (size_t c = 0; c < nx; ++c) {
      if (!missing(out[c])) continue;
      double sw = 0.0, swv = 0.0;
      for (int a = 0; a < 3; ++a) {
        if (rows[a] == nullptr) continue;
        for (int b = 0; b < 3; ++b) {
          if ((a == 1 && b == 1) || (c == 0 && b == 0) || (c + 1 == nx && b == 2)) continue;
          const float v = (*rows[a])[c + static_cast<size_t>(b) - 1];
          if (!usable(v)) continue;
          sw += w[a][b];
          swv += double{w[a][b]} * v;
        }
      }
      if (sw > 0.0 && static_cast<float>(sw) >= k.threshold) {
        out[c] = static_cast<float>(swv / sw);
        ++level.values;
      }
    }
    // The window keeps this row's values from before growth for the next row.
    if (!level.write_row(j, out)) return false;
  }
  return true;
}

bool fill_dummies(Level& level, float v) {
  std::vector<float> row(static_cast<size_t>(level.nx()));
  for (int32_t j = 0; j < level.ny(); ++j) {
    if (!level.read_row(j, row)) return false;
    bool changed = false;
    for (float& x : row)
      if (missing(x)) x = v, changed = true;
    if (changed && !level.write_row(j, row)) return false;
  }
  return true;
}

}  // namespace qel::pyramid
