// The x-y graph control: a widget holding one picture box, a repaint timer and the popup
// menu; its properties, methods and events forward to a ChartEngine, which holds all of
// the control's behaviour.
#pragma once

#include "desktop/desktop.h"
#include "qelplot/chart_engine.h"
#include "qelplot/property_bag.h"

#include <QImage>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>

#include <memory>

class QAction;
class QMenu;
class QPainter;

namespace qel {

class Grapher;
class GrapherSurface;

// The drawing surface: shows the control's screen image.
class QelPictureBox_Graph : public QWidget {
  Q_OBJECT
 public:
  explicit QelPictureBox_Graph(Grapher* owner);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  Grapher* owner_;
};

class Grapher : public QWidget {
  Q_OBJECT
  Q_PROPERTY(quint32 BackColor READ BackColor WRITE setBackColor)
  Q_PROPERTY(quint32 ForeColor READ ForeColor WRITE setForeColor)
  Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabledProperty)
  Q_PROPERTY(QFont Font READ Font WRITE setFontProperty)
  Q_PROPERTY(QFont TitleFont READ TitleFont WRITE setTitleFont)
  Q_PROPERTY(QString Title READ Title WRITE setTitle)
  Q_PROPERTY(qel::chart::ChartTypes ChartType READ ChartType WRITE setChartType)
  Q_PROPERTY(bool PlotPoints READ PlotPoints WRITE setPlotPoints)
  Q_PROPERTY(bool DisplayLegend READ DisplayLegend WRITE setDisplayLegend)
  Q_PROPERTY(bool DisplayAxes READ DisplayAxes WRITE setDisplayAxes)
  Q_PROPERTY(bool DisplayBorder READ DisplayBorder WRITE setDisplayBorder)
  Q_PROPERTY(bool ZoomEnabled READ ZoomEnabled WRITE setZoomEnabled)
  Q_PROPERTY(qel::chart::AxisLabellingLocation AxisLabellingLocation READ AxisLabellingLocation
                 WRITE setAxisLabellingLocation)
  Q_PROPERTY(qel::chart::XAxisLabellingPosition XAxisLabellingPosition READ XAxisLabellingPosition
                 WRITE setXAxisLabellingPosition)
  Q_PROPERTY(qel::chart::YAxisLabellingPosition YAxisLabellingPosition READ YAxisLabellingPosition
                 WRITE setYAxisLabellingPosition)
  Q_PROPERTY(QString XAxisLabel READ XAxisLabel WRITE setXAxisLabel)
  Q_PROPERTY(QString YAxisLabel READ YAxisLabel WRITE setYAxisLabel)
  Q_PROPERTY(double XAxisMin READ XAxisMin WRITE setXAxisMin)
  Q_PROPERTY(double XAxisMax READ XAxisMax WRITE setXAxisMax)
  Q_PROPERTY(double YAxisMin READ YAxisMin WRITE setYAxisMin)
  Q_PROPERTY(double YAxisMax READ YAxisMax WRITE setYAxisMax)
  Q_PROPERTY(double XTickInterval READ XTickInterval WRITE setXTickInterval)
  Q_PROPERTY(double YTickInterval READ YTickInterval WRITE setYTickInterval)
  Q_PROPERTY(double YRightAxisMin READ YRightAxisMin WRITE setYRightAxisMin)
  Q_PROPERTY(double YRightAxisMax READ YRightAxisMax WRITE setYRightAxisMax)
  Q_PROPERTY(double YRightTickInterval READ YRightTickInterval WRITE setYRightTickInterval)
  Q_PROPERTY(qel::chart::AxisTypes XAxisType READ XAxisType WRITE setXAxisType)
  Q_PROPERTY(qel::chart::AxisTypes YAxisType READ YAxisType WRITE setYAxisType)
  Q_PROPERTY(double XBaseLog READ XBaseLog WRITE setXBaseLog)
  Q_PROPERTY(double YBaseLog READ YBaseLog WRITE setYBaseLog)
  Q_PROPERTY(double XAxisCutoff READ XAxisCutoff WRITE setXAxisCutoff)
  Q_PROPERTY(double YAxisCutoff READ YAxisCutoff WRITE setYAxisCutoff)
  Q_PROPERTY(float XAxisLeftMargin READ XAxisLeftMargin WRITE setXAxisLeftMargin)
  Q_PROPERTY(float XAxisRightMargin READ XAxisRightMargin WRITE setXAxisRightMargin)
  Q_PROPERTY(float YAxisTopMargin READ YAxisTopMargin WRITE setYAxisTopMargin)
  Q_PROPERTY(float YAxisBottomMargin READ YAxisBottomMargin WRITE setYAxisBottomMargin)
  Q_PROPERTY(double DataNull READ DataNull WRITE setDataNull)
  Q_PROPERTY(qint32 MarkerSize READ MarkerSize WRITE setMarkerSize)
  Q_PROPERTY(qel::chart::BorderStyleTypes BorderStyle READ BorderStyle WRITE setBorderStyle)
  Q_PROPERTY(qel::chart::BackStyleTypes BackStyle READ BackStyle WRITE setBackStyle)
  Q_PROPERTY(double XAxisScale READ XAxisScale)
  Q_PROPERTY(double YAxisScale READ YAxisScale)
  Q_PROPERTY(bool HasPlotDefined READ HasPlotDefined)
  Q_PROPERTY(qint32 MouseMode READ MouseMode)

