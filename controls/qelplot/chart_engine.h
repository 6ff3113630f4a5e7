// The graph control's behaviour without a widget: its properties, the registered series
// with their options and markers, and the axis transforms. The widget class forwards to
// one engine; tests drive the engine directly.
#pragma once

#include "qelplot/axis_transform.h"
#include "qelplot/chart_canvas.h"
#include "qelplot/chart_types.h"
#include "qelplot/graphics_items.h"
#include "qelplot/host_array.h"

#include <QByteArray>
#include <QFont>
#include <QVariant>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace qel {

// The stored value of every public property (names as the hosts use them).
struct ChartProperties {
  quint32 BackColor = 0xFFFFFF;
  QString Title;
  int ChartType = chart::Line;
  bool PlotPoints = false;
  bool DisplayLegend = false;
  bool DisplayAxes = true;
  bool DisplayBorder = true;
  bool ZoomEnabled = true;
  int AxisLabellingLocation = chart::AxisOutside;
  int XAxisLabellingPosition = chart::XAxisBoth;
  int YAxisLabellingPosition = chart::YAxisBoth;
  QString XAxisLabel, YAxisLabel;
  double XAxisMin = chart::kAutoLimit, XAxisMax = chart::kAutoLimit;
  double YAxisMin = chart::kAutoLimit, YAxisMax = chart::kAutoLimit;
  double XTickInterval = 1, YTickInterval = 1;
  int XAxisType = chart::linear, YAxisType = chart::linear;
  double XBaseLog = 10, YBaseLog = 10;
  double XAxisCutoff = 1, YAxisCutoff = 1;
  float XAxisLeftMargin = 0, XAxisRightMargin = 0, YAxisTopMargin = 0, YAxisBottomMargin = 0;
  double DataNull = -999;
  qint32 MarkerSize = 35;
  // A second quantity on the right y axis: the values its labels run through from the y
  // axis' minimum to its maximum, and their tick interval. While the two limits are not
  // an ascending pair the right axis repeats the left one's labels.
  double YRightAxisMin = chart::kAutoLimit, YRightAxisMax = chart::kAutoLimit;
  double YRightTickInterval = 1;
};

// Options of one series, kept across registrations.
struct SeriesOptions {
  quint32 colour = 0;
  qint32 marker = 0;
  QString legend;
  bool selectable = true;
  qint32 line_width = 1;
};

class ChartEngine {
 public:
  ChartEngine();
  virtual ~ChartEngine() = default;
  ChartEngine(const ChartEngine&) = delete;
  ChartEngine& operator=(const ChartEngine&) = delete;

  // The container notice: called with the property's name after an assignment.
  std::function<void(std::string_view)> on_property_changed;
  // Lets pending window messages run (the widget runs the event loop; tests may re-enter).
  std::function<void()> process_events;
  // Asked whether the picture's background is black (the first series of a group is
  // then drawn white); by default the stored BackColor decides.
  std::function<bool()> picture_background_is_black;

  const ChartProperties& properties() const { return p_; }

