// The graph members the pseudosection panel uses, so that its drawing code runs against
// the graph control on a window and against a recording double in tests.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::display {

// A table indexed (column, row) with each dimension from its own lower bound, the shape
// in which the graph control takes data, markers and colours.
template <typename T>
class GraphArray {
 public:
  GraphArray() = default;
  GraphArray(int32_t col_lo, int32_t col_hi, int32_t row_lo, int32_t row_hi, T fill = T{}) {
    resize(col_lo, col_hi, row_lo, row_hi, fill);
  }
  void resize(int32_t col_lo, int32_t col_hi, int32_t row_lo, int32_t row_hi, T fill = T{}) {
    col_lo_ = col_lo, col_hi_ = col_hi, row_lo_ = row_lo, row_hi_ = row_hi;
    values_.assign(static_cast<size_t>(columns()) * static_cast<size_t>(rows()), fill);
  }
  int32_t col_lo() const { return col_lo_; }
  int32_t col_hi() const { return col_hi_; }
  int32_t row_lo() const { return row_lo_; }
  int32_t row_hi() const { return row_hi_; }
  int32_t columns() const { return col_hi_ >= col_lo_ ? col_hi_ - col_lo_ + 1 : 0; }
  int32_t rows() const { return row_hi_ >= row_lo_ ? row_hi_ - row_lo_ + 1 : 0; }
  bool empty() const { return values_.empty(); }
  bool contains(int32_t c, int32_t r) const {
    return c >= col_lo_ && c <= col_hi_ && r >= row_lo_ && r <= row_hi_;
  }
  // Checked: std::out_of_range outside the bounds.
  T& operator()(int32_t c, int32_t r) {
    if (!contains(c, r)) throw std::out_of_range("Subscript out of range");
    return values_[static_cast<size_t>(r - row_lo_) * static_cast<size_t>(columns()) +
                   static_cast<size_t>(c - col_lo_)];
  }
  const T& operator()(int32_t c, int32_t r) const { return const_cast<GraphArray&>(*this)(c, r); }

 private:
  int32_t col_lo_ = 0, col_hi_ = -1, row_lo_ = 0, row_hi_ = -1;
  std::vector<T> values_;
};

class ProfileGraph {
 public:
  virtual ~ProfileGraph() = default;
  virtual void ClearAll() = 0;
  virtual void RefreshGraph(int32_t action) = 0;
  virtual void RegisterData(const GraphArray<double>& data, int32_t& status) = 0;
  virtual void RegisterMarker(const GraphArray<int32_t>& markers) = 0;
  virtual void RegisterMarkerColour(const GraphArray<int32_t>& colours) = 0;
  virtual void SetSeriesOptions(int32_t group, int32_t series, int32_t colour,
                                const std::string& legend, int32_t marker, int32_t selectable) = 0;
  virtual void DisplayChart() = 0;
  virtual void DrawLine(double x1, double y1, double x2, double y2, int32_t colour,
                        int32_t width) = 0;
  virtual void DrawGraphics() = 0;

  virtual void setDataNull(double v) = 0;
  virtual void setXAxisMin(double v) = 0;
  virtual void setXAxisMax(double v) = 0;
  virtual void setYAxisMin(double v) = 0;
  virtual void setYAxisMax(double v) = 0;
  // The limits as last drawn (after DisplayChart).
  virtual double YAxisMin() const = 0;
  virtual double YAxisMax() const = 0;
  virtual void setXTickInterval(double v) = 0;
  virtual void setYTickInterval(double v) = 0;
  // 0 linear, 1 LogLinear.
  virtual void setYAxisType(int32_t type) = 0;
  virtual void setYAxisCutoff(double v) = 0;
  // 0 Point, 1 Line.
  virtual void setChartType(int32_t type) = 0;
  virtual void setPlotPoints(bool on) = 0;
  virtual void setDisplayAxes(bool on) = 0;
  virtual void setEnabled(bool on) = 0;
};

}  // namespace orvex::display
