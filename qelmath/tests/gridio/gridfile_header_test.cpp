// Grid format table, the Geosoft header writer/reader, element positions and values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../support/gridfile_test_util.h"
#include "gridio/geosoft_grid.h"
#include "qelmath/qel_gridfile.h"

namespace {

using namespace gridfile_test;
using qel::ByteFile;
using qel::UnitTable;
namespace gs = qel::geosoft;

TEST(GridfileFormats, CountAndNames) {
  int32_t n = 0;
  GET_NUM_SUPPORTED_GRID_FORMATS(&n);
  EXPECT_EQ(n, 25);

  struct Case {
    int32_t code;
    int32_t name_len;
    std::string name;
    std::string filter;
    int32_t result;
  };
  const Case cases[] = {
      {2, 8, "Geosoft ", "*.grd       ", 0},        {2, 16, "Geosoft binary  ", "*.grd       ", 0},
      {9, 8, "ArcInfo ", "*.arc;*.asc ", 0},        {25, 14, "Geodysy binary", "*.ga;*.ha;*.d", 0},
      {26, 12, "Unsupported ", "            ", -1}, {-3, 4, "Unsu", "            ", -1},
  };
  for (const auto& c : cases) {
    std::string name(static_cast<size_t>(c.name_len), '#');
    std::string filter(c.filter.size(), '#');
    EXPECT_EQ(GET_GRID_FORMAT_NAME(&c.code, name.data(), c.name_len, filter.data(),
                                   static_cast<int32_t>(filter.size())),
              c.result)
        << c.code;
    EXPECT_EQ(name, c.name) << c.code;
    EXPECT_EQ(filter, c.filter) << c.code;
  }

  // Code 0 leaves both texts as they were.
  std::string name = "keep me", filter = "and me";
  const int32_t zero = 0;
  EXPECT_EQ(GET_GRID_FORMAT_NAME(&zero, name.data(), 7, filter.data(), 6), 0);
  EXPECT_EQ(name, "keep me");
  EXPECT_EQ(filter, "and me");
}

// Header routines through their exported names, on units as a caller holds them.
class GridfileHeader : public ::testing::Test {
 protected:
  void SetUp() override { unit_ = UnitTable::instance().free_unit(); }
  void TearDown() override { UnitTable::instance().close(unit_); }
  void open(const fs::path& p, ByteFile::Mode mode) {
    ASSERT_TRUE(UnitTable::instance().open(unit_, p, mode));
  }
  void write(gs::Header h, double zvar = 0.0) {
    OUTPUT_GEOSOFT_HEADER(&unit_, &h.es, &h.sf, &h.ne, &h.nv, &h.kx, &h.x0, &h.y0, &h.de, &h.dv,
                          &h.zbase, &h.zmult, &h.prcs, &h.zmin, &h.zmax, &h.zmed, &h.zmean, &zvar,
                          &status_);
  }
  gs::Header read(int32_t& status) {
    gs::Header h;
    READ_GEOSOFT_HEADER(&unit_, &h.es, &h.sf, &h.ne, &h.nv, &h.kx, &h.x0, &h.y0, &h.de, &h.dv,
                        &h.zbase, &h.zmult, &h.prcs, &h.zmin, &h.zmax, &h.zmed, &h.zmean, &h.zvar,
                        &status);
    return h;
  }
  static gs::Header sample() {
    gs::Header h;
    h.es = 4, h.sf = 2, h.ne = 7, h.nv = 5, h.kx = 1;
    h.x0 = 1234.5, h.y0 = -77.25, h.de = 12.5, h.dv = 0.125;
    h.zbase = 3.5, h.zmult = 10.0, h.prcs = 9;
    h.zmin = -4.5f, h.zmax = 99.25f, h.zmed = 12.0f, h.zmean = 13.5f;
    return h;
  }

