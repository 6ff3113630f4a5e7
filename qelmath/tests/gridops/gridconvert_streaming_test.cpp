// The conversion of grids larger than its read and write blocks: every stored order,
// window and step gives the cells of the grid, the statistics agree with an exact sum,
// decoded values keep their limits in every lane, and a failed row leaves the rows
// before it written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "gridio/grid_format.h"
#include "gridops/grid_convert.h"
#include "support/scratch_folder.h"
#include "../support/gridconvert_test_util.h"

namespace {

namespace fs = std::filesystem;
namespace ih = qel::ih;
namespace dh = qel::dh;

namespace convert_stream {

std::vector<uint8_t> file_bytes(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

template <typename T>
T read_at(const std::vector<uint8_t>& b, size_t off) {
  T v;
  std::memcpy(&v, &b[off], sizeof v);
  return v;
}

// A Geosoft-layout grid: a 512-byte header, then ny stored vectors of T, each framed by
// `prefix` and `suffix` bytes.
struct StoredGrid {
  int32_t sense = 1, nx = 0, ny = 0, type = 2, prefix = 0, suffix = 0;
  std::vector<uint8_t> data;
};

// The cell at column i, row j (0-based from the west and the south), a smooth surface
// with missing cells at known places.
double cell(int32_t i, int32_t j) {
  if ((i * 7 + j * 13) % 101 == 0) return -1.0E33;  // below -1.0E32: missing
  return 1000.0 + 0.25 * i - 0.5 * j + std::sin(0.01 * i * j);
}

// Stores cell(i, j) of an nx x ny grid in the order of `sense` as reals of type T.
template <typename T>
StoredGrid store(int32_t sense, int32_t nx, int32_t ny, int32_t prefix = 0, int32_t suffix = 0) {
  StoredGrid g;
  g.sense = sense, g.nx = nx, g.ny = ny, g.prefix = prefix, g.suffix = suffix;
  g.type = 2;
  const bool columns = sense == -1 || sense == 2 || sense == -3 || sense == 4;
  const int32_t vectors = columns ? nx : ny, length = columns ? ny : nx;
  for (int32_t k = 0; k < vectors; ++k) {
    g.data.insert(g.data.end(), static_cast<size_t>(prefix), 0xAB);
    for (int32_t e = 0; e < length; ++e) {
      int32_t i, j;
      if (columns) {
        i = (sense == -3 || sense == 4) ? nx - 1 - k : k;
        j = (sense == 2 || sense == -3) ? ny - 1 - e : e;
      } else {
        j = (sense == -2 || sense == 3) ? ny - 1 - k : k;
        i = (sense == 1 || sense == -2) ? e : nx - 1 - e;
      }
      const double v = cell(i, j);
      const T t = static_cast<T>(v);
      uint8_t b[sizeof(T)];
      std::memcpy(b, &t, sizeof t);
      g.data.insert(g.data.end(), b, b + sizeof b);
    }
    g.data.insert(g.data.end(), static_cast<size_t>(suffix), 0xCD);
  }
  return g;
}

// What the working grid holds at (i, j) for a grid of T: doubles below -1.0E32 become
// the dummy, singles stay as they are (and count as missing by their size).
template <typename T>
float expected(int32_t i, int32_t j) {
  const double v = cell(i, j);
  if (std::is_same_v<T, double>) return v < -1.0E32 ? -1.0E32f : static_cast<float>(v);
  return static_cast<float>(v);
}

class GridConvertStreaming : public ::testing::Test {
 protected:
  fs::path write(const StoredGrid& g, int32_t es) {
    std::vector<uint8_t> f(512, 0);
    f.insert(f.end(), g.data.begin(), g.data.end());
    const fs::path p = dir_ / "in.grd";
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(f.data()), static_cast<std::streamsize>(f.size()));
    gridconvert_test::describe_binary_grid(ih_, dh_, es, g.type, g.sense, g.nx, g.ny, 0, 0, 1, 1);
    ih_[ih::PREFIX] = g.prefix;
    ih_[ih::SUFFIX] = g.suffix;
    return p;
  }

  kestrine::testing::ScratchFolder scratch_;
  fs::path dir_ = scratch_.path();
  qel::Ihdr ih_{};
  qel::Dhdr dh_{};
};

}  // namespace convert_stream

using convert_stream::GridConvertStreaming;

// Grids of several read blocks and several write batches (a block is 512 KiB), in every
// stored order, whole or windowed, with and without steps: each delivered cell is the
// grid's, north row first, and the statistics count every delivered cell.
TEST_F(GridConvertStreaming, EveryOrderWindowAndStepGivesTheGridsCells) {
  using convert_stream::expected;
  using convert_stream::store;
  struct Case {
    const char* what;
    convert_stream::StoredGrid grid;
    int32_t es;
    qel::ConvertWindow window;  // steps 0: the whole grid
    bool doubles;
  };
  const Case cases[] = {
      {"doubles, rows from the south", store<double>(1, 301, 700), 8, {}, true},
      {"doubles, rows from the north", store<double>(-2, 301, 700), 8, {}, true},
      {"doubles, east to west from the north", store<double>(3, 301, 700), 8, {}, true},
      {"doubles, east to west from the south", store<double>(-4, 301, 700), 8, {}, true},
      {"singles, framed rows from the south", store<float>(1, 257, 1500, 4, 12), 4, {}, false},
      {"doubles, window", store<double>(1, 301, 700), 8, {10, 250, 33, 650, 1, 1}, true},
      {"doubles from the north, window",
       store<double>(-2, 301, 700),
       8,
       {10, 250, 33, 650, 1, 1},
       true},
      {"doubles, row step", store<double>(1, 301, 700), 8, {0, 300, 0, 699, 1, 3}, true},
      {"doubles, column step", store<double>(-2, 301, 700), 8, {5, 290, 1, 690, 2, 1}, true},
      {"doubles, columns from the west", store<double>(-1, 700, 301), 8, {}, true},
      {"doubles, columns from the east, window",
       store<double>(-3, 700, 301),
       8,
       {20, 600, 10, 290, 1, 1},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path in = write(c.grid, c.es);
    qel::ConvertWindow w = c.window;
    ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), 0);
    const int32_t nxo = ih_[ih::NX_OUT], nyo = ih_[ih::NY_OUT];
    const int32_t i0 = static_cast<int32_t>(std::lround(dh_[dh::OUT_X0]));
    const int32_t j0 = static_cast<int32_t>(std::lround(dh_[dh::OUT_Y0]));
    const auto b = convert_stream::file_bytes(dir_ / "out.grd");
    ASSERT_EQ(b.size(), 512u + 4u * nxo * nyo);
    int64_t valid = 0, mismatches = 0;
    for (int32_t r = 0; r < nyo; ++r) {
      const int32_t j = j0 + (nyo - 1 - r) * w.ystep;  // stored from the north
      for (int32_t k = 0; k < nxo; ++k) {
        const int32_t i = i0 + k * w.xstep;
        const float want = c.doubles ? expected<double>(i, j) : expected<float>(i, j);
        const float got = convert_stream::read_at<float>(b, 512 + 4 * (size_t(r) * nxo + k));
        mismatches += got == want ? 0 : 1;
        valid += want > -1.0E30f ? 1 : 0;
      }
    }
    EXPECT_EQ(mismatches, 0);
    EXPECT_EQ(ih_[ih::VALID], valid);
    EXPECT_EQ(ih_[ih::DUMMIES], int64_t{nxo} * nyo - valid);
  }
}

