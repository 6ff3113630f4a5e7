// Contouring working grids through the exported routines, the contour file read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/work_memory.h"
#include "gridproc/contours/contour_file.h"
#include "gridproc/contours/contour_grid.h"
#include "qelmath.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

#include "../support/grid_dummy_test_value.h"

namespace {

namespace fs = std::filesystem;
using namespace qel::gridproc;
using grid_dummy_test::D;

// Cells column fastest, row 0 the southern row; stored with sense 1 (south first).
struct Grid {
  int32_t nc = 0, nr = 0;
  std::vector<float> z;
  float& at(int32_t i, int32_t j) { return z[static_cast<size_t>(j * nc + i)]; }
};

Grid make(int32_t nc, int32_t nr, float v = 0.0f) {
  return {nc, nr, std::vector<float>(static_cast<size_t>(nc * nr), v)};
}

Grid hill(int32_t nc, int32_t nr) {
  Grid g = make(nc, nr);
  for (int32_t j = 0; j < nr; ++j)
    for (int32_t i = 0; i < nc; ++i) {
      const double x = i - nc * 0.45, y = j - nr * 0.55;
      g.at(i, j) =
          static_cast<float>(100.0 * std::exp(-(x * x + y * y) / (0.08 * nc * nr)) + 0.3 * i);
    }
  return g;
}

struct Geo {
  double x0 = 500.0, y0 = 7000.0, dx = 10.0, dy = 10.0;
};

class Contouring : public testing::Test {
 protected:
  void SetUp() override { qel::set_row_pauses_enabled(false); }

