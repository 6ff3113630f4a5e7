// Helpers of the minimum-curvature stage tests: scattered-data files, a work-memory
// budget for one scope, and a work state with its bucket file.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <vector>

#include "common/work_memory.h"
#include "numerics/min_curvature/min_curvature.h"

namespace minc_test {

struct Record {
  double x, y;
  std::vector<float> values;
};

// Writes records in the scattered-data layout: x, y as singles or doubles, then values.
inline void write_records(const std::filesystem::path& path, const std::vector<Record>& records,
                          bool xy_double) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (const Record& r : records) {
    if (xy_double) {
      out.write(reinterpret_cast<const char*>(&r.x), 8);
      out.write(reinterpret_cast<const char*>(&r.y), 8);
    } else {
      const float x = static_cast<float>(r.x), y = static_cast<float>(r.y);
      out.write(reinterpret_cast<const char*>(&x), 4);
      out.write(reinterpret_cast<const char*>(&y), 4);
    }
    out.write(reinterpret_cast<const char*>(r.values.data()),
              static_cast<std::streamsize>(r.values.size() * 4));
  }
}

// n records spread at random over [0, w] x [0, h], each with the one value f(x, y).
template <typename F>
std::vector<Record> random_records(double w, double h, int n, unsigned seed, F f) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> ux(0.0, w), uy(0.0, h);
  std::vector<Record> records;
  for (int k = 0; k < n; ++k) {
    const double x = ux(rng), y = uy(rng);
    records.push_back({x, y, {static_cast<float>(f(x, y))}});
  }
  return records;
}

inline qel::ByteFile open_read(const std::filesystem::path& path) {
  qel::ByteFile f;
  EXPECT_TRUE(f.open(path, qel::ByteFile::Mode::Read));
  return f;
}

// The work-memory budget for one scope; unlimited again afterwards.
class BudgetScope {
 public:
  explicit BudgetScope(int64_t bytes) { qel::set_work_memory_budget(bytes); }
  ~BudgetScope() { qel::set_work_memory_budget(-1); }
  BudgetScope(const BudgetScope&) = delete;
  BudgetScope& operator=(const BudgetScope&) = delete;
};

// A work state for an unrotated nx x ny grid with unit cells at the origin, planned,
// with an open bucket file.
inline void plan_state(qel::minc::MincWorkState& w, int32_t nx, int32_t ny, int32_t R = 1) {
  qel::minc::set_frame(w, nx, ny, R);
  ASSERT_EQ(qel::minc::plan_panels(w), 0);
  ASSERT_TRUE(qel::minc::open_scratch(w.bucket_file));
}

// A 596 x 296 grid split into two sections by a budget that refuses one whole panel,
// with an open bucket file.
inline void plan_two_sections(qel::minc::MincWorkState& w) {
  qel::minc::set_frame(w, 596, 296, 1);
  {
    BudgetScope budget(3'000'000);
    ASSERT_EQ(qel::minc::plan_panels(w), 0);
  }
  ASSERT_EQ(w.S, 2);
  ASSERT_EQ(w.T, 1);
  ASSERT_TRUE(qel::minc::open_scratch(w.bucket_file));
}

// Header and points of bucket record r.
struct BucketRecord {
  int32_t link = -1, n = -1, own1 = -1, own2 = -1;
  std::vector<float> points;
};
inline BucketRecord read_bucket_record(qel::ByteFile& f, int32_t r, int32_t K) {
  BucketRecord rec;
  const int64_t at = int64_t{r - 1} * (16 + 12 * int64_t{K});
  int32_t head[4];
  EXPECT_TRUE(f.read_at(at, head, sizeof head));
  rec.link = head[0];
  rec.n = head[1];
  rec.own1 = head[2];
  rec.own2 = head[3];
  if (rec.n > 0) {
    rec.points.resize(static_cast<size_t>(rec.n) * 3);
    EXPECT_TRUE(f.read_at(at + 16, rec.points.data(), rec.points.size() * 4));
  }
  return rec;
}

}  // namespace minc_test
