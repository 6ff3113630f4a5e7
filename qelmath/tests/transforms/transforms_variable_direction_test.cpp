// Reduction to the pole and VRMI with a varying field direction (codes 201 and 212 by
// panels): the lattice, names, weights, the DXF drawing, the blend against the
// single-direction transforms, dummies, the work files, logs and refused inputs.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numeric>
#include <regex>

#include "common/work_memory.h"
#include "transforms/continuation/panel_lattice.h"
#include "transforms/continuation/variable_direction.h"
#include "../support/transforms_driver_test_util.h"

namespace {

using namespace transform_driver_test;
using namespace qel::transforms;

TEST(PanelLattice, CountsAndSteps) {
  const GridExtents wide{0, 100, 0, 200};
  struct Case {
    float p;
    int32_t decl_columns, decl_rows;
    int32_t d, e;
  } cases[] = {
      {4.0f, 50, 50, 1, 2}, {5.0f, 50, 50, 2, 4},   {2.9f, 95, 15, 9, 1},
      {2.9f, 15, 95, 1, 9}, {0.0f, 200, 200, 9, 9}, {NAN, 35, 5, 3, 1},
  };
  for (const Case& c : cases) {
    const PanelLattice l = panel_lattice(c.p, c.decl_columns, c.decl_rows, wide);
    EXPECT_EQ(l.d, c.d) << c.p << " " << c.decl_columns;
    EXPECT_EQ(l.e, c.e) << c.p << " " << c.decl_columns;
    // The outermost centres lie on the edges.
    EXPECT_DOUBLE_EQ(l.x(l.d), 100.0);
    EXPECT_DOUBLE_EQ(l.y(-l.e), 0.0);
  }
  const PanelLattice l = panel_lattice(5.0f, 1, 1, wide);
  EXPECT_DOUBLE_EQ(l.sx, 25.0);
  EXPECT_DOUBLE_EQ(l.sy, 25.0);
}

TEST(PanelLattice, PanelGridNames) {
  struct Case {
    int32_t i, j;
    const char* suffix;
  } cases[] = {{0, 0, "_D000I000.grd"},
               {-2, 1, "_DM02IP01.grd"},
               {-10, 3, "_DM10IP03.grd"},
               {12, -7, "_DP12IM07.grd"}};
  for (const Case& c : cases) EXPECT_EQ(panel_grid_suffix(c.i, c.j), c.suffix);
}

// On a panel centre the blend takes that panel alone; everywhere the weights sum to 1.
TEST(PanelBlend, WeightsSelectThePanelAtItsCentre) {
  for (int32_t half : {1, 2, 4}) {
    for (int32_t k = -half; k <= half; ++k) {
      const PanelPosition p = panel_position(k, half);
      EXPECT_LE(std::abs(p.panel), half - 1);
      for (int32_t di = -1; di <= 1; ++di)
        EXPECT_NEAR(lagrange_weight(di, p.t), p.panel + di == k ? 1.0 : 0.0, 1e-12)
            << half << " " << k << " " << di;
    }
    for (double u = -half; u <= half; u += 0.37) {
      const PanelPosition p = panel_position(u, half);
      EXPECT_LE(std::fabs(p.t), 1.0 + 1e-12);
      EXPECT_NEAR(lagrange_weight(-1, p.t) + lagrange_weight(0, p.t) + lagrange_weight(1, p.t), 1.0,
                  1e-12);
    }
  }
}

class PanelsDxf : public DriverTest {};

TEST_F(PanelsDxf, NineOutlinesAndNinePointsForOnePanelEachWay) {
  const GridExtents g{1000, 1290, 2000, 2230};
  const PanelLattice l = panel_lattice(3.0f, 1, 1, g);
  ASSERT_EQ(l.d, 1);
  ASSERT_EQ(l.e, 1);
  ASSERT_TRUE(write_panels_dxf(path("p.dxf"), g, l));
  const auto lines = lines_of(path("p.dxf"));
  const std::vector<std::string> head = {
      "  0", "SECTION",      "  2", "HEADER",    "  9", "$EXTMIN",    " 10", "    1000.0",
      " 20", "    2000.0",   "  9", "$EXTMAX",   " 10", "    1290.0", " 20", "    2230.0",
      "  0", "ENDSEC",       "  0", "SECTION",   "  2", "ENTITIES",   "  0", "POLYLINE",
      "  8", "Panel_01_01 ", " 66", "  1",       "  0", "VERTEX",     "  8", "Panel_01_01 ",
      " 10", "     927.5",   " 20", "    1942.5"};
  ASSERT_GT(lines.size(), head.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "POLYLINE"), 9);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Eval_points"), 9);
  EXPECT_EQ(std::count(lines.begin(), lines.end(), "Panel_03_03 "), 7);
  EXPECT_EQ(std::vector<std::string>(lines.end() - 4, lines.end()),
            (std::vector<std::string>{"  0", "ENDSEC", "  0", "EOF"}));
  const std::string info =
      transform_grids_test::command_output("ogrinfo -ro -al " + path("p.dxf") + " 2>/dev/null");
  if (info.empty()) GTEST_SKIP() << "ogrinfo is not available";
  size_t polygons = 0, points = 0;
  for (size_t at = 0; (at = info.find("LINESTRING", at)) != std::string::npos; ++at) ++polygons;
  for (size_t at = 0; (at = info.find("POINT (", at)) != std::string::npos; ++at) ++points;
  EXPECT_EQ(polygons, 9u);
  EXPECT_EQ(points, 9u);
  EXPECT_NE(info.find("Layer (String) = Panel_02_02"), std::string::npos);
  EXPECT_NE(info.find("1072.5 2057.5"), std::string::npos);  // xW + (D + 0 - 0.5) sx
}

