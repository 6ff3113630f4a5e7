#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "../support/gridops_test_util.h"
#include "numerics/polygons.h"
#include "qelmath/qel_gridops.h"
#include "render/masks/polygon_mask.h"
#include "render/work_grid_access.h"
#include "support/test_data.h"

namespace {

using namespace gridops_test;
namespace fs = std::filesystem;

struct PolygonMaskTable {
  std::vector<double> table;
  int32_t n = 0;
};

PolygonMaskTable polygon(const std::vector<double>& x, const std::vector<double>& y,
                         double tol = 0) {
  PolygonMaskTable p;
  p.table.assign(5 * (x.size() + 1), 0.0);
  p.n = qel::build_polygon_table(static_cast<int32_t>(x.size()), x, y, tol, p.table);
  return p;
}

// 8 x 8 grid at x 100..170, y 200..235; the square covers columns 3..6 and rows 2..4.
PolygonMaskTable square() { return polygon({125, 165, 165, 125}, {207.5, 207.5, 222.5, 222.5}); }
bool in_square(int c, int r) { return c >= 3 && c <= 6 && r >= 2 && r <= 4; }

Grid sample_grid(int kx = 1) {
  // Dummies inside and outside the square, to show that they never change.
  return make_grid(
      8, 8,
      [](int c, int r) {
        return (c == 4 && r == 3) || (c == 0 && r == 0) ? D : 1.0f + c + 10.0f * r;
      },
      kx);
}

Grid run_mask(const render_test::ScratchDir& dir, const Grid& g, int32_t mode, int32_t n,
              const PolygonMaskTable& p, float band = 0, bool use_grid_mask = false,
              int32_t* status = nullptr) {
  const std::string name = (dir / "m.grd").string();
  write_grid(name, g);
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  dh[qel::dh::BASE] = 77.0;
  int32_t st = 99;
  const float tol = 0;
  if (use_grid_mask)
    GRID_MASK(name.data(), len(name), ih.data(), dh.data(), &mode, &band, &n, p.table.data(), &tol,
              &st);
  else
    GRDMSK(name.data(), len(name), ih.data(), dh.data(), &mode, &n, p.table.data(), &tol, &st);
  if (status) *status = st;
  EXPECT_EQ(st, 0);
  return read_grid(name);
}

TEST(GridopsPolygonMask, ModesChangeInsideOrOutsideAndNeverDummies) {
  render_test::ScratchDir dir;
  const PolygonMaskTable p = square();
  struct Case {
    int32_t mode, n_sign;
    bool change_inside, change_outside;
    float value;
  };
  const Case cases[] = {
      {0, 1, true, false, D},     {1, 1, false, true, D},  {2, 1, true, false, 77.0f},
      {3, 1, false, true, 77.0f}, {0, -1, false, true, D}, {1, -1, true, false, D},
      {7, 1, false, false, 0.0f},
  };
  for (int kx : {1, -2}) {
    const Grid g = sample_grid(kx);
    for (const Case& k : cases) {
      const Grid out = run_mask(dir, g, k.mode, k.n_sign * p.n, p);
      for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c) {
          const bool change = in_square(c, r) ? k.change_inside : k.change_outside;
          const float want = (g.at(c, r) == D || !change) ? g.at(c, r) : k.value;
          EXPECT_EQ(out.at(c, r), want) << "mode " << k.mode << " sign " << k.n_sign << " kx " << kx
                                        << " cell " << c << "," << r;
        }
    }
  }
}

