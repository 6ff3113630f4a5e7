// Building the coarser levels of the pyramid fill, with the edge extension that carries
// each level's outermost valid values one cell (two on level 1) outward.
#include <algorithm>
#include <system_error>
#include <vector>

#include "common/abi.h"
#include "common/work_memory.h"
#include "gridops/pyramid_levels.h"
#include "gridproc/fill/mipmap_fill.h"

namespace qel::gridproc {

namespace {

// First and last valid row of every column and first and last valid column of every row,
// with the values found there (0-based; an empty run has first at its far end).
struct ValidRuns {
  struct Run {
    int32_t first, last;
    float first_value = 0.0f, last_value = 0.0f;
  };
  std::vector<Run> columns, rows;

  ValidRuns(int32_t w, int32_t h)
      : columns(static_cast<size_t>(w), Run{h - 1, 0}),
        rows(static_cast<size_t>(h), Run{w - 1, 0}) {}

  static void note(Run& run, int32_t at, float v) {
    if (at < run.first) run.first = at, run.first_value = v;
    if (at > run.last) run.last = at, run.last_value = v;
  }
};

// The extension's writes that land in row j: the column pass first, then the row pass,
// which overwrites where both write. Working a row at a time gives the same cells as
// the two whole passes, so levels held in their files are extended exactly alike.
void extend_row(const ValidRuns& runs, bool level1, int32_t h, int32_t j, std::span<float> row) {
  const auto w = static_cast<int32_t>(row.size());
  for (int32_t i = 0; i < w; ++i) {
    const auto& c = runs.columns[static_cast<size_t>(i)];
    if (0 < c.first && c.first < h - 1) {
      if (j == c.first - 1 || (level1 && c.first > 1 && j == c.first - 2))
        row[static_cast<size_t>(i)] = c.first_value;
    }
    if (0 < c.last && c.last < h - 1) {
      if (j == c.last + 1 || (level1 && c.last < h - 2 && j == c.last + 2))
        row[static_cast<size_t>(i)] = c.last_value;
    }
  }
  const auto& r = runs.rows[static_cast<size_t>(j)];
  auto put = [&row](int32_t i, float v) { row[static_cast<size_t>(i)] = v; };
  if (0 < r.first && r.first < w - 1) {
    put(r.first - 1, r.first_value);
    if (level1 && r.first > 1) put(r.first - 2, r.first_value);
  }
  if (0 < r.last && r.last < w - 1) {
    put(r.last + 1, r.last_value);
    if (level1 && r.last < w - 2) put(r.last + 2, r.last_value);
  }
}

// Builds level m from level m - 1. Returns the status and the level's valid count.
int32_t build_level(Pyramid& p, int32_t m, LevelSize size, float zmin, float zmax, int64_t& valid) {
  Level& level = p.levels[static_cast<size_t>(m)];
  Level& below = p.levels[static_cast<size_t>(m - 1)];
  set_coarser_geometry(level, below, size);
  const auto w = static_cast<size_t>(size.w);
  level.cells = try_alloc_work<float>(w * static_cast<size_t>(size.h));
  if (level.in_memory()) {
    std::fill_n(level.cells.get(), w * static_cast<size_t>(size.h), DUMMY_R4);
  } else {
    level.row.assign(w, DUMMY_R4);
    const auto path = p.folder.file_for(m);
    if (!path || !create_level_file(level, *path, zmin, zmax)) return MIPMAP_FILE_FAILED;
  }

  std::vector<double> x(w), y(w);
  std::vector<float> values(w);
  for (size_t i = 0; i < w; ++i)
    x[i] = level.dhdr[dh::X0] + static_cast<double>(i) * level.dhdr[dh::DX];
  ValidRuns runs(size.w, size.h);
  const bool level1 = m == 1;
  double sum = 0.0;  // in double: a long single-precision sum drifts far from the mean
  valid = 0;
  for (int32_t j = 0; j < size.h; ++j) {
    std::fill(y.begin(), y.end(), level.dhdr[dh::Y0] + j * level.dhdr[dh::DY]);
    if (!below.sample(x, y, values)) return MIPMAP_FILE_FAILED;
    const std::span<float> row =
        level.in_memory() ? level.memory_row(j) : std::span<float>(level.row);
    for (int32_t i = 0; i < size.w; ++i) {
      const float v = values[static_cast<size_t>(i)];
      row[static_cast<size_t>(i)] = v;
      if (!(v > DUMMY_R4)) continue;
      ++valid;
      if (level1) sum += v;
      ValidRuns::note(runs.columns[static_cast<size_t>(i)], j, v);
      ValidRuns::note(runs.rows[static_cast<size_t>(j)], i, v);
    }
    if (!level.in_memory() && !level.write_file_row(j, row)) return MIPMAP_FILE_FAILED;
  }
  if (level1)
    p.level1_mean = valid > 0 ? static_cast<float>(sum / static_cast<double>(valid)) : 0.0f;

  for (int32_t j = 0; j < size.h; ++j) {
    if (level.in_memory()) {
      extend_row(runs, level1, size.h, j, level.memory_row(j));
    } else {
      if (!level.read_file_row(j, level.row)) return MIPMAP_FILE_FAILED;
      extend_row(runs, level1, size.h, j, level.row);
      if (!level.write_file_row(j, level.row)) return MIPMAP_FILE_FAILED;
    }
  }
  return 0;
}

}  // namespace

int32_t build_pyramid(Pyramid& p, float zmin, float zmax) {
  const auto sizes = pyramid::level_sizes(p.levels[0].w, p.levels[0].h);
  p.levels.resize(sizes.size());
  for (size_t m = 1; m < sizes.size(); ++m) {
    int64_t valid = 0;
    const int32_t status = build_level(p, static_cast<int32_t>(m),
                                       {sizes[m].first, sizes[m].second}, zmin, zmax, valid);
    if (status != 0) return status;
    if (valid <= 1) {
      // Too little to average: the level below becomes the top.
      Level& dropped = p.levels[m];
      dropped.file.close();
      if (!dropped.file_name.empty()) {
        std::error_code ec;
        std::filesystem::remove(dropped.file_name, ec);
      }
      p.levels.resize(m);
      break;
    }
  }
  return 0;
}

}  // namespace qel::gridproc