  // Property assignments; each signals its name except where noted.
  void setBackColor(quint32 v) { assign(&ChartProperties::BackColor, v, "BackColor"); }
  void setTitle(const QString& v) { assign(&ChartProperties::Title, v, "Title"); }
  void setChartType(int v) { assign(&ChartProperties::ChartType, v, "ChartType"); }
  void setPlotPoints(bool v) { assign(&ChartProperties::PlotPoints, v, "PlotPoints"); }
  void setDisplayLegend(bool v) { assign(&ChartProperties::DisplayLegend, v, "DisplayLegend"); }
  void setDisplayAxes(bool v) { assign(&ChartProperties::DisplayAxes, v, "DisplayAxes"); }
  void setDisplayBorder(bool v) { assign(&ChartProperties::DisplayBorder, v, "DisplayBorder"); }
  void setZoomEnabled(bool v) { assign(&ChartProperties::ZoomEnabled, v, "ZoomEnabled"); }
  // The three labelling settings take effect at the next drawing and signal nothing.
  void setAxisLabellingLocation(int v) { p_.AxisLabellingLocation = v; }
  void setXAxisLabellingPosition(int v) { p_.XAxisLabellingPosition = v; }
  void setYAxisLabellingPosition(int v) { p_.YAxisLabellingPosition = v; }
  void setXAxisLabel(const QString& v) { assign(&ChartProperties::XAxisLabel, v, "XAxisLabel"); }
  void setYAxisLabel(const QString& v) { assign(&ChartProperties::YAxisLabel, v, "YAxisLabel"); }
  void setXAxisMin(double v) { assign(&ChartProperties::XAxisMin, v, "XAxisMin"); }
  void setXAxisMax(double v) { assign(&ChartProperties::XAxisMax, v, "XAxisMax"); }
  void setYAxisMin(double v) { assign(&ChartProperties::YAxisMin, v, "YAxisMin"); }
  void setYAxisMax(double v) { assign(&ChartProperties::YAxisMax, v, "YAxisMax"); }
  void setXTickInterval(double v) { assign(&ChartProperties::XTickInterval, v, "XTickInterval"); }
  void setYTickInterval(double v) { assign(&ChartProperties::YTickInterval, v, "YTickInterval"); }
  void setXAxisType(int v) { assign(&ChartProperties::XAxisType, v, "XAxisType"); }
  void setYAxisType(int v) { assign(&ChartProperties::YAxisType, v, "YAxisType"); }
  // A base not above 0 is ignored without a notice.
  void setXBaseLog(double v);
  void setYBaseLog(double v);
  // Stored as the largest power of the axis' base not above the value.
  void setXAxisCutoff(double v);
  void setYAxisCutoff(double v);
  void setXAxisLeftMargin(float v) {
    assign(&ChartProperties::XAxisLeftMargin, v, "XAxisLeftMargin");
  }
  void setXAxisRightMargin(float v) {
    assign(&ChartProperties::XAxisRightMargin, v, "XAxisRightMargin");
  }
  void setYAxisTopMargin(float v) { assign(&ChartProperties::YAxisTopMargin, v, "YAxisTopMargin"); }
  void setYAxisBottomMargin(float v) {
    assign(&ChartProperties::YAxisBottomMargin, v, "YAxisBottomMargin");
  }
  void setDataNull(double v) { assign(&ChartProperties::DataNull, v, "DataNull"); }
  void setYRightAxisMin(double v) { assign(&ChartProperties::YRightAxisMin, v, "YRightAxisMin"); }
  void setYRightAxisMax(double v) { assign(&ChartProperties::YRightAxisMax, v, "YRightAxisMax"); }
  void setYRightTickInterval(double v) {
    assign(&ChartProperties::YRightTickInterval, v, "YRightTickInterval");
  }
  void setMarkerSize(qint32 v) { assign(&ChartProperties::MarkerSize, v, "MarkerSize"); }

  // The chart text font follows the surface font until it is set on its own.
  QFont TitleFont() const { return title_font_ ? *title_font_ : surface_font_; }
  void setTitleFont(const QFont& f);
  bool title_font_follows_surface() const { return !title_font_; }
  // Loading the saved state: the title font as stored, without a notice.
  void load_title_font(const QFont& f) { title_font_ = f; }
  // The control surface's font (the widget keeps it in step; no notice from here).
  const QFont& surface_font() const { return surface_font_; }
  void set_surface_font(const QFont& f) { surface_font_ = f; }

  // The whole property set as stored, without notices or normalising (loading the
  // saved state). A base not above 0 becomes 10.
  void load_properties(const ChartProperties& p);

  double XAxisScale() const { return x_scale_; }
  double YAxisScale() const { return y_scale_; }
  bool HasPlotDefined() const { return has_plot_defined_; }
  int MouseMode() const { return mouse_mode_; }

