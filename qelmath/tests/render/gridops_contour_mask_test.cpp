#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../support/gridops_test_util.h"
#include "numerics/polygons.h"
#include "qelmath/qel_gridops.h"
#include "render/masks/contour_mask.h"

namespace {

using namespace gridops_test;
namespace fs = std::filesystem;

struct Pt {
  float x, y, z;
  bool operator==(const Pt&) const = default;
};

// A contour file as records: header records (NPTS < 1 or >= 1 with points), extents.
struct Record {
  int32_t a = 0, npts = 0, b = 0;
  std::string label;
  std::vector<Pt> points;
  std::vector<uint8_t> extents;  // after a file header
  bool operator==(const Record&) const = default;
};

class Writer {
 public:
  Writer& header(int32_t a, int32_t npts, int32_t b, const std::string& label) {
    i32(22), i32(a), i32(npts), i32(b);
    std::string l = label;
    l.resize(10, ' ');
    bytes_.insert(bytes_.end(), l.begin(), l.end());
    return i32(22);
  }
  Writer& file_header() { return header(0, 0, 0, "QEL_V3.0  "); }
  Writer& extents64(double xw, double xe, double ys, double yn) {
    i32(32);
    for (double v : {xw, xe, ys, yn}) raw(&v, 8);
    return i32(32);
  }
  Writer& extents32(float xw, float xe, float ys, float yn) {
    i32(16);
    for (float v : {xw, xe, ys, yn}) raw(&v, 4);
    return i32(16);
  }
  Writer& contour(int32_t a, const std::vector<Pt>& pts, const std::string& label = "12.5") {
    header(a, static_cast<int32_t>(pts.size()), static_cast<int32_t>(label.size()), label);
    i32(static_cast<int32_t>(12 * pts.size()));
    for (const Pt& p : pts) raw(&p, 12);
    return i32(static_cast<int32_t>(12 * pts.size()));
  }
  Writer& end() { return header(0, -1, 0, ""); }
  Writer& i32(int32_t v) { return raw(&v, 4); }
  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  Writer& raw(const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    bytes_.insert(bytes_.end(), b, b + n);
    return *this;
  }
  std::vector<uint8_t> bytes_;
};

std::vector<Record> parse(const std::vector<uint8_t>& b) {
  std::vector<Record> out;
  size_t at = 0;
  auto i32 = [&] {
    const int32_t v = i32_at(b, at);
    at += 4;
    return v;
  };
  while (at < b.size()) {
    Record r;
    EXPECT_EQ(i32(), 22);
    r.a = i32(), r.npts = i32(), r.b = i32();
    r.label.assign(reinterpret_cast<const char*>(&b[at]), 10);
    at += 10;
    EXPECT_EQ(i32(), 22);
    if (r.npts == 0) {
      const int32_t m = i32();
      r.extents.assign(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + m);
      at += static_cast<size_t>(m);
      EXPECT_EQ(i32(), m);
    } else if (r.npts > 0) {
      EXPECT_EQ(i32(), 12 * r.npts);
      for (int i = 0; i < r.npts; ++i) {
        Pt p;
        std::memcpy(&p, &b[at], 12);
        at += 12;
        r.points.push_back(p);
      }
      EXPECT_EQ(i32(), 12 * r.npts);
    }
    out.push_back(r);
  }
  return out;
}

// Points along y = 0 at x = 1, 2, ..., n; the polygon covers x < 100 except where a
// point is moved out of it (x + 1000).
std::vector<Pt> line(int n, std::initializer_list<int> outside = {}, float x_shift = 0) {
  std::vector<Pt> pts;
  for (int i = 1; i <= n; ++i) pts.push_back({i - x_shift, 0.5f, 10.0f + i});
  for (int k : outside) pts[static_cast<size_t>(k - 1)].x += 1000;
  return pts;
}

struct ContourSquarePolygon {
  std::vector<double> table = std::vector<double>(25);
  int32_t n = build_square();
  int32_t build_square() {
    return qel::build_polygon_table(4, std::vector<double>{0, 100, 100, 0},
                                    std::vector<double>{-10, -10, 10, 10}, 0, table);
  }
};

struct Files {
  render_test::ScratchDir dir;
  std::string in = (dir / "in.cnt").string(), out = (dir / "out.cnt").string();
  int32_t mask(const Writer& w, int32_t mode) {
    render_test::write_all(in, w.bytes());
    fs::remove(out);
    const ContourSquarePolygon p;
    int32_t status = 99;
    const float tol = 0;
    CONTMSK(in.data(), len(in), out.data(), len(out), &mode, &p.n, p.table.data(), &tol, &status);
    return status;
  }
  std::vector<Record> output() const { return parse(render_test::read_all(out)); }
};

TEST(GridopsContourMask, ContoursAreSplitAtRemovedPoints) {
  Files f;
  Writer w;
  w.file_header().extents64(0, 200, 0, 50);
  w.contour(1, line(12, {6}))
      .contour(2, line(9, {5}))
      .contour(3, line(7))
      .contour(4, line(6, {1, 2, 3, 4, 5, 6}));
  w.end();
  ASSERT_EQ(f.mask(w, 1), 0);
  const std::vector<Record> out = f.output();
  ASSERT_EQ(out.size(), 5u);
  EXPECT_EQ(out[0].label, "QEL_V3.0  ");
  EXPECT_EQ(out[0].npts, 0);
  EXPECT_EQ(out[0].extents.size(), 32u);
  const std::vector<Pt> twelve = line(12);
  // 12 points without the 6th: points 1-5 and 7-12, with the contour's A, B and label.
  EXPECT_EQ(out[1].points, std::vector<Pt>(twelve.begin(), twelve.begin() + 5));
  EXPECT_EQ(out[2].points, std::vector<Pt>(twelve.begin() + 6, twelve.end()));
  EXPECT_EQ(out[1].a, 1);
  EXPECT_EQ(out[2].b, 4);
  EXPECT_EQ(out[2].label, "12.5      ");
  // The 9-point contour leaves two runs of 4: nothing. The 7-point one is unchanged and
  // the one with every point removed is gone; the end record is copied.
  EXPECT_EQ(out[3].a, 3);
  EXPECT_EQ(out[3].points, line(7));
  EXPECT_EQ(out[4].npts, -1);
}

TEST(GridopsContourMask, ModesExtentFormsAndInputDummies) {
  Files f;
  {  // Mode 2 removes inside points; mode 0 removes none, as the grid masks do not.
    Writer w;
    w.file_header().extents64(0, 200, 0, 50).contour(1, line(12, {1, 2, 3, 4, 5, 6})).end();
    ASSERT_EQ(f.mask(w, 2), 0);
    auto out = f.output();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[1].npts, 6);
    EXPECT_EQ(out[1].points[0].x, 1001.0f);
    ASSERT_EQ(f.mask(w, 0), 0);
    EXPECT_EQ(render_test::read_all(f.out), w.bytes());
  }
  {  // 32-byte extents: points are offsets from the west and south edges. Stored x of
     // -50 .. -39 with x west 50 put the points at 0 .. 11 (the first on the edge), with
     // x west 45 at -5 .. 6, of which the last 7 lie inside.
    Writer w;
    w.file_header().extents64(50, 200, 0, 50).contour(1, line(12, {}, 51)).end();
    ASSERT_EQ(f.mask(w, 1), 0);
    EXPECT_EQ(render_test::read_all(f.out), w.bytes());
    Writer shifted;
    shifted.file_header().extents64(45, 200, 0, 50).contour(1, line(12, {}, 51)).end();
    ASSERT_EQ(f.mask(shifted, 1), 0);
    const auto out = f.output();
    ASSERT_EQ(out.size(), 3u);
    const std::vector<Pt> pts = line(12, {}, 51);
    EXPECT_EQ(out[1].points, std::vector<Pt>(pts.begin() + 5, pts.end()));
  }
  {  // 16-byte extents: points as stored, all outside here; header and extents stay.
    Writer w;
    w.file_header().extents32(50, 200, 0, 50).contour(1, line(12, {}, 51)).end();
    ASSERT_EQ(f.mask(w, 1), 0);
    const auto out = f.output();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].extents.size(), 16u);
    EXPECT_EQ(out[1].npts, -1);
  }
  {  // Dummy z on input splits a contour only when the mask removed a point as well.
    std::vector<Pt> pts = line(14);
    pts[7].z = D;
    Writer w;
    w.file_header().extents64(0, 200, 0, 50).contour(1, pts).contour(2, line(14, {14})).end();
    ASSERT_EQ(f.mask(w, 1), 0);
    auto out = f.output();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].points, pts);
    EXPECT_EQ(out[2].npts, 13);
    std::vector<Pt> cut = pts;
    cut[13].x += 1000;
    Writer w2;
    w2.file_header().extents64(0, 200, 0, 50).contour(1, cut).end();
    ASSERT_EQ(f.mask(w2, 1), 0);
    out = f.output();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1].npts, 7);
    EXPECT_EQ(out[2].npts, 5);  // points 9 .. 13
  }
}