 public:
  // The main program's build differs in how Clear and the repaint timer treat the back
  // buffer: its Clear leaves the picture as it is until the next copy of the buffer.
  enum class Variant { Library, MainProgram };
  explicit Grapher(QWidget* parent = nullptr, Variant variant = Variant::Library);
  Variant variant() const { return variant_; }
  ~Grapher() override;

  // ---- Properties ----
  quint32 BackColor() const { return e().BackColor; }
  void setBackColor(quint32 v);
  quint32 ForeColor() const { return surface_.ForeColor; }
  void setForeColor(quint32 v);
  bool Enabled() const { return isEnabled(); }
  void setEnabledProperty(bool v);
  QFont Font() const { return font(); }
  void setFontProperty(const QFont& f);
  QFont TitleFont() const { return engine_->TitleFont(); }
  void setTitleFont(const QFont& f) { engine_->setTitleFont(f); }
  QString Title() const { return e().Title; }
  void setTitle(const QString& v) { engine_->setTitle(v); }
  chart::ChartTypes ChartType() const { return static_cast<chart::ChartTypes>(e().ChartType); }
  void setChartType(chart::ChartTypes v) { engine_->setChartType(v); }
  bool PlotPoints() const { return e().PlotPoints; }
  void setPlotPoints(bool v) { engine_->setPlotPoints(v); }
  bool DisplayLegend() const { return e().DisplayLegend; }
  void setDisplayLegend(bool v) { engine_->setDisplayLegend(v); }
  bool DisplayAxes() const { return e().DisplayAxes; }
  void setDisplayAxes(bool v) { engine_->setDisplayAxes(v); }
  bool DisplayBorder() const { return e().DisplayBorder; }
  void setDisplayBorder(bool v) { engine_->setDisplayBorder(v); }
  bool ZoomEnabled() const { return e().ZoomEnabled; }
  void setZoomEnabled(bool v) { engine_->setZoomEnabled(v); }
  chart::AxisLabellingLocation AxisLabellingLocation() const {
    return static_cast<chart::AxisLabellingLocation>(e().AxisLabellingLocation);
  }
  void setAxisLabellingLocation(chart::AxisLabellingLocation v) {
    engine_->setAxisLabellingLocation(v);
  }
  chart::XAxisLabellingPosition XAxisLabellingPosition() const {
    return static_cast<chart::XAxisLabellingPosition>(e().XAxisLabellingPosition);
  }
  void setXAxisLabellingPosition(chart::XAxisLabellingPosition v) {
    engine_->setXAxisLabellingPosition(v);
  }
  chart::YAxisLabellingPosition YAxisLabellingPosition() const {
    return static_cast<chart::YAxisLabellingPosition>(e().YAxisLabellingPosition);
  }
  void setYAxisLabellingPosition(chart::YAxisLabellingPosition v) {
    engine_->setYAxisLabellingPosition(v);
  }
  QString XAxisLabel() const { return e().XAxisLabel; }
  void setXAxisLabel(const QString& v) { engine_->setXAxisLabel(v); }
  QString YAxisLabel() const { return e().YAxisLabel; }
  void setYAxisLabel(const QString& v) { engine_->setYAxisLabel(v); }
  double XAxisMin() const { return e().XAxisMin; }
  void setXAxisMin(double v) { engine_->setXAxisMin(v); }
  double XAxisMax() const { return e().XAxisMax; }
  void setXAxisMax(double v) { engine_->setXAxisMax(v); }
  double YAxisMin() const { return e().YAxisMin; }
  void setYAxisMin(double v) { engine_->setYAxisMin(v); }
  double YAxisMax() const { return e().YAxisMax; }
  void setYAxisMax(double v) { engine_->setYAxisMax(v); }
  double XTickInterval() const { return e().XTickInterval; }
  void setXTickInterval(double v) { engine_->setXTickInterval(v); }
  double YTickInterval() const { return e().YTickInterval; }
  void setYTickInterval(double v) { engine_->setYTickInterval(v); }
  // The right axis' own quantity (see ChartProperties); not kept with the saved state.
  double YRightAxisMin() const { return e().YRightAxisMin; }
  void setYRightAxisMin(double v) { engine_->setYRightAxisMin(v); }
  double YRightAxisMax() const { return e().YRightAxisMax; }
  void setYRightAxisMax(double v) { engine_->setYRightAxisMax(v); }
  double YRightTickInterval() const { return e().YRightTickInterval; }
  void setYRightTickInterval(double v) { engine_->setYRightTickInterval(v); }
  chart::AxisTypes XAxisType() const { return static_cast<chart::AxisTypes>(e().XAxisType); }
  void setXAxisType(chart::AxisTypes v) { engine_->setXAxisType(v); }
  chart::AxisTypes YAxisType() const { return static_cast<chart::AxisTypes>(e().YAxisType); }
  void setYAxisType(chart::AxisTypes v) { engine_->setYAxisType(v); }
  double XBaseLog() const { return e().XBaseLog; }
  void setXBaseLog(double v) { engine_->setXBaseLog(v); }
  double YBaseLog() const { return e().YBaseLog; }
  void setYBaseLog(double v) { engine_->setYBaseLog(v); }
  double XAxisCutoff() const { return e().XAxisCutoff; }
  void setXAxisCutoff(double v) { engine_->setXAxisCutoff(v); }
  double YAxisCutoff() const { return e().YAxisCutoff; }
  void setYAxisCutoff(double v) { engine_->setYAxisCutoff(v); }
  float XAxisLeftMargin() const { return e().XAxisLeftMargin; }
  void setXAxisLeftMargin(float v) { engine_->setXAxisLeftMargin(v); }
  float XAxisRightMargin() const { return e().XAxisRightMargin; }
  void setXAxisRightMargin(float v) { engine_->setXAxisRightMargin(v); }
  float YAxisTopMargin() const { return e().YAxisTopMargin; }
  void setYAxisTopMargin(float v) { engine_->setYAxisTopMargin(v); }
  float YAxisBottomMargin() const { return e().YAxisBottomMargin; }
  void setYAxisBottomMargin(float v) { engine_->setYAxisBottomMargin(v); }
  double DataNull() const { return e().DataNull; }
  void setDataNull(double v) { engine_->setDataNull(v); }
  qint32 MarkerSize() const { return e().MarkerSize; }
  void setMarkerSize(qint32 v) { engine_->setMarkerSize(v); }
  chart::BorderStyleTypes BorderStyle() const {
    return static_cast<chart::BorderStyleTypes>(surface_.BorderStyle);
  }
  void setBorderStyle(chart::BorderStyleTypes v);
  // Kept and applied to the surface's background filling.
  chart::BackStyleTypes BackStyle() const {
    return static_cast<chart::BackStyleTypes>(surface_.BackStyle);
  }
  void setBackStyle(chart::BackStyleTypes v);
  double XAxisScale() const { return engine_->XAxisScale(); }
  double YAxisScale() const { return engine_->YAxisScale(); }
  bool HasPlotDefined() const { return engine_->HasPlotDefined(); }
  qint32 MouseMode() const { return engine_->MouseMode(); }