  // ---- Registration ----
  // Splits rows into groups (code 1 and row 0) and series, stores axis-space values.
  void RegisterData(const HostArray2D<double>& reg_data);
  // Options of series `series` (1-based within the group); the two index errors are
  // shown through the prompt layer. Omitted arguments take their defaults.
  void SetSeriesOptions(int nGroup, int series, qint32 plot_color = -1, const QString& legend = {},
                        qint32 plot_marker = 0, qint32 selectable = -1, qint32 line_weight = 1);
  // Copies per-point markers (colours) from M(series index, point); 0, or -1 when an
  // index lies outside M or the registered arrays (nothing is written there).
  int RegisterMarker(const HostArray2D<qint32>& m, int nGroup = -1, int nSeries = -1,
                     int nPoint = -1);
  int RegisterMarkerColour(const HostArray2D<qint32>& m, int nGroup = -1, int nSeries = -1,
                           int nPoint = -1);
  // The marker of one point; `ierr` (when given) -1 for an index outside the data.
  qint32 PointMarker(int nGroup, int series, int point, int* ierr = nullptr) const;
  int setPointMarker(int nGroup, int series, int point, qint32 value);
  // The default pen palette: index modulo 16 with the dividend's sign; -1 (and pCol
  // untouched) for a negative remainder.
  static int set_pen_colour(int irpt, quint32& pCol);
  // Forget the registration: Clear also resets the view, ClearAll keeps it.
  virtual void Clear();
  virtual void ClearAll();

  // Axis transforms with the current settings.
  double to_axis_x(double v) const { return chart::to_axis(v, x_axis()); }
  double to_axis_y(double v) const;
  double from_axis_x(double u) const { return chart::from_axis(u, x_axis()); }
  double from_axis_y(double u) const { return chart::from_axis(u, y_axis()); }
  chart::AxisSettings x_axis() const;
  chart::AxisSettings y_axis() const;

  // ---- Registered data, read-only ----
  int group_count() const { return group_count_; }
  int series_count() const { return series_count_; }
  int point_count() const { return point_count_; }
  const HostArray2D<qint32>& group_table() const { return group_table_; }
  const HostArray2D<double>& x_values() const { return x_values_; }
  const HostArray2D<double>& y_values() const { return y_values_; }
  const HostArray2D<qint32>& point_markers() const { return point_markers_; }
  const HostArray2D<qint32>& point_marker_colours() const { return point_marker_colours_; }
  // Index 0..N; index 0 is never used by a series.
  const std::vector<SeriesOptions>& series_options() const { return series_; }
  bool registering() const { return registering_; }
  bool drawing() const { return drawing_; }
  bool searching_point() const { return searching_point_; }
  bool point_highlighted() const { return point_highlighted_; }

  // ---- Drawing ----
  // Renders anew with the limit properties, shows the result and draws the highlight.
  void DisplayChart(ChartSurface& surface);
  // iAct > 0 shows the last rendering again; otherwise renders with the limits of the
  // last DisplayChart when data are registered.
  void RefreshGraph(ChartSurface& surface, int iAct);
  // Border, title, axes and series onto the current canvas with the geometry set; 0, or
  // -1 when the chart could not be drawn (then HasPlotDefined stays false).
  int display_current_chart();
  // Target 0 draws into the back buffer; 1 keeps the current canvas and mapping (used
  // while a stream is recorded).
  void render_chart(ChartSurface& surface, int target);
  // Sets the canvas, metrics and device mapping of a rendering of a W x H twip picture.
  void prepare_target(ChartCanvas& canvas, const TextMetrics& metrics, int width_twips,
                      int height_twips, int draw_width, quint32 text_colour);

  // Limits, margins, scales and axes.
  void set_x_axis_limits();
  void set_y_axis_limits();
  // 0, or -1 when the view range is empty (the scales are then 0).
  int layout_plot_area();
  void draw_x_axis(int side);
  // With draw false: the width of the widest label that would be drawn.
  double draw_y_axis(bool draw, int side);
  // Axis space to internal coordinates with the region code; false (nothing written)
  // when nothing is laid out.
  bool axis_to_plot(double x, double y, double& px, double& py, int& code) const;
  bool data_to_plot(double x, double y, double& px, double& py, int& code) const;

