#include "qelgrid/viewer/overlay/overlay_drawing.h"

#include "base/numbers.h"
#include "qelplot/painter_canvas.h"

#include <QChar>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qelgrid::viewer {

namespace {

using kestrine::base::round_half_even_to_int32;

constexpr qint64 kNone = -1;
// The face field of a font description holds 31 characters and its end.
constexpr qsizetype kFaceLength = 31;
// Text weight of the overlay: normal, upright.
constexpr int kNormalWeight = 400;

qel::PainterCanvas canvas(const OverlayDrawContext& c, bool not_xor = false) {
  return qel::PainterCanvas(*c.surface, c.dpi_y, not_xor);
}

quint32 colour_value(int32_t colour) { return static_cast<quint32>(colour) & 0xFFFFFFu; }

size_t point_count(std::span<const double> xs, std::span<const double> ys) {
  return std::min(xs.size(), ys.size());
}

// The bounding box of the points lies wholly beside the window.
bool box_misses_window(const OverlayDrawContext& c, std::span<const double> xs,
                       std::span<const double> ys) {
  const XYLimits b = get_xy_array_limits(xs, ys);
  const WindowLimits& w = c.window;
  return b.xmin > w[1] || b.xmax < w[0] || b.ymin > w[3] || b.ymax < w[2];
}

}  // namespace

bool OverlayDrawContext::can_paint() const {
  return surface && !surface->isNull() && std::isfinite(units_per_pixel) && units_per_pixel > 0;
}

QPoint OverlayDrawContext::pixel(double x, double y) const {
  return {round_half_even_to_int32((x - window[0]) / units_per_pixel),
          round_half_even_to_int32(picture_height - (y - window[2]) / units_per_pixel)};
}

double OverlayDrawContext::marker_half_size() const { return marker_size * units_per_pixel; }

bool draw_overlay_segment(const OverlayDrawContext& c, double x1, double y1, double x2, double y2,
                          int32_t colour, int32_t width) {
  if (!c.can_paint()) return false;
  bool start_moved = false, end_moved = false;
  if (clip_line_to_window(x1, y1, x2, y2, c.window, start_moved, end_moved) != 0) return false;
  canvas(c).line(c.pixel(x1, y1), c.pixel(x2, y2), colour_value(colour), width);
  return true;
}

bool draw_marker_symbol(const OverlayDrawContext& c, double x, double y, int32_t index,
                        int32_t colour) {
  if (!c.can_paint() || window_outcode(x, y, c.window) != 0) return false;
  const double h = c.marker_half_size();
  const int32_t w = c.draw_width;
  // The star's arms run one pixel further to the right and up.
  const double one = c.units_per_pixel;
  if (index <= -1 && index >= -26) {
    // A letter of MarkerSize points above and left of the point, in the marker's colour.
    const QString letter(QChar(static_cast<char16_t>(64 - index)));
    return draw_overlay_text(c, x - 2 * h, y + 1.5 * h, 0.0f, static_cast<float>(c.marker_size),
                             letter, colour);
  }
  switch (index) {
    case 1:
      return draw_overlay_rectangle(c, x - h, y - h, x + h, y + h, colour, colour, w);
    case 2:
      return draw_overlay_rectangle(c, x - h, y - h, x + h, y + h, colour, -1, 2 * w);
    case 3: {
      const bool a = draw_overlay_segment(c, x - h, y - h, x + h, y + h, colour, 2 * w);
      const bool b = draw_overlay_segment(c, x - h, y + h, x + h, y - h, colour, 2 * w);
      return a || b;
    }
    case 4: {
      const bool a = draw_overlay_segment(c, x, y - h, x, y + h, colour, 2 * w);
      const bool b = draw_overlay_segment(c, x - h, y, x + h, y, colour, 2 * w);
      return a || b;
    }
    case 5: {
      bool any = draw_overlay_segment(c, x - h, y - h, x + h + one, y + h + one, colour, w);
      any = draw_overlay_segment(c, x - h, y + h, x + h + one, y - h - one, colour, w) || any;
      any = draw_overlay_segment(c, x, y - h, x, y + h + one, colour, w) || any;
      any = draw_overlay_segment(c, x - h, y, x + h + one, y, colour, w) || any;
      return any;
    }
    case 6:
    case 7: {
      const double xs[] = {x - h, x, x + h, x};
      const double ys[] = {y, y + h, y, y - h};
      return draw_overlay_polygon(c, xs, ys, colour, index == 6 ? colour : -1, w);
    }
    default:
      return false;
  }
}