// Values on both sides of every limit of the decoding, at every place of a vector whose
// length is no multiple of the lanes, so that each goes through the lanes and the tail.
TEST_F(GridConvertStreaming, DecodedValuesKeepTheirLimitsInEveryPlace) {
  const float D = -1.0E32f;
  const double over = 0x1.ffffffp+127;  // the least double that rounds to an infinite single
  struct Value {
    double stored;
    float delivered;
  };
  const std::vector<Value> doubles = {
      {NAN, D},
      {INFINITY, D},
      {-INFINITY, D},
      {-1.0E33, D},
      {-1.0E32, -1.0E32f},  // not below -1.0E32: rounded, and then a dummy by its size
      {std::nextafter(-1.0E32, 0.0), static_cast<float>(std::nextafter(-1.0E32, 0.0))},
      {std::nextafter(-1.0E32, -INFINITY), D},
      {over, D},
      {std::nextafter(over, 0.0), std::numeric_limits<float>::max()},
      {-std::numeric_limits<float>::max(), D},
      {1.0E-310, 0.0f},
      {2.75, 2.75f},
      {1.0 / 3.0, static_cast<float>(1.0 / 3.0)},
  };
  const std::vector<Value> singles = {
      {NAN, D},
      {INFINITY, D},
      {-INFINITY, D},
      {std::numeric_limits<float>::max(), std::numeric_limits<float>::max()},
      {std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::denorm_min()},
      {-0.0, -0.0f},
      {-2.5, -2.5f},
  };
  const auto run = [&](const std::vector<Value>& values, bool as_double) {
    for (const Value& v : values) {
      for (int32_t place = 0; place < 9; ++place) {
        SCOPED_TRACE(std::to_string(v.stored) + " at " + std::to_string(place));
        // Nine cells: 1.5 everywhere but at `place`.
        convert_stream::StoredGrid g;
        g.sense = 1, g.nx = 9, g.ny = 1, g.type = 2;
        for (int32_t k = 0; k < 9; ++k) {
          const double x = k == place ? v.stored : 1.5;
          uint8_t b[8];
          if (as_double) {
            std::memcpy(b, &x, 8);
            g.data.insert(g.data.end(), b, b + 8);
          } else {
            const float f = static_cast<float>(x);
            std::memcpy(b, &f, 4);
            g.data.insert(g.data.end(), b, b + 4);
          }
        }
        const fs::path in = write(g, as_double ? 8 : 4);
        qel::ConvertWindow w{};
        ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), 0);
        const auto b = convert_stream::file_bytes(dir_ / "out.grd");
        for (int32_t k = 0; k < 9; ++k) {
          const float got = convert_stream::read_at<float>(b, 512 + 4 * size_t(k));
          const float want = k == place ? v.delivered : 1.5f;
          EXPECT_EQ(std::memcmp(&got, &want, 4), 0) << "cell " << k << ": " << got;
        }
        EXPECT_EQ(ih_[ih::VALID], v.delivered > -1.0E30f ? 9 : 8);
      }
    }
  };
  run(doubles, true);
  run(singles, false);

  // Integers of every width, through the lanes and the tail alike.
  const std::vector<int16_t> shorts = {-32768, -32767, -32766, 0, 1, 32767, -2, 5, 9};
  convert_stream::StoredGrid g;
  g.sense = 1, g.nx = 9, g.ny = 1, g.type = 1;
  g.data.resize(shorts.size() * 2);
  std::memcpy(g.data.data(), shorts.data(), g.data.size());
  const fs::path in = write(g, 2);
  dh_[dh::DUMMY] = -32767;
  qel::ConvertWindow w{};
  ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), 0);
  const auto b = convert_stream::file_bytes(dir_ / "out.grd");
  for (size_t k = 0; k < shorts.size(); ++k)
    EXPECT_EQ(convert_stream::read_at<float>(b, 512 + 4 * k),
              shorts[k] == -32767 ? D : static_cast<float>(shorts[k]))
        << k;
}

