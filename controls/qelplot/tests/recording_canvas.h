// A canvas that records the calls the drawing makes, fixed text metrics and a surface
// around them: the drawing sequence runs without a widget.
#pragma once

#include "qelplot/chart_canvas.h"
#include "qelplot/chart_engine.h"

#include <functional>
#include <vector>

namespace qel::testing {

struct CanvasCall {
  enum Kind { Line, Polygon, Text } kind = Line;
  std::vector<QPoint> points;
  qint64 colour = 0;
  qint64 fill = -1;
  int width = 0;
  QString text;
  ChartFont font;
};

class RecordingCanvas : public ChartCanvas {
 public:
  std::vector<CanvasCall> calls;
  std::function<void()> on_call;  // runs at every call (to look at the engine meanwhile)
  double dpi = 96;

  double dpi_x() const override { return dpi; }
  double dpi_y() const override { return dpi; }
  void line(QPoint from, QPoint to, quint32 colour, int width) override {
    add({CanvasCall::Line, {from, to}, colour, -1, width, {}, {}});
  }
  void polygon(const std::vector<QPoint>& corners, qint64 border, qint64 fill, int width) override {
    add({CanvasCall::Polygon, corners, border, fill, width, {}, {}});
  }
  void text(QPoint at, const QString& t, const ChartFont& font, quint32 colour) override {
    add({CanvasCall::Text, {at}, colour, -1, 0, t, font});
  }
  std::vector<CanvasCall> of_kind(CanvasCall::Kind k) const {
    std::vector<CanvasCall> out;
    for (const auto& c : calls)
      if (c.kind == k) out.push_back(c);
    return out;
  }

 private:
  void add(CanvasCall c) {
    calls.push_back(std::move(c));
    if (on_call) on_call();
  }
};

// T = 200 twips, 100 twips a character.
class FixedMetrics : public TextMetrics {
 public:
  double text_width(const QString& text) const override { return 100.0 * text.size(); }
  double text_height() const override { return 200.0; }
};

// A 4760 x 3320-twip picture at 96 dots per inch.
class FakeSurface : public ChartSurface {
 public:
  int width = 4760, height = 3320;
  RecordingCanvas back, picture;
  FixedMetrics text;
  int shows = 0, clears = 0;

  int width_twips() const override { return width; }
  int height_twips() const override { return height; }
  bool ensure_back_buffer() override { return false; }
  void clear_back_buffer() override {
    ++clears;
    back.calls.clear();
  }
  ChartCanvas& back_buffer_canvas() override { return back; }
  void show_back_buffer() override { ++shows; }
  ChartCanvas& picture_canvas() override { return picture; }
  const TextMetrics& metrics() const override { return text; }
  int draw_width() const override { return 1; }
  quint32 text_colour() const override { return 0; }
};

}  // namespace qel::testing
