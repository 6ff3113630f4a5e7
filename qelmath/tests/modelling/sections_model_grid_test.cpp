// Model sections on grids: argument checks, how nodes are located along each axis, plain
// and dummy values, the surface modes, interpolated sections, deformed plan meshes,
// inclined planes and the written Geosoft grid read back byte by byte.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../support/sections_test_util.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"

using namespace qel::sections::testing;

namespace {

// 4 x 3 x 3 cells of 10 m from (0, 0), layers down from elevation 100; each cell holds
// 100 i + 10 j + k so a value names its cell.
Model coded_model() {
  Model m(4, 3, 3, 0.0, 0.0, 100.0, 10.0, 10.0, 10.0);
  for (int k = 1; k <= 3; ++k)
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 4; ++i) m.at(i, j, k) = static_cast<float>(100 * i + 10 * j + k);
  return m;
}

// One call of MOD2GRD with every argument named; defaults sample nothing special.
struct SectionCall {
  int32_t ncol = 1, nrow = 1;
  double xorig = 0, dx = 1, ybot = 0, ztop = 0, dz = 1;
  int32_t mode = 1, ibilin = 0, itype = 1, imethod = 0, ix = 1, iy = 1, iz = 1;
  float zref = 0, slice = 0, zbase = 0, thick = 0;
  int32_t itrap = 0;
  std::vector<double> colrange, rowrange, nodes, lines;
  double sinrot = 0, cosrot = 1, tol = 0;
  std::vector<double> origin{0, 0, 0}, rot{0, 0, 0, 0, 1, 1};
  float vmin = 7, vmax = 7;
  std::vector<float> grid;
  std::string file;
  int32_t status = 99;

  void run(const Model& m) {
    if (grid.size() != size_t(ncol) * nrow) grid.assign(size_t(ncol) * nrow, 12345.0f);
    MOD2GRD(&ncol, &nrow, &xorig, nullptr, &dx, &ybot, &ztop, &dz, &m.nx, &m.ny, &m.nz,
            m.xnode.data(), m.ynode.data(), m.znode.data(), nullptr, m.xcell.data(), m.ycell.data(),
            m.zcell.data(), m.values.data(), m.topo.data(), &mode, &ibilin, &itype, &imethod, &ix,
            &iy, &iz, &m.pad[0], &m.pad[1], &m.pad[2], &m.pad[3], &m.pad[4], &m.pad[5], &zref,
            nullptr, nullptr, &slice, nullptr, &zbase, &thick, &itrap, colrange.data(),
            rowrange.data(), nodes.data(), lines.data(), &sinrot, &cosrot, &tol, origin.data(),
            rot.data(), &vmin, &vmax, grid.data(), file.data(), static_cast<int32_t>(file.size()),
            &status);
  }
  // Node (i, j) with j counted from the top row.
  float at(int i, int j) const { return grid[size_t(i - 1) + size_t(ncol) * (nrow - j)]; }
  // A single node at (x, z).
  float one(const Model& m, double x, double z) {
    ncol = nrow = 1;
    xorig = x - dx / 2;
    ztop = z + dz / 2;
    run(m);
    return grid[0];
  }
};