TEST(GridopsContourMask, RefusesMisframedRecordsAndOverwritingTheInput) {
  Files f;
  {  // Points marker that does not match 12 x NPTS, and a point count beyond the file.
    Writer bad;
    bad.file_header()
        .extents64(0, 1, 0, 1)
        .header(1, 3, 0, "x")
        .i32(24)
        .i32(0)
        .i32(0)
        .i32(0)
        .i32(24);
    EXPECT_EQ(f.mask(bad, 1), -1);
    EXPECT_FALSE(fs::exists(f.out));
    Writer huge;
    huge.file_header().extents64(0, 1, 0, 1).header(1, 100000000, 0, "x").i32(1200000000).i32(0);
    EXPECT_EQ(f.mask(huge, 1), -1);
    EXPECT_FALSE(fs::exists(f.out));
  }
  {  // A file without an end record ends where its records end.
    Writer w;
    w.file_header().extents64(0, 200, 0, 50).contour(1, line(6));
    EXPECT_EQ(f.mask(w, 1), 0);
    EXPECT_EQ(render_test::read_all(f.out), w.bytes());
  }
  Writer w;
  w.file_header().extents64(0, 200, 0, 50).contour(1, line(6)).end();
  render_test::write_all(f.in, w.bytes());
  const ContourSquarePolygon p;
  const qel::render::MaskPolygon mp{p.n, p.table, 0};
  EXPECT_EQ(qel::render::contour_mask_polygon(f.in, f.in, 1, mp), -1);
  EXPECT_EQ(render_test::read_all(f.in), w.bytes());
  EXPECT_EQ(qel::render::contour_mask_polygon((f.dir / "none.cnt").string(), f.out, 1, mp), -1);
  EXPECT_EQ(qel::render::contour_mask_polygon(f.in, "", 1, mp), -1);
}

