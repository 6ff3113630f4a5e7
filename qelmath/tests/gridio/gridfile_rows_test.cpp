// Row access on units held open by the caller: working-grid rows, derivative rows and
// the bands of byte images.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "common/grid_header.h"
#include "../support/gridfile_test_util.h"
#include "gridio/grid_format.h"
#include "gridio/grid_rows_api.h"
#include "qelmath/qel_gridfile.h"
#include "qelmath/qel_system.h"

namespace {

using namespace gridfile_test;
using qel::ByteFile;
using qel::Ihdr;
using qel::UnitTable;
namespace ih = qel::ih;

class GridfileRows : public ::testing::Test {
 protected:
  void SetUp() override { unit_ = UnitTable::instance().free_unit(); }
  void TearDown() override { UnitTable::instance().close(unit_); }
  void open(const fs::path& p, ByteFile::Mode mode = ByteFile::Mode::Read) {
    ASSERT_TRUE(UnitTable::instance().open(unit_, p, mode));
  }
  static Ihdr grid_ihdr(int32_t nx, int32_t ny) {
    Ihdr h{};
    h[ih::FORMAT] = qel::GRID_FORMAT_GEOSOFT;
    h[ih::BANDS] = 1;
    h[ih::DATA_OFFSET] = 512;
    h[ih::ELEMENT_SIZE] = 4;
    h[ih::SENSE] = 1;
    h[ih::NX] = h[ih::NX_OUT] = nx;
    h[ih::NY] = h[ih::NY_OUT] = ny;
    return h;
  }

  ScratchDir dir_;
  int32_t unit_ = 0;
  qel::Dhdr dhdr_{};
  qel::Shdr shdr_{};
};

TEST_F(GridfileRows, ReadsEveryRowOfAGridFromAnotherProgram) {
  open(testdata("geosoft-grids/om_float.grd"));
  const Ihdr h = grid_ihdr(50, 49);
  std::ifstream text(testdata("geosoft-grids/om_expected.txt"));
  std::vector<float> row(50);
  for (int32_t r = 1; r <= 49; ++r) {
    int32_t status = 99;
    (r % 2 ? GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status)
           : GRDRDLS(&unit_, h.data(), shdr_.data(), &r, row.data(), &status));
    ASSERT_EQ(status, 0) << r;
    for (int32_t c = 0; c < 50; ++c) {
      std::string word;
      text >> word;
      if (word == "nan")
        EXPECT_TRUE(qel::is_dummy(row[c])) << r << "," << c;
      else
        EXPECT_FLOAT_EQ(row[c], std::stof(word)) << r << "," << c;
    }
  }
}

TEST_F(GridfileRows, ShortFilesAndClosedUnitsAreReported) {
  // The incomplete grid stops in the middle of row 49.
  open(testdata("geosoft-grids/incomplete_grid.grd"));
  const Ihdr h = grid_ihdr(50, 49);
  std::vector<float> row(50);
  int32_t status = 0;
  int32_t r = 48;
  GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_EQ(status, 0);
  r = 49;
  GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_LT(status, 0);

  UnitTable::instance().close(unit_);
  r = 1;
  status = 0;
  GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_LT(status, 0);
}

