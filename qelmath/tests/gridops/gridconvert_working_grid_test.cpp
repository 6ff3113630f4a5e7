#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "gridio/grid_format.h"
#include "common/grid_header.h"
#include "gridops/grid_convert.h"
#include "qelmath/qel_gridconvert.h"
#include "../support/gridconvert_test_util.h"
#include "support/scratch_folder.h"
#include "../support/sample_grid_values.h"
#include "support/test_data.h"

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
namespace ih = qel::ih;
namespace dh = qel::dh;

namespace {

using gridconvert_test::grids;

Bytes read_file(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(f), {});
}
void write_file(const fs::path& p, const void* data, size_t n) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(data), static_cast<std::streamsize>(n));
}
void write_text(const fs::path& p, const std::string& s) { write_file(p, s.data(), s.size()); }
template <typename T>
T at(const Bytes& b, size_t off) {
  T v;
  std::memcpy(&v, &b[off], sizeof v);
  return v;
}

// The working grid read back: header fields and rows, south row first.
struct Working {
  int32_t es, sf, nx, ny, kx;
  double de, dv, x0, y0, zbase, zmult, zvar;
  float zmin, zmax, zmed, zmean;
  std::vector<std::vector<float>> rows;  // rows[0] is the south row
  uintmax_t size;
};
Working read_working(const fs::path& p) {
  const Bytes b = read_file(p);
  Working w{};
  w.size = b.size();
  w.es = at<int32_t>(b, 0), w.sf = at<int32_t>(b, 4), w.nx = at<int32_t>(b, 8),
  w.ny = at<int32_t>(b, 12);
  w.kx = at<int32_t>(b, 16);
  w.de = at<double>(b, 20), w.dv = at<double>(b, 28), w.x0 = at<double>(b, 36),
  w.y0 = at<double>(b, 44);
  w.zbase = at<double>(b, 60), w.zmult = at<double>(b, 68);
  w.zmin = at<float>(b, 160), w.zmax = at<float>(b, 164), w.zmed = at<float>(b, 168),
  w.zmean = at<float>(b, 172);
  w.zvar = at<double>(b, 176);
  if (b.size() < 512 + 4ull * w.nx * w.ny) return w;
  w.rows.assign(static_cast<size_t>(w.ny), std::vector<float>(static_cast<size_t>(w.nx)));
  for (int32_t k = 0; k < w.ny; ++k)  // stored from the north
    std::memcpy(w.rows[static_cast<size_t>(w.ny - 1 - k)].data(), &b[512 + 4ull * k * w.nx],
                4ull * w.nx);
  return w;
}