TEST(GridopsContourMask, GridValuesDecideWhichPointsStay) {
  // Grid 10 x 6 at x 0..90, y -25..25 (spacing 10): values in columns 0..4, dummies east.
  for (int kx : {1, -2}) {
    Files f;
    Grid g = make_grid(
        10, 6, [](int c, int r) { return c <= 4 ? 1.0f + r : D; }, kx);
    g.x0 = 0, g.y0 = -25, g.de = 10, g.dv = 10;
    const std::string grid = (f.dir / "mask.grd").string();
    write_grid(grid, g);
    qel::Ihdr ih;
    qel::Dhdr dh;
    records(g, ih, dh);
    dh[qel::dh::HIST_LO] = 3.0, dh[qel::dh::HIST_HI] = 3.0;
    // One contour west to east along y -5 (row value 3), 15 points 5 apart from x 0.
    std::vector<Pt> pts;
    for (int i = 0; i < 15; ++i) pts.push_back({5.0f * i, -5.0f, 7.0f});
    Writer w;
    w.file_header().extents32(0, 90, -25, 25).contour(1, pts).end();
    render_test::write_all(f.in, w.bytes());
    struct Case {
      int32_t op;
      size_t records;
      int32_t first_npts;
    };
    // Points up to x 45 get grid values (the last by the fall-back rules next to the
    // dummies), op 1 keeps the 5 east of them; the row value 3 equals both limits and stays.
    // A grid stored north row first gives the same.
    for (const Case& k : {Case{0, 3, 10}, Case{2, 3, 10}, Case{3, 3, 10}, Case{1, 3, 5}}) {
      int32_t status = 99;
      CONTMSKOP(&k.op, f.in.data(), len(f.in), f.out.data(), len(f.out), grid.data(), len(grid),
                ih.data(), dh.data(), &status);
      EXPECT_EQ(status, 0);
      const auto out = f.output();
      ASSERT_EQ(out.size(), k.records) << "op " << k.op << " kx " << kx;
      EXPECT_EQ(out[1].npts, k.first_npts) << "op " << k.op << " kx " << kx;
    }
    qel::Shdr sh;
    for (size_t i = 0; i < sh.size(); ++i) sh[i] = static_cast<float>(dh[i]);
    int32_t status = 99;
    CONTMSKGS(f.in.data(), len(f.in), f.out.data(), len(f.out), grid.data(), len(grid), ih.data(),
              sh.data(), &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(f.output()[1].npts, 10);
    // The grid is an input too: an output naming it is refused and the grid kept.
    const auto grid_bytes = render_test::read_all(grid);
    CONTMSKG(f.in.data(), len(f.in), grid.data(), len(grid), grid.data(), len(grid), ih.data(),
             dh.data(), &status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(render_test::read_all(grid), grid_bytes);
  }
}

}  // namespace
