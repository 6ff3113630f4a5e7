// A grid viewer whose picture shows a known window of grid units on white, with no grid
// image behind it: overlay drawing and the cursor logic can be checked pixel by pixel.
#pragma once

#include "qelgrid/viewer/grid_viewer.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace qelgrid::testing {

// The control laid out at 800 x 400, its picture width x height pixels showing `window`
// (whose aspect matches) as the full view; the overlay buffer is white and is the
// drawing surface.
inline void show_plain_window(viewer::GridViewer& v, const viewer::DisplayLimits& window, int width,
                              int height) {
  v.resize(800, 400);
  v.layout_viewer();
  if (auto* picture = v.findChild<QWidget*>(QStringLiteral("Picture_grid")))
    picture->resize(width, height);
  viewer::GridViewerState& s = v.state();
  s.display_window = window;
  s.full_view_window = window;
  s.units_per_pixel = (window[1] - window[0]) / width;
  s.picture_width_px = width;
  s.picture_height_px = height;
  s.picture_aspect = static_cast<float>(width) / static_cast<float>(height);
  s.zoom_scale = 1;
  s.view_centre_x = (window[0] + window[1]) / 2;
  s.view_centre_y = (window[2] + window[3]) / 2;
  v.release_display_buffers();
  v.buffers().clear_picture(width, height);
  v.reset_overlay_buffer();
}

// Pixels of the image that are not white.
inline int painted_pixels(const QImage& image) {
  int n = 0;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) != qRgb(255, 255, 255);
  return n;
}

// The smallest rectangle holding every pixel that is not white; null when none is.
inline QRect painted_bounds(const QImage& image) {
  QRect r;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != qRgb(255, 255, 255)) r |= QRect(x, y, 1, 1);
  return r;
}

// Pixels that differ between two images of one size.
inline int changed_pixels(const QImage& a, const QImage& b) {
  int n = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
  return n;
}

}  // namespace qelgrid::testing
