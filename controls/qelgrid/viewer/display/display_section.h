// What the loading and the display keep of one viewer: the picture's off-screen buffers
// and the rendered image, the sun shading the image was rendered with and its derivative
// file, the details texts of the loaded grid, the layout size and the two delays that
// defer a layout and a repaint.
#pragma once

#include "qelgrid/viewer/display/grid_details.h"
#include "qelgrid/viewer/display/shading_tables.h"
#include "qelgrid/viewer/display/view_buffers.h"
#include "qelgrid/viewer/one_shot_delay.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <string>

namespace qelgrid::viewer {

struct DisplaySection {
  ViewBuffers buffers;
  // The rendered grid image, one pixel per cell of the read grid, north row at the top.
  QImage image;
  // The sun-shading derivative of the work grid, one of the viewer's temporary files, and
  // what it was made from: it is reused only for the same source, modification time,
  // read increment and size.
  std::string shading_file;
  ShadingKey shading_key;
  float sun_azimuth = 90;
  float sun_inclination = 45;
  float sun_contrast = 1;
  ShadingTables shading = make_shading_tables();
  GridDetailsText details;
  // Twips: the size for which the picture was laid out.
  int32_t recorded_width = 0;
  int32_t recorded_height = 0;
  // LoadGrid is running.
  bool loading_grid = false;
  OneShotDelay resize_delay{100};
  OneShotDelay repaint_delay{20};
  // The milliseconds the two delays count in; empty for the steady clock.
  std::function<int64_t()> timer_clock;

  // Now on the delays' clock.
  int64_t now_ms() const;
};

}  // namespace qelgrid::viewer
