// A grid viewer showing a known rendered image without the numerical library: a 100 x 50
// grid of unit cells from (1000, 500), whose cell at column c (from the west) and row r
// (from the south) has the colour display_cell_colour(c, r), laid out whole. Views,
// zooms and pans can then be checked pixel by pixel.
#pragma once

#include "qelgrid/viewer/display/view_geometry.h"
#include "qelgrid/viewer/grid_viewer.h"

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace qelgrid::testing {

inline constexpr double kDispX0 = 1000, kDispY0 = 500;

inline QRgb display_cell_colour(int c, int r) { return qRgb(c * 2, r * 4, 200); }

// The image is written as "grid.bmp" in `folder`; the picture is width x height pixels when
// given, else the control's own.
inline void load_display_grid(viewer::GridViewer& v, const std::filesystem::path& folder,
                              int width = 0, int height = 0) {
  QImage image(100, 50, QImage::Format_RGB32);
  for (int c = 0; c < 100; ++c)
    for (int r = 0; r < 50; ++r) image.setPixel(c, 49 - r, display_cell_colour(c, r));
  const std::string file = (folder / "grid.bmp").string();
  ASSERT_TRUE(image.save(QString::fromStdString(file), "BMP"));
  viewer::GridViewerState& s = v.state();
  s.IHDR[7] = 100;
  s.IHDR[8] = 50;
  s.DHDR = {};
  s.DHDR[0] = kDispX0;
  s.DHDR[1] = kDispX0 + 99;
  s.DHDR[2] = kDispY0;
  s.DHDR[3] = kDispY0 + 49;
  s.DHDR[4] = s.DHDR[5] = 1;
  s.bitmap_file = file;
  QString name = QString::fromStdString(file);
  ASSERT_EQ(v.LoadGraphicDC(name), 1);
  if (width > 0) {
    s.picture_width_px = width;
    s.picture_height_px = height;
  }
  s.zoom_scale = 0;
  std::vector<double> extent = viewer::grid_cell_edge_extent(s);
  v.set_picture_layout_using_grid_limits(extent);
  s.grid_loaded = true;
}

}  // namespace qelgrid::testing
