// The production canvas: QPainter on an image, pen widths in device pixels. The picture's
// canvas draws in the not-xor mode, so that drawing the same thing twice erases it.
#pragma once

#include "qelplot/chart_canvas.h"

#include <QImage>
#include <QPainter>

namespace qel {

QColor colour_of(quint32 bgr);

class PainterCanvas : public ChartCanvas {
 public:
  PainterCanvas(QImage& image, double dpi, bool not_xor)
      : image_(image), dpi_(dpi), not_xor_(not_xor) {}

  void set_dpi(double dpi) { dpi_ = dpi; }
  double dpi_x() const override { return dpi_; }
  double dpi_y() const override { return dpi_; }
  void line(QPoint from, QPoint to, quint32 colour, int width) override;
  void polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill, int width) override;
  void text(QPoint baseline_start, const QString& text, const ChartFont& font,
            quint32 colour) override;
  // One stroke through the points, joined at each of them.
  void polyline(const std::vector<QPoint>& points, quint32 colour, int width);

 private:
  QImage& image_;
  double dpi_;
  bool not_xor_;
};

// Draws through a painter the caller holds open: a printer page, an SVG file or an image
// a host replays a stream onto. `dpi` is the device's resolution.
class DeviceCanvas : public ChartCanvas {
 public:
  DeviceCanvas(QPainter& painter, double dpi) : painter_(painter), dpi_(dpi) {}
  double dpi_x() const override { return dpi_; }
  double dpi_y() const override { return dpi_; }
  void line(QPoint from, QPoint to, quint32 colour, int width) override;
  void polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill, int width) override;
  void text(QPoint baseline_start, const QString& text, const ChartFont& font,
            quint32 colour) override;

 private:
  QPainter& painter_;
  double dpi_;
};

}  // namespace qel