// IHDR/DHDR of a Geosoft grid file as the header reader describes it.
void describe_geosoft(const fs::path& p, qel::Ihdr& ihdr, qel::Dhdr& dhdr) {
  const Bytes b = read_file(p);
  ihdr.fill(0);
  dhdr.fill(-1.0E32);
  const int32_t sf = at<int32_t>(b, 4), ne = at<int32_t>(b, 8), nv = at<int32_t>(b, 12),
                kx = at<int32_t>(b, 16);
  const bool cols = kx == -1 || kx == 2 || kx == -3 || kx == 4;
  ihdr[ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT;
  ihdr[ih::BANDS] = ihdr[ih::BAND] = 1;
  ihdr[ih::DATA_OFFSET] = 512;
  ihdr[ih::ELEMENT_SIZE] = b[1] != 0 ? -b[0] : b[0];
  ihdr[ih::SENSE] = kx;
  ihdr[ih::NUMBER_TYPE] = sf;
  ihdr[ih::NX] = cols ? nv : ne;
  ihdr[ih::NY] = cols ? ne : nv;
  dhdr[dh::DX] = at<double>(b, cols ? 28 : 20);
  dhdr[dh::DY] = at<double>(b, cols ? 20 : 28);
  dhdr[dh::X0] = at<double>(b, 36);
  dhdr[dh::Y0] = at<double>(b, 44);
  dhdr[dh::X1] = dhdr[dh::X0] + (ihdr[ih::NX] - 1) * dhdr[dh::DX];
  dhdr[dh::Y1] = dhdr[dh::Y0] + (ihdr[ih::NY] - 1) * dhdr[dh::DY];
  dhdr[dh::BASE] = at<double>(b, 60);
  dhdr[dh::MULT] = at<double>(b, 68);
  const int es = b[0];
  dhdr[dh::DUMMY] = sf == 2   ? -1.0E32
                    : es == 4 ? (sf ? -2147483647.0 : 4294967295.0)
                    : es == 2 ? (sf ? -32767.0 : 65535.0)
                              : (sf ? -127.0 : 255.0);
}

class GridConvertWorking : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(dir_ / "tmp");
    const char* old = std::getenv("TEMP");
    old_temp_ = old ? old : "";
    had_temp_ = old != nullptr;
    setenv("TEMP", (dir_ / "tmp").c_str(), 1);
  }
  void TearDown() override {
    if (had_temp_)
      setenv("TEMP", old_temp_.c_str(), 1);
    else
      unsetenv("TEMP");
  }

  // A grid of `rows` stored vectors of `values` (already in element bytes) after a
  // 512-byte header, described as format 2 with the given slots.
  fs::path binary_grid(const Bytes& data, int32_t es, int32_t type, int32_t sense, int32_t nx,
                       int32_t ny) {
    Bytes f(512, 0);
    f.insert(f.end(), data.begin(), data.end());
    const fs::path p = dir_ / "in.grd";
    write_file(p, f.data(), f.size());
    gridconvert_test::describe_binary_grid(ih_, dh_, es, type, sense, nx, ny, 100, 200, 10, 20);
    return p;
  }
  template <typename T>
  fs::path typed_grid(const std::vector<T>& v, int32_t type, int32_t sense, int32_t nx, int32_t ny,
                      bool big_endian = false) {
    Bytes b(v.size() * sizeof(T));
    std::memcpy(b.data(), v.data(), b.size());
    if (big_endian)
      for (size_t i = 0; i < v.size(); ++i)
        std::reverse(&b[i * sizeof(T)], &b[(i + 1) * sizeof(T)]);
    const fs::path p = binary_grid(
        b, big_endian ? -static_cast<int32_t>(sizeof(T)) : static_cast<int32_t>(sizeof(T)), type,
        sense, nx, ny);
    // A negative element size marks a compressed Geosoft grid; byte-swapped cells are
    // described as another binary format with the same layout.
    if (big_endian) ih_[ih::FORMAT] = qel::GRID_FORMAT_NETCDF;
    return p;
  }

  int32_t convert(const fs::path& in, qel::ConvertWindow w = {}) {
    window_ = w;
    return qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, window_);
  }
  Working out() { return read_working(dir_ / "out.grd"); }

  kestrine::testing::ScratchFolder scratch_;
  fs::path dir_ = scratch_.path();
  std::string old_temp_;
  bool had_temp_ = false;
  qel::Ihdr ih_{};
  qel::Dhdr dh_{};
  qel::ConvertWindow window_;
};