  void write(const Grid& g, const std::string& name = "g.grd") {
    std::ofstream f(dir_ / name, std::ios::binary);
    f << std::string(512, '\0');
    f.write(reinterpret_cast<const char*>(g.z.data()),
            static_cast<std::streamsize>(g.z.size() * 4));
  }
  void headers(const Grid& g, int32_t ihdr[17], double dhdr[22], const Geo& geo = {}) {
    std::fill_n(ihdr, 17, 0);
    std::fill_n(dhdr, 22, 0.0);
    ihdr[3] = 512;
    ihdr[4] = 4;
    ihdr[5] = 1;
    ihdr[7] = g.nc;
    ihdr[8] = g.nr;
    dhdr[0] = geo.x0;
    dhdr[1] = geo.x0 + (g.nc - 1) * geo.dx;
    dhdr[2] = geo.y0;
    dhdr[3] = geo.y0 + (g.nr - 1) * geo.dy;
    dhdr[4] = geo.dx;
    dhdr[5] = geo.dy;
    dhdr[6] = D;
  }
  int32_t contour(const Grid& g, const std::vector<float>& levels, const std::string& out = "c.out",
                  const Geo& geo = {}) {
    write(g);
    int32_t ihdr[17];
    double dhdr[22];
    headers(g, ihdr, dhdr, geo);
    return call(ihdr, dhdr, (dir_ / "g.grd").string(), (dir_ / out).string(), levels);
  }
  static int32_t call(const int32_t* ihdr, const double* dhdr, const std::string& grid,
                      const std::string& out, const std::vector<float>& levels) {
    const auto n = static_cast<int32_t>(levels.size());
    return CONTGRID(grid.c_str(), static_cast<int32_t>(grid.size()), ihdr, dhdr, out.c_str(),
                    static_cast<int32_t>(out.size()), &n, levels.data());
  }
  std::vector<ContourLine> lines(const std::string& out = "c.out") {
    const auto content = read_contour_file(dir_ / out);
    EXPECT_TRUE(content.has_value());
    return content ? content->lines : std::vector<ContourLine>{};
  }
  kestrine::testing::ScratchFolder dir_;
};

TEST_F(Contouring, PeakGivesOneClosedLineOfTwoPieces) {
  Grid g = make(3, 3);
  g.at(1, 1) = 10.0f;
  ASSERT_EQ(contour(g, {5.0f}), 0);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  EXPECT_EQ(l[0].piece_count, 2);
  EXPECT_EQ(l[0].label, "    5.0000");
  EXPECT_EQ(l[0].label_length, 10);
  ASSERT_EQ(l[0].points.size(), 5u);
  EXPECT_EQ(l[0].points.front().x, l[0].points.back().x);
  EXPECT_EQ(l[0].points.front().y, l[0].points.back().y);
  for (const auto& p : l[0].points) {
    const double r = std::hypot(p.x - 10.0, p.y - 10.0);  // the peak node is at (10, 10)
    EXPECT_GT(r, 2.0);
    EXPECT_LT(r, 8.0);
  }
}

TEST_F(Contouring, PlaneGivesOneStraightLineAcrossEveryCellRow) {
  Grid g = make(10, 8);
  for (int32_t j = 0; j < 8; ++j)
    for (int32_t i = 0; i < 10; ++i) g.at(i, j) = static_cast<float>(i);
  const Geo geo{0.0, 0.0, 3.0, 4.0};
  ASSERT_EQ(contour(g, {4.5f}, "c.out", geo), 0);
  const auto l = lines();
  ASSERT_EQ(l.size(), 1u);
  ASSERT_EQ(l[0].points.size(), 8u);  // cell rows + 1
  const float gradient = static_cast<float>(std::sqrt(2.0 / (3.0 * 3.0 + 4.0 * 4.0)));
  std::vector<float> ys;
  for (const auto& p : l[0].points) {
    EXPECT_EQ(p.x, 4.5f * 3.0f);  // (X - 1) * dx from the west node
    EXPECT_EQ(p.gradient, gradient);
    ys.push_back(p.y);
  }
  std::sort(ys.begin(), ys.end());
  for (size_t k = 0; k < ys.size(); ++k) EXPECT_EQ(ys[k], 4.0f * static_cast<float>(k));
}

TEST_F(Contouring, RunsFurtherDownReadTheRowsTheyNeed) {
  // Two bumps on a flat grid; the flat runs cannot hold the level, so the pass jumps
  // from the upper bump to the lower one over 1 to 6 skipped cell rows. The lower
  // bump's lines must be those of a grid that holds it alone.
  auto bump = [](Grid& g, int32_t ci, int32_t cj) {
    for (int32_t j = cj - 1; j <= cj + 1; ++j)
      for (int32_t i = ci - 1; i <= ci + 1; ++i) g.at(i, j) = (i == ci && j == cj) ? 10.0f : 4.0f;
  };
  for (int32_t gap = 1; gap <= 6; ++gap) {
    const int32_t nr = 3 + gap + 3 + 2;
    Grid both = make(7, nr), lower = make(7, nr);
    bump(both, 3, 2);
    bump(both, 3, 2 + 3 + gap);
    bump(lower, 3, 2);
    ASSERT_EQ(contour(lower, {5.0f}, "lower.out"), 0);
    ASSERT_EQ(contour(both, {5.0f}, "both.out"), 0);
    const auto alone = lines("lower.out");
    const auto l = lines("both.out");
    ASSERT_EQ(alone.size(), 1u) << gap;
    ASSERT_EQ(l.size(), 2u) << gap;
    // Rows are processed from the north, so the lower bump's line comes second.
    ASSERT_EQ(l[1].points.size(), alone[0].points.size()) << gap;
    for (size_t k = 0; k < alone[0].points.size(); ++k) {
      EXPECT_EQ(l[1].points[k].x, alone[0].points[k].x) << gap;
      EXPECT_EQ(l[1].points[k].y, alone[0].points[k].y) << gap;
    }
  }
}

TEST_F(Contouring, WindowStepsOfTwoAndMoreRowsLoadTheSameRows) {
  // Rows from the north: 0, then k rows of 10, then 0, 0. The level is crossed in cell
  // row 1 and in cell row k + 1 only, so the window steps k rows; with the first row at
  // 10 as well, cell row k + 1 is the only one and its window is loaded afresh.
  auto grid = [](int32_t k, float first) {
    const int32_t nr = k + 3;
    Grid g = make(6, nr, 0.0f);
    for (int32_t y = 0; y <= k; ++y) {
      const float v = y == 0 ? first : 10.0f;
      for (int32_t i = 0; i < 6; ++i) g.at(i, nr - 1 - y) = v + 0.1f * static_cast<float>(i * y);
    }
    return g;
  };
  for (int32_t k = 2; k <= 4; ++k) {
    ASSERT_EQ(contour(grid(k, 0.0f), {5.0f}, "steps.out"), 0);
    ASSERT_EQ(contour(grid(k, 10.0f), {5.0f}, "fresh.out"), 0);
    const auto steps = lines("steps.out");
    const auto fresh = lines("fresh.out");
    ASSERT_EQ(steps.size(), 2u) << k;
    ASSERT_EQ(fresh.size(), 1u) << k;
    ASSERT_EQ(steps[1].points.size(), fresh[0].points.size()) << k;
    for (size_t p = 0; p < fresh[0].points.size(); ++p) {
      EXPECT_EQ(steps[1].points[p].x, fresh[0].points[p].x) << k;
      EXPECT_EQ(steps[1].points[p].y, fresh[0].points[p].y) << k;
      EXPECT_EQ(steps[1].points[p].gradient, fresh[0].points[p].gradient) << k;
    }
  }
}

TEST_F(Contouring, CrossingsCloserThanAHundredthOfACellAreMerged) {
  // Levels through nodes: a line leaving a cell at a node enters the next one there.
  Grid g = make(12, 10);
  for (int32_t j = 0; j < 10; ++j)
    for (int32_t i = 0; i < 12; ++i) g.at(i, j) = static_cast<float>(i + j);
  const Geo unit{0.0, 0.0, 1.0, 1.0};
  ASSERT_EQ(contour(g, {6.0f, 9.0f, 13.0f}, "c.out", unit), 0);
  const auto l = lines();
  ASSERT_EQ(l.size(), 3u);
  for (const auto& line : l) {
    for (size_t k = 1; k < line.points.size(); ++k) {
      const auto& a = line.points[k - 1];
      const auto& b = line.points[k];
      EXPECT_GT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 0.01f) << line.label << " " << k;
      EXPECT_NEAR(a.x + a.y, b.x + b.y, 1e-4);  // on the diagonal
    }
  }
}

