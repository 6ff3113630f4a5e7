#include "qelplot/painter_canvas.h"
#include "qcolour/bgr_colour.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace qel {
namespace {

void set_mode(QPainter& p, bool not_xor) {
  // The raster engine alone supports this operation, which is why the images are QImages.
  if (not_xor) p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
}

QPen pen_of(quint32 colour, int width) {
  QPen pen(colour_of(colour));
  pen.setWidth(std::max(width, 1));
  pen.setCapStyle(Qt::FlatCap);
  pen.setJoinStyle(Qt::MiterJoin);
  return pen;
}

}  // namespace

QColor colour_of(quint32 bgr) { return kestrine::qcolour::from_bgr(bgr); }

namespace {

void paint_line(QPainter& p, QPoint from, QPoint to, quint32 colour, int width) {
  p.setPen(pen_of(colour, width));
  p.drawLine(from, to);
}

void paint_polygon(QPainter& p, const std::vector<QPoint>& corners, qint64 border, qint64 fill,
                   int width) {
  const QPolygon poly(QList<QPoint>(corners.begin(), corners.end()));
  if (border != -1) {
    p.setPen(pen_of(static_cast<quint32>(border), width));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(poly);
  }
  if (fill != -1) {
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    path.addPolygon(poly);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.fillPath(path, colour_of(static_cast<quint32>(fill)));
  }
}

void paint_text(QPainter& p, QPoint baseline_start, const QString& text, const ChartFont& font,
                quint32 colour) {
  QFont f(font.face);
  f.setPixelSize(std::max(font.pixel_height, 1));
  f.setWeight(static_cast<QFont::Weight>(font.weight));
  p.setFont(f);
  p.setPen(colour_of(colour));
  p.translate(baseline_start);
  p.rotate(-font.escapement / 10.0);
  p.drawText(QPointF(0, 0), text);
}

}  // namespace

void PainterCanvas::line(QPoint from, QPoint to, quint32 colour, int width) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  paint_line(p, from, to, colour, width);
}

void PainterCanvas::polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill,
                            int width) {
  if (image_.isNull() || corners.empty()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  paint_polygon(p, corners, border, fill, width);
}

void PainterCanvas::text(QPoint baseline_start, const QString& text, const ChartFont& font,
                         quint32 colour) {
  if (image_.isNull() || text.isEmpty()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  paint_text(p, baseline_start, text, font, colour);
}

void PainterCanvas::polyline(const std::vector<QPoint>& points, quint32 colour, int width) {
  if (image_.isNull() || points.empty()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  p.setPen(pen_of(colour, width));
  p.drawPolyline(points.data(), static_cast<int>(points.size()));
}

void DeviceCanvas::line(QPoint from, QPoint to, quint32 colour, int width) {
  painter_.save();
  paint_line(painter_, from, to, colour, width);
  painter_.restore();
}

void DeviceCanvas::polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill,
                           int width) {
  if (corners.empty()) return;
  painter_.save();
  paint_polygon(painter_, corners, border, fill, width);
  painter_.restore();
}

void DeviceCanvas::text(QPoint baseline_start, const QString& text, const ChartFont& font,
                        quint32 colour) {
  if (text.isEmpty()) return;
  painter_.save();
  paint_text(painter_, baseline_start, text, font, colour);
  painter_.restore();
}

}  // namespace qel