  // ---- Array functions and registration ----
  bool ArrayIsInitialized(const HostArray2D<double>& a) const { return qel::ArrayIsInitialized(a); }
  int ArrayRank(const HostArray2D<double>& a) const { return qel::ArrayRank(a); }
  int ArrayUBound(const HostArray2D<double>& a, int idim = 1) const {
    return qel::ArrayUBound(a, idim);
  }
  void RegisterData(const HostArray2D<double>& reg_data) { engine_->RegisterData(reg_data); }
  void SetSeriesOptions(int nGroup, int series, qint32 plot_color = -1, const QString& legend = {},
                        qint32 plot_marker = 0, qint32 selectable = -1, qint32 line_weight = 1) {
    engine_->SetSeriesOptions(nGroup, series, plot_color, legend, plot_marker, selectable,
                              line_weight);
  }
  int RegisterMarker(const HostArray2D<qint32>& m, int nGroup = -1, int nSeries = -1,
                     int nPoint = -1) {
    return engine_->RegisterMarker(m, nGroup, nSeries, nPoint);
  }
  int RegisterMarkerColour(const HostArray2D<qint32>& m, int nGroup = -1, int nSeries = -1,
                           int nPoint = -1) {
    return engine_->RegisterMarkerColour(m, nGroup, nSeries, nPoint);
  }
  qint32 PointMarker(int nGroup, int series, int point, int* ierr = nullptr) const {
    return engine_->PointMarker(nGroup, series, point, ierr);
  }
  int setPointMarker(int nGroup, int series, int point, qint32 value) {
    return engine_->setPointMarker(nGroup, series, point, value);
  }
  Q_INVOKABLE int set_pen_colour(int irpt, quint32& pCol) {
    return ChartEngine::set_pen_colour(irpt, pCol);
  }
  // Renders anew, shows the chart and the highlight of the selected point.
  Q_INVOKABLE void DisplayChart();
  // iAct > 0 shows the last chart again; otherwise re-renders with the last limits.
  Q_INVOKABLE void RefreshGraph(int iAct);
  // Draws onto the current canvas with the geometry already set; 0 or -1.
  Q_INVOKABLE int display_current_chart() { return engine_->display_current_chart(); }
  Q_INVOKABLE void Clear();
  Q_INVOKABLE void ClearAll();
  // The library build's window-hook release: nothing to release here.
  Q_INVOKABLE void UnHook() {}

