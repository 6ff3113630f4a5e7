#include "qelgrid/viewer/grid_viewer.h"

#include "debuglog/ignore_failure.h"
#include "desktop/desktop.h"
#include "paths/system_folders.h"
#include "qelgrid/viewer/cursor/toolbar_keys.h"
#include "qelgrid/viewer/display/grid_header_read.h"
#include "qelgrid/viewer/display/picture_box.h"
#include "qelgrid/viewer/display/work_files.h"
#include "qelgrid/viewer/viewer_debug_file.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "qelplot/grapher.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QUrl>
#include <QPaintEvent>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolBar>

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

namespace qelgrid::viewer {

namespace {

// The design size of the control in twips.
constexpr int kDesignWidthTwips = 12180;
constexpr int kDesignHeightTwips = 8700;

void setup_graph(qel::Grapher* graph, const QFont& font, double data_null) {
  graph->setFontProperty(font);
  graph->setDataNull(data_null);
  graph->setMarkerSize(35);
  graph->hide();
}

// The histogram graph: bars over automatic axes until the first graph sets them, no zoom,
// no margins.
void setup_histogram_graph(qel::Grapher* graph) {
  const QFont font(QStringLiteral("MS Sans Serif"), 8);
  setup_graph(graph, font, -999);
  graph->setTitleFont(font);
  graph->setChartType(qel::chart::Bar);
  graph->setZoomEnabled(false);
  for (auto set : {&qel::Grapher::setXAxisMin, &qel::Grapher::setXAxisMax,
                   &qel::Grapher::setYAxisMin, &qel::Grapher::setYAxisMax})
    (graph->*set)(-99999);
  for (auto set : {&qel::Grapher::setXAxisLeftMargin, &qel::Grapher::setXAxisRightMargin,
                   &qel::Grapher::setYAxisTopMargin, &qel::Grapher::setYAxisBottomMargin})
    (graph->*set)(0);
  graph->setXBaseLog(10);
  graph->setYBaseLog(10);
}

}  // namespace

GridViewer::GridViewer(QWidget* parent) : QWidget(parent), properties_(font()) {
  properties_.on_property_changed = [this](std::string_view name) {
    sync_menu_checks();
    emit propertyChanged(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  };
  properties_.on_max_cells_changed = [this] { reread_header_and_reload(); };

  // One copy of the folders serves the process: a host that filled them (the program,
  // or a test with its own folders) keeps what it set.
  if (kestrine::paths::system_folders().install_folder.empty())
    kestrine::paths::init_system_folders();
  read_viewer_settings();
  prepare_colour_table_folder();
  const double dpi = kestrine::desktop::current_screen().info().dpi_x;
  resize(kestrine::desktop::twips_to_pixels(kDesignWidthTwips, dpi),
         kestrine::desktop::twips_to_pixels(kDesignHeightTwips, dpi));
  build_children();
  fill_panels_at_start();
  setAcceptDrops(true);

  ClearAll();
  reset_viewer_panels();
  const QSize twips = size_in_twips();
  display_.recorded_width = twips.width();
  display_.recorded_height = twips.height();
  setOLEDragMode(0);
}

GridViewer::~GridViewer() {
  ClearAll();
  save_viewer_settings();
}

void GridViewer::build_children() {
  Toolbar_Fennick = new QToolBar(this);
  Toolbar_Fennick->setObjectName(QStringLiteral("Toolbar_Fennick"));
  Toolbar_Fennick->setOrientation(Qt::Vertical);
  for (const ToolbarButton& b : toolbar_buttons) {
    QAction* action = Toolbar_Fennick->addAction(QString::fromLatin1(b.key));
    action->setObjectName(QString::fromLatin1(b.key));
    action->setToolTip(QString::fromLatin1(b.tip));
    // Every button shows pressed or released; the menu button is released again once
    // its menu is done.
    action->setCheckable(true);
    connect(action, &QAction::triggered, this, [this, action] {
      toolbar_button_click(toolbar_code_of_key(action->objectName().toStdString()));
    });
  }
  auto* picture = new PictureBox(display_.buffers.picture(), this);
  picture->on_outside_paint = [this] { picture_paint_requested(); };
  picture->on_double_click = [this] { picture_double_click(); };
  picture->on_mouse_down = [this](qint16 b, qint16 s, float x, float y) {
    picture_mouse_down(b, s, x, y);
  };
  picture->on_mouse_move = [this](qint16 b, qint16 s, float x, float y) {
    picture_mouse_move(b, s, x, y);
  };
  picture->on_mouse_up = [this](qint16 b, qint16 s, float x, float y) {
    picture_mouse_up(b, s, x, y);
  };
  Picture_grid = picture;
  Picture_grid->setObjectName(QStringLiteral("Picture_grid"));
  Picture_grid->setAutoFillBackground(true);
  QPalette white = Picture_grid->palette();
  white.setColor(QPalette::Window, Qt::white);
  Picture_grid->setPalette(white);
  Picture_grid->setCursor(Qt::CrossCursor);
  Picture_grid->setAcceptDrops(true);

  TimerMouseUp = new QTimer(this);
  TimerMouseUp->setObjectName(QStringLiteral("TimerMouseUp"));
  TimerMouseUp->setInterval(20);
  // Both run their tick through run_due_timers(), which keeps to the timers' own clock.
  Timer_repaint = new QTimer(this);
  Timer_resize = new QTimer(this);
  for (auto [timer, ms] : {std::pair{Timer_repaint, 20}, std::pair{Timer_resize, 100}}) {
    timer->setInterval(ms);
    timer->setSingleShot(true);
    timer->setTimerType(Qt::PreciseTimer);
    connect(timer, &QTimer::timeout, this, [this] { run_due_timers(); });
  }

  Picture_profile = new PictureBox(profile_.picture, this);
  Picture_profile->setObjectName(QStringLiteral("Picture_profile"));
  Picture_profile->hide();
  Graph_profile = new qel::Grapher(this);
  Graph_profile->setObjectName(QStringLiteral("Graph_profile"));
  QFont profile_font(QStringLiteral("Arial"));
  profile_font.setPointSizeF(8.5);
  setup_graph(Graph_profile, profile_font, -1e32);
  Graph_profile->setZoomEnabled(false);
  for (auto set : {&qel::Grapher::setXAxisMin, &qel::Grapher::setXAxisMax,
                   &qel::Grapher::setYAxisMin, &qel::Grapher::setYAxisMax})
    (Graph_profile->*set)(-99999);

  Frame_colour_table = new QFrame(this);
  Frame_colour_table->setObjectName(QStringLiteral("Frame_colour_table"));
  build_colour_table_strip(panels_.widgets.strip, Frame_colour_table,
                           new PictureBox(panels_.colour_bar.image, Frame_colour_table));
  Frame_histogram = new QFrame(this);
  Frame_histogram->setObjectName(QStringLiteral("Frame_histogram"));
  Frame_histogram->hide();
  qzgraph_histogram = new qel::Grapher(Frame_histogram);
  qzgraph_histogram->setObjectName(QStringLiteral("qzgraph_histogram"));
  setup_histogram_graph(qzgraph_histogram);
  connect(qzgraph_histogram, &qel::Grapher::MouseMove, this,
          [this](int, int, float, float, int in_view, double xp, double yp, double, double) {
            histogram_graph_mouse_move(in_view, xp, yp);
          });
  build_histogram_panel(panels_.widgets.histogram, Frame_histogram);
  Frame_details = new QFrame(this);
  Frame_details->setObjectName(QStringLiteral("Frame_details"));
  Frame_details->hide();
  Frame_details_resize = new QFrame(Frame_details);
  Frame_details_resize->setObjectName(QStringLiteral("Frame_details_resize"));
  build_details_panel(panels_.widgets.details, Frame_details_resize);
  // The panels cover the picture where they lie.
  for (QFrame* f : {Frame_colour_table, Frame_histogram, Frame_details})
    f->setAutoFillBackground(true);

  ProgressBar = new QProgressBar(this);
  ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
  ProgressBar->hide();
  StatusBar_coords = new QStatusBar(this);
  StatusBar_coords->setObjectName(QStringLiteral("StatusBar_coords"));
  StatusBar_coords->setSizeGripEnabled(false);
  for (int panel = 1; panel <= 7; ++panel) {
    auto* label = new QLabel(StatusBar_coords);
    label->setObjectName(QStringLiteral("StatusPanel%1").arg(panel));
    StatusBar_coords->addWidget(label, 1);
  }
  connect_profile_views();
  connect_panels();
}

QSize GridViewer::size_in_twips() const {
  const double dpi = kestrine::desktop::current_screen().info().dpi_x;
  return {static_cast<int>(kestrine::desktop::pixels_to_twips(width(), dpi)),
          static_cast<int>(kestrine::desktop::pixels_to_twips(height(), dpi))};
}

QFont GridViewer::ambient_font() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font();
}

// ---- Life cycle ----

void GridViewer::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // Drawing the view lets pending events run, which must not happen inside a paint.
  QMetaObject::invokeMethod(
      this, [this] { control_paint_requested(); }, Qt::QueuedConnection);
}