TEST_F(GridConvertWorking, RealGeosoftGridsOfEveryElementType) {
  const auto expected = test_support::sample_grid_rows();
  ASSERT_EQ(expected.size(), 49u);
  const struct {
    const char* file;
    double tol;
  } cases[] = {{"om_byte.grd", 0.11},    {"om_short.grd", 1e-3},  {"om_long.grd", 1e-5},
               {"om_float.grd", 1e-6},   {"om_double.grd", 1e-6}, {"om_order.grd", 1e-6},
               {"om_compress.grd", 1e-6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    describe_geosoft(grids() / c.file, ih_, dh_);
    ASSERT_EQ(convert(grids() / c.file), 0);
    const Working w = out();
    EXPECT_EQ(w.size, 512u + 4 * 50 * 49);
    EXPECT_EQ(w.es, 4);
    EXPECT_EQ(w.sf, 2);
    EXPECT_EQ(w.kx, -2);
    EXPECT_EQ(w.zbase, 0.0);
    EXPECT_EQ(w.zmult, 1.0);
    ASSERT_EQ(w.nx, 50);
    ASSERT_EQ(w.ny, 49);
    EXPECT_EQ(w.x0, 1.0);
    EXPECT_EQ(w.y0, -24.0);
    int mismatches = 0, dummies = 0;
    for (size_t r = 0; r < 49; ++r)
      for (size_t col = 0; col < 50; ++col) {
        const double want = expected[r][col];
        const float got = w.rows[r][col];
        if (std::isnan(want)) {
          ++dummies;
          mismatches += got != -1.0E32f;
        } else {
          mismatches += !(std::fabs(got - want) <= c.tol);
        }
      }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ih_[ih::DUMMIES], dummies);
    EXPECT_EQ(ih_[ih::VALID], 50 * 49 - dummies);
    EXPECT_EQ(ih_[ih::NX_OUT], 50);
    EXPECT_EQ(ih_[ih::NY_OUT], 49);
  }
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp")) << "expanded temporary grids are removed";
}

TEST_F(GridConvertWorking, WindowsAndSteps) {
  std::vector<float> v;
  for (int r = 1; r <= 5; ++r)
    for (int c = 1; c <= 12; ++c) v.push_back(static_cast<float>(100 * r + c));
  const fs::path in = typed_grid(v, 2, 1, 12, 5);

  // Whole grid: the window comes back as the grid's extent, both steps as 1.
  ASSERT_EQ(convert(in, {0, 0, 0, 0, 0, 3}), 0);
  EXPECT_EQ(window_.xstep, 1);
  EXPECT_EQ(window_.ystep, 1);
  EXPECT_EQ(window_.xmin, 100.0);
  EXPECT_EQ(window_.xmax, 210.0);
  EXPECT_EQ(window_.ymin, 200.0);
  EXPECT_EQ(window_.ymax, 280.0);
  EXPECT_EQ(out().rows[4][11], 512.0f);

  // Columns 3 to 10 with step 3: columns 3, 6, 9; rows 2 to 4 with step 2: rows 2, 4.
  typed_grid(v, 2, 1, 12, 5);
  ASSERT_EQ(convert(in, {120, 190, 220, 260, 3, 2}), 0);
  Working w = out();
  ASSERT_EQ(w.nx, 3);
  ASSERT_EQ(w.ny, 2);
  EXPECT_EQ(w.rows[0], (std::vector<float>{203, 206, 209}));
  EXPECT_EQ(w.rows[1], (std::vector<float>{403, 406, 409}));
  EXPECT_EQ(w.de, 30.0);
  EXPECT_EQ(w.dv, 40.0);
  EXPECT_EQ(dh_[dh::OUT_X0], 120.0);
  EXPECT_EQ(dh_[dh::OUT_X1], 180.0) << "x of column 9";
  EXPECT_EQ(dh_[dh::OUT_Y0], 220.0);
  EXPECT_EQ(dh_[dh::OUT_Y1], 260.0);
  EXPECT_EQ(window_.xmin, 120.0) << "a window is left as given";
  EXPECT_EQ(window_.xstep, 3);

  // A start less than 0.001 of a cell east of the first column starts there.
  typed_grid(v, 2, 1, 12, 5);
  ASSERT_EQ(convert(in, {100.005, 130, 200, 280, 1, 1}), 0);
  EXPECT_EQ(out().rows[0][0], 101.0f);
  EXPECT_EQ(ih_[ih::NX_OUT], 4);

  // Windows that do not overlap the grid, or run backwards.
  for (const qel::ConvertWindow& bad :
       {qel::ConvertWindow{210, 300, 200, 280, 1, 1}, qel::ConvertWindow{0, 100, 200, 280, 1, 1},
        qel::ConvertWindow{180, 120, 200, 280, 1, 1}}) {
    typed_grid(v, 2, 1, 12, 5);
    EXPECT_EQ(convert(in, bad), -1) << bad.xmin << " " << bad.xmax;
  }
}