TEST(ModelGrid, FixedIndicesOutsideTheMeshAreRefused) {
  const Model m = coded_model();
  struct Case {
    int32_t mode, ix, iy, iz, itrap;
  };
  const Case cases[] = {
      {0, 0, 1, 1, 0},  {0, 5, 1, 1, 0},  {1, 1, 0, 1, 0},  {1, 1, 4, 1, 0},
      {2, 1, 1, 0, 0},  {2, 1, 1, 4, 0},  {10, 0, 1, 1, 0}, {20, 5, 1, 1, 0},
      {11, 1, 4, 1, 0}, {21, 1, 0, 1, 0}, {3, 1, 1, 0, 1},  {13, 1, 1, 4, 1},
      {23, 1, 1, 0, 1}, {5, 1, 1, 1, 0},  {-2, 1, 1, 1, 0}, {30, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SectionCall call;
    call.ncol = call.nrow = 3;
    call.mode = c.mode, call.ix = c.ix, call.iy = c.iy, call.iz = c.iz, call.itrap = c.itrap;
    call.run(m);
    EXPECT_EQ(call.status, -1) << "mode " << c.mode;
    EXPECT_EQ(call.grid, std::vector<float>(9, 12345.0f)) << "mode " << c.mode;
    EXPECT_EQ(call.vmin, 7.0f);
    EXPECT_EQ((std::pair{call.ix, call.iy}), (std::pair{c.ix, c.iy}));
  }
}

TEST(ModelGrid, HorizontalAndVerticalLookups) {
  const Model m = coded_model();
  struct Case {
    double x, z;
    float expect;
  };
  // Section through row 2: the value names the cell found.
  const Case cases[] = {
      {40.0, 95.0, 421},    // on XNODE(NX+1): the last cell
      {-0.005, 95.0, 121},  // just left of XNODE(1): the first cell
      {-0.02, 95.0, kNone},  {40.009, 95.0, 421},
      {40.011, 95.0, kNone}, {15.0, 90.0, 221},  // on ZNODE(2): layer 1
      {15.0, 80.0, 222},                         // on ZNODE(3): layer 2
      {15.0, 100.0, 221},                        // on ZNODE(1): layer 1
      {15.0, 100.009, 221},  {15.0, 100.011, kNone},
      {15.0, 69.995, 223},   {15.0, 69.98, kNone},
  };
  for (const Case& c : cases) {
    SectionCall call;
    call.iy = 2;
    EXPECT_EQ(call.one(m, c.x, c.z), c.expect) << c.x << "," << c.z;
    EXPECT_EQ(call.status, 99);  // no file: the caller's status stands
  }
  // A vertical section along a column reads y along the grid's columns.
  SectionCall col;
  col.mode = 0;
  col.ix = 3;
  EXPECT_EQ(col.one(m, 25.0, 75.0), 333.0f);
}

TEST(ModelGrid, PlainValuesDummiesAndRange) {
  Model m = coded_model();
  m.at(2, 2, 2) = kNone;
  m.at(3, 2, 1) = std::nanf("");
  SectionCall call;
  call.iy = 2;
  call.ncol = 8, call.nrow = 6;  // 5 m nodes over the whole section
  call.dx = 5, call.dz = 5, call.xorig = 0, call.ztop = 100;
  call.run(m);
  for (int i = 1; i <= 8; ++i) {
    for (int j = 1; j <= 6; ++j) {
      const int ci = (i + 1) / 2, k = (j + 1) / 2;
      float expect = static_cast<float>(100 * ci + 20 + k);
      if ((ci == 2 && k == 2) || (ci == 3 && k == 1)) expect = kNone;
      EXPECT_EQ(call.at(i, j), expect) << i << "," << j;
    }
  }
  EXPECT_EQ(call.vmin, 121.0f);
  EXPECT_EQ(call.vmax, 423.0f);

  SectionCall outside;
  outside.iy = 2;
  outside.ncol = outside.nrow = 2;
  outside.xorig = 100;
  outside.ztop = 100;
  outside.run(m);
  EXPECT_EQ(outside.grid, std::vector<float>(4, kNone));
  EXPECT_EQ(outside.vmin, kNone);
  EXPECT_EQ(outside.vmax, kNone);
}

// A sloping surface on the coded model: 100 at x = 0 falling 0.5 m per metre east,
// rising 0.2 m per metre north.
void slope_surface(Model& m) {
  for (int j = 1; j <= m.ny + 1; ++j)
    for (int i = 1; i <= m.nx + 1; ++i)
      m.surface(i, j) = static_cast<float>(100 - 0.5 * m.xnode[i - 1] + 0.2 * m.ynode[j - 1]);
}

TEST(ModelGrid, SurfaceModes) {
  Model m = coded_model();
  slope_surface(m);
  for (int32_t ibilin : {0, 1}) {
    SectionCall call;
    call.mode = -1;
    call.ibilin = ibilin;
    for (const auto& [x, y] : {std::pair{3.0, 4.0}, {27.5, 21.0}, {39.0, 1.0}}) {
      EXPECT_FLOAT_EQ(call.one(m, x, y), static_cast<float>(100 - 0.5 * x + 0.2 * y)) << x;
    }
    EXPECT_EQ(call.one(m, 45.0, 5.0), kNone);
  }

  // Parallel to the surface, 5 m down: air (a dummy top layer) gives way to layer 2.
  Model air = coded_model();
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 3; ++j) air.at(i, j, 1) = kNone;
  SectionCall slice;
  slice.mode = 3;
  slice.slice = -5;
  EXPECT_EQ(slice.one(air, 15.0, 15.0), 222.0f);  // 95 m: layer 1 is air
  EXPECT_EQ(slice.one(coded_model(), 15.0, 15.0), 221.0f);

  // Surface-scaled sections without a thickness: zm = ZNODE(1) - (t - z).
  Model sloped = coded_model();
  slope_surface(sloped);
  SectionCall scaled;
  scaled.mode = 21;
  scaled.iy = 1;
  scaled.thick = 0;
  // At x = 35 the surface along row 1 is 100 - 17.5 + 1 = 83.5; 25 m below it is layer 3
  // of the surface-following model.
  EXPECT_EQ(scaled.one(sloped, 35.0, 58.5), 413.0f);
  EXPECT_EQ(scaled.one(sloped, 35.0, 78.5), 411.0f);
  // With a thickness the depth below the surface is scaled by (t - ZBASE) / THICK.
  scaled.thick = 41.75f;
  scaled.zbase = 0.0f;  // s = 2
  EXPECT_EQ(scaled.one(sloped, 35.0, 58.5), 412.0f);
}