bool draw_poly_markers(const OverlayDrawContext& c, std::span<const double> xs,
                       std::span<const double> ys, int32_t index, int32_t colour) {
  bool any = false;
  for (size_t i = 0; i < point_count(xs, ys); ++i)
    any = draw_marker_symbol(c, xs[i], ys[i], index, colour) || any;
  return any;
}

bool draw_overlay_polygon(const OverlayDrawContext& c, std::span<const double> xs,
                          std::span<const double> ys, int32_t border, int32_t fill, int32_t width) {
  const size_t n = point_count(xs, ys);
  if (!c.can_paint() || n == 0) return false;
  if (box_misses_window(c, xs.first(n), ys.first(n))) return false;
  // Partly outside is painted whole: the surface clips it.
  std::vector<QPoint> corners(n);
  for (size_t i = 0; i < n; ++i) corners[i] = c.pixel(xs[i], ys[i]);
  canvas(c).polygon(corners, border >= 0 ? qint64{colour_value(border)} : kNone,
                    fill >= 0 ? qint64{colour_value(fill)} : kNone, width);
  return true;
}

bool draw_overlay_rectangle(const OverlayDrawContext& c, double x1, double y1, double x2, double y2,
                            int32_t border, int32_t fill, int32_t width) {
  const double xs[] = {x1, x2, x2, x1};
  const double ys[] = {y1, y1, y2, y2};
  return draw_overlay_polygon(c, xs, ys, border, fill, width);
}

bool draw_overlay_polyline(const OverlayDrawContext& c, std::span<const double> xs,
                           std::span<const double> ys, int32_t colour, int32_t width) {
  const size_t n = point_count(xs, ys);
  if (!c.can_paint() || n == 0) return false;
  if (box_misses_window(c, xs.first(n), ys.first(n))) return false;
  std::vector<std::vector<QPoint>> strokes;
  QPoint previous_end(-99999, -99999);
  for (size_t i = 0; i + 1 < n; ++i) {
    double x1 = xs[i], y1 = ys[i], x2 = xs[i + 1], y2 = ys[i + 1];
    bool start_moved = false, end_moved = false;
    if (clip_line_to_window(x1, y1, x2, y2, c.window, start_moved, end_moved) != 0) continue;
    const QPoint start = c.pixel(x1, y1), end = c.pixel(x2, y2);
    if (strokes.empty() || start != previous_end) strokes.push_back({start});
    strokes.back().push_back(end);
    previous_end = end;
  }
  qel::PainterCanvas surface = canvas(c);
  for (const std::vector<QPoint>& stroke : strokes)
    surface.polyline(stroke, colour_value(colour), width);
  return true;
}

bool draw_overlay_text(const OverlayDrawContext& c, double x, double y, float angle, float size,
                       const QString& text, int32_t colour) {
  if (!c.can_paint() || text.isEmpty()) return false;
  qel::ChartFont font;
  font.face = c.font_face.left(kFaceLength);
  // Points to pixels by the control's resolution, the same on every grid.
  font.pixel_height = round_half_even_to_int32(std::fabs(size) * c.dpi_y / 72.0);
  font.weight = kNormalWeight;
  font.escapement = round_half_even_to_int32(static_cast<double>(angle) * 10.0);
  // No visibility test: the surface clips what falls outside it.
  canvas(c).text(c.pixel(x, y), text, font, colour_value(colour));
  return true;
}

bool draw_selection_box(const OverlayDrawContext& c, double xp, double yp, int32_t half_width) {
  if (!c.can_paint()) return false;
  const auto px = static_cast<float>((xp - c.window[0]) / c.units_per_pixel);
  const auto py = static_cast<float>(c.picture_height - (yp - c.window[2]) / c.units_per_pixel);
  const auto b = static_cast<float>(half_width);
  const auto at = [](float v) { return round_half_even_to_int32(v); };
  const std::vector<QPoint> corners{{at(px - b + 1), at(py - b + 1)},
                                    {at(px + b), at(py - b + 1)},
                                    {at(px + b), at(py + b)},
                                    {at(px - b + 1), at(py + b)}};
  canvas(c, true).polygon(corners, 0, kNone, 1);
  return true;
}

}  // namespace qelgrid::viewer