// The dummy band: within twice the single spacing of the header's dummy a value is
// missing, at every place of the vector.
TEST_F(GridConvertStreaming, DummyBandIsTheSameInEveryPlace) {
  const double dummy = 1.70141e38;  // Surfer's blank
  const float f = static_cast<float>(dummy);
  const double spacing = static_cast<double>(std::nextafter(f, INFINITY)) - f;
  struct Near {
    float value;
    bool missing;
  };
  const Near near[] = {
      {f, true},
      {std::nextafter(f, INFINITY), true},
      {std::nextafter(f, 0.0f), true},
      {std::nextafter(std::nextafter(f, INFINITY), INFINITY),
       std::fabs(double(std::nextafter(std::nextafter(f, INFINITY), INFINITY)) - dummy) <
           2 * spacing},
      {std::nextafter(std::nextafter(std::nextafter(f, 0.0f), 0.0f), 0.0f), false},
      {0.5f * f, false},
  };
  for (const Near& n : near) {
    for (int32_t place = 0; place < 6; ++place) {
      convert_stream::StoredGrid g;
      g.sense = 1, g.nx = 6, g.ny = 1, g.type = 2;
      for (int32_t k = 0; k < 6; ++k) {
        const double x = k == place ? static_cast<double>(n.value) : 7.0;
        uint8_t b[8];
        std::memcpy(b, &x, 8);
        g.data.insert(g.data.end(), b, b + 8);
      }
      const fs::path in = write(g, 8);
      dh_[dh::DUMMY] = dummy;
      qel::ConvertWindow w{};
      ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), 0);
      const auto b = convert_stream::file_bytes(dir_ / "out.grd");
      const float got = convert_stream::read_at<float>(b, 512 + 4 * size_t(place));
      EXPECT_EQ(got, n.missing ? -1.0E32f : n.value) << n.value << " at " << place;
    }
  }
}

