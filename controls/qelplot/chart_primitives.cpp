// The drawing primitives: clipping, the mapping to device units, lines, polygons,
// markers and text; while a stream is recorded, lines, markers and text become items.
#include "qelplot/chart_engine.h"
#include "qelplot/segment_clipping.h"

#include <algorithm>
#include <cmath>

namespace qel {

namespace {

int R(double v) { return static_cast<int>(std::nearbyint(v)); }

bool box_misses(const std::vector<double>& xs, const std::vector<double>& ys,
                const ChartEngine::Rect& r) {
  const auto [xmin, xmax] = std::minmax_element(xs.begin(), xs.end());
  const auto [ymin, ymax] = std::minmax_element(ys.begin(), ys.end());
  return *xmin > r[1] || *xmax < r[0] || *ymin > r[3] || *ymax < r[2];
}

// Text items keep the unshifted point and no alignment.
void record_text(GraphicsList& list, double x, double y, float angle, const QString& text) {
  GraphicsItemArgs a;
  a.type = kItemText;
  a.x1 = x;
  a.y1 = y;
  a.angle = angle;
  a.text = text;
  record_graphics_item(list, a);
}

}  // namespace

int ChartEngine::outcode(double x, double y, const Rect& r) { return rect_outcode(x, y, r); }

int ChartEngine::clip_line(double& x1, double& y1, double& x2, double& y2, const Rect& r) {
  return clip_segment_to_rect(x1, y1, x2, y2, r);
}

QPoint ChartEngine::to_device(double x, double y) const {
  if (landscape_) {
    const double turned_x = page_width_ - y;
    y = x;
    x = turned_x;
  }
  return QPoint(R(device_scale_ * x + device_x_offset_), R(device_y_offset_ - device_scale_ * y));
}

void ChartEngine::draw_line_at(double x1, double y1, double x2, double y2, quint32 colour,
                               int width) {
  if (clip_line(x1, y1, x2, y2, plot_area_) != 0) return;
  if (stream_recording_) {
    GraphicsItemArgs a;
    a.type = kItemLine;
    a.x1 = x1;
    a.y1 = y1;
    a.x2 = x2;
    a.y2 = y2;
    a.colour = static_cast<qint32>(colour);
    a.width = width;
    record_graphics_item(stream_graphics_, a);
    return;
  }
  if (current_dc_) current_dc_->line(to_device(x1, y1), to_device(x2, y2), colour, width);
}

void ChartEngine::draw_polyline_at(const std::vector<double>& xs, const std::vector<double>& ys,
                                   quint32 colour, int width) {
  const std::size_t n = std::min(xs.size(), ys.size());
  if (n == 0 || box_misses(xs, ys, plot_area_)) return;
  for (std::size_t i = 0; i + 1 < n; ++i)
    draw_line_at(xs[i], ys[i], xs[i + 1], ys[i + 1], colour, width);
}

void ChartEngine::draw_polygon_at(const std::vector<double>& xs, const std::vector<double>& ys,
                                  qint64 border, qint64 fill, int width) {
  const std::size_t n = std::min(xs.size(), ys.size());
  // A polygon partly inside the plot area is drawn whole, not clipped.
  if (n == 0 || box_misses(xs, ys, plot_area_) || !current_dc_) return;
  if (border == -1 && fill == -1) return;
  std::vector<QPoint> corners(n);
  for (std::size_t i = 0; i < n; ++i) corners[i] = to_device(xs[i], ys[i]);
  current_dc_->polygon(corners, border, fill, width);
}

void ChartEngine::draw_rectangle_at(double x1, double y1, double x2, double y2, qint64 border,
                                    qint64 fill, int width) {
  draw_polygon_at({x1, x2, x2, x1}, {y1, y1, y2, y2}, border, fill, width);
}

void ChartEngine::draw_marker_at(double x, double y, int marker, quint32 colour, int width) {
  if (stream_recording_) {
    GraphicsItemArgs a;
    a.type = kItemMarker;
    a.x1 = x;
    a.y1 = y;
    a.marker = marker;
    a.colour = static_cast<qint32>(colour);
    record_graphics_item(stream_graphics_, a);
    return;
  }
  const double m = p_.MarkerSize;
  const qint64 c = colour;
  switch (marker) {
    case 1:
    case 3:
      draw_rectangle_at(x - m, y - m, x + m, y + m, c, -1, width);
      break;
    case 2:
      draw_rectangle_at(x - m, y - m, x + m, y + m, c, c, width);
      break;
    case 4:
      draw_line_at(x - m, y - m, x + m, y + m, colour, width);
      draw_line_at(x - m, y + m, x + m, y - m, colour, width);
      break;
    case 5:
      draw_line_at(x, y - m, x, y + m, colour, width);
      draw_line_at(x - m, y, x + m, y, colour, width);
      break;
    case 6:
      draw_line_at(x - m, y - m, x + m + 1, y + m + 1, colour, 1);
      draw_line_at(x - m, y + m, x + m + 1, y - m - 1, colour, 1);
      draw_line_at(x, y - m, x, y + m + 1, colour, 1);
      draw_line_at(x - m, y, x + m + 1, y, colour, 1);
      break;
    case 7:
    case 8:
      draw_polygon_at({x - m, x + 0.5 * m, x + 2 * m, x + 0.5 * m},
                      {y, y + 1.5 * m, y, y - 1.5 * m}, c, marker == 7 ? c : -1, width);
      break;
    default:
      if (marker >= -26 && marker <= -1)
        draw_text_at(0, x - 2 * m, y + 1.5 * m, QString(QChar('A' - marker - 1)));
      break;
  }
}

ChartFont ChartEngine::chart_font(float angle) const {
  ChartFont f;
  const QFont tf = TitleFont();
  f.face = tf.family().left(31);
  const double resolution = metafile_output_ ? 300.0 : (current_dc_ ? current_dc_->dpi_y() : 96.0);
  const double points = tf.pointSizeF() > 0 ? tf.pointSizeF() : tf.pixelSize() * 72.0 / resolution;
  f.pixel_height = R(resolution * points / 72.0 * font_scale_);
  f.escapement = R(angle * 10.0) - (landscape_ ? 900 : 0);
  f.weight = 700;
  return f;
}

void ChartEngine::draw_aligned_text(double x, double y, float angle, const QString& text,
                                    double vfactor, double hfactor) {
  if (stream_recording_) {
    record_text(stream_graphics_, x, y, angle, text);
    return;
  }
  if (!current_dc_ || !metrics_) return;
  const double w = metrics_->text_width(text);
  double dx = w * hfactor;
  double dy = text_height_ * (vfactor + 0.25);
  if (std::fabs(angle) > 0) {
    const double a = angle * 0.017453292;
    const double rx = dx * std::cos(a) - dy * std::sin(a);
    const double ry = dx * std::sin(a) + dy * std::cos(a);
    dx = rx;
    dy = ry;
  }
  current_dc_->text(to_device(x + dx, y + dy), text, chart_font(angle), text_colour_);
}

void ChartEngine::draw_text_at(float angle, double x, double y, const QString& text) {
  if (stream_recording_) {
    record_text(stream_graphics_, x, y, angle, text);
    return;
  }
  if (current_dc_) current_dc_->text(to_device(x, y), text, chart_font(angle), text_colour_);
}

}  // namespace qel
