#include "display_qt/grapher_graph.h"

#include "desktop/desktop.h"
#include "qelplot/grapher.h"

#include <cmath>

namespace orvex::display_qt {

namespace {

template <class T, class Get>
qel::HostArray2D<T> host_array(int lo1, int hi1, int lo2, int hi2, Get get) {
  qel::HostArray2D<T> a(lo1, hi1, lo2, hi2);
  for (int i = lo1; i <= hi1; ++i)
    for (int j = lo2; j <= hi2; ++j) a(i, j) = get(i, j);
  return a;
}

qel::HostArray2D<qint32> codes(const display::GraphCodes& c) {
  return host_array<qint32>(1, c.series(), 1, c.points(),
                            [&](int i, int j) { return static_cast<qint32>(c.at(i, j)); });
}

}  // namespace

void GrapherGraph::ClearAll() { graph_->ClearAll(); }

void GrapherGraph::RegisterData(const display::GraphTable& t) {
  graph_->RegisterData(host_array<double>(0, t.columns() - 1, 0, t.rows() - 1,
                                          [&](int i, int j) { return t.at(i, j); }));
}

void GrapherGraph::RegisterMarker(const display::GraphCodes& m) {
  graph_->RegisterMarker(codes(m));
}

void GrapherGraph::RegisterMarkerColour(const display::GraphCodes& c) {
  graph_->RegisterMarkerColour(codes(c));
}

void GrapherGraph::SetSeriesOptions(int32_t group, int32_t series, int32_t colour,
                                    const std::string& legend, int32_t marker, int32_t selectable,
                                    int32_t line_weight) {
  graph_->SetSeriesOptions(group, series, colour, QString::fromStdString(legend), marker,
                           selectable, line_weight);
}

void GrapherGraph::DrawLine(double x1, double y1, double x2, double y2, int32_t colour,
                            int32_t width) {
  graph_->DrawLine(x1, y1, x2, y2, colour, width);
}

void GrapherGraph::DrawRectangle(double x1, double y1, double x2, double y2, int32_t border,
                                 int32_t fill, int32_t width) {
  graph_->DrawRectangle(x1, y1, x2, y2, border, fill, width);
}

void GrapherGraph::DisplayChart() { graph_->DisplayChart(); }

void GrapherGraph::set_right_axis(double min, double max, double step) {
  graph_->setYRightAxisMin(min);
  graph_->setYRightAxisMax(max);
  graph_->setYRightTickInterval(step);
}

void GrapherGraph::set_axis(display::GraphAxis axis, double v) {
  using A = display::GraphAxis;
  switch (axis) {
    case A::XMin:
      graph_->setXAxisMin(v);
      break;
    case A::XMax:
      graph_->setXAxisMax(v);
      break;
    case A::YMin:
      graph_->setYAxisMin(v);
      break;
    case A::YMax:
      graph_->setYAxisMax(v);
      break;
    case A::XTick:
      graph_->setXTickInterval(v);
      break;
    case A::YTick:
      graph_->setYTickInterval(v);
      break;
    case A::XCutoff:
      graph_->setXAxisCutoff(v);
      break;
    case A::YCutoff:
      graph_->setYAxisCutoff(v);
      break;
  }
}

double GrapherGraph::axis(display::GraphAxis axis) const {
  using A = display::GraphAxis;
  switch (axis) {
    case A::XMin:
      return graph_->XAxisMin();
    case A::XMax:
      return graph_->XAxisMax();
    case A::YMin:
      return graph_->YAxisMin();
    case A::YMax:
      return graph_->YAxisMax();
    case A::XTick:
      return graph_->XTickInterval();
    case A::YTick:
      return graph_->YTickInterval();
    case A::XCutoff:
      return graph_->XAxisCutoff();
    case A::YCutoff:
      return graph_->YAxisCutoff();
  }
  return 0;
}

void GrapherGraph::set_chart_type(int32_t type) {
  graph_->setChartType(static_cast<qel::chart::ChartTypes>(type));
}

void GrapherGraph::set_data_null(double value) { graph_->setDataNull(value); }

void GrapherGraph::set_title(const std::string& title) {
  graph_->setTitle(QString::fromStdString(title));
}

void GrapherGraph::set_axis_types(int32_t x_type, int32_t y_type) {
  graph_->setXAxisType(static_cast<qel::chart::AxisTypes>(x_type));
  graph_->setYAxisType(static_cast<qel::chart::AxisTypes>(y_type));
}

void GrapherGraph::set_enabled(bool enabled) { graph_->setEnabledProperty(enabled); }

void GrapherGraph::set_display_axes(bool on) { graph_->setDisplayAxes(on); }

void GrapherGraph::set_plot_points(bool on) { graph_->setPlotPoints(on); }

void GrapherGraph::RefreshGraph(int32_t action) { graph_->RefreshGraph(action); }

void GrapherGraph::DrawGraphics() { graph_->DrawGraphics(); }

void GrapherGraph::ClearSavedGraphics() { graph_->ClearSavedGraphics(); }

void GrapherGraph::select_point(int32_t group, int32_t series, int32_t point) {
  graph_->setSelectPoint(group, series, point, true);
}

int32_t GrapherGraph::width_twips() const {
  return static_cast<int32_t>(
      std::lround(kestrine::desktop::pixels_to_twips(graph_->width(), dpi_x_)));
}

int32_t GrapherGraph::height_twips() const {
  return static_cast<int32_t>(
      std::lround(kestrine::desktop::pixels_to_twips(graph_->height(), dpi_y_)));
}

}  // namespace orvex::display_qt
