// Where the graph control draws: device coordinates (pixels of the target, y downwards)
// and whole units. The widget draws with QPainter on images; tests record the calls.
#pragma once

#include <QPoint>
#include <QString>

#include <vector>

namespace qel {

// The bold chart font as the text primitives describe it.
struct ChartFont {
  QString face;
  int pixel_height = 0;  // character height in device units
  int weight = 700;
  int escapement = 0;  // tenths of a degree, counter-clockwise
};

class ChartCanvas {
 public:
  virtual ~ChartCanvas() = default;
  // Resolution of the target in dots per inch.
  virtual double dpi_x() const = 0;
  virtual double dpi_y() const = 0;
  virtual void line(QPoint from, QPoint to, quint32 colour, int width) = 0;
  // A closed outline (border -1: none) and an even-odd fill (fill -1: none).
  virtual void polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill,
                       int width) = 0;
  // Text whose baseline starts at the point.
  virtual void text(QPoint baseline_start, const QString& text, const ChartFont& font,
                    quint32 colour) = 0;
};

// Text measured in internal units (twips) with the control's own font.
class TextMetrics {
 public:
  virtual ~TextMetrics() = default;
  virtual double text_width(const QString& text) const = 0;
  // TextHeight("M").
  virtual double text_height() const = 0;
};

// What a display needs of the control around the engine: the back buffer, the copy to
// the picture and the picture's own canvas (drawn on in the not-xor mode).
class ChartSurface {
 public:
  virtual ~ChartSurface() = default;
  // The picture box's size in whole twips.
  virtual int width_twips() const = 0;
  virtual int height_twips() const = 0;
  // Rebuilds the back buffer when the picture's size changed; true when rebuilt.
  virtual bool ensure_back_buffer() = 0;
  // Fills the back buffer with BackColor.
  virtual void clear_back_buffer() = 0;
  virtual ChartCanvas& back_buffer_canvas() = 0;
  // Copies the back buffer onto the picture.
  virtual void show_back_buffer() = 0;
  virtual ChartCanvas& picture_canvas() = 0;
  virtual const TextMetrics& metrics() const = 0;
  // The surface's pen width (DrawWidth) and text colour.
  virtual int draw_width() const = 0;
  virtual quint32 text_colour() const = 0;
};

}  // namespace qel