  // ---- Selection ----
  void setSelectPoint(int nGroup, int Series, int DataPoint, bool value);
  bool SelectPoint(int& nGroup, int& Series, int& DataPoint) const {
    return engine_->SelectPoint(nGroup, Series, DataPoint);
  }

  // ---- Zoom ----
  Q_INVOKABLE void clear_zoom_values() { engine_->clear_zoom_values(); }
  Q_INVOKABLE void save_zoom_values() { engine_->save_zoom_values(); }
  Q_INVOKABLE void restore_zoom_values() { engine_->restore_zoom_values(); }
  bool SetZoomValues(float& XZoomValue, float& XZoomCentre, float& YZoomValue, float& YZoomCentre) {
    return engine_->SetZoomValues(XZoomValue, XZoomCentre, YZoomValue, YZoomCentre);
  }
  // Repaints and raises ZoomChanged; the view stays.
  Q_INVOKABLE void ResetZoom();
  // The "Lock X Zoom" and "Lock Y Zoom" items of the popup menu.
  QAction* lock_zoom_action(int axis) const { return axis == 0 ? lock_x_ : lock_y_; }

  // ---- Overlay graphics (data units) ----
  void DrawLine(double x1, double y1, double x2, double y2, qint32 lineColour, qint32 lineWidth) {
    engine_->DrawLine(x1, y1, x2, y2, lineColour, lineWidth);
  }
  void DrawXLine(double xp1, qint32 pCol, qint32 lWidth) { engine_->DrawXLine(xp1, pCol, lWidth); }
  void DrawYLine(double yp1, qint32 pCol, qint32 lWidth) { engine_->DrawYLine(yp1, pCol, lWidth); }
  void DrawMarker(double x, double y, qint32 mInd, qint32 lCol, qint32 lWidth) {
    engine_->DrawMarker(x, y, mInd, lCol, lWidth);
  }
  void DrawText(float text_angle, double x, double y, const QString& chstr) {
    engine_->DrawText(text_angle, x, y, chstr);
  }
  void DrawRectangle(double x1, double y1, double x2, double y2, qint32 borderColour,
                     qint32 fillColour, qint32 lineWidth) {
    engine_->DrawRectangle(x1, y1, x2, y2, borderColour, fillColour, lineWidth);
  }
  void DrawPolygon(int np, const std::vector<double>& xdpl, const std::vector<double>& ydpl,
                   qint32 borderColour, qint32 fillColour, qint32 lineWidth) {
    engine_->DrawPolygon(np, xdpl, ydpl, borderColour, fillColour, lineWidth);
  }
  void DrawPolyLine(int np, const std::vector<double>& xdpl, const std::vector<double>& ydpl,
                    qint32 lineColour, qint32 lineWidth) {
    engine_->DrawPolyLine(np, xdpl, ydpl, lineColour, lineWidth);
  }
  Q_INVOKABLE void DrawGraphics();
  Q_INVOKABLE void ClearSavedGraphics();
  // The chart as a byte array (a QByteArray in the variant; empty with numgraphics 0 on
  // failure).
  QVariant GraphicsStream(int& numgraphics);
  // Replays a stream through an open painter; ierr -1 for bad arguments.
  void DrawGraphicsStream(QPainter* devhDC, int numgraphics, const QVariant& GraphicsStream,
                          bool devLandscape, float devXsize, float devYsize, float devScale,
                          float devXoff, float devYoff, int& ierr);

