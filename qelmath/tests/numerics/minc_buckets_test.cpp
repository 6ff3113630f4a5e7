// Panel data buckets: records of the bucket file, chains of full buckets, the window
// around the grid, the value transforms and the copies into overlapping panels.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "../support/minc_test_util.h"
#include "support/scratch_folder.h"

namespace {

using minc_test::Record;
using qel::minc::MincWorkState;
using qel::minc::RecordLayout;

int32_t sort_file(MincWorkState& w, const std::filesystem::path& path, const RecordLayout& layout) {
  qel::ByteFile data = minc_test::open_read(path);
  return qel::minc::sort_data_to_panels(w, data, layout, 1.0, 0.0, 0.0);
}

// Points of panel b, read back through the chain.
std::vector<qel::minc::BucketPoint> panel_points(MincWorkState& w, int32_t b) {
  std::vector<qel::minc::BucketPoint> pts;
  EXPECT_GE(qel::minc::read_bucket_chain(
                w, b, [&](const qel::minc::BucketPoint& p) { pts.push_back(p); }),
            0);
  return pts;
}

TEST(MincBuckets, RecordLayoutOfTheBucketFile) {
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_state(w, 100, 100);
  minc_test::write_records(dir / "d.bin", {{10, 20, {0.0f, 5.0f}}, {30.25, 40.5, {0.0f, -2.0f}}},
                           false);
  ASSERT_EQ(sort_file(w, dir / "d.bin", {false, 2, 2, -1.0e32f, 0}), 0);
  EXPECT_EQ(w.ndata, 2);
  EXPECT_EQ(w.nrecords, 1);
  EXPECT_EQ(w.zmin, -2.0f);
  EXPECT_EQ(w.zmax, 5.0f);
  const auto rec = minc_test::read_bucket_record(w.bucket_file, 1, w.K);
  EXPECT_EQ(rec.link, 0);
  EXPECT_EQ(rec.n, 2);
  EXPECT_EQ(rec.own1, 1);
  EXPECT_EQ(rec.own2, 1);
  // Padded coordinates: output node (1, 1) is padded node (3, 3).
  const std::vector<float> expected = {13.0f, 23.0f, 5.0f, 33.25f, 43.5f, -2.0f};
  EXPECT_EQ(rec.points, expected);
  // The bytes after the last point of a record are not written.
  EXPECT_EQ(w.bucket_file.size(), 16 + 2 * 12);
}

TEST(MincBuckets, FullBucketsChainIntoNewRecords) {
  struct Case {
    int32_t extra;  // points beyond K
    int32_t second_count;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}}) {
    SCOPED_TRACE(c.extra);
    kestrine::testing::ScratchFolder dir;
    MincWorkState w;
    minc_test::plan_state(w, 100, 100);
    ASSERT_EQ(w.K, 1364);
    std::vector<Record> recs;
    for (int32_t k = 0; k < w.K + c.extra; ++k)
      recs.push_back(
          {static_cast<double>(k % 100), static_cast<double>(k / 100), {static_cast<float>(k)}});
    minc_test::write_records(dir / "d.bin", recs, false);
    ASSERT_EQ(sort_file(w, dir / "d.bin", {false, 1, 1, -1.0e32f, 0}), 0);
    EXPECT_EQ(w.nrecords, 2);
    const auto first = minc_test::read_bucket_record(w.bucket_file, 1, w.K);
    EXPECT_EQ(first.link, 2);
    EXPECT_EQ(first.n, w.K);
    const auto second = minc_test::read_bucket_record(w.bucket_file, 2, w.K);
    EXPECT_EQ(second.link, 0);
    EXPECT_EQ(second.n, c.second_count);
    EXPECT_EQ(second.own1, 2);
    const auto pts = panel_points(w, 1);
    ASSERT_EQ(pts.size(), recs.size());
    EXPECT_EQ(pts.back().z, static_cast<float>(recs.size() - 1));
  }
}

TEST(MincBuckets, NoUsablePointLeavesEmptyRecords) {
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_two_sections(w);
  minc_test::write_records(dir / "d.bin", {{1, 1, {0.0f}}, {2, 2, {-1.0f}}}, false);
  EXPECT_EQ(sort_file(w, dir / "d.bin", {false, 1, 1, -1.0e32f, 2}), -1002);
  EXPECT_EQ(w.ndata, 0);
  EXPECT_EQ(w.zmin, 1.0e32f);
  EXPECT_EQ(w.zmax, -1.0e32f);
  EXPECT_EQ(w.nrecords, 2);
  for (int32_t r = 1; r <= 2; ++r) {
    const auto rec = minc_test::read_bucket_record(w.bucket_file, r, w.K);
    EXPECT_EQ(rec.link, 0);
    EXPECT_EQ(rec.n, 0);
    EXPECT_EQ(rec.own2, r);
  }
}