void GridViewer::toolbar_button_click(int32_t code) {
  if (handler_busy_) return;
  handler_busy_ = true;
  set_cursor_mode(true, code);
  const DisplayLimits& w = state_.display_window;
  emit ViewerEventActionD(ToolbarClick, static_cast<qint16>(code), state_.zoom_scale,
                          cursor_.position[0], cursor_.position[1], 0.0f, w[0], w[1], w[2], w[3]);
  handler_busy_ = false;
}

void GridViewer::reset_viewer_panels() {
  toolbar_button_click(3);
  Frame_histogram->hide();
  Frame_details->hide();
  Frame_colour_table->hide();
  close_profile_view();
  Toolbar_Fennick->show();
  QCoreApplication::processEvents();
  layout_viewer();
}

// ---- Stored properties ----

QVariantMap GridViewer::WriteProperties() const { return properties_.write_bag(ambient_font()); }

PropertyBagEntries GridViewer::WritePropertyEntries() const {
  return properties_.write_bag_entries(ambient_font());
}

bool GridViewer::ReadProperties(const QVariantMap& bag, QString* error) {
  const bool read = properties_.read_bag(bag, ambient_font(), error);
  setFont(properties_.stored_font());
  sync_menu_checks();
  return read;
}

qint32 GridViewer::MarkerSize() const { return properties_.values().MarkerSize; }
void GridViewer::setMarkerSize(qint32 value) { properties_.setMarkerSize(value); }
qint32 GridViewer::DrawWidth() const { return properties_.values().DrawWidth; }
void GridViewer::setDrawWidth(qint32 value) { properties_.setDrawWidth(value); }
qint32 GridViewer::MaxCells() const { return properties_.values().MaxCells; }
void GridViewer::setMaxCells(qint32 value) { properties_.setMaxCells(value); }
bool GridViewer::HistogramEqualise() const { return properties_.values().HistogramEqualise; }
void GridViewer::setHistogramEqualise(bool value) { properties_.setHistogramEqualise(value); }
bool GridViewer::InvertColour() const { return properties_.values().InvertColour; }
void GridViewer::setInvertColour(bool value) { properties_.setInvertColour(value); }
bool GridViewer::SunIlluminated() const { return properties_.values().SunIlluminated; }
void GridViewer::setSunIlluminated(bool value) { properties_.setSunIlluminated(value); }
ImageColourStyles GridViewer::ColourMap() const { return properties_.values().ColourMap; }
void GridViewer::setColourMap(ImageColourStyles value) { properties_.setColourMap(value); }
qint32 GridViewer::OLEDragMode() const { return 0; }
void GridViewer::setOLEDragMode(qint32 value) { properties_.setOLEDragMode(value); }

