// The disk transform mode: the out-of-core FFT against the in-memory one, the file
// rotation, the disk operator pass and its spectrum file, the squared horizontal
// gradient, and whole runs of the driver against the in-memory mode.
#include <gtest/gtest.h>

#include <cmath>

#include "transforms/derivative_grids.h"
#include "transforms/design/filter_parameters.h"
#include "transforms/design/filter_setup.h"
#include "transforms/design/operator_application.h"
#include "transforms/fft/disk_fft.h"
#include "transforms/fft/disk_fft_transform.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

// Four anonymous scratch files in positions 1 to 4.
struct Scratch {
  Scratch() {
    for (size_t p = 0; p < 4; ++p) {
      EXPECT_TRUE(open_anonymous_scratch(files[p], "~fftdisk"));
      record.at[p] = &files[p];
    }
  }
  void put(int32_t position, const float* data, size_t floats) {
    record.position(position).seek(0);
    ASSERT_TRUE(record.position(position).write(data, floats * 4));
  }
  std::vector<float> get(int32_t position, size_t floats) {
    std::vector<float> v(floats);
    record.position(position).seek(0);
    EXPECT_TRUE(record.position(position).read(v.data(), floats * 4));
    return v;
  }
  std::array<qel::ByteFile, 4> files;
  DiskFftFiles record;
};

std::vector<float> test_signal(int32_t n1, int32_t n2) {
  std::vector<float> d(2 * static_cast<size_t>(n1) * static_cast<size_t>(n2));
  for (size_t k = 0; k < d.size() / 2; ++k) {
    d[2 * k] = static_cast<float>(std::sin(0.37 * static_cast<double>(k)) +
                                  0.001 * static_cast<double>(k % 97));
    d[2 * k + 1] = static_cast<float>(std::cos(0.11 * static_cast<double>(k)) * 0.5);
  }
  return d;
}

class DiskFft : public DriverTest {};

// In transposed order: element (f1, f2) at complex position f2 + n2 f1.
TEST_F(DiskFft, ForwardEqualsTheInMemoryTransformTransposedAndInverseRestores) {
  for (auto [n1, n2] : {std::pair{256, 256}, std::pair{8, 4}, std::pair{512, 256},
                        std::pair{64, 64}, std::pair{64, 32}}) {
    const std::vector<float> data = test_signal(n1, n2);
    const size_t half = data.size() / 2;
    Scratch s;
    s.put(1, data.data(), half);
    s.put(2, data.data() + half, half);
    const int32_t nn[2] = {n1, n2};
    ASSERT_EQ(DISK_FFT(s.record, 2, nn, 1), 0) << n1;
    std::vector<float> got = s.get(3, half);
    const std::vector<float> second = s.get(4, half);
    got.insert(got.end(), second.begin(), second.end());
    std::vector<float> want = data;
    fourn(want.data(), 2, nn, 1);
    float peak = 0.0f;
    for (float v : want) peak = std::max(peak, std::fabs(v));
    for (int32_t f2 = 0; f2 < n2; ++f2)
      for (int32_t f1 = 0; f1 < n1; ++f1) {
        const size_t w = 2 * (static_cast<size_t>(f2) * n1 + f1);
        const size_t g = 2 * (static_cast<size_t>(f1) * n2 + f2);
        ASSERT_NEAR(got[g], want[w], 1e-5 * peak) << n1 << " " << f1 << " " << f2;
        ASSERT_NEAR(got[g + 1], want[w + 1], 1e-5 * peak) << n1 << " " << f1 << " " << f2;
      }
    // The result as an n2 x n1 array, transformed back, is the input in row order.
    s.put(1, got.data(), half);
    s.put(2, got.data() + half, half);
    const int32_t swapped[2] = {n2, n1};
    ASSERT_EQ(DISK_FFT(s.record, 2, swapped, -1), 0);
    std::vector<float> back = s.get(3, half);
    const std::vector<float> back2 = s.get(4, half);
    back.insert(back.end(), back2.begin(), back2.end());
    const float n = static_cast<float>(n1) * static_cast<float>(n2);
    for (size_t k = 0; k < data.size(); ++k) ASSERT_NEAR(back[k], n * data[k], 1e-4 * n) << k;
  }
}

TEST_F(DiskFft, LengthsBelowTwoOrNotPowersOfTwoTouchNoFile) {
  for (auto nn : {std::array<int32_t, 2>{1, 256}, {256, 1}, {0, 4}, {12, 4}}) {
    Scratch s;
    EXPECT_EQ(DISK_FFT(s.record, 2, nn.data(), 1), kDiskFftBadLength);
    for (auto& f : s.files) EXPECT_EQ(f.size(), 0);
  }
}