TEST(GridopsPolygonMask, DistanceBandGrowsOrShrinksThePolygon) {
  render_test::ScratchDir dir;
  const PolygonMaskTable p = square();
  const Grid g = sample_grid();
  // A band of a hundredth of the column spacing or less is ignored.
  EXPECT_EQ(run_mask(dir, g, 1, p.n, p, 0.1f, true).cells, run_mask(dir, g, 1, p.n, p).cells);
  // +6 keeps (mode 1) the cells within 6 of the square: the rows 2.5 and 7.5 away and the
  // columns 5 away on each side; corner cells by their distance to the square's corner.
  const Grid grown = run_mask(dir, g, 1, p.n, p, 6.0f, true);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const double dx = c < 3 ? (125.0 - (100 + 10 * c)) : c > 6 ? (100 + 10 * c) - 165.0 : 0.0;
      const double dy = r < 2 ? (207.5 - (200 + 5 * r)) : r > 4 ? (200 + 5 * r) - 222.5 : 0.0;
      const bool kept = std::hypot(dx, dy) <= 6.0;
      EXPECT_EQ(grown.at(c, r), kept ? g.at(c, r) : D) << c << "," << r;
    }
  // -3 with mode 0 blanks only the inside cells farther than 3 from the edges: rows 2 and 4
  // lie 2.5 from the y edges, so only row 3 (7.5 away; columns 5 from the x edges).
  const Grid shrunk = run_mask(dir, g, 0, p.n, p, -3.0f, true);
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool blank = r == 3 && c >= 3 && c <= 6;
      EXPECT_EQ(shrunk.at(c, r), blank ? D : g.at(c, r)) << c << "," << r;
    }
}

TEST(GridopsPolygonMask, SectionOutlineCallBlanksOutsideCells) {
  // The section gridding passes only the storage sense and the sizes in IHDR, and the
  // origin, spacings and dummy in SHDR.
  render_test::ScratchDir dir;
  const Grid g = make_grid(8, 8, [](int c, int r) { return 0.5f * c - r; });
  const std::string name = (dir / "section.grd").string();
  write_grid(name, g);
  qel::Ihdr ih{};
  ih[qel::ih::SENSE] = 1, ih[qel::ih::NX] = 8, ih[qel::ih::NY] = 8;
  qel::Shdr sh{};
  sh[qel::dh::X0] = 100, sh[qel::dh::Y0] = 200, sh[qel::dh::DX] = 10, sh[qel::dh::DY] = 5;
  sh[qel::dh::DUMMY] = -1.0E32f;
  std::vector<float> vx{125, 165, 145}, vy{207.5f, 207.5f, 232.5f};
  std::vector<double> table(5 * 4);
  int32_t n = 0, mode = 1, status = 99;
  const float tol = 0;
  n = qel::build_polygon_table(3, std::vector<double>(vx.begin(), vx.end()),
                               std::vector<double>(vy.begin(), vy.end()), 0, table);
  GRDMSKS(name.data(), len(name), ih.data(), sh.data(), &mode, &n, table.data(), &tol, &status);
  EXPECT_EQ(status, 0);
  const Grid out = read_grid(name);
  int kept = 0;
  for (int r = 0; r < 8; ++r)
    for (int c = 0; c < 8; ++c) {
      const bool inside = qel::point_in_polygon(100 + 10 * c, 200 + 5 * r, n, table, 0);
      EXPECT_EQ(out.at(c, r), inside ? g.at(c, r) : D) << c << "," << r;
      kept += inside;
    }
  EXPECT_GT(kept, 3);
  EXPECT_LT(kept, 30);
}

TEST(GridopsPolygonMask, UntouchedGridIsNotWrittenAndEmptySizesLeaveTheFile) {
  render_test::ScratchDir dir;
  const Grid g = sample_grid();
  const std::string name = (dir / "m.grd").string();
  write_grid(name, g);
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(48);
  fs::last_write_time(name, old);
  qel::Ihdr ih;
  qel::Dhdr dh;
  records(g, ih, dh);
  const PolygonMaskTable far = polygon({0, 10, 10, 0}, {0, 0, 10, 10});
  const qel::render::MaskPolygon mp{far.n, far.table, 0};
  EXPECT_EQ(qel::render::polygon_mask(name, ih, dh, 0, 0, mp), 0);  // blanks inside: none
  EXPECT_EQ(fs::last_write_time(name), old);
  ih[qel::ih::NX] = 0;
  EXPECT_EQ(qel::render::polygon_mask(name, ih, dh, 1, 0, mp), 0);
  ih[qel::ih::NX] = -3;
  EXPECT_EQ(qel::render::polygon_mask(name, ih, dh, 1, 0, mp), 0);
  EXPECT_EQ(fs::last_write_time(name), old);
}

