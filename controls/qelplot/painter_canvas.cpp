#include "qelplot/painter_canvas.h"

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

QColor colour_of(quint32 bgr) {
  return QColor(static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
                static_cast<int>((bgr >> 16) & 0xFF));
}

void PainterCanvas::line(QPoint from, QPoint to, quint32 colour, int width) {
  if (image_.isNull()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  p.setPen(pen_of(colour, width));
  p.drawLine(from, to);
}

void PainterCanvas::polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill,
                            int width) {
  if (image_.isNull() || corners.empty()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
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

void PainterCanvas::text(QPoint baseline_start, const QString& text, const ChartFont& font,
                         quint32 colour) {
  if (image_.isNull() || text.isEmpty()) return;
  QPainter p(&image_);
  set_mode(p, not_xor_);
  QFont f(font.face);
  f.setPixelSize(std::max(font.pixel_height, 1));
  f.setWeight(static_cast<QFont::Weight>(font.weight));
  p.setFont(f);
  p.setPen(colour_of(colour));
  p.translate(baseline_start);
  p.rotate(-font.escapement / 10.0);
  p.drawText(QPointF(0, 0), text);
}

}  // namespace qel