QFont GridViewer::FONT() {
  if (font().family() != properties_.stored_font().family()) setFont(properties_.stored_font());
  return properties_.stored_font();
}

void GridViewer::setFONT(const QFont& value) { properties_.setFont(value); }

void GridViewer::reread_header_and_reload() {
  if (state_.gridfile.empty()) return;
  state_.header_status = read_grid_header(state_.gridfile, state_.IHDR, state_.DHDR);
  state_.read_increment = compute_read_increment(MaxCells(), state_.IHDR, state_.DHDR);
  state_.grid_loaded = false;
  bool reload = true;
  LoadGrid(reload);
}

QString GridViewer::DxfFile() const { return QString::fromStdString(state_.DxfFile); }

void GridViewer::setDxfFile(const QString& value) {
  ClearDXF();
  state_.DxfFile = value.toStdString();
}

QString GridViewer::ShapeFile() const { return QString::fromStdString(state_.ShapeFile); }

void GridViewer::setShapeFile(const QString& value) {
  ClearShape();
  state_.ShapeFile = value.toStdString();
}

bool GridViewer::DoUpdates() const { return state_.DoUpdates; }
void GridViewer::setDoUpdates(bool value) {
  state_.DoUpdates = value;
  if (value) repaint_picture();
}

void GridViewer::log_debug_message(int32_t& iact, QString& msgstr) {
  viewer::log_debug_message(iact, msgstr.toStdString(), control_name);
}