// The mean and the deviation agree with sums in quadruple precision to the rounding of
// double precision, for narrow and wide rows, means far from zero (with and without a
// trend from row to row), rows of dummies only and an outlier.
TEST_F(GridConvertStreaming, StatisticsAgreeWithAnExactSum) {
  struct Case {
    const char* what;
    int32_t nx, ny;
    double (*value)(int32_t i, int32_t j);  // below -1.0E30: a dummy
  };
  const Case cases[] = {
      {"one column", 1, 37, [](int32_t, int32_t j) { return 3.0 + 0.1 * j; }},
      {"three columns", 3, 41, [](int32_t i, int32_t j) { return -7.25 * i + j * j; }},
      {"seven columns, dummies", 7, 53,
       [](int32_t i, int32_t j) { return (i + j) % 3 == 0 ? -1.0E32 : 100.0 + i - j; }},
      {"large offset, small spread", 1021, 64,
       [](int32_t i, int32_t j) { return 1.0e6 + 0.001 * ((i * 31 + j * 17) % 97); }},
      {"large offset with a trend", 1021, 64,
       [](int32_t i, int32_t j) { return 1.0e6 + 0.07 * j + 0.001 * ((i * 31 + j * 17) % 97); }},
      {"rows of dummies between", 33, 40,
       [](int32_t i, int32_t j) { return j % 4 == 1 ? -1.0E32 : std::cos(i * 0.3) * j; }},
      {"an outlier", 250, 30,
       [](int32_t i, int32_t j) { return i == 17 && j == 3 ? 5.0e7 : 0.5 * std::sin(i + j); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    convert_stream::StoredGrid g;
    g.sense = 1, g.nx = c.nx, g.ny = c.ny, g.type = 2;
    __float128 sum = 0;
    int64_t count = 0;
    float lo = INFINITY, hi = -INFINITY;
    std::vector<float> cells;
    for (int32_t j = 0; j < c.ny; ++j)
      for (int32_t i = 0; i < c.nx; ++i) {
        const float v = static_cast<float>(c.value(i, j));
        cells.push_back(v);
        if (v > -1.0E30f) {
          sum += v;
          ++count;
          lo = std::min(lo, v);
          hi = std::max(hi, v);
        }
      }
    g.data.resize(cells.size() * 4);
    std::memcpy(g.data.data(), cells.data(), g.data.size());
    const __float128 mean = sum / count;
    __float128 squares = 0;
    for (float v : cells)
      if (v > -1.0E30f) squares += (v - mean) * (v - mean);
    const double want_mean = static_cast<double>(mean);
    const double want_sd = std::sqrt(static_cast<double>(squares / count));

    const fs::path in = write(g, 4);
    qel::ConvertWindow w{};
    ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), 0);
    EXPECT_EQ(ih_[ih::VALID], count);
    EXPECT_EQ(dh_[dh::ZMIN], lo);
    EXPECT_EQ(dh_[dh::ZMAX], hi);
    const double scale = std::fabs(want_mean) + want_sd;
    EXPECT_NEAR(dh_[dh::MEAN], want_mean, 4e-16 * scale);
    EXPECT_NEAR(dh_[dh::STDDEV], want_sd, 1e-14 * want_sd);
    const auto b = convert_stream::file_bytes(dir_ / "out.grd");
    EXPECT_EQ(convert_stream::read_at<float>(b, 160), lo);
    EXPECT_EQ(convert_stream::read_at<float>(b, 164), hi);
    EXPECT_EQ(convert_stream::read_at<double>(b, 176), dh_[dh::STDDEV]);
  }
}

// A text row that cannot be read ends the run with its status; every row before it is
// in the working grid, at its place, and nothing after it.
TEST_F(GridConvertStreaming, FailedRowLeavesTheRowsBeforeItWritten) {
  std::string text = "ncols 3\nnrows 400\nxllcorner 0\nyllcorner 0\ncellsize 1\n";
  for (int32_t r = 1; r <= 400; ++r)
    text += r == 301 ? "1 x 3\n" : std::to_string(r) + " " + std::to_string(r + 0.5) + " 7\n";
  const fs::path in = dir_ / "rows.asc";
  std::ofstream(in, std::ios::binary) << text;
  ih_.fill(0);
  dh_.fill(-1.0E32);
  ih_[ih::FORMAT] = qel::GRID_FORMAT_ARCINFO;
  ih_[ih::DATA_OFFSET] = 5;
  ih_[ih::SENSE] = -2;
  ih_[ih::NX] = 3;
  ih_[ih::NY] = 400;
  dh_[dh::X0] = 0, dh_[dh::X1] = 2, dh_[dh::Y0] = 0, dh_[dh::Y1] = 399;
  dh_[dh::DX] = dh_[dh::DY] = 1;
  dh_[dh::DUMMY] = -9999, dh_[dh::BASE] = 0, dh_[dh::MULT] = 1;
  qel::ConvertWindow w{};
  ASSERT_EQ(qel::convert_to_working_grid(in, dir_ / "out.grd", ih_, dh_, w), -1301);
  const auto b = convert_stream::file_bytes(dir_ / "out.grd");
  ASSERT_EQ(b.size(), 512u + 300u * 12u);
  for (int32_t r = 1; r <= 300; ++r)
    EXPECT_EQ(convert_stream::read_at<float>(b, 512 + 12 * size_t(r - 1)), static_cast<float>(r));
}

}  // namespace