  // Primitives: internal coordinates (twips, origin bottom left, y up).
  using Rect = std::array<double, 4>;  // left, right, bottom, top
  static int outcode(double x, double y, const Rect& r);
  // Cohen-Sutherland: 0 with the ends moved inside, -1 when nothing is inside.
  static int clip_line(double& x1, double& y1, double& x2, double& y2, const Rect& r);
  QPoint to_device(double x, double y) const;
  void draw_line_at(double x1, double y1, double x2, double y2, quint32 colour, int width);
  void draw_polyline_at(const std::vector<double>& xs, const std::vector<double>& ys,
                        quint32 colour, int width);
  void draw_polygon_at(const std::vector<double>& xs, const std::vector<double>& ys, qint64 border,
                       qint64 fill, int width);
  void draw_rectangle_at(double x1, double y1, double x2, double y2, qint64 border, qint64 fill,
                         int width);
  void draw_marker_at(double x, double y, int marker, quint32 colour, int width);
  void draw_aligned_text(double x, double y, float angle, const QString& text, double vfactor,
                         double hfactor);
  void draw_text_at(float angle, double x, double y, const QString& text);
  ChartFont chart_font(float angle) const;

  // The selected point (set by point selection) that each display highlights.
  void highlight_point(int group, int series, int point);

  // Geometry of the last rendering.
  const Rect& plot_area() const { return plot_area_; }
  void set_plot_area(const Rect& r) { plot_area_ = r; }
  const Rect& chart_frame() const { return chart_frame_; }
  double left_margin() const { return left_margin_; }
  double right_margin() const { return right_margin_; }
  double top_margin() const { return top_margin_; }
  double bottom_margin() const { return bottom_margin_; }
  double text_height() const { return text_height_; }
  const std::array<double, 4>& requested_limits() const { return requested_limits_; }
  const std::array<double, 4>& view_limits() const { return view_limits_; }
  const std::array<double, 4>& axis_limits() const { return axis_limits_; }
  double device_scale() const { return device_scale_; }
  double device_y_offset() const { return device_y_offset_; }
  double highlight_half_size() const { return highlight_half_size_; }
  bool chart_drawn() const { return chart_drawn_; }
  // Printing turns the page: internal (x, y) goes to (page width - y, x).
  void set_landscape(bool on, float page_width) {
    landscape_ = on;
    page_width_ = on ? page_width : page_width_;
  }

  // ---- Zoom (axis space; the view is the shown part of the axis limits) ----
  // Asked to repaint the control (the widget's own refresh).
  std::function<void()> request_repaint;
  void clear_zoom_values();
  void save_zoom_values();
  // SetZoomValues with the saved values, after a save; the saved values stay.
  void restore_zoom_values();
  // False before any chart; zoom values below 1, or all with zooming disabled, become 1
  // in the caller's variables.
  bool SetZoomValues(float& XZoomValue, float& XZoomCentre, float& YZoomValue, float& YZoomCentre);
  // Step -1 zooms in by 1.1 about (cx, cy), +1 out, 0 only moves the middle there.
  void apply_zoom_step(int step, double cx, double cy);
  // Sets the view, shifted and then clipped into the axis limits.
  void set_x_view(double& lo, double& hi);
  void set_y_view(double& lo, double& hi);
  void set_zoom_locks(bool x_locked, bool y_locked) {
    x_zoom_locked_ = x_locked;
    y_zoom_locked_ = y_locked;
  }
  bool x_zoom_locked() const { return x_zoom_locked_; }
  bool y_zoom_locked() const { return y_zoom_locked_; }
  float x_zoom() const { return x_zoom_; }
  float y_zoom() const { return y_zoom_; }
  float x_zoom_centre() const { return x_zoom_centre_; }
  float y_zoom_centre() const { return y_zoom_centre_; }
  const std::array<double, 4>& view_data_limits() const { return view_data_limits_; }