TEST(GridopsPolygonMask, RefusesFilesThatAreNotGridsOfTheRecordsCells) {
  render_test::ScratchDir dir;
  const PolygonMaskTable p = square();
  const qel::render::MaskPolygon mp{p.n, p.table, 0};
  qel::Ihdr ih{};
  ih[qel::ih::SENSE] = 1, ih[qel::ih::NX] = 50, ih[qel::ih::NY] = 49;
  qel::Dhdr dh{};
  dh[qel::dh::X0] = 1, dh[qel::dh::Y0] = -24, dh[qel::dh::DX] = 1, dh[qel::dh::DY] = 1;
  dh[qel::dh::DUMMY] = -1.0E32;
  // 2-byte cells and compressed storage would be corrupted by 4-byte writes.
  for (const char* file : {"om_short.grd", "om_compress.grd", "incomplete_grid.grd"}) {
    const fs::path copy = dir / file;
    fs::copy_file(kestrine::testing::testdata("geosoft-grids") / file, copy);
    const auto before = render_test::read_all(copy);
    EXPECT_EQ(qel::render::polygon_mask(copy.string(), ih, dh, 1, 0, mp), -1) << file;
    EXPECT_EQ(render_test::read_all(copy), before) << file;
  }
  // Records that do not match the file's own size.
  const Grid g = sample_grid();
  const std::string name = (dir / "m.grd").string();
  write_grid(name, g);
  records(g, ih, dh);
  ih[qel::ih::NX] = 9;
  EXPECT_EQ(qel::render::polygon_mask(name, ih, dh, 1, 0, mp), -1);
  records(g, ih, dh);
  EXPECT_EQ(qel::render::polygon_mask((dir / "none.grd").string(), ih, dh, 1, 0, mp), -1);
  EXPECT_FALSE(fs::exists(dir / "none.grd"));
  int32_t mode = 1, n = p.n, status = 99;
  const float tol = 0;
  GRDMSK("", 0, ih.data(), dh.data(), &mode, &n, p.table.data(), &tol, &status);
  EXPECT_EQ(status, -1);
}

TEST(GridopsPolygonMask, MasksAGridFromAnotherProgram) {
  render_test::ScratchDir dir;
  const fs::path copy = dir / "om_float.grd";
  fs::copy_file(kestrine::testing::testdata("geosoft-grids/om_float.grd"), copy);
  qel::Ihdr ih;
  qel::Dhdr dh;
  ASSERT_EQ(qel::render::read_work_grid_header(copy, ih, dh), 0);
  const PolygonMaskTable p = polygon({10.5, 30.5, 20.5}, {-10.5, -10.5, 15.5});
  int32_t mode = 1, status = 99;
  const float tol = 0;
  const std::string name = copy.string();
  GRDMSK(name.data(), len(name), ih.data(), dh.data(), &mode, const_cast<int32_t*>(&p.n),
         p.table.data(), &tol, &status);
  ASSERT_EQ(status, 0);
  const Grid out = read_grid(copy);
  std::ifstream text(kestrine::testing::testdata("geosoft-grids/om_expected.txt"));
  int kept = 0;
  for (int r = 0; r < 49; ++r)
    for (int c = 0; c < 50; ++c) {
      std::string word;
      text >> word;
      const bool inside = qel::point_in_polygon(1 + c, -24 + r, p.n, p.table, 0);
      if (word == "nan" || !inside) {
        EXPECT_TRUE(qel::is_dummy(out.at(c, r))) << c << "," << r;
      } else {
        EXPECT_FLOAT_EQ(out.at(c, r), std::stof(word)) << c << "," << r;
        ++kept;
      }
    }
  EXPECT_GT(kept, 50);
}

}  // namespace
