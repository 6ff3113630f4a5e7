// The display's graph interface forwarded to a graph control of a window.
#pragma once

#include "display/graph_api.h"

namespace qel {
class Grapher;
}

namespace orvex::display_qt {

class GrapherGraph final : public display::GraphApi {
 public:
  GrapherGraph(qel::Grapher* graph, double dpi_x, double dpi_y)
      : graph_(graph), dpi_x_(dpi_x), dpi_y_(dpi_y) {}

  void ClearAll() override;
  void RegisterData(const display::GraphTable& data) override;
  void RegisterMarker(const display::GraphCodes& markers) override;
  void RegisterMarkerColour(const display::GraphCodes& colours) override;
  void SetSeriesOptions(int32_t group, int32_t series, int32_t colour, const std::string& legend,
                        int32_t marker, int32_t selectable, int32_t line_weight) override;
  void DrawLine(double x1, double y1, double x2, double y2, int32_t colour, int32_t width) override;
  void DrawRectangle(double x1, double y1, double x2, double y2, int32_t border, int32_t fill,
                     int32_t width) override;
  void DisplayChart() override;
  void set_axis(display::GraphAxis axis, double value) override;
  double axis(display::GraphAxis axis) const override;
  void set_chart_type(int32_t type) override;
  void set_data_null(double value) override;
  void set_title(const std::string& title) override;
  void set_axis_types(int32_t x_type, int32_t y_type) override;
  void set_enabled(bool enabled) override;
  void set_display_axes(bool on) override;
  void set_right_axis(double min, double max, double step) override;
  void set_plot_points(bool on) override;
  void RefreshGraph(int32_t action) override;
  void DrawGraphics() override;
  void ClearSavedGraphics() override;
  void select_point(int32_t group, int32_t series, int32_t point) override;
  int32_t width_twips() const override;
  int32_t height_twips() const override;

 private:
  qel::Grapher* graph_;
  double dpi_x_, dpi_y_;
};

}  // namespace orvex::display_qt
