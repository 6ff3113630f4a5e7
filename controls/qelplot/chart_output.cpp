// The chart drawn onto a device other than the screen: the same layout in twips, the
// device's own resolution and a scale, offset and turn of the page.
#include "desktop/desktop.h"
#include "qelplot/chart_engine.h"

namespace qel {

void ChartEngine::render_output(ChartSurface& surface, ChartCanvas& device,
                                const OutputPage& page) {
  if (drawing_) return;
  drawing_ = true;
  surface.ensure_back_buffer();
  const int w = surface.width_twips(), h = surface.height_twips();
  if (w > 0 && h > 0) {
    prepare_target(device, surface.metrics(), w, h, surface.draw_width(), surface.text_colour());
    font_scale_ = page.font_scale;
    device_scale_ = font_scale_ / kestrine::desktop::twips_per_pixel(device.dpi_x());
    device_x_offset_ = page.x_offset;
    // Internal y runs up from the chart's bottom edge; the page's y runs down.
    device_y_offset_ = page.y_offset + device_scale_ * (page.landscape ? w : h) - 1;
    set_landscape(page.landscape, static_cast<float>(h));
    has_plot_defined_ = false;
    chart_drawn_ = false;
    layout_plot_area();
    display_current_chart();
    chart_drawn_ = true;
    landscape_ = false;
  }
  drawing_ = false;
  // The screen's picture and geometry as before.
  RefreshGraph(surface, 0);
}

}  // namespace qel