TEST(MincBuckets, ValueTransforms) {
  const float l2 = std::log(2.0f) + 1.0f;
  struct Case {
    float in;
    int32_t transform;
    float out;
  };
  const Case cases[] = {{2.0f, 3, l2},     {-2.0f, 3, -l2},  {1.0f, 3, 1.0f},
                        {-1.0f, 3, -1.0f}, {0.5f, 3, 0.5f},  {std::exp(1.5f), 2, 1.5f},
                        {-7.0f, 0, -7.0f}, {-7.0f, 1, -7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_FLOAT_EQ(qel::minc::forward_transform(c.in, c.transform), c.out);
  }
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_state(w, 10, 10);
  minc_test::write_records(dir / "d.bin", {{1, 1, {2.0f}}, {2, 2, {-2.0f}}, {3, 3, {0.5f}}}, false);
  ASSERT_EQ(sort_file(w, dir / "d.bin", {false, 1, 1, -1.0e32f, 3}), 0);
  EXPECT_FLOAT_EQ(w.zmin, -l2);
  EXPECT_FLOAT_EQ(w.zmax, l2);
}

TEST(MincBuckets, WindowAroundTheGridKeepsItsBounds) {
  // Unit cells at the origin: u from -1.99 to nx + 6.99, bounds included.
  const int32_t nx = 10, ny = 8;
  const double lo = -2.0 + 0.01, hix = (nx + 4 - 1) + 4.0 - 0.01, hiy = (ny + 4 - 1) + 4.0 - 0.01;
  struct Case {
    const char* name;
    double x, y;
    bool kept;
  };
  const Case cases[] = {
      {"lower corner on the bounds", lo, lo, true},
      {"upper corner on the bounds", hix, hiy, true},
      {"just left of the window", std::nextafter(lo, -10.0), 0, false},
      {"just above the window", 0, std::nextafter(hiy, 100.0), false},
      {"inside", 4, 4, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kestrine::testing::ScratchFolder dir;
    MincWorkState w;
    minc_test::plan_state(w, nx, ny);
    minc_test::write_records(dir / "d.bin", {{c.x, c.y, {1.0f}}}, true);
    EXPECT_EQ(sort_file(w, dir / "d.bin", {true, 1, 1, -1.0e32f, 0}), c.kept ? 0 : -1002);
    EXPECT_EQ(w.ndata, c.kept ? 1 : 0);
  }
}

TEST(MincBuckets, OverlapCopiesIntoLowerPanels) {
  kestrine::testing::ScratchFolder dir;
  MincWorkState w;
  minc_test::plan_two_sections(w);
  const int32_t step = w.C - w.V;  // 295
  // Padded column p = x + 3.
  struct Case {
    const char* name;
    float p;
    bool in1, in2;
  };
  const Case cases[] = {
      {"first section", 100.0f, true, false},
      {"just before the second section", 1.0f + step, true, false},
      {"second section within the overlap", 1.005f + step + 1.0f, true, true},
      {"second section beyond the overlap", 1.005f + step + 20.0f, false, true},
      {"beyond the last section", 602.0f, false, true},
  };
  std::vector<Record> recs;
  for (size_t k = 0; k < std::size(cases); ++k)
    recs.push_back({static_cast<double>(cases[k].p) - 3.0, 50.0, {static_cast<float>(k)}});
  minc_test::write_records(dir / "d.bin", recs, true);
  ASSERT_EQ(sort_file(w, dir / "d.bin", {true, 1, 1, -1.0e32f, 0}), 0);
  EXPECT_EQ(w.ndata, static_cast<int32_t>(std::size(cases)));  // counted once each
  std::map<int32_t, std::vector<float>> in;
  for (int32_t b = 1; b <= 2; ++b)
    for (const auto& pt : panel_points(w, b)) in[b].push_back(pt.z);
  for (size_t k = 0; k < std::size(cases); ++k) {
    SCOPED_TRACE(cases[k].name);
    const auto has = [&](int32_t b) {
      return std::count(in[b].begin(), in[b].end(), static_cast<float>(k)) == 1;
    };
    EXPECT_EQ(has(1), cases[k].in1);
    EXPECT_EQ(has(2), cases[k].in2);
  }
}

TEST(MincBuckets, ChainsReachBeyond32BitOffsets) {
  // Record 140000 of 16384 bytes starts above 2^31.
  MincWorkState w;
  w.K = 1364;
  w.nrecords = 140000;
  w.bucket_buffer = qel::try_alloc_work<float>(3 * 1364);
  ASSERT_TRUE(qel::minc::open_scratch(w.bucket_file));
  const float a[3] = {1, 2, 3}, b[6] = {4, 5, 6, 7, 8, 9};
  ASSERT_TRUE(qel::minc::write_bucket_record(w.bucket_file, 1, 140000, w.K, 1, a));
  ASSERT_TRUE(qel::minc::write_bucket_record(w.bucket_file, 140000, 0, w.K, 2, b));
  EXPECT_EQ(w.bucket_file.size(), int64_t{139999} * 16384 + 16 + 24);
  const auto pts = panel_points(w, 1);
  ASSERT_EQ(pts.size(), 3u);
  EXPECT_EQ(pts[2].z, 9.0f);
  // A link beyond the records written is a broken chain.
  w.nrecords = 139999;
  EXPECT_EQ(qel::minc::read_bucket_chain(w, 1, [](const qel::minc::BucketPoint&) {}), -1003);
}

}  // namespace