  // ---- Overlay graphics, in data units ----
  // While a chart is shown these record into the saved list (shown at the next display
  // or DrawGraphics); during a replay they draw.
  void DrawLine(double x1, double y1, double x2, double y2, qint32 lineColour, qint32 lineWidth);
  // Spans the requested Y (X) range of the last render.
  void DrawXLine(double xp1, qint32 pCol, qint32 lWidth);
  void DrawYLine(double yp1, qint32 pCol, qint32 lWidth);
  void DrawMarker(double x, double y, qint32 mInd, qint32 lCol, qint32 lWidth);
  void DrawText(float text_angle, double x, double y, const QString& chstr);
  void DrawRectangle(double x1, double y1, double x2, double y2, qint32 borderColour,
                     qint32 fillColour, qint32 lineWidth);
  // Corners 0..np-1 of the vectors; fewer than two corners do nothing.
  void DrawPolygon(int np, const std::vector<double>& xdpl, const std::vector<double>& ydpl,
                   qint32 borderColour, qint32 fillColour, qint32 lineWidth);
  void DrawPolyLine(int np, const std::vector<double>& xdpl, const std::vector<double>& ydpl,
                    qint32 lineColour, qint32 lineWidth);
  // Draws the saved list over the picture in the not-xor mode: twice restores it.
  void DrawGraphics(ChartSurface& surface);
  // Removes the saved marks from the picture and empties the list.
  void ClearSavedGraphics(ChartSurface& surface);
  // Switches the saved list off (count c kept as -c - 1) and on again.
  void suspend_saved_graphics();
  void resume_saved_graphics();

  // ---- Graphics stream ----
  // Renders the chart as recorded items and returns them as bytes; `numgraphics` gets
  // the item count (0 and an empty array on failure). A negative count on entry keeps
  // the current canvas and mapping.
  QByteArray GraphicsStream(ChartSurface& surface, int& numgraphics);
  // Replays a stream onto `device` at devScale (twips of the stream per device twip),
  // turned when devLandscape; `twips_per_pixel` is the control's. ierr -1 for bad
  // arguments or broken bytes, otherwise untouched.
  void DrawGraphicsStream(ChartCanvas* device, int numgraphics, const QVariant& stream,
                          bool devLandscape, float devXsize, float devYsize, float devScale,
                          float devXoff, float devYoff, double twips_per_pixel, int& ierr);

  // ---- Mouse (positions in twips of the picture, origin top left) ----
  struct MouseEvents {
    std::function<void(int button, int group, int series, int point)> point_selected;
    std::function<void(int button, int polygon, double x, double y)> polygon_selected;
  };
  MouseEvents mouse_events;
  struct MoveReadout {
    int inView = 0;
    double xp = 0, yp = 0, xDist = 0, yDist = 0;
  };
  // Buttons 1 left, 2 right, 4 middle; shift 1 for the Shift key.
  void mouse_press(ChartSurface& surface, int button, int shift, double X, double Y);
  MoveReadout mouse_move(ChartSurface& surface, int button, int shift, double X, double Y);
  void mouse_release(ChartSurface& surface, int button, int shift, double X, double Y);
  // Shows the whole axis range again; false while another mouse step runs.
  bool mouse_double_click(ChartSurface& surface);
  // Highlights (or with value false only removes the highlight of) a point; no event.
  void SelectPoint(ChartSurface& surface, int nGroup, int Series, int DataPoint, bool value);
  bool SelectPoint(int& nGroup, int& Series, int& DataPoint) const;
  const std::array<double, 2>& last_mouse() const { return last_mouse_; }
  const std::array<double, 4>& rubber_band() const { return rubber_band_; }
  // Internal point to axis space with its region code (left unchanged when nothing is
  // laid out).
  std::array<double, 2> plot_to_axis(double x, double y, int& code) const;

  // ---- Output onto another device (SVG file, printer page) ----
  struct OutputPage {
    double font_scale = 1;              // device twips per chart twip
    double x_offset = 0, y_offset = 0;  // device units from the page's top left
    bool landscape = false;             // the chart turned a quarter on the page
  };
  // Renders the chart onto `device`, then renders the screen picture again.
  void render_output(ChartSurface& surface, ChartCanvas& device, const OutputPage& page);

