// The grid formats of fixed byte layout, on a small work grid held in memory: the size
// and the fields of each file, the format's own null where a cell has no value, the
// Surfer size limits, and the Geosoft header beside the one the numerical library's own
// header writer makes.
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/grid_writer.h"

#include "grid_export_support.h"
#include "viewer_library_fixture.h"

#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::file_bytes;
using qelgrid::testing::MemoryGridRequest;
using qelgrid::testing::MemoryWorkGrid;

class GridFixedLayoutWritersTest : public qelgrid::testing::ViewerLibraryTest {
 protected:
  // The 3 x 2 grid of 25 by 50 cells with its south-east cell missing, written as the
  // format; the file's bytes.
  std::string written(int32_t code, const std::string& name, int32_t epsg_code = 0) {
    MemoryWorkGrid g = MemoryWorkGrid::numbered(3, 2, 25, 50);
    g.values[2] = kSampledDummy;
    MemoryGridRequest r(g, code, (home() / name).string());
    r.request.epsg_code = epsg_code;
    r.grid.zmean = 6.5f;
    r.grid.zstd = 5.0f;
    EXPECT_EQ(write_output_grid(r.request), 0) << name;
    return file_bytes(home() / name);
  }
};

TEST_F(GridFixedLayoutWritersTest, EachFormatsSizeFieldsAndNull) {
  const std::string geosoft = written(kGeosoftBinaryFormat, "g.grd");
  ASSERT_EQ(geosoft.size(), 536u);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(geosoft, 0), 4);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(geosoft, 4), 2);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(geosoft, 8), 3);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(geosoft, 12), 2);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(geosoft, 16), 1);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 20), 25);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 28), 50);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 36), 500000);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 44), 7000000);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 68), 1);
  EXPECT_EQ(qelgrid::testing::value_at<float>(geosoft, 160), 0.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(geosoft, 164), 11.25f);
  EXPECT_EQ(qelgrid::testing::value_at<double>(geosoft, 176), -1.0E32f);
  EXPECT_EQ(geosoft.substr(188, 324), std::string(324, ' '));
  // Rows from the south, the missing cell as this format's dummy.
  EXPECT_EQ(qelgrid::testing::value_at<float>(geosoft, 512), 10.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(geosoft, 520), kSampledDummy);
  EXPECT_EQ(qelgrid::testing::value_at<float>(geosoft, 524), 0.25f);

  const std::string free = written(kFreeFormat, "f.grd");
  ASSERT_EQ(free.size(), 100u);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(free, 0), 52);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(free, 56), 52);  // the fifteenth Int32
  EXPECT_EQ(qelgrid::testing::value_at<double>(free, 12), 500050);
  EXPECT_EQ(qelgrid::testing::value_at<double>(free, 28), 7000050);
  EXPECT_EQ(qelgrid::testing::value_at<float>(free, 52), kSampledDummy);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(free, 60), 12);
  EXPECT_EQ(qelgrid::testing::value_at<float>(free, 64), 10.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(free, 72), kSampledDummy);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(free, 76), 12);

  const std::string surfer6 = written(kSurferV6Format, "s6.grd");
  ASSERT_EQ(surfer6.size(), 56u + 6 * 4);
  EXPECT_EQ(surfer6.substr(0, 4), "DSBB");
  EXPECT_EQ(qelgrid::testing::value_at<int16_t>(surfer6, 4), 3);
  EXPECT_EQ(qelgrid::testing::value_at<int16_t>(surfer6, 6), 2);
  EXPECT_EQ(qelgrid::testing::value_at<double>(surfer6, 16), 500050);
  EXPECT_EQ(qelgrid::testing::value_at<double>(surfer6, 48), 11.25);
  EXPECT_EQ(qelgrid::testing::value_at<float>(surfer6, 56), 10.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(surfer6, 64), 1.70141E38f);

  const std::string surfer7 = written(kSurferV7Format, "s7.grd");
  ASSERT_EQ(surfer7.size(), 148u);
  EXPECT_EQ(surfer7.substr(0, 4), "DSRB");
  EXPECT_EQ(surfer7.substr(12, 4), "GRID");
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(surfer7, 16), 72);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(surfer7, 20), 2);
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(surfer7, 24), 3);
  EXPECT_EQ(qelgrid::testing::value_at<double>(surfer7, 84), 1.70141E38);
  EXPECT_EQ(surfer7.substr(92, 4), "DATA");
  EXPECT_EQ(qelgrid::testing::value_at<int32_t>(surfer7, 96), 48);
  EXPECT_EQ(qelgrid::testing::value_at<double>(surfer7, 100), 10.25);
  EXPECT_EQ(qelgrid::testing::value_at<double>(surfer7, 116), 1.70141E38);

  const std::string vulcan = written(kVulcanMicromineFormat, "v.grd");
  ASSERT_EQ(vulcan.size(), 640u);
  const std::vector<double> head = {3, 2, 25, 50, 500000, 500050, 7000000, 7000050, 0.25, 11.25};
  for (size_t i = 0; i < head.size(); ++i)
    EXPECT_EQ(qelgrid::testing::value_at<double>(vulcan, 8 * i), head[i]) << i;
  for (size_t i = head.size(); i < 74; ++i)
    EXPECT_EQ(qelgrid::testing::value_at<double>(vulcan, 8 * i), 0) << i;
  EXPECT_EQ(qelgrid::testing::value_at<double>(vulcan, 592), 10.25);
  EXPECT_EQ(qelgrid::testing::value_at<double>(vulcan, 608), -1.0E8);

  // GeoTIFF Float32: rows from the north after the header, -99999 for the missing cell.
  const std::string tiff = written(kGeoTiffFloat32Format, "t.tif");
  ASSERT_GE(tiff.size(), 24u);
  const size_t pixels = tiff.size() - 24;
  EXPECT_EQ(qelgrid::testing::value_at<float>(tiff, pixels), 0.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(tiff, pixels + 12), 10.25f);
  EXPECT_EQ(qelgrid::testing::value_at<float>(tiff, pixels + 20), -99999.0f);
}

