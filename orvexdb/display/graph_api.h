// The members of the x-y graph control that the reading editor calls, and the tables it
// registers with them. The window installs graphs that forward to its graph controls;
// tests install a recording graph. The core never sees a widget.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::display {

// A table of doubles indexed (column, row), both from 0, laid out column after column
// as the graph control takes it: row 0 holds 1 in a column that opens a group (its x
// values) and 0 in the y column beside it; rows 1.. hold the points.
class GraphTable {
 public:
  int32_t columns() const { return columns_; }
  int32_t rows() const { return rows_; }
  // Columns 0..columns-1 by rows 0..rows-1, every value 0.
  void resize(int32_t columns, int32_t rows) {
    columns_ = columns < 0 ? 0 : columns;
    rows_ = rows < 0 ? 0 : rows;
    values_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0.0);
  }
  double& at(int32_t column, int32_t row) { return values_[offset(column, row)]; }
  double at(int32_t column, int32_t row) const { return values_[offset(column, row)]; }
  const std::vector<double>& values() const { return values_; }

 private:
  size_t offset(int32_t column, int32_t row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_)
      throw std::out_of_range("graph table (" + std::to_string(column) + ", " +
                              std::to_string(row) + ")");
    return static_cast<size_t>(column) * static_cast<size_t>(rows_) + static_cast<size_t>(row);
  }
  int32_t columns_ = 0, rows_ = 0;
  std::vector<double> values_;
};

// Marker codes or colours indexed (series, point), both from 1.
class GraphCodes {
 public:
  int32_t series() const { return series_; }
  int32_t points() const { return points_; }
  void resize(int32_t series, int32_t points) {
    series_ = series < 0 ? 0 : series;
    points_ = points < 0 ? 0 : points;
    values_.assign(static_cast<size_t>(series_) * static_cast<size_t>(points_), 0);
  }
  int32_t& at(int32_t series, int32_t point) { return values_[offset(series, point)]; }
  int32_t at(int32_t series, int32_t point) const { return values_[offset(series, point)]; }

 private:
  size_t offset(int32_t series, int32_t point) const {
    if (series < 1 || series > series_ || point < 1 || point > points_)
      throw std::out_of_range("graph codes (" + std::to_string(series) + ", " +
                              std::to_string(point) + ")");
    return static_cast<size_t>(series - 1) * static_cast<size_t>(points_) +
           static_cast<size_t>(point - 1);
  }
  int32_t series_ = 0, points_ = 0;
  std::vector<int32_t> values_;
};

// The graph control's axes as the editor sets them.
enum class GraphAxis { XMin, XMax, YMin, YMax, XTick, YTick, XCutoff, YCutoff };

class GraphApi {
 public:
  virtual ~GraphApi() = default;
  virtual void ClearAll() = 0;
  virtual void RegisterData(const GraphTable& data) = 0;
  virtual void RegisterMarker(const GraphCodes& markers) = 0;
  virtual void RegisterMarkerColour(const GraphCodes& colours) = 0;
  virtual void SetSeriesOptions(int32_t group, int32_t series, int32_t colour,
                                const std::string& legend, int32_t marker, int32_t selectable,
                                int32_t line_weight = 1) = 0;
  virtual void DrawLine(double x1, double y1, double x2, double y2, int32_t colour,
                        int32_t width) = 0;
  virtual void DrawRectangle(double x1, double y1, double x2, double y2, int32_t border,
                             int32_t fill, int32_t width) = 0;
  virtual void DisplayChart() = 0;
  virtual void set_axis(GraphAxis axis, double value) = 0;
  // The value as the graph holds it (the editor reads limits back for the tick steps).
  virtual double axis(GraphAxis axis) const = 0;
  // 1 line chart.
  virtual void set_chart_type(int32_t type) = 0;
  virtual void set_data_null(double value) = 0;
  // The chart's title; graphs that show none ignore it.
  virtual void set_title(const std::string&) {}
  // Axis types as the preferences store them: 0 linear, 1 logarithmic.
  virtual void set_axis_types(int32_t x_type, int32_t y_type) = 0;
  virtual void set_enabled(bool enabled) = 0;
  virtual void set_display_axes(bool on) = 0;
  // Labels the right y axis with a second quantity running from `min` at the y axis'
  // minimum to `max` at its maximum, ticks every `step`; with min not below max the right
  // axis repeats the left one. Graphs with one quantity on their y axis ignore it.
  virtual void set_right_axis(double /*min*/, double /*max*/, double /*step*/) {}
  virtual void set_plot_points(bool on) = 0;
  // Repaints the chart as drawn (action as the control takes it).
  virtual void RefreshGraph(int32_t action) = 0;
  // Shows the lines drawn over the chart since it was displayed.
  virtual void DrawGraphics() = 0;
  // Erases the lines drawn over the chart (an overlay such as a rubber band).
  virtual void ClearSavedGraphics() {}
  // Marks point `point` (from 1) of a series as selected, as a click on it would.
  virtual void select_point(int32_t group, int32_t series, int32_t point) = 0;
  // Size on the window, in twips.
  virtual int32_t width_twips() const = 0;
  virtual int32_t height_twips() const = 0;
};

}  // namespace orvex::display