TEST_F(PanelsDxf, WideCoordinatesAreWrittenInFull) {
  const GridExtents g{-123456789.0, 5.0e9, 0, 10};
  const PanelLattice l = panel_lattice(3.0f, 1, 1, g);
  ASSERT_TRUE(write_panels_dxf(path("p.dxf"), g, l));
  const auto lines = lines_of(path("p.dxf"));
  EXPECT_EQ(lines[7], "-123456789.0");
  EXPECT_EQ(lines[13], "5000000000.0");
  for (const auto& s : lines) EXPECT_EQ(s.find('*'), std::string::npos) << s;
}

class VariableDirection : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    grid_ = bump_grid(30, 24, -2);
    grid_.at(11, 9) = transform_grids_test::D;
    write("survey.grd", grid_);
  }
  void TearDown() override {
    qel::set_work_memory_budget(-1);
    DriverTest::TearDown();
  }
  // Direction grids covering the survey (x 1000..1290, y 2000..2230).
  void directions(const std::string& base, float incl, float decl, int32_t columns = 10,
                  double x0 = 900.0) {
    for (auto [suffix, value] : {std::pair{"_incl.grd", incl}, std::pair{"_decl.grd", decl}}) {
      TestGrid d{columns, 8, 1};
      d.x0 = x0;
      d.y0 = 1950;
      d.dx = d.dy = 50;
      d.z.assign(static_cast<size_t>(columns * 8), value);
      write(base + suffix, d);
    }
  }
  TransformRequest rtp(float panels, const std::string& out = "rtp.grd") const {
    TransformRequest q = request("survey.grd", 201, out);
    q.iparams = {0, 0, 1};
    q.rparams = {10.0f, 60.0f, 10.0f, 60.0f, panels};
    return q;
  }
  TransformRequest vrmi(float panels, const std::string& out = "vrmi.grd") const {
    TransformRequest q = request("survey.grd", 212, out);
    q.rparams = {10.0f, 60.0f, 0.0f, 0.0f, panels, 1.0f};
    return q;
  }
  // Panel grids anywhere under the test folder.
  std::vector<std::string> panel_files() const {
    static const std::regex panel(".*_D(000|[MP][0-9]{2})I(000|[MP][0-9]{2})\\.grd");
    std::vector<std::string> left;
    for (const auto& e : fs::recursive_directory_iterator(dir_.path()))
      if (std::regex_match(e.path().filename().string(), panel)) left.push_back(e.path().string());
    return left;
  }
  TestGrid grid_;
};

float peak_of(const TestGrid& g) {
  float p = 0.0f;
  for (float v : g.z)
    if (v > -1e30f) p = std::max(p, std::fabs(v));
  return p;
}

TEST_F(VariableDirection, ConstantDirectionEqualsTheSingleDirectionReduction) {
  directions("rtp", 60.0f, 10.0f);
  for (float panels : {3.0f, 5.0f, 0.0f}) {
    ASSERT_EQ(run(rtp(panels)).status, 0) << panels;
    TransformRequest plain = request("survey.grd", 201, "plain.grd");
    plain.rparams = {10.0f, 60.0f, 10.0f, 60.0f};
    ASSERT_EQ(run(plain).status, 0);
    const auto got = transform_grids_test::read_grid(path("rtp.grd"));
    const auto want = transform_grids_test::read_grid(path("plain.grd")).grid;
    EXPECT_EQ(got.header.kx, -2);
    EXPECT_EQ(got.header.ne, 30);
    EXPECT_EQ(got.header.nv, 24);
    EXPECT_DOUBLE_EQ(got.header.x0, grid_.x0);
    const float peak = peak_of(want);
    for (int32_t r = 0; r < 24; ++r)
      for (int32_t c = 0; c < 30; ++c) {
        if (c == 11 && r == 9) {
          EXPECT_EQ(got.grid.at(c, r), transform_grids_test::D);
          continue;
        }
        ASSERT_NEAR(got.grid.at(c, r), want.at(c, r), 1e-4 * peak)
            << panels << " " << c << " " << r;
      }
    EXPECT_TRUE(panel_files().empty()) << panel_files().front();
    EXPECT_TRUE(fs::exists(path("rtp_panels.dxf")));
  }
  const auto log = lines_of(path("rtp_trs.log"));
  EXPECT_TRUE(has_line(log, "variable RTP"));
  EXPECT_TRUE(has_line(log, "incl grid: " + path("rtp_incl.grd")));
  EXPECT_TRUE(has_line(log, "eval grid: " + path("rtp_D000I000.grd")));
  EXPECT_TRUE(has_line(log, "Incl,Decl:  0  0    60.00    10.00"));
}