qint32 GridViewer::LoadDXF() { return 0; }
qint32 GridViewer::LoadShape() { return 0; }

// ---- Clearing ----

void GridViewer::ClearCoordDisplayTransform() { state_.coord_display_transform.active = false; }

void GridViewer::ClearDXF() {
  state_.DxfFile.clear();
  if (!state_.clearing_viewer) Refresh();
}

void GridViewer::ClearShape() {
  state_.ShapeFile.clear();
  if (!state_.clearing_viewer) Refresh();
}

// Each step runs whatever the one before it did.
void GridViewer::ClearGrid() {
  using kestrine::debuglog::ignore_failure;
  ignore_failure("clearing goes on without the buffers released",
                 [&] { release_display_buffers(); });
  display_.image = QImage();
  ignore_failure("clearing goes on without the work files deleted", [&] {
    delete_work_file(state_.bitmap_file);
    delete_work_file(state_.work_grid_file);
    delete_work_file(display_.shading_file);
  });
  display_.shading_key = {};
  state_.gridfile.clear();
  state_.grid_loaded = false;
  state_.output_grid_name.clear();
  ignore_failure("clearing goes on with the picture as it was", [&] { clear_grid_picture(); });
}

void GridViewer::clear_grid_picture() {
  const int w = state_.picture_width_px > 0 ? state_.picture_width_px : Picture_grid->width();
  const int h = state_.picture_height_px > 0 ? state_.picture_height_px : Picture_grid->height();
  display_.buffers.clear_picture(w, h);
  Picture_grid->update();
}

void GridViewer::ClearAll() {
  using kestrine::debuglog::ignore_failure;
  state_.clearing_viewer = true;
  ignore_failure("clearing goes on with the grid as it was", [&] { ClearGrid(); });
  ignore_failure("clearing goes on with the overlay as it was", [&] { DeleteGraphics(); });
  state_.display_limits = {};
  state_.display_window = {};
  state_.coord_display_transform.active = false;
  ignore_failure("clearing goes on with the picture as it was", [&] { clear_grid_picture(); });
  cursor_.rubber_band_kind = 0;
  cursor_.unset_rubber_band();
  profile_.unset_line_px();
  state_.clearing_viewer = false;
}

void GridViewer::Refresh() {
  if (state_.grid_loaded) repaint_picture();
}

// ---- Dropped files ----

void GridViewer::dragEnterEvent(QDragEnterEvent* event) {
  if (event->mimeData()->hasUrls()) event->acceptProposedAction();
}

void GridViewer::dropEvent(QDropEvent* event) {
  if (!event->mimeData()->hasUrls()) return;
  QStringList files;
  for (const QUrl& url : event->mimeData()->urls())
    if (url.isLocalFile()) files.push_back(url.toLocalFile());
  event->acceptProposedAction();
  drop_files(files);
}

}  // namespace qelgrid::viewer
