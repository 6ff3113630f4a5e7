// Cell-by-cell arithmetic of two grids.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "gridops/grid_arithmetic.h"
#include "qelmath/qel_gridfile.h"

#include "../support/grid_dummy_test_value.h"

namespace {

using namespace gridfile_test;
namespace gs = qel::geosoft;
using grid_dummy_test::D;

TEST(GridfileArithmetic, CellRules) {
  struct Case {
    const char* what;
    int32_t op;
    double constant;
    float g1, g2, expected;
  };
  const Case cases[] = {
      {"difference", 1, -1.0E32, 5, 2, 3},
      {"difference plus 1", 1, 1, 5, 2, 4},
      {"quotient", 3, 0, 6, 3, 2},
      {"quotient by 0", 3, 0, 6, 0, D},
      {"quotient guard 0.5, g2 0.5", 3, 0.5, 6, 0.5f, D},
      {"quotient guard 0.5, g2 -0.5", 3, 0.5, 6, -0.5f, D},
      {"quotient guard 0.5, g2 0.6", 3, 0.5, 6, 0.6f, 6.0f / 0.6f},
      {"product guard 0", 2, 0, 2, 3, D},
      {"product under the guard", 2, 10, 2, 3, 6},
      {"product at 1.0E30", 2, 1.0E30, 1.0E30f, 1, D},
      {"product below 1.0E30", 2, 1.0E30, 1.0E14f, 1.0E15f, 1.0E14f * 1.0E15f},
      {"sum", 0, -1.0E32, 2, 3, 5},
      {"sum plus 5", 0, 5, 2, 3, 10},
      {"op 7 is the sum", 7, -1.0E32, 2, 3, 5},
      {"op -3 is the sum", -3, -1.0E32, 2, 3, 5},
      {"first grid", 10, 1, 2, D, 3},
      {"first grid dummy", 10, 1, D, 3, D},
      {"second grid", 11, -1.0E32, D, 3, 3},
      {"op 12", 12, 0, 2, 3, D},
      {"-1.0E30 is no value", 0, 0, -1.0E30f, 3, D},
      {"-9.9E29 is a value", 10, -1.0E32, -9.9E29f, 3, -9.9E29f},
      {"not a number", 0, 0, NAN, 3, D},
      {"overflow", 0, 0, 3.0E38f, 3.0E38f, D},
  };
  for (const auto& c : cases)
    EXPECT_EQ(qel::combine_cells(c.op, c.constant, c.g1, c.g2), c.expected) << c.what;
}

void geoop(int32_t op, double constant, const fs::path& a, const fs::path& b, const fs::path& out) {
  const std::string s1 = a.string(), s2 = b.string(), so = out.string();
  GEOOP(&op, &constant, s1.data(), static_cast<int32_t>(s1.size()), s2.data(),
        static_cast<int32_t>(s2.size()), so.data(), static_cast<int32_t>(so.size()));
}

TEST(GridfileArithmetic, GridsFromAnotherProgram) {
  ScratchDir dir;
  const fs::path in = testdata("geosoft-grids/om_float.grd");
  geoop(0, -1.0E32, in, in, dir / "sum.grd");
  const auto src = read_bytes(in);
  const auto sum = read_bytes(dir / "sum.grd");
  ASSERT_EQ(sum.size(), src.size());
  const auto a = data_of<float>(src), s = data_of<float>(sum);
  for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(s[i], qel::is_dummy(a[i]) ? D : a[i] + a[i]) << i;
  gs::HeaderBytes hb;
  std::copy(sum.begin(), sum.begin() + 512, hb.begin());
  const gs::Header h = gs::decode_header(hb);
  EXPECT_EQ(h.zmin, D);
  EXPECT_EQ(h.zmax, D);
  EXPECT_EQ(h.zmed, D);
  EXPECT_EQ(h.zmean, D);
  EXPECT_EQ(h.x0, 1.0);
  EXPECT_EQ(h.ne, 50);
}

TEST(GridfileArithmetic, GeometryChecks) {
  ScratchDir dir;
  const std::vector<float> v{1, 2, 3, 4};
  write_grid(dir / "a.grd", real_header(2, 2), v);
  struct Case {
    const char* what;
    double dx0;
    int32_t kx, ne;
    double dde;
    bool written;
  };
  const Case cases[] = {
      {"same", 0, 1, 2, 0, true},
      {"origin off by 0.005", 0.005, 1, 2, 0, true},
      {"origin off by 0.02", 0.02, 1, 2, 0, false},
      {"cell size off by 1.0E-6", 0, 1, 2, 1.0E-6, true},
      {"cell size off by 1.0E-4", 0, 1, 2, 1.0E-4, false},
      {"other row order", 0, -2, 2, 0, false},
      {"other size", 0, 1, 1, 0, false},
  };
  for (const auto& c : cases) {
    auto h = real_header(c.ne, 2, c.kx);
    h.x0 += c.dx0;
    h.de += c.dde;
    write_grid(dir / "b.grd", h, std::vector<float>(static_cast<size_t>(c.ne) * 2, 1.0f));
    // A result of an earlier run must not be taken for this call's.
    write_bytes(dir / "out.grd", std::vector<uint8_t>(528, 0));
    geoop(0, -1.0E32, dir / "a.grd", dir / "b.grd", dir / "out.grd");
    ASSERT_EQ(fs::exists(dir / "out.grd"), c.written) << c.what;
    if (c.written) {
      const auto out = read_bytes(dir / "out.grd");
      EXPECT_EQ(at<double>(out, 36), 0.0) << c.what;  // the first grid's X0
      EXPECT_EQ(data_of<float>(out), (std::vector<float>{2, 3, 4, 5})) << c.what;
    }
  }

  // 16-bit grids, a rejected header and a short data area write nothing.
  auto i2 = real_header(2, 2);
  i2.sf = 1;
  write_grid(dir / "i2.grd", i2, std::vector<int16_t>{1, 2, 3, 4});
  auto bad = real_header(2, 2);
  bad.dv = 0;
  write_grid(dir / "bad.grd", bad, v);
  write_grid(dir / "short.grd", real_header(2, 2), std::vector<float>{1, 2, 3});
  for (const char* other : {"i2.grd", "bad.grd", "short.grd", "missing.grd"}) {
    geoop(0, 0, dir / other, dir / other, dir / "out.grd");
    EXPECT_FALSE(fs::exists(dir / "out.grd")) << other;
  }
  // OP 12 writes a whole grid of dummies; an output naming an input is refused.
  geoop(12, 0, dir / "a.grd", dir / "a.grd", dir / "out.grd");
  EXPECT_EQ(data_of<float>(read_bytes(dir / "out.grd")), (std::vector<float>{D, D, D, D}));
  geoop(0, 0, dir / "a.grd", dir / "a.grd", dir / "a.grd");
  EXPECT_EQ(data_of<float>(read_bytes(dir / "a.grd")), v);
}

}  // namespace