// A direction that changes from west to east only: the edge columns take the edge
// panels, whose directions are the grids' values at the edges, and since the panels up
// and down an edge share that direction, the blend there is the single-direction
// reduction with it.
TEST_F(VariableDirection, EdgeColumnsTakeTheEdgePanelsDirection) {
  for (auto [suffix, base, step] :
       {std::tuple{"_incl.grd", 50.0f, 2.0f}, std::tuple{"_decl.grd", 0.0f, 4.0f}}) {
    TestGrid d{10, 8, 1};
    d.x0 = 900;
    d.y0 = 1950;
    d.dx = d.dy = 50;
    d.z.assign(80, 0.0f);
    for (int32_t r = 0; r < 8; ++r)
      for (int32_t c = 0; c < 10; ++c) d.at(c, r) = base + step * c;
    write(std::string("rtp") + suffix, d);
  }
  ASSERT_EQ(run(rtp(3.0f)).status, 0);
  const auto got = transform_grids_test::read_grid(path("rtp.grd")).grid;
  // x 1000 and 1290 are columns 2 and 7.8 of the direction grids.
  for (auto [column, at] : {std::pair{0, 2.0f}, std::pair{29, 7.8f}}) {
    const float incl = 50.0f + 2.0f * at, decl = 4.0f * at;
    TransformRequest plain = request("survey.grd", 201, "plain.grd");
    plain.rparams = {decl, incl, decl, incl};
    ASSERT_EQ(run(plain).status, 0);
    const auto want = transform_grids_test::read_grid(path("plain.grd")).grid;
    const float peak = peak_of(want);
    for (int32_t r = 0; r < 24; ++r)
      EXPECT_NEAR(got.at(column, r), want.at(column, r), 1e-4 * peak) << column << " " << r;
  }
}

TEST_F(VariableDirection, RefusedDirectionGridsLeaveNoPanelGrid) {
  const auto bytes_of = [this](const std::string& name) {
    return kestrine::testing::file_bytes(path(name));
  };
  struct Case {
    const char* what;
    std::function<void()> make;
  } cases[] = {
      {"missing",
       [&] {
         directions("rtp", 60, 10);
         fs::remove(path("rtp_decl.grd"));
       }},
      {"two-byte",
       [&] {
         directions("rtp", 60, 10);
         std::string b = bytes_of("rtp_incl.grd");
         b[0] = 2;
         transform_grids_test::write_bytes(path("rtp_incl.grd"), b);
       }},
      {"short",
       [&] {
         directions("rtp", 60, 10);
         std::string b = bytes_of("rtp_decl.grd");
         b.resize(b.size() - 4);
         transform_grids_test::write_bytes(path("rtp_decl.grd"), b);
       }},
      {"not covering", [&] { directions("rtp", 60, 10, 4, 900.0); }},
      {"too many panels", [&] { directions("rtp", 60, 10); }},
  };
  for (const Case& c : cases) {
    fs::remove(path("rtp_panels.dxf"));
    c.make();
    const float panels = std::string(c.what) == "too many panels" ? 101.0f : 3.0f;
    EXPECT_EQ(run(rtp(panels)).status, -1032) << c.what;
    EXPECT_TRUE(has_line_starting(lines_of(path("rtp_trs.log")), "variable RTP failed: "))
        << c.what;
    EXPECT_TRUE(panel_files().empty()) << c.what;
    EXPECT_FALSE(fs::exists(path("rtp.grd"))) << c.what;
  }
  // The direction grid's cells refused by the memory budget.
  directions("rtp", 60, 10, 2000);
  qel::set_work_memory_budget(40 * 1024);
  EXPECT_EQ(run(rtp(3.0f)).status, -1032);
  EXPECT_TRUE(panel_files().empty());
}

