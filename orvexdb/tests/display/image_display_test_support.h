// Shared set-up of the image display tests: a temporary folder of their own (so that
// working files left behind are seen), grids written through the library's own grid
// writer, ER Mapper headers written as text, and a picture surface that records what
// was painted.
#pragma once

#include "../support/display_test_support.h"
#include "../support/temp_folder_override.h"

#include "display/image/picture_surface.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/runtime/support_libraries.h"

#include <QImage>
#include <QRectF>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace orvex::display::testing {

// Records the clears and the stretched paints of one display call.
class RecordingSurface : public PictureSurface {
 public:
  RecordingSurface(double width, double height) : width_(width), height_(height) {}
  void clear() override { ++clears; }
  double scaleWidth() const override { return width_; }
  double scaleHeight() const override { return height_; }
  void paintStretched(const QImage& picture, const QRectF& target) override {
    painted.push_back({picture, target});
  }
  struct Paint {
    QImage picture;
    QRectF target;
  };
  int clears = 0;
  std::vector<Paint> painted;

 private:
  double width_, height_;
};

class ImageDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    temp_.emplace(path("temp"));
  }
  void TearDown() override {
    temp_.reset();
    DisplayTest::TearDown();
  }

  // The files left in the temporary folder.
  std::vector<std::string> temp_files() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(path("temp")))
      names.push_back(e.path().filename().string());
    return names;
  }

  // A Geosoft grid of ncols x nrows cells through the library's writer; value(c, r) with
  // r counted from the south row, which lies at y0.
  void write_grid(const std::string& name, int32_t ncols, int32_t nrows, double x0, double y0,
                  double dx, double dy, const std::function<float(int32_t, int32_t)>& value) {
    ASSERT_TRUE(util::load_qelmath());
    const auto geoout = kestrine::qelmath::qelmath_calls().GEOOUT;
    ASSERT_NE(geoout, nullptr);
    std::vector<float> cells(static_cast<size_t>(ncols) * static_cast<size_t>(nrows));
    for (int32_t r = 0; r < nrows; ++r)
      for (int32_t c = 0; c < ncols; ++c)
        cells[static_cast<size_t>(r) * static_cast<size_t>(ncols) + static_cast<size_t>(c)] =
            value(c, r);
    const std::string file = path(name);
    const auto text = kestrine::qelmath::text_arg(file);
    const int32_t source = 0, orientation = 1, transform = 0;
    const float dummy = -1e32f;
    float zmin = 0, zmax = 0;
    int32_t status = -1;
    geoout(text.data, text.length, &source, &ncols, &nrows, cells.data(), &orientation, &x0, &y0,
           &dx, &dy, &dummy, &transform, &zmin, &zmax, &status);
    ASSERT_EQ(status, 0);
  }

  // An ER Mapper header of `bands` bands (identifiers as given; nullopt writes no
  // identifier block) over a data file of zeros.
  void write_ermapper(const std::string& name, const std::string& cell_type, int32_t bands,
                      const std::vector<std::optional<std::string>>& band_ids) {
    std::string ids;
    for (const auto& id : band_ids)
      if (id) ids += "\t\tBandId Begin\n\t\t\tValue\t= \"" + *id + "\"\n\t\tBandId End\n";
    write_file(name + ".ers",
               "DatasetHeader Begin\n\tVersion\t= \"6.0\"\n\tDataSetType\t= ERStorage\n"
               "\tDataType\t= Raster\n\tByteOrder\t= LSBFirst\n\tRasterInfo Begin\n"
               "\t\tCellType\t= " +
                   cell_type +
                   "\n\t\tNrOfLines\t= 4\n"
                   "\t\tNrOfCellsPerLine\t= 5\n\t\tNrOfBands\t= " +
                   std::to_string(bands) + "\n" + ids +
                   "\t\tCellInfo Begin\n\t\t\tXdimension\t= 10\n\t\t\tYdimension\t= 10\n"
                   "\t\tCellInfo End\n\t\tRegistrationCoord Begin\n\t\t\tEastings\t= 1000\n"
                   "\t\t\tNorthings\t= 2000\n\t\tRegistrationCoord End\n\tRasterInfo End\n"
                   "DatasetHeader End\n");
    write_file(name, std::string(static_cast<size_t>(4 * 5 * 4 * bands), '\0'));
  }

 private:
  std::optional<orvex::testing::TempFolderOverride> temp_;
};

}  // namespace orvex::display::testing