TEST(ContourLabel, TenCharactersByMagnitude) {
  struct Case {
    float level;
    const char* label;
  };
  const std::vector<Case> cases = {
      {5.0f, "    5.0000"},       {1500.0f, "1.5000E+03"},     {-1500.0f, "-1.500E+03"},
      {123456.0f, " 123456.00"},  {12345678.0f, " 12345678."}, {1.0E8f, "1.0000E+08"},
      {-2.5E8f, "-2.500E+08"},    {-0.5f, "   -0.5000"},       {12345.5f, " 12345.500"},
      {1234567.0f, " 1234567.0"},
  };
  for (const auto& c : cases) {
    const std::string l = format_contour_label(c.level);
    EXPECT_EQ(l, c.label) << c.level;
    EXPECT_EQ(l.size(), 10u);
  }
}

TEST(ContourLog, NameIsCutAtTheLastPointOfTheFileName) {
  struct Case {
    const char* output;
    const char* log;
  };
  const std::vector<Case> cases = {
      {"/data/grid.out", "/data/grid_cont.log"},
      {"contours", "contours_cont.log"},
      {"a.b.c", "a.b_cont.log"},
      {"/data/a.b/contours", "/data/a.b/contours_cont.log"},
      {"C:\\x.y\\lines", "C:\\x.y\\lines_cont.log"},
  };
  for (const auto& c : cases) EXPECT_EQ(contour_log_name(c.output), c.log) << c.output;
}

TEST_F(Contouring, LevelListDecidesWhatIsContoured) {
  Grid g = make(3, 3);
  g.at(1, 1) = 10.0f;
  struct Case {
    const char* what;
    std::vector<float> levels;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {"second at or below the threshold", {5, 3}, {"    5.0000"}},
      {"above the range ends the loop", {5, 200, 6}, {"    5.0000"}},
      {"repeated", {5, 5}, {"    5.0000", "    5.0000"}},
      {"ascending", {3, 6}, {"    3.0000", "    6.0000"}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(contour(g, c.levels), 0) << c.what;
    std::vector<std::string> labels;
    const auto l = lines();
    for (const auto& line : l) labels.push_back(line.label);
    EXPECT_EQ(labels, c.labels) << c.what;
    if (l.size() == 2) {
      EXPECT_EQ(l[0].points.size(), l[1].points.size());
    }
    if (c.levels.empty()) {
      EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "c.out").size(), 100u);
    }
  }
}