TEST_F(GridConvertWorking, StatisticsInTheHeaderAndTheRecords) {
  const fs::path in = typed_grid(std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9}, 2, 1, 3, 3);
  ASSERT_EQ(convert(in), 0);
  Working w = out();
  EXPECT_EQ(w.zmin, 1.0f);
  EXPECT_EQ(w.zmax, 9.0f);
  EXPECT_EQ(w.zmean, 5.0f);
  EXPECT_NEAR(w.zvar, 2.581988897, 1e-9);
  EXPECT_EQ(w.zmed, -1.0E32f);
  EXPECT_EQ(dh_[dh::MEAN], 5.0);
  EXPECT_NEAR(dh_[dh::STDDEV], 2.581988897, 1e-9);
  EXPECT_EQ(dh_[dh::HIST_LO], 1.0E32);
  EXPECT_EQ(dh_[dh::HIST_HI], -1.0E32);
  EXPECT_EQ(w.size, 512u + 4 * 9);
  EXPECT_EQ(w.rows[2], (std::vector<float>{7, 8, 9})) << "north row stored first";
  EXPECT_EQ(at<float>(read_file(dir_ / "out.grd"), 512), 7.0f);

  // A large mean with a small spread keeps its deviation.
  std::vector<float> big;
  for (int i = 0; i < 4000; ++i) big.push_back(58000.0f + static_cast<float>(i % 2));
  typed_grid(big, 2, 1, 100, 40);
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_DOUBLE_EQ(dh_[dh::MEAN], 58000.5);
  EXPECT_DOUBLE_EQ(dh_[dh::STDDEV], 0.5);

  // Nothing but dummies: counts set, range empty, mean and deviation untouched.
  typed_grid(std::vector<float>(6, -1.0E32f), 2, 1, 3, 2);
  dh_[dh::MEAN] = 11, dh_[dh::STDDEV] = 22;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(ih_[ih::VALID], 0);
  EXPECT_EQ(ih_[ih::DUMMIES], 6);
  EXPECT_EQ(dh_[dh::ZMIN], 1.0E32);
  EXPECT_EQ(dh_[dh::ZMAX], -1.0E32);
  EXPECT_EQ(dh_[dh::MEAN], 11.0);
  EXPECT_EQ(dh_[dh::STDDEV], 22.0);
  EXPECT_EQ(out().zmean, 0.0f);
}