  // ---- Output ----
  // The frame of the saved picture in 0.01 mm: Width and Height over 567 twips a
  // centimetre, times 1000, halves to even.
  QSize output_frame() const;
  // Writes the chart as SVG; false when the file cannot be written.
  bool save_chart_svg(const QString& file_name);
  // Prints the chart on one PDF page, turned when landscape; false on failure.
  bool print_chart_pdf(const QString& file_name, bool landscape);
  // The menu commands: ask through the save-file hook and the prompt layer.
  void menu_save_svg();
  void menu_print();
  // Asked for an output name (title, filters as description and pattern pairs joined
  // by "|", default suffix); "" when cancelled. By default the platform's save dialog.
  // Whatever answers, a name that is the open survey database or one of its own files is
  // refused with a message before anything is written.
  std::function<QString(const QString&, const QString&, const QString&)> ask_save_file_name;
  QString file_path(const QString& fname) const;
  QString file_dir(const QString& fname) const;
  void change_dir(const QString& dirname) const;

  // ---- Saved state ----
  QVariantMap WriteProperties() const;
  bool ReadProperties(const QVariantMap& bag, QString* error = nullptr);

  // ---- Internals for the drawing, the later interaction code and tests ----
  ChartEngine& engine() { return *engine_; }
  const ChartEngine& engine() const { return *engine_; }
  QMenu* mnuPopUp() const { return popup_; }
  QelPictureBox_Graph* QelPictureBox_Graph_widget() const { return picture_; }
  QTimer& Timer_repaint() { return timer_repaint_; }
  // The back buffer and the image the picture box shows.
  const QImage& back_buffer() const { return back_buffer_; }
  const QImage& screen_image() const { return screen_image_; }
  // Fixes the resolution (dots per inch) instead of the screen's; 0 returns to the screen.
  void set_fixed_dpi(int dpi) { fixed_dpi_ = dpi; }
  int dpi() const;
  // Twips per device pixel of the screen.
  double twips_per_pixel() const { return kestrine::desktop::twips_per_pixel(dpi()); }

 signals:
  void propertyChanged(const QString& name);
  void Click();
  void DblClick();  // never emitted
  void KeyDown(int vk, int shift);
  void KeyPress(int ascii);
  void KeyUp(int vk, int shift);
  void MouseDblClick();
  void MouseDown(int button, int shift, float x, float y);
  void MouseMove(int button, int shift, float x, float y, int inView, double xp, double yp,
                 double xDist, double yDist);
  void MouseUp(int button, int shift, float x, float y);
  void MouseScroll(int button, int rotation, int iXMouse, int iYMouse);  // never emitted
  void PointSelected(int button, int group, int series, int point);
  void PolygonSelected(int button, int iPoly, double x, double y);
  void ZoomChanged();
  void ViewerEventAction(int viewerEvent, int cursorButton, float zoomXScale, float zoomYScale,
                         float zoomXCentre, float zoomYCentre);  // never emitted

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  friend class QelPictureBox_Graph;
  friend class GrapherSurface;
  const ChartProperties& e() const { return engine_->properties(); }
  QFont ambient_font() const;
  void apply_surface();
  void restart_repaint_timer();
  void let_events_run();
  void picture_update();
  // The picture box's mouse, in pixels; events carry twips.
  void picture_mouse(QMouseEvent* event, int kind);
  bool event_busy_ = false;
  void repaint_tick();
  // Rebuilds the back buffer when the picture box changed size; true when rebuilt.
  bool ensure_back_buffer();
  void clear_back_buffer();
  void show_back_buffer();
  quint32 text_colour() const;

  Variant variant_ = Variant::Library;
  std::unique_ptr<ChartEngine> engine_;
  std::unique_ptr<GrapherSurface> surface_view_;
  SurfaceState surface_;
  QelPictureBox_Graph* picture_ = nullptr;
  QMenu* popup_ = nullptr;
  QAction* lock_x_ = nullptr;
  QAction* lock_y_ = nullptr;
  QTimer timer_repaint_;
  bool tick_busy_ = false;
  int fixed_dpi_ = 0;
  // Twips of the picture box when the buffer was made.
  int buffer_width_ = 0, buffer_height_ = 0;
  QImage back_buffer_;
  QImage screen_image_;
};

}  // namespace qel
