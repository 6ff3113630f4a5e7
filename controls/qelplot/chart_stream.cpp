// The graphics stream: one render recorded as items and handed over as bytes, and the
// replay of such bytes onto any device at any scale.
#include "qelplot/chart_engine.h"
#include "qelplot/graphics_stream.h"

#include <new>

namespace qel {

QByteArray ChartEngine::GraphicsStream(ChartSurface& surface, int& numgraphics) {
  const int target = numgraphics < 0 ? 1 : 0;
  QByteArray bytes;
  stream_graphics_ = GraphicsList{};
  stream_recording_ = true;
  try {
    render_chart(surface, target);
    bytes = graphics_to_bytes(stream_graphics_);
    numgraphics = stream_graphics_.count;
  } catch (const std::bad_alloc&) {
    // Failure is an empty stream with no items, never a partial one.
    bytes.clear();
    numgraphics = 0;
  }
  stream_graphics_ = GraphicsList{};
  stream_recording_ = false;
  // Recording cleared the back buffer: draw the chart into it again so that showing
  // the last rendering still shows it.
  if (target == 0 && group_count_ > 0 && series_count_ > 0 && point_count_ > 0)
    render_chart(surface, 0);
  return bytes;
}

void ChartEngine::DrawGraphicsStream(ChartCanvas* device, int numgraphics, const QVariant& stream,
                                     bool devLandscape, float devXsize, float devYsize,
                                     float devScale, float devXoff, float devYoff,
                                     double twips_per_pixel, int& ierr) {
  if (!device || numgraphics <= 0 || stream.typeId() != QMetaType::QByteArray) {
    ierr = -1;
    return;
  }
  GraphicsList list;
  if (!graphics_from_bytes(stream.toByteArray(), numgraphics, list)) {
    ierr = -1;
    return;
  }
  const bool kept_landscape = landscape_;
  const double kept_font_scale = font_scale_, kept_device_scale = device_scale_;
  const double kept_x_offset = device_x_offset_, kept_y_offset = device_y_offset_;
  const float kept_page_width = page_width_;
  const Rect kept_plot_area = plot_area_;
  ChartCanvas* const kept_dc = current_dc_;

  chart_drawn_ = false;
  landscape_ = devLandscape;
  font_scale_ = devScale;
  device_scale_ = devScale / twips_per_pixel;
  page_width_ = devLandscape ? devYsize : devXsize;
  device_x_offset_ = devXoff;
  device_y_offset_ = devYoff;
  current_dc_ = device;
  plot_area_ = {-100000, 100000, -100000, 100000};
  int width = 0;
  for (int i = 1; i <= numgraphics; ++i)
    replay_item(list.items[static_cast<std::size_t>(i)], width, true);

  landscape_ = kept_landscape;
  font_scale_ = kept_font_scale;
  device_scale_ = kept_device_scale;
  device_x_offset_ = kept_x_offset;
  device_y_offset_ = kept_y_offset;
  page_width_ = kept_page_width;
  plot_area_ = kept_plot_area;
  current_dc_ = kept_dc;
  chart_drawn_ = true;
}

}  // namespace qel