TEST(ModelGrid, InterpolatedSectionEqualsTheTrilinearInterpolation) {
  Model m = coded_model();
  m.fill([](double x, double y, double z) { return 50 + x * 0.3 - y * 0.1 + std::sin(z / 7); });
  SectionCall call;
  call.iy = 2;
  call.ibilin = 1;
  call.imethod = 2;
  call.itype = 1;
  call.ncol = 9, call.nrow = 7;
  call.dx = 4.3, call.dz = 4.1, call.xorig = 0.7, call.ztop = 98;
  call.run(m);
  int valued = 0;
  for (int i = 1; i <= call.ncol; ++i) {
    for (int j = 1; j <= call.nrow; ++j) {
      const double x = call.xorig + (i - 0.5) * call.dx, z = call.ztop - (j - 0.5) * call.dz;
      const Sample s = sample(BILINEAR_CELL_INTERPOLATION, m, 1, 1, x, m.ycell[1], z);
      EXPECT_EQ(call.at(i, j), s.value) << i << "," << j;
      valued += s.value != kNone;
    }
  }
  EXPECT_GT(valued, 40);
}

TEST(ModelGrid, InclinedPlaneWithoutRotationIsASection) {
  Model m = coded_model();
  m.fill([](double x, double y, double z) { return 5 + x * 0.3 + y * y * 0.01 - z * 0.02; });
  auto grid_of = [&](SectionCall call) {
    call.ncol = 7, call.nrow = 5, call.dx = 5, call.dz = 5, call.xorig = 2, call.ztop = 96;
    call.ibilin = 1, call.imethod = 1;
    call.run(m);
    return call.grid;
  };
  SectionCall section;
  section.iy = 2;
  SectionCall plane;
  plane.mode = 4;
  plane.origin = {0, 0, 0};
  plane.slice = 15;  // local y = 15: the centre line of row 2
  const std::vector<float> a = grid_of(section), b = grid_of(plane);
  ASSERT_EQ(a.size(), b.size());
  for (size_t k = 0; k < a.size(); ++k) EXPECT_FLOAT_EQ(a[k], b[k]) << k;
}

TEST(ModelGrid, DeformedPlanMeshTakesTheQuadrilateralsValues) {
  Model m = coded_model();
  SectionCall call;
  call.mode = 2;
  call.iz = 2;
  call.itrap = 1;
  const int nx = m.nx, ny = m.ny;
  call.nodes.assign(size_t(nx + 1) * (ny + 1) * 2, 0.0);
  call.lines.assign(size_t(nx + 1) * (ny + 1) * 6, 0.0);
  call.colrange.assign(size_t(nx + 1) * 4, 0.0);
  call.rowrange.assign(size_t(ny + 1) * 4, 0.0);
  // Nodes sheared east by 0.2 m per metre north.
  auto nx_at = [&](int i, int j) { return m.xnode[i - 1] + 0.2 * m.ynode[j - 1]; };
  for (int j = 1; j <= ny + 1; ++j) {
    for (int i = 1; i <= nx + 1; ++i) {
      call.nodes[size_t(i - 1) + size_t(nx + 1) * (j - 1)] = nx_at(i, j);
      call.nodes[size_t(i - 1) + size_t(nx + 1) * (j - 1) + size_t(nx + 1) * (ny + 1)] =
          m.ynode[j - 1];
    }
  }
  for (int i = 1; i <= nx + 1; ++i) {
    call.colrange[size_t(i - 1) + size_t(nx + 1) * 2] = nx_at(i, 1) - nx_at(1, 1);
    call.colrange[size_t(i - 1) + size_t(nx + 1) * 3] = nx_at(i, ny + 1) - nx_at(1, 1);
  }
  for (int j = 1; j <= ny + 1; ++j) {
    call.rowrange[size_t(j - 1) + size_t(ny + 1) * 2] = m.ynode[j - 1];
    call.rowrange[size_t(j - 1) + size_t(ny + 1) * 3] = m.ynode[j - 1];
  }
  call.ncol = 25, call.nrow = 15, call.dx = 2, call.dz = 2, call.xorig = -1, call.ztop = 30.5;
  call.run(m);
  EXPECT_GT(call.tol, 0.0);  // the line table was built on first use
  int inside = 0;
  for (int i = 1; i <= call.ncol; ++i) {
    for (int j = 1; j <= call.nrow; ++j) {
      const double x = call.xorig + (i - 0.5) * call.dx, y = call.ztop - (j - 0.5) * call.dz;
      float expect = kNone;
      if (y > 0 && y < 30) {
        const double u = x - 0.2 * y;  // back to the unsheared mesh
        if (u > 0 && u < 40) {
          const int ci = int(u / 10) + 1, cj = int(y / 10) + 1;
          expect = m.at(ci, cj, 2);
          ++inside;
        }
      }
      EXPECT_EQ(call.at(i, j), expect) << x << "," << y;
    }
  }
  EXPECT_GT(inside, 200);
}