TEST_F(VariableDirection, WorkFilesTakeTheBaseOfTheFileNamePart) {
  fs::create_directory(dir_ / "d.v2");
  directions("d.v2/rtp", 60, 10);
  ASSERT_EQ(run(rtp(3.0f, "d.v2/rtp.grd")).status, 0);
  EXPECT_TRUE(fs::exists(path("d.v2/rtp_panels.dxf")));
  EXPECT_TRUE(fs::exists(path("d.v2/rtp.grd")));
  EXPECT_FALSE(fs::exists(path("d_panels.dxf")));
}

TEST_F(VariableDirection, VrmiByPanelsWritesComponentsAndTheirMagnitude) {
  directions("vrmi", 60, 10);
  const std::string stale = path("vrmi_D000I000.grd");
  transform_grids_test::write_bytes(stale, "stale");
  ASSERT_EQ(run(vrmi(3.0f)).status, 0);
  EXPECT_TRUE(panel_files().empty());
  std::array<TestGrid, 3> t;
  std::array<double, 3> mean{};
  const char* names[3] = {"vrmi_Tx.grd", "vrmi_Ty.grd", "vrmi_Tz.grd"};
  for (size_t m = 0; m < 3; ++m) {
    ASSERT_TRUE(fs::exists(path(names[m]))) << names[m];
    t[m] = transform_grids_test::read_grid(path(names[m])).grid;
    ASSERT_EQ(t[m].z.size(), 30u * 24u);
    int64_t n = 0;
    for (float v : t[m].z)
      if (v > -1e30f) {
        mean[m] += v;
        ++n;
      }
    mean[m] /= static_cast<double>(n);
  }
  const auto out = transform_grids_test::read_grid(path("vrmi.grd")).grid;
  for (size_t k = 0; k < out.z.size(); ++k) {
    if (k == static_cast<size_t>(9 * 30 + 11)) {
      EXPECT_EQ(out.z[k], transform_grids_test::D);
      for (size_t m = 0; m < 3; ++m) EXPECT_EQ(t[m].z[k], transform_grids_test::D);
      continue;
    }
    double s = 0.0;
    for (size_t m = 0; m < 3; ++m) s += (t[m].z[k] - mean[m]) * (t[m].z[k] - mean[m]);
    ASSERT_NEAR(out.z[k], std::sqrt(s), 1e-4 * (1.0 + std::sqrt(s))) << k;
  }
  // With one direction everywhere the mean-removed components are those of plain VRMI,
  // and so is the magnitude.
  TransformRequest plain = request("survey.grd", 212, "plain.grd");
  plain.rparams = {10.0f, 60.0f};
  ASSERT_EQ(run(plain).status, 0);
  const char* plain_names[3] = {"plain_Bx.grd", "plain_By.grd", "plain_Bz.grd"};
  for (size_t m = 0; m < 3; ++m) {
    const auto b = transform_grids_test::read_grid(path(plain_names[m])).grid;
    const float peak = peak_of(b);
    for (size_t k = 0; k < b.z.size(); ++k) {
      if (b.z[k] > -1e30f) {
        ASSERT_NEAR(t[m].z[k] - mean[m], b.z[k], 1e-4 * peak) << m << " " << k;
      }
    }
  }
  const auto magnitude = transform_grids_test::read_grid(path("plain.grd")).grid;
  const float peak = peak_of(magnitude);
  for (size_t k = 0; k < out.z.size(); ++k) ASSERT_NEAR(out.z[k], magnitude.z[k], 1e-4 * peak) << k;
  const auto log = lines_of(path("vrmi_trs.log"));
  EXPECT_TRUE(has_line(log, "Inclination grid: " + path("vrmi_incl.grd")));
  EXPECT_EQ(
      std::count_if(log.begin(), log.end(),
                    [](const std::string& l) { return l.rfind("eval panel grid: ", 0) == 0; }),
      9);
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& l) { return l.rfind("Incl,Decl: ", 0) == 0; }),
            9);
  EXPECT_TRUE(has_line(log, "Incl,Decl: -1 -1    1000.0    2000.0    60.00    10.00"));
}

TEST_F(VariableDirection, VrmiFailureLeavesNoComponentOrPanelGrid) {
  directions("vrmi", 60, 10);
  fs::remove(path("vrmi_incl.grd"));
  EXPECT_EQ(run(vrmi(3.0f)).status, -1033);
  EXPECT_TRUE(
      has_line_starting(lines_of(path("vrmi_trs.log")), "Variable direction VRMI failed: "));
  EXPECT_TRUE(panel_files().empty());
  EXPECT_FALSE(fs::exists(path("vrmi_Tx.grd")));
  EXPECT_FALSE(fs::exists(path("vrmi.grd")));
}

}  // namespace