  ScratchDir dir_;
  int32_t unit_ = 0;
  int32_t status_ = 77;  // the writer never touches it
};

TEST_F(GridfileHeader, WriterFixesFieldsItDoesNotTake) {
  struct Case {
    int32_t es, kx, stored_es, stored_kx;
  };
  for (const Case c :
       {Case{8, 0, 4, -2}, Case{1, -1, 1, -2}, Case{2, 1, 2, 1}, Case{1028, -2, 4, -2}}) {
    open(dir_ / "h.grd", ByteFile::Mode::Create);
    gs::Header h = sample();
    h.es = c.es, h.kx = c.kx;
    write(h, 5.0);
    UnitTable::instance().close(unit_);
    const auto b = read_bytes(dir_ / "h.grd");
    ASSERT_EQ(b.size(), 512u);
    EXPECT_EQ(at<int32_t>(b, 0), c.stored_es);
    EXPECT_EQ(at<int32_t>(b, 16), c.stored_kx);
    EXPECT_EQ(at<double>(b, 52), 0.0);  // ROT
    for (size_t i = 76; i < 140; ++i) ASSERT_EQ(b[i], ' ') << i;
    for (size_t i = 140; i < 160; ++i) ASSERT_EQ(b[i], 0) << i;
    for (size_t i = 188; i < 512; ++i) ASSERT_EQ(b[i], ' ') << i;
    const std::vector<uint8_t> zvar(b.begin() + 176, b.begin() + 184);
    EXPECT_EQ(zvar, (std::vector<uint8_t>{0x00, 0x00, 0x00, 0xC0, 0xB5, 0xB8, 0x93, 0xC6}));
    EXPECT_EQ(at<int32_t>(b, 184), 9);
    EXPECT_EQ(status_, 77);
  }
}

TEST_F(GridfileHeader, RoundTripKeepsEveryFieldAndTheStatus) {
  for (int32_t es : {1, 2, 4}) {
    for (int32_t kx : {1, -2}) {
      open(dir_ / "rt.grd", ByteFile::Mode::Create);
      gs::Header h = sample();
      h.es = es, h.kx = kx;
      write(h, 123.0);
      int32_t status = 5;
      const gs::Header r = read(status);
      EXPECT_EQ(status, 5);
      EXPECT_EQ(r.es, es);
      EXPECT_EQ(r.kx, kx);
      EXPECT_EQ(r.sf, h.sf);
      EXPECT_EQ(r.ne, h.ne);
      EXPECT_EQ(r.nv, h.nv);
      EXPECT_EQ(r.x0, h.x0);
      EXPECT_EQ(r.y0, h.y0);
      EXPECT_EQ(r.de, h.de);
      EXPECT_EQ(r.dv, h.dv);
      EXPECT_EQ(r.zbase, h.zbase);
      EXPECT_EQ(r.zmult, h.zmult);
      EXPECT_EQ(r.prcs, h.prcs);
      EXPECT_EQ(r.zmin, h.zmin);
      EXPECT_EQ(r.zmax, h.zmax);
      EXPECT_EQ(r.zmed, h.zmed);
      EXPECT_EQ(r.zmean, h.zmean);
      EXPECT_EQ(r.zvar, -1.0000000331813535E+32);
    }
  }
}

TEST_F(GridfileHeader, SingleFormsWidenAndNarrow) {
  open(dir_ / "s.grd", ByteFile::Mode::Create);
  gs::Header h = sample();
  float x0 = 0.1f, y0 = -2.5f, de = 0.3f, dv = 4.0f;
  double zvar = 0;
  OUTPUT_GEOSOFT_HEADERS(&unit_, &h.es, &h.sf, &h.ne, &h.nv, &h.kx, &x0, &y0, &de, &dv, &h.zbase,
                         &h.zmult, &h.prcs, &h.zmin, &h.zmax, &h.zmed, &h.zmean, &zvar, &status_);
  int32_t status = 0;
  const gs::Header wide = read(status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(wide.x0, static_cast<double>(0.1f));  // widened exactly, not 0.1
  EXPECT_EQ(wide.de, static_cast<double>(0.3f));

  gs::Header r;
  float rx0 = 0, ry0 = 0, rde = 0, rdv = 0;
  READ_GEOSOFT_HEADERS(&unit_, &r.es, &r.sf, &r.ne, &r.nv, &r.kx, &rx0, &ry0, &rde, &rdv, &r.zbase,
                       &r.zmult, &r.prcs, &r.zmin, &r.zmax, &r.zmed, &r.zmean, &r.zvar, &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(rx0, x0);
  EXPECT_EQ(ry0, y0);
  EXPECT_EQ(rde, de);
  EXPECT_EQ(rdv, dv);
}

TEST_F(GridfileHeader, ImplausibleHeadersGiveMinusOneWithAllFields) {
  struct Case {
    const char* what;
    int32_t es_word, ne;
    double dv;
  };
  for (const Case c : {Case{"ES 8", 8, 7, 0.125}, Case{"compressed", 1028, 7, 0.125},
                       Case{"NE 0", 4, 0, 0.125}, Case{"DV -1.5", 4, 7, -1.5}}) {
    auto b = gs::encode_header(sample());
    std::memcpy(b.data(), &c.es_word, 4);
    std::memcpy(b.data() + 8, &c.ne, 4);
    std::memcpy(b.data() + 28, &c.dv, 8);
    write_bytes(dir_ / "bad.grd", std::vector<uint8_t>(b.begin(), b.end()));
    open(dir_ / "bad.grd", ByteFile::Mode::Read);
    int32_t status = 0;
    const gs::Header r = read(status);
    EXPECT_EQ(status, -1) << c.what;
    EXPECT_EQ(r.es, c.es_word) << c.what;
    EXPECT_EQ(r.ne, c.ne) << c.what;
    EXPECT_EQ(r.dv, c.dv) << c.what;
    EXPECT_EQ(r.x0, 1234.5) << c.what;
    EXPECT_EQ(r.zmax, 99.25f) << c.what;
  }

  // A file shorter than its header, and a unit with no file, are failures too.
  write_bytes(dir_ / "short.grd", std::vector<uint8_t>(100, 0));
  open(dir_ / "short.grd", ByteFile::Mode::Read);
  int32_t status = 0;
  read(status);
  EXPECT_EQ(status, -1);
  UnitTable::instance().close(unit_);
  status = 0;
  read(status);
  EXPECT_EQ(status, -1);
}

TEST_F(GridfileHeader, ReadsGridsWrittenByAnotherProgram) {
  struct Case {
    const char* file;
    int32_t es, sf, ne, nv, kx, status;
  };
  const Case cases[] = {
      {"om_float.grd", 4, 2, 50, 49, 1, 0},   {"om_short.grd", 2, 1, 50, 49, 1, 0},
      {"om_byte.grd", 1, 1, 50, 49, 1, 0},    {"om_long.grd", 4, 1, 50, 49, 1, 0},
      {"om_double.grd", 8, 2, 50, 49, 1, -1}, {"om_compress.grd", 1028, 2, 50, 49, 1, -1},
      {"om_order.grd", 8, 2, 49, 50, -1, -1}, {"om_rotate.grd", 8, 2, 50, 49, 1, -1},
  };
  for (const auto& c : cases) {
    open(testdata(std::string("geosoft-grids/") + c.file), ByteFile::Mode::Read);
    int32_t status = 0;
    const gs::Header r = read(status);
    EXPECT_EQ(status, c.status) << c.file;
    EXPECT_EQ(r.es, c.es) << c.file;
    EXPECT_EQ(r.sf, c.sf) << c.file;
    EXPECT_EQ(r.ne, c.ne) << c.file;
    EXPECT_EQ(r.nv, c.nv) << c.file;
    EXPECT_EQ(r.kx, c.kx) << c.file;
    EXPECT_EQ(r.x0, 1.0) << c.file;
    EXPECT_EQ(r.y0, -24.0) << c.file;
    EXPECT_EQ(r.de, 1.0) << c.file;
    EXPECT_EQ(r.dv, 1.0) << c.file;
  }
  open(testdata("geosoft-grids/om_float.grd"), ByteFile::Mode::Read);
  int32_t status = 0;
  const gs::Header f = read(status);
  EXPECT_FLOAT_EQ(f.zmin, -0.9928663372993469f);
  EXPECT_FLOAT_EQ(f.zmax, 45.25926208496094f);

  // The rotation is not among the routine's arguments, but the reader keeps it.
  ByteFile rot;
  ASSERT_TRUE(rot.open(testdata("geosoft-grids/om_rotate.grd"), ByteFile::Mode::Read));
  gs::Header h;
  ASSERT_TRUE(gs::read_header(rot, h));
  EXPECT_EQ(h.rotation, -30.0);
}

TEST(GridfileElements, PositionsInBothRowOrders) {
  struct Case {
    int32_t sense, row, column;
    int64_t position;
  };
  for (const Case c : {Case{1, 1, 1, 513}, Case{1, 2, 3, 561}, Case{-2, 1, 1, 673},
                       Case{-2, 5, 1, 513}, Case{3, 5, 1, 513}})
    EXPECT_EQ(gs::element_position(c.sense, 512, 4, 10, 5, c.row, c.column), c.position)
        << c.sense << " " << c.row << " " << c.column;

  for (int32_t r = 1; r <= 5; ++r)
    for (int32_t col = 1; col <= 10; ++col)
      EXPECT_EQ(gs::element_position(1, 512, 4, 10, 5, r, col),
                gs::element_position(-2, 512, 4, 10, 5, 5 + 1 - r, col));

  // Positions beyond 2^31 of a large grid stay exact.
  EXPECT_EQ(gs::element_position(1, 512, 4, 100000, 100000, 100000, 1),
            512 + int64_t{99999} * 100000 * 4 + 1);
}

TEST(GridfileElements, ValueFromMemoryEqualsValueFromFile) {
  ScratchDir dir;
  const int32_t ne = 3, nv = 2;
  // File order of a KX -2 grid: northern row first.
  const std::vector<float> r4 = {4, 5, 6, 1, 2, -1.0E32f};
  const std::vector<int16_t> i2 = {400, 100, -32767, 1, -2, 3};
  write_grid(dir / "r4.grd", real_header(ne, nv, -2), r4);
  auto h2 = real_header(ne, nv, -2);
  h2.sf = 1;
  write_grid(dir / "i2.grd", h2, i2);

  ByteFile f4, f2;
  ASSERT_TRUE(f4.open(dir / "r4.grd", ByteFile::Mode::Read));
  ASSERT_TRUE(f2.open(dir / "i2.grd", ByteFile::Mode::Read));
  for (int32_t row = 0; row < nv; ++row) {
    for (int32_t col = 0; col < ne; ++col) {
      const float m4 = gs::element_value(col, row, 4, -2, true, nullptr, ne, nv, r4, {});
      EXPECT_EQ(m4, gs::element_value(col, row, 4, -2, false, &f4, ne, nv, {}, {}));
      const float m2 = gs::element_value(col, row, 2, -2, true, nullptr, ne, nv, {}, i2);
      EXPECT_EQ(m2, gs::element_value(col, row, 2, -2, false, &f2, ne, nv, {}, {}));
    }
  }
  // Row 0 is the southern row, stored last here.
  EXPECT_EQ(gs::element_value(0, 0, 4, -2, false, &f4, ne, nv, {}, {}), 1.0f);
  EXPECT_EQ(gs::element_value(0, 1, 2, -2, false, &f2, ne, nv, {}, {}), 400.0f);
  EXPECT_EQ(gs::element_value(1, 1, 2, -2, false, &f2, ne, nv, {}, {}), 100.0f);
  EXPECT_EQ(gs::element_value(2, 1, 2, -2, false, &f2, ne, nv, {}, {}), -1.0E32f);
}

TEST(GridfileElements, ScaledShortGridMatchesTheExpectedValues) {
  // A 16-bit grid of another program: stored / ZMULT + ZBASE is the value, -32767 none.
  ByteFile f;
  ASSERT_TRUE(f.open(testdata("geosoft-grids/om_short.grd"), ByteFile::Mode::Read));
  gs::Header h;
  ASSERT_TRUE(gs::read_header(f, h));
  std::ifstream text(testdata("geosoft-grids/om_expected.txt"));
  for (int32_t row = 0; row < h.nv; ++row) {
    for (int32_t col = 0; col < h.ne; ++col) {
      std::string word;
      text >> word;
      const float v = gs::element_value(col, row, h.es, h.kx, false, &f, h.ne, h.nv, {}, {});
      if (word == "nan") {
        EXPECT_EQ(v, -1.0E32f) << row << "," << col;
      } else {
        ASSERT_NE(v, -1.0E32f) << row << "," << col;
        EXPECT_NEAR(v / h.zmult + h.zbase, std::stod(word), 1.0 / h.zmult) << row << "," << col;
      }
    }
  }
}

}  // namespace