TEST_F(Contouring, RefusedNamesTouchNoFile) {
  const Grid g = hill(12, 10);
  write(g);
  std::ofstream(dir_ / "c.out") << "keep";
  int32_t ihdr[17];
  double dhdr[22];
  headers(g, ihdr, dhdr);
  const std::string out = (dir_ / "c.out").string();
  for (const std::string& grid : {std::string(8, ' '), std::string("\0g.grd", 6)}) {
    EXPECT_EQ(call(ihdr, dhdr, grid, out, {50.0f}), -1);
    EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "c.out"), "keep");
  }
  // The contour file named as the grid would empty it before it is read.
  const std::string before = kestrine::testing::file_bytes(dir_ / "g.grd");
  const std::string grid = (dir_ / "g.grd").string();
  EXPECT_EQ(call(ihdr, dhdr, grid, (dir_ / "." / "g.grd").string(), {50.0f}), -1);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "g.grd"), before);
  // A grid shorter than its header says.
  fs::resize_file(dir_ / "g.grd", 512 + 4 * 12 * 5);
  EXPECT_EQ(call(ihdr, dhdr, grid, out, {50.0f}), -2);
  EXPECT_FALSE(fs::exists(dir_ / "c.out"));
}

TEST_F(Contouring, ProgressLogIsWrittenBesideTheOutputAndRemoved) {
  fs::create_directory(dir_ / "a.b");
  // A second name for the log file keeps its text after the call removes the log.
  std::ofstream(dir_ / "a.b" / "lines_cont.log") << "old";
  fs::create_hard_link(dir_ / "a.b" / "lines_cont.log", dir_ / "watch.log");
  Grid g = make(3, 3);
  g.at(1, 1) = 10.0f;
  ASSERT_EQ(contour(g, {5, 3, 6}, "a.b/lines"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "a.b" / "lines_cont.log"));
  EXPECT_FALSE(fs::exists(dir_ / "a_cont.log"));
  std::ifstream f(dir_ / "watch.log");
  std::stringstream text;
  text << f.rdbuf();
  EXPECT_EQ(text.str(),
            "Number of contour levels:      3\n"
            "contouring level :     5.0000\n"
            "contouring level :     6.0000\n");
}

TEST_F(Contouring, SinglePrecisionHeaderGivesTheSameFile) {
  const Grid g = hill(30, 25);
  ASSERT_EQ(contour(g, {20, 40, 60, 80}), 0);
  int32_t ihdr[17];
  double dhdr[22];
  headers(g, ihdr, dhdr);
  float shdr[22];
  for (int k = 0; k < 22; ++k) shdr[k] = static_cast<float>(dhdr[k]);
  const std::string grid = (dir_ / "g.grd").string(), out = (dir_ / "s.out").string();
  const int32_t n = 4;
  const float levels[4] = {20, 40, 60, 80};
  ASSERT_EQ(CONTGRIDS(grid.c_str(), static_cast<int32_t>(grid.size()), ihdr, shdr, out.c_str(),
                      static_cast<int32_t>(out.size()), &n, levels),
            0);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "s.out"),
            kestrine::testing::file_bytes(dir_ / "c.out"));
  EXPECT_GT(lines().size(), 3u);
}

TEST_F(Contouring, MissingNodesAreNotContouredThrough) {
  Grid dummies = hill(30, 25);
  for (int32_t j = 10; j < 14; ++j)
    for (int32_t i = 8; i < 12; ++i) dummies.at(i, j) = D;
  ASSERT_EQ(contour(dummies, {30, 50, 70}, "d.out"), 0);
  Grid odd = dummies;
  odd.at(8, 10) = NAN;
  odd.at(9, 11) = -1.0E31f;
  odd.at(10, 12) = INFINITY;
  odd.at(11, 13) = -1.0E30f;
  ASSERT_EQ(contour(odd, {30, 50, 70}, "o.out"), 0);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "o.out"),
            kestrine::testing::file_bytes(dir_ / "d.out"));
  for (const auto& l : lines("d.out")) {
    for (const auto& p : l.points) {
      const bool inside_hole = p.x > 80.5 && p.x < 109.5 && p.y > 100.5 && p.y < 129.5;
      EXPECT_FALSE(inside_hole) << p.x << " " << p.y;
    }
  }
}