  // Recording instead of drawing (the graphics stream) and the overlay list.
  void set_stream_recording(bool on) { stream_recording_ = on; }
  bool stream_recording() const { return stream_recording_; }
  GraphicsList& stream_graphics() { return stream_graphics_; }
  GraphicsList& saved_graphics() { return saved_graphics_; }

 protected:
  template <class T, class V>
  void assign(T ChartProperties::*field, const V& v, std::string_view name) {
    p_.*field = v;
    notify(name);
  }
  void notify(std::string_view name) {
    if (on_property_changed) on_property_changed(name);
  }
  void let_events_run() {
    if (process_events) process_events();
  }
  void reset_view();
  int copy_point_array(HostArray2D<qint32>& target, const HostArray2D<qint32>& m, int nGroup,
                       int nSeries, int nPoint);

  ChartProperties p_;
  QFont surface_font_;
  std::optional<QFont> title_font_;

  int group_count_ = 0, series_count_ = 0, point_count_ = 0;
  HostArray2D<qint32> group_table_;
  HostArray2D<double> x_values_, y_values_;
  HostArray2D<qint32> point_markers_, point_marker_colours_;
  std::vector<SeriesOptions> series_;

  bool registering_ = false, drawing_ = false, searching_point_ = false;

  // View state shared with drawing and zoom.
  std::array<double, 4> requested_limits_{}, axis_limits_{}, view_limits_{};
  double x_scale_ = 0, y_scale_ = 0;
  float x_zoom_ = 1, y_zoom_ = 1, x_zoom_centre_ = 0.5f, y_zoom_centre_ = 0.5f;
  float saved_x_zoom_ = 1, saved_y_zoom_ = 1, saved_x_zoom_centre_ = 0.5f,
        saved_y_zoom_centre_ = 0.5f;
  bool zoom_saved_ = false;
  bool x_zoom_locked_ = false, y_zoom_locked_ = false;
  std::array<double, 4> view_data_limits_{};
  void zoom_about(int axis, int step, double c);
  void set_view(int axis, double& lo, double& hi);
  int mouse_mode_ = 0;
  bool has_plot_defined_ = false;
  bool point_highlighted_ = false;
  std::array<int, 3> selected_point_{};
  double highlight_half_size_ = 50;
  std::array<double, 2> highlight_position_{};
  bool mouse_busy_ = false;
  std::array<double, 2> last_mouse_{}, mouse_point_{}, drag_anchor_{}, measure_anchor_{};
  std::array<double, 4> rubber_band_{}, pre_overview_view_{};
  double overview_width_ = 0, overview_height_ = 0;
  bool pick(ChartSurface& surface, int button, double X, double Y);
  void draw_highlight();
  void draw_band(ChartSurface& surface, bool box);
  void start_overview(ChartSurface& surface, double X, double Y);

  // Rendering state.
  void set_axis_limits(int axis);  // 0 x, 1 y
  void draw_series();
  void draw_axis_titles();
  void finish_display(ChartSurface& surface);
  void replay_saved_graphics();
  void replay_item(const Qel_graphItem& item, int& width, bool from_stream);
  ChartCanvas* current_dc_ = nullptr;
  const TextMetrics* metrics_ = nullptr;
  int default_draw_width_ = 1;
  quint32 text_colour_ = 0;
  double left_margin_ = 0, right_margin_ = 0, top_margin_ = 0, bottom_margin_ = 0;
  double text_height_ = 0;
  Rect chart_frame_{}, plot_area_{};
  double x_tick_step_ = 0, y_tick_step_ = 0;
  double device_scale_ = 0, font_scale_ = 1, device_x_offset_ = 0, device_y_offset_ = 0;
  float page_width_ = 0;
  bool landscape_ = false, metafile_output_ = false;
  bool chart_drawn_ = true, stream_recording_ = false;
  bool layout_ok_ = false;
  GraphicsList saved_graphics_, stream_graphics_;
};

}  // namespace qel