TEST_F(GridConvertWorking, StorageSensesElementTypesAndDummies) {
  // Sense 3: rows from the north, each east to west.
  std::vector<float> v;
  for (int i = 1; i <= 15; ++i) v.push_back(static_cast<float>(i));
  typed_grid(v, 2, 3, 5, 3);
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  Working w = out();
  EXPECT_EQ(w.rows[2], (std::vector<float>{5, 4, 3, 2, 1})) << "first stored row is north";
  EXPECT_EQ(w.rows[0], (std::vector<float>{15, 14, 13, 12, 11}));

  // Column senses: 2 = columns from the west, each north to south; -3 from the east.
  typed_grid(v, 2, 2, 5, 3);  // 5 columns of 3
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  w = out();
  EXPECT_EQ(w.rows[2], (std::vector<float>{1, 4, 7, 10, 13}));
  EXPECT_EQ(w.rows[0], (std::vector<float>{3, 6, 9, 12, 15}));
  typed_grid(v, 2, -3, 5, 3);
  ASSERT_EQ(convert(dir_ / "in.grd", {110, 150, 200, 240, 2, 2}), 0);
  w = out();
  EXPECT_EQ(w.rows[1], (std::vector<float>{10, 4}));  // columns 2 and 4 from the west, north row
  EXPECT_EQ(w.rows[0], (std::vector<float>{12, 6}));

  // 2-byte signed with the 16-bit dummy; MSB-first bytes.
  typed_grid(std::vector<int16_t>{-32767, -32766, 7}, 1, 1, 3, 1, true);
  dh_[dh::DUMMY] = -32767;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{-1.0E32f, -32766, 7}));

  // Unsigned bytes and 4-byte integers; a dummy of 0 makes zeros missing.
  typed_grid(std::vector<uint8_t>{0xFF, 0, 3}, 0, 1, 3, 1);
  dh_[dh::DUMMY] = 0;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{255, -1.0E32f, 3}));
  typed_grid(std::vector<uint32_t>{4294967295u, 5}, 0, 1, 2, 1);
  dh_[dh::DUMMY] = 5;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{4294967295.0f, -1.0E32f}));

  // Doubles: NaN, infinity and values below -1.0E32 are missing.
  typed_grid(std::vector<double>{NAN, INFINITY, -1.0E33, 2.5}, 2, 1, 4, 1, true);
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{-1.0E32f, -1.0E32f, -1.0E32f, 2.5f}));

  // Base and multiplier apply to row- and column-stored grids alike.
  for (int32_t sense : {1, -1}) {
    typed_grid(std::vector<float>{5.0f, -1.0E32f}, 2, sense, sense == 1 ? 2 : 1,
               sense == 1 ? 1 : 2);
    dh_[dh::BASE] = 0.005;
    dh_[dh::MULT] = 1.0;
    ASSERT_EQ(convert(dir_ / "in.grd"), 0);
    Working s = out();
    EXPECT_EQ(s.rows[0][0], 5.005f) << "sense " << sense;
  }
  typed_grid(std::vector<int16_t>{200, -32767}, 1, 1, 2, 1);
  dh_[dh::DUMMY] = -32767, dh_[dh::BASE] = 10, dh_[dh::MULT] = 100;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{12.0f, -1.0E32f}));
}