// Polylines of an independent contouring program, when it is installed.
std::vector<std::vector<std::pair<double, double>>> reference_lines(const fs::path& dir,
                                                                    const Grid& g, float level) {
  {
    std::ofstream xyz(dir / "g.xyz");
    xyz.precision(9);
    for (int32_t j = 0; j < g.nr; ++j)
      for (int32_t i = 0; i < g.nc; ++i)
        xyz << i << ' ' << j << ' ' << g.z[static_cast<size_t>(j * g.nc + i)] << '\n';
  }
  const std::string d = dir.string();
  const std::string region = "-R0/" + std::to_string(g.nc - 1) + "/0/" + std::to_string(g.nr - 1);
  // Run in the scratch folder, where the program leaves its history file.
  const std::string make_grid =
      "cd '" + d + "' && gmt xyz2grd g.xyz " + region + " -I1 -Gg.nc 2>/dev/null";
  std::ostringstream c;
  c << "cd '" << d << "' && gmt grdcontour g.nc -C+" << level << " -Dref.txt 2>/dev/null";
  std::vector<std::vector<std::pair<double, double>>> out;
  if (std::system(make_grid.c_str()) != 0 || std::system(c.str().c_str()) != 0) return out;
  std::ifstream f(dir / "ref.txt");
  std::string line;
  while (std::getline(f, line)) {
    if (line.empty()) continue;
    if (line[0] == '>') {
      out.emplace_back();
      continue;
    }
    std::istringstream s(line);
    double x = 0, y = 0;
    s >> x >> y;
    if (out.empty()) out.emplace_back();
    out.back().emplace_back(x, y);
  }
  return out;
}

double distance_to(const std::vector<std::vector<std::pair<double, double>>>& lines, double x,
                   double y) {
  double best = 1e30;
  for (const auto& l : lines) {
    for (size_t k = 0; k + 1 < l.size(); ++k) {
      const double ax = l[k].first, ay = l[k].second, bx = l[k + 1].first, by = l[k + 1].second;
      const double vx = bx - ax, vy = by - ay, len2 = vx * vx + vy * vy;
      const double t =
          len2 > 0 ? std::clamp(((x - ax) * vx + (y - ay) * vy) / len2, 0.0, 1.0) : 0.0;
      best = std::min(best, std::hypot(ax + t * vx - x, ay + t * vy - y));
    }
  }
  return best;
}

TEST_F(Contouring, LinesAgreeWithAnIndependentContouringProgram) {
  if (std::system("gmt --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmt is not installed";
  Grid g = hill(40, 33);
  for (int32_t j = 20; j < 24; ++j)
    for (int32_t i = 5; i < 9; ++i) g.at(i, j) = D;  // a hole: both leave it alone
  for (float level : {15.0f, 40.0f, 75.0f}) {
    const Geo unit{0.0, 0.0, 1.0, 1.0};
    ASSERT_EQ(contour(g, {level}, "c.out", unit), 0);
    const auto ours = lines();
    Grid masked = g;
    for (float& v : masked.z)
      if (v < -1.0E30f) v = NAN;
    const auto ref = reference_lines(dir_.path(), masked, level);
    ASSERT_FALSE(ref.empty()) << level;
    ASSERT_FALSE(ours.empty()) << level;
    for (const auto& l : ours)
      for (const auto& p : l.points) EXPECT_LT(distance_to(ref, p.x, p.y), 0.25) << level;
    std::vector<std::vector<std::pair<double, double>>> back;
    for (const auto& l : ours) {
      back.emplace_back();
      for (const auto& p : l.points) back.back().emplace_back(p.x, p.y);
    }
    for (const auto& l : ref)
      for (const auto& [x, y] : l)
        EXPECT_LT(distance_to(back, x, y), 0.25) << level << " " << x << " " << y;
  }
}

}  // namespace