TEST_F(DiskFft, RotationSwapsOneWithThreeAndTwoWithFour) {
  Scratch s;
  const auto before = s.record.at;
  for (auto* f : s.record.at) f->seek(12);
  EXPECT_EQ(DISK_FFT_ROTATE(s.record), (std::array<int32_t, 4>{3, 4, 1, 2}));
  EXPECT_EQ(s.record.at[0], before[2]);
  EXPECT_EQ(s.record.at[1], before[3]);
  EXPECT_EQ(s.record.at[2], before[0]);
  EXPECT_EQ(s.record.at[3], before[1]);
  for (auto* f : s.record.at) EXPECT_EQ(f->tell(), 0);
}

TEST_F(DiskFft, VerticalIntegralZeroesTheLowestFrequenciesAndWritesRingSums) {
  int32_t status = 0;
  SET_FILTER_PARAMETERS(111, 1, 2, -1, 0, 0, 0, {}, {1.0f}, 10.0, 10.0, status);
  ASSERT_EQ(status, 0);
  FilterParameters& f = filter_parameters();
  f.SPECTRUM_PREFIX = path("disk");
  f.SPECTRUM_PREFIX_LEN = static_cast<int32_t>(f.SPECTRUM_PREFIX.size());
  const int32_t l1 = 16, l2 = 8;
  for (int32_t on : {1, 0}) {
    f.POWER_SPECTRUM_ON = on;
    fs::remove(path("disk_VI.dat"));
    const std::vector<float> data = test_signal(l2, l1);  // l1 columns of l2 values
    Scratch s;
    s.put(3, data.data(), data.size() / 2);
    s.put(4, data.data() + data.size() / 2, data.size() / 2);
    std::vector<float> column(2 * l2);
    ASSERT_EQ(DISK_FFT_OPERATORS(s.record, l1, l2, 111, column.data()), 0);
    std::vector<float> out = s.get(1, data.size() / 2);
    const auto second = s.get(2, data.size() / 2);
    out.insert(out.end(), second.begin(), second.end());
    const auto at = [&](int32_t f1, int32_t f2) {
      const size_t k = 2 * (static_cast<size_t>((f1 + l1) % l1) * l2 + (f2 + l2) % l2);
      return std::array<float, 2>{out[k], out[k + 1]};
    };
    for (auto [f1, f2] : {std::pair{0, 0}, {1, 0}, {-1, 0}, {0, 1}, {0, -1}})
      EXPECT_EQ(at(f1, f2), (std::array<float, 2>{0.0f, 0.0f})) << f1 << " " << f2;
    EXPECT_NE(at(1, 1)[0], 0.0f);
    EXPECT_NE(at(2, 0)[0], 0.0f);
    if (on == 0) {
      EXPECT_FALSE(fs::exists(path("disk_VI.dat")));
      continue;
    }
    const auto lines = lines_of(path("disk_VI.dat"));
    ASSERT_EQ(lines.size(), 256u);
    EXPECT_EQ(lines[0], "Wavelength   Original     Transformed");
    EXPECT_EQ(lines[1].size(), 39u);
    EXPECT_DOUBLE_EQ(std::stod(lines[2].substr(0, 13)), 10.0);
  }
}

TEST_F(DiskFft, SquaredHorizontalGradientOfAPlane) {
  const int32_t nx = 7, ny = 5;
  const double dx = 2.0, dy = 4.0, a = 3.0, b = -1.5;
  std::string bytes(512, '\0');
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) {
      const float v = static_cast<float>(a * c * dx + b * r * dy);
      bytes.append(reinterpret_cast<const char*>(&v), 4);
    }
  transform_grids_test::write_bytes(path("plane.grd"), bytes);
  qel::ByteFile work;
  ASSERT_TRUE(work.open(path("plane.grd"), qel::ByteFile::Mode::Update));
  ASSERT_TRUE(HORIZONTAL_GRADIENT_SQUARED(nx, ny, dx, dy, work));
  work.close();
  const auto g = transform_grids_test::cells_in(kestrine::testing::file_bytes(path("plane.grd")),
                                                512, nx, ny, 1);
  for (int32_t r = 0; r < ny; ++r)
    for (int32_t c = 0; c < nx; ++c) {
      const bool border = r == 0 || r == ny - 1 || c == 0 || c == nx - 1;
      EXPECT_NEAR(g.at(c, r), border ? 0.0 : a * a + b * b, 1e-4) << c << " " << r;
    }
}

class DiskMode : public DriverTest {
 protected:
  TransformRequest on_disk(const std::string& input, int32_t code, const std::string& out) const {
    TransformRequest q = request(input, code, out);
    q.transform_mode = -1;
    return q;
  }
};

// Interior cells, away from the border bands where the in-memory mode's taper differs.
void expect_interior_close(const TestGrid& a, const TestGrid& b, int32_t margin, double tolerance,
                           const std::string& what) {
  float peak = 0.0f;
  for (float v : b.z)
    if (v > -1e30f) peak = std::max(peak, std::fabs(v));
  ASSERT_GT(peak, 0.0f) << what;
  for (int32_t r = margin; r < b.ny - margin; ++r)
    for (int32_t c = margin; c < b.nx - margin; ++c)
      ASSERT_NEAR(a.at(c, r), b.at(c, r), tolerance * peak) << what << " " << c << " " << r;
}