TEST_F(GridConvertWorking, GeopakVulcanAndErMapperLayouts) {
  // Geopak: a word that is not a value before every 64 values.
  std::vector<int16_t> words;
  for (int r = 0; r < 2; ++r) {
    for (int i = 0; i < 70; ++i) {
      if (i % 64 == 0) words.push_back(9999);
      words.push_back(static_cast<int16_t>(r * 100 + i));
    }
  }
  typed_grid(words, 1, 1, 70, 2);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_GEOPAK;
  ih_[ih::ELEMENT_SIZE] = 2;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  Working w = out();
  EXPECT_EQ(w.rows[0][63], 63.0f);
  EXPECT_EQ(w.rows[0][64], 64.0f);
  EXPECT_EQ(w.rows[1][69], 169.0f);

  // Vulcan: binary64 cells least significant byte first; -1.0E8 and below are missing.
  typed_grid(std::vector<double>{-1.0E8, -99999000.0, 3.25}, 4, 1, 3, 1);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_VULCAN;
  ih_[ih::ELEMENT_SIZE] = -8;
  dh_[dh::DUMMY] = -1.0E8;
  ASSERT_EQ(convert(dir_ / "in.grd"), 0);
  EXPECT_EQ(out().rows[0], (std::vector<float>{-1.0E32f, -99999000.0f, 3.25f}));

  // ER Mapper: band 2 of 3 interleaved by row, data file named by the header without
  // its extension (found whatever its case), 4-byte integers taken as they stand.
  std::vector<int32_t> cells;
  for (int r = 0; r < 2; ++r)
    for (int b = 1; b <= 3; ++b)
      for (int c = 0; c < 2; ++c) cells.push_back(1000 * b + 10 * r + c);
  write_file(dir_ / "Survey", cells.data(), cells.size() * 4);
  write_text(dir_ / "survey.ers", "DatasetHeader Begin\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_ERMAPPER, ih_[ih::BANDS] = 3, ih_[ih::BAND] = 2,
  ih_[ih::ELEMENT_SIZE] = 4;
  ih_[ih::SENSE] = -2, ih_[ih::NUMBER_TYPE] = 1, ih_[ih::NX] = 2, ih_[ih::NY] = 2;
  dh_[dh::DUMMY] = 2011, dh_[dh::BASE] = 7, dh_[dh::MULT] = 3;
  ASSERT_EQ(convert(dir_ / "survey.ers"), 0);
  w = out();
  EXPECT_EQ(w.rows[1], (std::vector<float>{2000, 2001})) << "first stored row is north; no scaling";
  EXPECT_EQ(w.rows[0], (std::vector<float>{2010, -1.0E32f}));
  fs::remove(dir_ / "Survey");
  EXPECT_EQ(convert(dir_ / "survey.ers"), -1) << "no data file";
  write_file(dir_ / "survey.DAT", cells.data(), cells.size() * 4);
  EXPECT_EQ(convert(dir_ / "survey.ers"), 0);
}

TEST_F(GridConvertWorking, TextFormats) {
  // ArcInfo ASCII: rows from the north, NODATA by tolerance, values over several lines.
  write_text(dir_ / "a.asc",
             "ncols 3\nnrows 2\nxllcenter 0\nyllcenter 0\ncellsize 1\nNODATA_value -9999\n"
             "1 2\n -9999\n4,5 6.5D0\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_ARCINFO, ih_[ih::DATA_OFFSET] = 6, ih_[ih::ELEMENT_SIZE] = 4,
  ih_[ih::SENSE] = -2;
  ih_[ih::NUMBER_TYPE] = 1, ih_[ih::NX] = 3, ih_[ih::NY] = 2;
  dh_ = {0, 2, 0, 1, 1, 1, -9999, 0, 1};
  ASSERT_EQ(convert(dir_ / "a.asc"), 0);
  Working w = out();
  EXPECT_EQ(w.rows[1], (std::vector<float>{1, 2, -1.0E32f}));
  EXPECT_EQ(w.rows[0], (std::vector<float>{4, 5, 6.5f}));
  write_text(dir_ / "a.asc", "ncols 3\nnrows 2\nx\nx\nx\nx\n1 2 3\n4 oops 6\n");
  EXPECT_EQ(convert(dir_ / "a.asc"), -1002) << "bad text row 2";
  write_text(dir_ / "a.asc", "ncols 3\nnrows 2\nx\nx\nx\nx\n1 2 3\n");
  EXPECT_EQ(convert(dir_ / "a.asc"), -1002) << "missing row 2";

  // Compressed GXF, rows from the south, base and multiplier applied.
  write_text(dir_ / "g.gxf", "#POINTS\n3\n#GRID\n%&&%!!\n\"\"%(%%\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_GXF, ih_[ih::ELEMENT_SIZE] = 2, ih_[ih::SENSE] = 1,
  ih_[ih::NUMBER_TYPE] = 1;
  ih_[ih::NX] = 3, ih_[ih::NY] = 2;
  dh_ = {0, 2, 0, 1, 1, 1, -1.0E32, 1, 2};
  ASSERT_EQ(convert(dir_ / "g.gxf"), 0);
  w = out();
  EXPECT_EQ(w.rows[0], (std::vector<float>{1.5f, 46, -1.0E32f}));
  EXPECT_EQ(w.rows[1], (std::vector<float>{1, 1, 1}));
  write_text(dir_ / "g.gxf", "#POINTS\n3\n");
  EXPECT_EQ(convert(dir_ / "g.gxf"), -27);

  // $$GRID$$: base-64 values decoded with the multiplier and base, never scaled again.
  write_text(dir_ / "d.grd", "$$GRID$$ header\n;:zz:;\n::~\"\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_GRID_TEXT, ih_[ih::DATA_OFFSET] = 1, ih_[ih::ELEMENT_SIZE] = 2,
  ih_[ih::SENSE] = 1;
  ih_[ih::NUMBER_TYPE] = 2, ih_[ih::NX] = 3, ih_[ih::NY] = 2;
  dh_ = {0, 2, 0, 1, 1, 1, -1.0E32, 100, 2};
  ASSERT_EQ(convert(dir_ / "d.grd"), 0);
  w = out();
  EXPECT_EQ(w.rows[0], (std::vector<float>{132, -1.0E32f, 100.5f}));
  EXPECT_EQ(w.rows[1], (std::vector<float>{100, 100, 100}));

  // ZMap: columns from the west, each north to south, 2 values a line of 6-wide fields.
  write_text(dir_ / "z.dat",
             "! comment\n@z, GRID, 2\n@\n   1.0   2.0\n   3.0\n 1E+21   5.0\n   6.0\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_ZMAP, ih_[ih::DATA_OFFSET] = 3, ih_[ih::ELEMENT_SIZE] = 4,
  ih_[ih::SENSE] = 2;
  ih_[ih::NUMBER_TYPE] = 2, ih_[ih::NX] = 2, ih_[ih::NY] = 3;
  ih_[ih::PREFIX] = 2, ih_[ih::SUFFIX] = 6, ih_[ih::ZMAP_START] = 1;
  dh_ = {0, 1, 0, 2, 1, 1, -99999, 0, 1};
  ASSERT_EQ(convert(dir_ / "z.dat"), 0);
  w = out();
  EXPECT_EQ(w.rows[2], (std::vector<float>{1, -1.0E32f}));
  EXPECT_EQ(w.rows[1], (std::vector<float>{2, 5}));
  EXPECT_EQ(w.rows[0], (std::vector<float>{3, 6}));
  write_text(dir_ / "z.dat", "! comment\n@z, GRID, 2\nno end\n");
  EXPECT_EQ(convert(dir_ / "z.dat"), -1001);

  // Surfer ASCII: five header lines, rows from the south.
  write_text(dir_ / "s.grd", "DSAA\n2 2\n0 1\n0 1\n1 4\n1 2\n3 1.70141E38\n");
  ih_.fill(0);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_SURFER6, ih_[ih::DATA_OFFSET] = 5, ih_[ih::ELEMENT_SIZE] = 1,
  ih_[ih::SENSE] = 1;
  ih_[ih::NUMBER_TYPE] = 2, ih_[ih::NX] = 2, ih_[ih::NY] = 2;
  dh_ = {0, 1, 0, 1, 1, 1, static_cast<double>(1.70141E38f), 0, 1};
  ASSERT_EQ(convert(dir_ / "s.grd"), 0);
  w = out();
  EXPECT_EQ(w.rows[0], (std::vector<float>{1, 2}));
  EXPECT_EQ(w.rows[1], (std::vector<float>{3, -1.0E32f}));
}

TEST_F(GridConvertWorking, FailuresAndOutputHandling) {
  const fs::path in = typed_grid(std::vector<float>{1, 2, 3, 4}, 2, 1, 2, 2);
  const struct {
    int32_t format;
    int32_t status;
  } formats[] = {{qel::GRID_FORMAT_PCI, -1},       {qel::GRID_FORMAT_BIL, -1},
                 {qel::GRID_FORMAT_BIP, -1},       {qel::GRID_FORMAT_RASTER, -11},
                 {qel::NUM_GRID_FORMATS + 1, -11}, {qel::GRID_FORMAT_NONE, -11}};
  for (const auto& f : formats) {
    typed_grid(std::vector<float>{1, 2, 3, 4}, 2, 1, 2, 2);
    ih_[ih::FORMAT] = f.format;
    EXPECT_EQ(convert(in), f.status) << "format " << f.format;
  }
  typed_grid(std::vector<float>{1, 2, 3, 4}, 2, 1, 2, 2);
  qel::ConvertWindow w{};
  EXPECT_EQ(qel::convert_to_working_grid(in, dir_ / "no" / "out.grd", ih_, dh_, w), -12);
  EXPECT_EQ(qel::convert_to_working_grid(in, in, ih_, dh_, w), -12) << "output over the input";
  EXPECT_EQ(fs::file_size(in), 512u + 16) << "input untouched";
  EXPECT_EQ(qel::convert_to_working_grid("", dir_ / "out.grd", ih_, dh_, w), -1);

  // A short file: the binary read fails.
  typed_grid(std::vector<float>{1, 2, 3}, 2, 1, 2, 2);
  EXPECT_EQ(convert(dir_ / "in.grd"), -3000);

  // An existing longer output is cut to the working grid.
  std::vector<char> junk(5000, 'x');
  write_file(dir_ / "out.grd", junk.data(), junk.size());
  typed_grid(std::vector<float>{1, 2, 3, 4}, 2, 1, 2, 2);
  ASSERT_EQ(convert(in), 0);
  EXPECT_EQ(fs::file_size(dir_ / "out.grd"), 512u + 16);

  // A write that fails (a full device) is reported.
  if (fs::exists("/dev/full")) {
    typed_grid(std::vector<float>{1, 2, 3, 4}, 2, 1, 2, 2);
    EXPECT_EQ(qel::convert_to_working_grid(in, "/dev/full", ih_, dh_, w),
              qel::CONVERT_WRITE_FAILED);
  }
}

TEST_F(GridConvertWorking, CompressedGridBecomesAWorkingGridThroughTheExports) {
  // Whole grid and a window of the compressed grid through GRDRDG and GRDRDGS: always a
  // REAL*4 grid stored from the north, the temporary expanded grid removed.
  qel::Ihdr ihdr;
  qel::Dhdr dhdr;
  describe_geosoft(grids() / "om_compress.grd", ihdr, dhdr);
  const std::string file = (grids() / "om_compress.grd").string() + "  ";
  const std::string outfile = (dir_ / "out.grd").string();
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  int32_t xstep = 0, ystep = 0, status = 1;
  GRDRDG(file.c_str(), static_cast<int32_t>(file.size()), outfile.c_str(),
         static_cast<int32_t>(outfile.size()), ihdr.data(), dhdr.data(), &xmin, &xmax, &xstep,
         &ymin, &ymax, &ystep, &status);
  ASSERT_EQ(status, 0);
  Working whole = out();
  EXPECT_EQ(whole.kx, -2);
  EXPECT_EQ(whole.es, 4);
  EXPECT_EQ(ihdr[ih::NX_OUT], 50);
  EXPECT_EQ(xmax, 50.0);
  EXPECT_EQ(ymax, 24.0);
  EXPECT_EQ(xstep, 1);

  qel::Ihdr ih2;
  qel::Dhdr dh2;
  describe_geosoft(grids() / "om_compress.grd", ih2, dh2);
  float shdr[22];
  for (int i = 0; i < 22; ++i) shdr[i] = static_cast<float>(dh2[static_cast<size_t>(i)]);
  float sx0 = 10, sx1 = 20, sy0 = -10, sy1 = 0;
  int32_t sxs = 2, sys = 5;
  const std::string outfile2 = (dir_ / "win.grd").string();
  GRDRDGS(file.c_str(), static_cast<int32_t>(file.size()), outfile2.c_str(),
          static_cast<int32_t>(outfile2.size()), ih2.data(), shdr, &sx0, &sx1, &sxs, &sy0, &sy1,
          &sys, &status);
  ASSERT_EQ(status, 0);
  const Working win = read_working(dir_ / "win.grd");
  ASSERT_EQ(win.nx, 6);
  ASSERT_EQ(win.ny, 3);
  EXPECT_EQ(shdr[dh::OUT_X0], 10.0f);
  EXPECT_EQ(shdr[dh::OUT_Y1], 0.0f);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 6; ++c)
      EXPECT_EQ(win.rows[static_cast<size_t>(r)][static_cast<size_t>(c)],
                whole.rows[static_cast<size_t>(14 + 5 * r)][static_cast<size_t>(9 + 2 * c)]);
  EXPECT_TRUE(fs::is_empty(dir_ / "tmp"));
}

}  // namespace