TEST_F(GridFixedLayoutWritersTest, SurferSizeLimitsFailTheHeaderAndWriteNothing) {
  struct Case {
    int32_t code;
    int32_t nx, ny;
    bool written;
  };
  // 26843546 x 10 values take 2147483680 bytes, one row of 8 more than the largest Int32.
  for (const Case c :
       {Case{kSurferV6Format, 32767, 1, true}, Case{kSurferV6Format, 32768, 1, false},
        Case{kSurferV6Format, 1, 32768, false}, Case{kSurferV7Format, 26843546, 10, false},
        Case{kSurferV7Format, 46341, 46341, false}}) {
    prompt_->clear();
    MemoryWorkGrid g;
    g.nx = c.nx, g.ny = c.ny;
    const fs::path path = home() / "limit.grd";
    fs::remove(path);
    int rows = 0;
    MemoryGridRequest r(g, c.code, path.string());
    r.request.sample_row = [&rows](auto&&, auto&&, auto&&, auto&&, auto&&, std::span<float> v) {
      ++rows;
      std::fill(v.begin(), v.end(), 1.0f);
      return 0;
    };
    EXPECT_EQ(write_output_grid(r.request), c.written ? 0 : -1) << c.nx << " x " << c.ny;
    EXPECT_EQ(fs::exists(path), c.written) << c.nx << " x " << c.ny;
    if (c.written) continue;
    EXPECT_EQ(rows, 0);
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the grid header: ", 0), 0u)
        << prompt_->texts()[0];
  }
}

TEST_F(GridFixedLayoutWritersTest, GeosoftHeaderAsTheLibrarysOwnWriterMakesIt) {
  const std::string ours = written(kGeosoftBinaryFormat, "ours.grd");
  const fs::path theirs = home() / "theirs.grd";
  const auto& calls = kestrine::qelmath::qelmath_calls();
  ASSERT_TRUE(calls.FCREAT && calls.OUTPUT_GEOSOFT_HEADER && calls.FCLOSE);
  const std::string theirs_name = theirs.string();
  const auto name = kestrine::qelmath::text_arg(theirs_name);
  int32_t unit = calls.FCREAT(name.data, name.length, nullptr);
  ASSERT_GE(unit, 0);
  const int32_t es = 4, sf = 2, ne = 3, nv = 2, kx = 1, prcs = 0;
  const double x0 = 500000, y0 = 7000000, de = 25, dv = 50, zbase = 0, zmult = 1, zvar = -1.0E32f;
  const float zmin = 0.25f, zmax = 11.25f, zmed = -1.0E32f, zmean = -1.0E32f;
  int32_t status = 0;
  calls.OUTPUT_GEOSOFT_HEADER(&unit, &es, &sf, &ne, &nv, &kx, &x0, &y0, &de, &dv, &zbase, &zmult,
                              &prcs, &zmin, &zmax, &zmed, &zmean, &zvar, &status);
  calls.FCLOSE(&unit);
  const std::string library = file_bytes(theirs);
  ASSERT_GE(library.size(), 512u);
  for (size_t i = 0; i < 512; ++i)
    EXPECT_EQ(static_cast<int>(static_cast<unsigned char>(ours[i])),
              static_cast<int>(static_cast<unsigned char>(library[i])))
        << "header byte " << i;
}

}  // namespace
}  // namespace qelgrid::gridexport