TEST_F(DiskMode, FiltersAgreeWithTheInMemoryMode) {
  // Interior cells only: the in-memory mode tapers the padding, the disk mode does not.
  // A direction mirrored north-south would differ by the whole signal.
  struct Case {
    int32_t nx, ny, sense, code, margin;
    std::array<float, 8> rparams;
  } cases[] = {
      {201, 151, 1, 101, 6, {20.0f}},
      {20, 15, 1, 101, 6, {10.0f}},
      {20, 15, -2, 101, 6, {10.0f}},
      {80, 60, -2, 102, 10, {1.0f}},
      {80, 60, -2, 204, 20, {1.0f, 0.0f}},
      {80, 60, 1, 204, 20, {1.0f, 0.0f}},
      {80, 60, -2, 201, 10, {10.0f, 60.0f, 10.0f, 60.0f}},
      {80, 60, 1, 201, 10, {-20.0f, 50.0f, -20.0f, 50.0f}},
  };
  for (const Case& c : cases) {
    write("grid.grd", bump_grid(c.nx, c.ny, c.sense));
    TransformRequest disk = on_disk("grid.grd", c.code, "disk.grd");
    disk.rparams = c.rparams;
    TransformRequest memory = disk;
    memory.transform_mode = 1;
    memory.output = path("memory.grd");
    const std::string what =
        std::to_string(c.nx) + " " + std::to_string(c.code) + " " + std::to_string(c.sense);
    ASSERT_EQ(run(disk).status, 0) << what;
    ASSERT_EQ(run(memory).status, 0) << what;
    expect_interior_close(transform_grids_test::read_grid(path("disk.grd")).grid,
                          transform_grids_test::read_grid(path("memory.grd")).grid, c.margin, 1e-2,
                          what);
    EXPECT_TRUE(scratch_left().empty()) << what;
  }
}

TEST_F(DiskMode, TotalGradientAddsTheSquaredHorizontalGradient) {
  TestGrid g = bump_grid(40, 30, 1);
  write("grid.grd", g);
  ASSERT_EQ(run(on_disk("grid.grd", 106, "tg.grd")).status, 0);
  TransformRequest vd = on_disk("grid.grd", 102, "vd.grd");
  vd.rparams[0] = 1.0f;
  ASSERT_EQ(run(vd).status, 0);
  const auto tg = transform_grids_test::read_grid(path("tg.grd")).grid;
  const auto v = transform_grids_test::read_grid(path("vd.grd")).grid;
  for (int32_t r = 1; r < 29; ++r)
    for (int32_t c = 1; c < 39; ++c) {
      const auto z = [&](int32_t i, int32_t j) { return static_cast<double>(g.at(i, j)); };
      double sx = 0, sy = 0;
      for (int32_t k = -1; k <= 1; ++k) {
        sx += z(c + 1, r + k) - z(c - 1, r + k);
        sy += z(c + k, r + 1) - z(c + k, r - 1);
      }
      const double h2 = std::pow(sx / g.dx / 6, 2) + std::pow(sy / g.dy / 6, 2);
      const double want = std::sqrt(static_cast<double>(v.at(c, r)) * v.at(c, r) + h2);
      ASSERT_NEAR(tg.at(c, r), want, 1e-3 * (1 + want)) << c << " " << r;
    }
}

TEST_F(DiskMode, CodesWithoutADiskOperatorAreRefused) {
  write("grid.grd", bump_grid(20, 15, 1));
  struct Case {
    int32_t code;
    std::array<int32_t, 3> iparams;
    std::array<float, 8> rparams;
  } cases[] = {{107, {}, {}},        {109, {}, {}},        {110, {}, {}},
               {212, {}, {10, 60}},  {201, {0, 0, 1}, {}}, {106, {0, 1, 0}, {}},
               {111, {0, 1, 0}, {1}}};
  for (const Case& c : cases) {
    TransformRequest q = on_disk("grid.grd", c.code, "out.grd");
    q.iparams = c.iparams;
    q.rparams = c.rparams;
    EXPECT_EQ(run(q).status, kTransformBadFilter) << c.code;
    EXPECT_TRUE(
        has_line(lines_of(path("out_trs.log")), "There was a problem with the filter parameters"))
        << c.code;
    EXPECT_FALSE(fs::exists(path("out.grd"))) << c.code;
    EXPECT_TRUE(scratch_left().empty()) << c.code;
  }
}

TEST_F(DiskMode, TransformArrayTooSmallForThePaddedGridFails) {
  write("grid.grd", bump_grid(20, 15, 1));
  qel::ByteFile work;
  ASSERT_TRUE(work.open(path("grid.grd"), qel::ByteFile::Mode::Update));
  DiskTransformRequest r;
  r.work = &work;
  r.sizes = transform_sizes(20, 15, 1);
  r.sizes.nn1 = 1;
  r.filter_code = 101;
  EXPECT_NE(DISK_FFT_TRANSFORM(r), 0);
}

}  // namespace
