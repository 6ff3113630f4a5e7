// The drawing sequence: render into the back buffer, show it, then draw the highlight
// of the selected point on the picture.
#include "desktop/desktop.h"
#include "qelplot/chart_engine.h"

#include <cmath>

namespace qel {

using namespace chart;

void ChartEngine::highlight_point(int group, int series, int point) {
  selected_point_ = {group, series, point};
  point_highlighted_ = true;
}

void ChartEngine::DisplayChart(ChartSurface& surface) {
  if (drawing_) return;
  drawing_ = true;
  requested_limits_ = {p_.XAxisMin, p_.XAxisMax, p_.YAxisMin, p_.YAxisMax};
  render_chart(surface, 0);
  finish_display(surface);
}

void ChartEngine::RefreshGraph(ChartSurface& surface, int iAct) {
  if (drawing_) return;
  drawing_ = true;
  if (iAct > 0 && current_dc_) {
    current_dc_ = &surface.back_buffer_canvas();
  } else {
    surface.ensure_back_buffer();
    if (group_count_ > 0 && series_count_ > 0 && point_count_ > 0) render_chart(surface, 0);
  }
  finish_display(surface);
}

void ChartEngine::finish_display(ChartSurface& surface) {
  surface.show_back_buffer();
  current_dc_ = &surface.picture_canvas();
  // The host's overlay graphics go over every display, before the highlight.
  if (!stream_recording_) replay_saved_graphics();
  if (point_highlighted_ && !stream_recording_) {
    const auto [g, s, p] = selected_point_;
    if (group_table_.contains(g, 1)) {
      const int r = group_table_(g, 1) + s - 1;
      int code = 0;
      if (x_values_.contains(g, p) && y_values_.contains(r, p) &&
          axis_to_plot(x_values_(g, p), y_values_(r, p), highlight_position_[0],
                       highlight_position_[1], code))
        draw_highlight();
    }
  }
  let_events_run();
  drawing_ = false;
}

void ChartEngine::prepare_target(ChartCanvas& canvas, const TextMetrics& metrics, int width_twips,
                                 int height_twips, int draw_width, quint32 text_colour) {
  font_scale_ = 1;
  default_draw_width_ = draw_width;
  text_colour_ = text_colour;
  metrics_ = &metrics;
  current_dc_ = &canvas;
  device_scale_ = font_scale_ / kestrine::desktop::twips_per_pixel(canvas.dpi_x());
  device_x_offset_ = 0;
  device_y_offset_ = device_scale_ * height_twips - 1;
  highlight_half_size_ = 100;
  text_height_ = metrics.text_height();
  chart_frame_ = {0, width_twips - 1.0, 0, height_twips - 1.0};
  plot_area_ = chart_frame_;
}

void ChartEngine::render_chart(ChartSurface& surface, int target) {
  font_scale_ = 1;
  surface.ensure_back_buffer();
  const int w = surface.width_twips(), h = surface.height_twips();
  if (w <= 0 || h <= 0) return;
  surface.clear_back_buffer();
  has_plot_defined_ = false;
  chart_drawn_ = false;
  if (target == 0 || !current_dc_) {
    prepare_target(surface.back_buffer_canvas(), surface.metrics(), w, h, surface.draw_width(),
                   surface.text_colour());
  } else {
    // Recording a stream: the canvas and device mapping stay as they are.
    const double scale = device_scale_, offset = device_y_offset_;
    prepare_target(*current_dc_, surface.metrics(), w, h, surface.draw_width(),
                   surface.text_colour());
    device_scale_ = scale;
    device_y_offset_ = offset;
  }
  layout_plot_area();
  display_current_chart();
  chart_drawn_ = true;
}

int ChartEngine::display_current_chart() {
  auto record_clip = [this](const Rect& r) {
    GraphicsItemArgs a;
    a.type = kItemClip;
    a.x1 = r[0];
    a.y1 = r[2];
    a.x2 = r[1];
    a.y2 = r[3];
    record_graphics_item(stream_graphics_, a);
  };
  if (stream_recording_) record_clip(chart_frame_);
  plot_area_ = {left_margin_, chart_frame_[1] - right_margin_, bottom_margin_,
                chart_frame_[3] - top_margin_};
  if (p_.DisplayBorder)
    draw_rectangle_at(plot_area_[0], plot_area_[2], plot_area_[1], plot_area_[3], 0, -1,
                      default_draw_width_);
  if (!layout_ok_) {
    // Nothing to scale by: the title alone, and the chart counts as not drawn.
    if (!p_.Title.isEmpty())
      draw_aligned_text((plot_area_[0] + plot_area_[1]) / 2, chart_frame_[3], 0, p_.Title, -1.25,
                        -0.5);
    return -1;
  }
  draw_axis_titles();
  if (stream_recording_) record_clip(plot_area_);
  draw_series();
  has_plot_defined_ = true;
  return 0;
}

void ChartEngine::draw_series() {
  const double vxmin = view_limits_[0], vymin = view_limits_[2], vymax = view_limits_[3];
  const double zero_height = -vymin * y_scale_ + plot_area_[2];
  for (int g = group_count_; g >= 1; --g) {
    const int first = group_table_(g, 1), last = group_table_(g, 2), points = group_table_(g, 3);
    for (int s = first; s <= last; ++s) {
      const double code = y_values_(s, 0);
      const int type = p_.ChartType;
      bool bars = false, lines = false, markers = false;
      if (code == -4 || type == Bar) {
        bars = true;
        markers = p_.PlotPoints;
      } else if (code != -2 && code != -3 && type != Line) {
        markers = true;
      } else {
        lines = true;
        markers = code == -3 || p_.PlotPoints;
      }
      const SeriesOptions& o = series_[static_cast<std::size_t>(s)];
      double prev_x = 0, prev_y = 0;
      bool prev_valid = false;
      for (int p = 1; p <= points; ++p) {
        const double u = x_values_(g, p);
        const double v = y_values_(s, p);
        const double x = (u - vxmin) * x_scale_ + plot_area_[0];
        // A missing x is a gap like a missing y: no line or bar into or out of it. Values
        // that are not finite count as missing too.
        const bool valid =
            v > kMissingBelow && u > kMissingBelow && std::isfinite(v) && std::isfinite(u);
        if (!valid) {
          prev_x = x;
          prev_valid = false;
          continue;
        }
        const double y = (v - vymin) * y_scale_ + plot_area_[2];
        if (prev_valid) {
          if (bars) {
            double base;
            if (v > 0)
              base = vymin >= 0 ? plot_area_[2] : zero_height;
            else
              base = vymax > 0 ? zero_height : plot_area_[3];
            draw_rectangle_at(prev_x, base, x, y, o.colour, o.colour, default_draw_width_);
          }
          if (lines) draw_line_at(prev_x, prev_y, x, y, o.colour, o.line_width);
        }
        if (markers && outcode(x, y, plot_area_) == 0) {
          const qint32 pc = point_marker_colours_(s, p);
          const quint32 colour = pc >= 0 ? static_cast<quint32>(pc) : o.colour;
          const qint32 pm = point_markers_(s, p);
          draw_marker_at(x, y, pm != 0 ? pm : o.marker, colour, default_draw_width_);
        }
        prev_x = x;
        prev_y = y;
        prev_valid = true;
      }
    }
  }
}

}  // namespace qel