TEST(ModelGrid, SinglePrecisionPlacementMatches) {
  Model m = coded_model();
  m.fill([](double x, double y, double z) { return x + y + z; });
  SectionCall call;
  call.iy = 3;
  call.ibilin = 1;
  call.ncol = 6, call.nrow = 4, call.dx = 6.5, call.dz = 7.25, call.xorig = 1.5, call.ztop = 99;
  call.run(m);
  std::vector<float> single(24, 12345.0f);
  const float xorig = 1.5f, dx = 6.5f, ybot = 0.0f, ztop = 99.0f, dz = 7.25f;
  SectionCall s = call;
  MOD2GRDS(&s.ncol, &s.nrow, &xorig, nullptr, &dx, &ybot, &ztop, &dz, &m.nx, &m.ny, &m.nz,
           m.xnode.data(), m.ynode.data(), m.znode.data(), nullptr, m.xcell.data(), m.ycell.data(),
           m.zcell.data(), m.values.data(), m.topo.data(), &s.mode, &s.ibilin, &s.itype, &s.imethod,
           &s.ix, &s.iy, &s.iz, &m.pad[0], &m.pad[1], &m.pad[2], &m.pad[3], &m.pad[4], &m.pad[5],
           &s.zref, nullptr, nullptr, &s.slice, nullptr, &s.zbase, &s.thick, &s.itrap, nullptr,
           nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, s.origin.data(), s.rot.data(),
           &s.vmin, &s.vmax, single.data(), nullptr, 0, &s.status);
  EXPECT_EQ(single, call.grid);
  EXPECT_EQ(s.vmin, call.vmin);
}

template <typename T>
T read_at(const std::string& bytes, size_t offset) {
  T v;
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

TEST(ModelGrid, WrittenGridHoldsTheRowsFromTheBottom) {
  kestrine::testing::ScratchFolder dir;
  Model m = coded_model();
  m.at(1, 2, 3) = kNone;
  SectionCall call;
  call.iy = 2;
  call.ncol = 5, call.nrow = 4, call.dx = 8, call.dz = 8, call.xorig = 0, call.ztop = 100;
  call.ybot = 68;
  call.file = (dir.path() / "section.grd").string();
  call.run(m);
  ASSERT_EQ(call.status, 0);
  const std::string bytes = kestrine::testing::file_bytes(call.file);
  ASSERT_EQ(bytes.size(), 512u + 4u * 20u);
  EXPECT_EQ(read_at<int32_t>(bytes, 8), 5);   // columns
  EXPECT_EQ(read_at<int32_t>(bytes, 12), 4);  // rows
  EXPECT_EQ(read_at<double>(bytes, 20), 8.0);
  EXPECT_EQ(read_at<double>(bytes, 28), 8.0);
  EXPECT_EQ(read_at<double>(bytes, 36), 4.0);   // XORIG + DX/2
  EXPECT_EQ(read_at<double>(bytes, 44), 72.0);  // YBOT + DZ/2
  for (size_t k = 0; k < 20; ++k) EXPECT_EQ(read_at<float>(bytes, 512 + 4 * k), call.grid[k]) << k;
  EXPECT_EQ(call.grid[0], kNone);    // bottom-left: the dummy cell (1, 2, 3)
  EXPECT_EQ(call.at(1, 1), 121.0f);  // top-left
  EXPECT_EQ(call.vmin, 121.0f);
  EXPECT_EQ(call.vmax, 423.0f);

  struct Case {
    std::string name;
    int32_t status;
  };
  for (const Case& c : {Case{"", 99}, Case{"   ", 99}, Case{"ab", -1}}) {
    SectionCall named = call;
    named.status = 99;
    named.file = c.name;
    named.run(m);
    EXPECT_EQ(named.status, c.status) << "'" << c.name << "'";
    EXPECT_EQ(named.grid, call.grid);
  }
}

}  // namespace