TEST_F(GridfileRows, UnitsFromTheLibrarysOwnOpen) {
  const std::string name = testdata("geosoft-grids/om_float.grd");
  int32_t unused = 0;
  const int32_t unit = FOPEN(name.data(), static_cast<int32_t>(name.size()), &unused);
  ASSERT_GT(unit, 0);
  const Ihdr h = grid_ihdr(50, 49);
  std::vector<float> row(50);
  int32_t status = 9, r = 49;
  GRDRDL(&unit, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_FLOAT_EQ(row[49], 1.8248029947280884f);  // last value of the northern row
  FCLOSE(&unit);
  GRDRDL(&unit, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_LT(status, 0);
}

TEST_F(GridfileRows, WrittenRowsReadBackAndLeaveTheHeaderAlone) {
  // Stored from the north: row 1 of the data area is the northern row.
  write_grid(dir_ / "g.grd", real_header(3, 2, -2), std::vector<float>{7, 8, 9, 1, 2, 3});
  const auto header_before = read_bytes(dir_ / "g.grd");
  open(dir_ / "g.grd", ByteFile::Mode::Update);
  const Ihdr h = grid_ihdr(3, 2);
  std::vector<float> row(3);
  int32_t status = 5, r = 1;
  GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(row, (std::vector<float>{7, 8, 9}));

  const std::vector<float> fresh{-1.5f, 0.25f, 1.0E32f};
  r = 2;
  GRDWRLS(&unit_, h.data(), shdr_.data(), &r, fresh.data(), &status);
  EXPECT_EQ(status, 0);
  GRDRDL(&unit_, h.data(), dhdr_.data(), &r, row.data(), &status);
  EXPECT_EQ(row, fresh);
  UnitTable::instance().close(unit_);
  const auto after = read_bytes(dir_ / "g.grd");
  EXPECT_TRUE(std::equal(after.begin(), after.begin() + 512, header_before.begin()));
  EXPECT_EQ(data_of<float>(after), (std::vector<float>{7, 8, 9, -1.5f, 0.25f, 1.0E32f}));
}

TEST_F(GridfileRows, DerivativeRowsAreTwoHalvesOfOneRecord) {
  // Every 16-bit word holds its own 0-based word index, so positions show in the values.
  std::vector<int16_t> words(256 + 4 * 10 * 4 / 2);
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<int16_t>(i);
  std::vector<uint8_t> bytes(words.size() * 2);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  write_bytes(dir_ / "d.drv", bytes);
  open(dir_ / "d.drv");
  const Ihdr h = grid_ihdr(10, 4);
  std::vector<int16_t> first(10), second(10);
  int32_t status = 1, r = 3;
  DRVRDL(&unit_, h.data(), dhdr_.data(), &r, first.data(), second.data(), &status);
  EXPECT_EQ(status, 0);
  // Bytes 593-612 and 613-632 (1-based) are words 296.. and 306.. .
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(first[i], 296 + i);
    EXPECT_EQ(second[i], 306 + i);
  }
  r = 5;
  DRVRDLS(&unit_, h.data(), shdr_.data(), &r, first.data(), second.data(), &status);
  EXPECT_LT(status, 0);
}

// Byte images: a sample's value tells its row, sample and band, and one sample is 200.
int sample_value(int row, int i, int band) {
  return (row == 2 && i == 4) ? 200 : (row * 40 + i * 3 + band) % 200;
}

struct ImageCase {
  const char* what;
  int32_t format, interleave;
  int64_t row_length;  // bytes per stored row (per band for the sequential layouts)
};

std::vector<uint8_t> make_image(const ImageCase& c, int nx, int ny, int nb, int offset) {
  std::vector<uint8_t> b(static_cast<size_t>(offset), 0xEE);
  const bool pci = c.format == qel::GRID_FORMAT_PCI;
  if (pci && c.interleave == 2) {
    for (int band = 1; band <= nb; ++band)
      for (int r = 1; r <= ny; ++r)
        for (int i = 1; i <= nx; ++i) b.push_back(static_cast<uint8_t>(sample_value(r, i, band)));
    return b;
  }
  if (pci && c.interleave == 3) {
    for (int r = 1; r <= ny; ++r)
      for (int i = 1; i <= nx; ++i) b.push_back(static_cast<uint8_t>(sample_value(r, i, 1)));
    return b;
  }
  const bool line = (pci && c.interleave == 1) || c.format == qel::GRID_FORMAT_BIL;
  for (int r = 1; r <= ny; ++r) {
    std::vector<uint8_t> row(static_cast<size_t>(c.row_length), 0xEE);
    for (int i = 1; i <= nx; ++i)
      for (int band = 1; band <= nb; ++band)
        row[line ? (band - 1) * nx + i - 1 : (i - 1) * nb + band - 1] =
            static_cast<uint8_t>(sample_value(r, i, band));
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}

TEST_F(GridfileRows, ByteImagesInEveryLayout) {
  const int nx = 100, ny = 3, nb = 3, offset = 64;
  const ImageCase cases[] = {
      {"PCI pixel, rows padded to 512", qel::GRID_FORMAT_PCI, 0, 512},
      {"PCI line", qel::GRID_FORMAT_PCI, 1, 300},
      {"PCI band sequential", qel::GRID_FORMAT_PCI, 2, 100},
      {"PCI file interleaved", qel::GRID_FORMAT_PCI, 3, 100},
      {"BIL", qel::GRID_FORMAT_BIL, 0, 300},
      {"BIP", qel::GRID_FORMAT_BIP, 0, 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write_bytes(dir_ / "img.raw", make_image(c, nx, ny, nb, offset));
    open(dir_ / "img.raw");
    Ihdr h{};
    h[ih::FORMAT] = c.format;
    h[ih::BANDS] = c.interleave == 3 ? 1 : nb;
    h[ih::DATA_OFFSET] = offset;
    h[ih::ELEMENT_SIZE] = c.interleave;
    h[ih::NX_OUT] = nx;
    h[ih::NY_OUT] = ny;
    const bool single = c.format == qel::GRID_FORMAT_PCI && c.interleave == 3;
    for (int32_t r = 1; r <= ny; ++r) {
      std::vector<int16_t> o1(nx, -9), o2(nx, -9), o3(nx, -9);
      int32_t b1 = single ? 1 : 3, b2 = 2, b3 = 1, status = 7;
      (r == 2 ? BYTRDLS(&unit_, h.data(), shdr_.data(), &r, &b1, &b2, &b3, o1.data(), o2.data(),
                        o3.data(), &status)
              : BYTRDL(&unit_, h.data(), dhdr_.data(), &r, &b1, &b2, &b3, o1.data(), o2.data(),
                       o3.data(), &status));
      ASSERT_EQ(status, 0) << r;
      for (int i = 1; i <= nx; ++i) {
        ASSERT_EQ(o1[i - 1], sample_value(r, i, b1)) << r << "," << i;
        if (single) {
          ASSERT_EQ(o2[i - 1], -9);  // one band in the file: the others are not touched
          ASSERT_EQ(o3[i - 1], -9);
        } else {
          ASSERT_EQ(o2[i - 1], sample_value(r, i, 2)) << r << "," << i;
          ASSERT_EQ(o3[i - 1], sample_value(r, i, 1)) << r << "," << i;
        }
      }
    }
    int32_t r = 2, status = 0;
    std::vector<int16_t> o1(nx, -9), o2(nx, -9), o3(nx, -9);
    int32_t same = 1, b0 = 0, b4 = 4;
    if (!single) {
      // Bands 1, 1, 1 fill all three alike; bands 0 and 4 leave their arrays alone.
      BYTRDL(&unit_, h.data(), dhdr_.data(), &r, &same, &same, &same, o1.data(), o2.data(),
             o3.data(), &status);
      EXPECT_EQ(o1, o2);
      EXPECT_EQ(o1, o3);
      EXPECT_EQ(o1[3], 200);
      std::vector<int16_t> untouched(nx, -9);
      o1 = o2 = untouched;
      BYTRDL(&unit_, h.data(), dhdr_.data(), &r, &b0, &same, &b4, o1.data(), o2.data(), o3.data(),
             &status);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(o1, untouched);
      EXPECT_EQ(o2[3], 200);
    }
  }
}

TEST_F(GridfileRows, ByteRowPastTheEndIsReported) {
  const ImageCase line{"line", qel::GRID_FORMAT_BIL, 0, 30};
  write_bytes(dir_ / "img.bil", make_image(line, 10, 2, 3, 0));
  open(dir_ / "img.bil");
  Ihdr h{};
  h[ih::FORMAT] = qel::GRID_FORMAT_BIL;
  h[ih::BANDS] = 3;
  h[ih::NX_OUT] = 10;
  h[ih::NY_OUT] = 2;
  std::vector<int16_t> o1(10), o2(10), o3(10);
  int32_t r = 3, b1 = 1, b2 = 2, b3 = 3, status = 0;
  BYTRDL(&unit_, h.data(), dhdr_.data(), &r, &b1, &b2, &b3, o1.data(), o2.data(), o3.data(),
         &status);
  EXPECT_LT(status, 0);
}

}  // namespace
