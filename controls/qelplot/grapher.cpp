#include "qelplot/grapher.h"

#include "prompt/prompt.h"
#include "qcolour/bgr_colour.h"
#include "qelplot/file_names.h"
#include "qelplot/mouse_codes.h"
#include "qelplot/painter_canvas.h"
#include "base/replacing_file.h"
#include "desktop/desktop.h"
#include "desktop/file_dialogs.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QCursor>
#include <QDir>
#include <QBuffer>
#include <QPdfWriter>
#include <QPrinter>
#include <QSvgGenerator>
#include <QWindow>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QPainter>
#include <QRegion>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <string_view>

namespace qel {

// The control's side of a display: its back buffer, its picture and its font.
class GrapherSurface : public ChartSurface, public TextMetrics {
 public:
  explicit GrapherSurface(Grapher& g)
      : g_(g), back_(g.back_buffer_, 96, false), picture_(g.screen_image_, 96, true) {}

  int width_twips() const override { return g_.buffer_width_; }
  int height_twips() const override { return g_.buffer_height_; }
  bool ensure_back_buffer() override { return g_.ensure_back_buffer(); }
  void clear_back_buffer() override { g_.clear_back_buffer(); }
  ChartCanvas& back_buffer_canvas() override {
    back_.set_dpi(g_.dpi());
    return back_;
  }
  void show_back_buffer() override { g_.show_back_buffer(); }
  ChartCanvas& picture_canvas() override {
    picture_.set_dpi(g_.dpi());
    return picture_;
  }
  const TextMetrics& metrics() const override { return *this; }
  int draw_width() const override { return 1; }
  quint32 text_colour() const override { return g_.text_colour(); }

  // The control's own font measures the texts, in twips.
  double text_width(const QString& text) const override {
    return QFontMetricsF(g_.font()).horizontalAdvance(text) * g_.twips_per_pixel();
  }
  double text_height() const override {
    return QFontMetricsF(g_.font()).height() * g_.twips_per_pixel();
  }

 private:
  Grapher& g_;
  // Both draw on the control's images, which keep their identity across rebuilds.
  PainterCanvas back_, picture_;
};

QelPictureBox_Graph::QelPictureBox_Graph(Grapher* owner) : QWidget(owner), owner_(owner) {
  setObjectName(QStringLiteral("QelPictureBox_Graph"));
  setCursor(Qt::CrossCursor);
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMouseTracking(true);
}

void QelPictureBox_Graph::paintEvent(QPaintEvent*) {
  // Painting only shows the screen image; repaints are gathered by the repaint timer,
  // which resize and show restart (restarting it here would loop through update()).
  QPainter painter(this);
  const QImage& image = owner_->screen_image();
  const QColor back = colour_of(owner_->BackColor());
  if (image.isNull()) {
    painter.fillRect(rect(), back);
    return;
  }
  painter.drawImage(QPoint(0, 0), image);
  // A graph with nothing to redraw keeps its last picture through a resize: the area
  // beyond it shows the background, as an erased window would. Left unpainted, an opaque
  // widget shows whatever the window's buffer held there, often black.
  const QRegion beyond = QRegion(rect()).subtracted(QRect(QPoint(0, 0), image.size()));
  for (const QRect& r : beyond) painter.fillRect(r, back);
}

void QelPictureBox_Graph::mousePressEvent(QMouseEvent* event) { owner_->picture_mouse(event, 0); }
void QelPictureBox_Graph::mouseMoveEvent(QMouseEvent* event) { owner_->picture_mouse(event, 1); }
void QelPictureBox_Graph::mouseReleaseEvent(QMouseEvent* event) { owner_->picture_mouse(event, 2); }
void QelPictureBox_Graph::mouseDoubleClickEvent(QMouseEvent* event) {
  owner_->picture_mouse(event, 3);
}

Grapher::Grapher(QWidget* parent, Variant variant)
    : QWidget(parent),
      variant_(variant),
      engine_(std::make_unique<ChartEngine>()),
      surface_view_(std::make_unique<GrapherSurface>(*this)) {
  engine_->on_property_changed = [this](std::string_view name) {
    emit propertyChanged(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
  };
  engine_->process_events = [this] { let_events_run(); };
  engine_->picture_background_is_black = [this] { return engine_->properties().BackColor == 0; };
  engine_->set_surface_font(font());
  surface_.Font = font();
  engine_->mouse_events.point_selected = [this](int b, int g, int s, int p) {
    emit PointSelected(b, g, s, p);
  };
  engine_->mouse_events.polygon_selected = [this](int b, int k, double x, double y) {
    emit PolygonSelected(b, k, x, y);
  };
  engine_->request_repaint = [this] {
    update();
    picture_->update();
  };

  setFocusPolicy(Qt::StrongFocus);
  picture_ = new QelPictureBox_Graph(this);

  popup_ = new QMenu(QStringLiteral("PopUp Menu"), this);
  popup_->setObjectName(QStringLiteral("mnuPopUp"));
  QMenu* zoom = popup_->addMenu(QStringLiteral("Zoom Options"));
  lock_x_ = zoom->addAction(QStringLiteral("Lock X Zoom"));
  lock_y_ = zoom->addAction(QStringLiteral("Lock Y Zoom"));
  for (QAction* lock : {lock_x_, lock_y_}) {
    lock->setCheckable(true);
    connect(lock, &QAction::toggled, this,
            [this] { engine_->set_zoom_locks(lock_x_->isChecked(), lock_y_->isChecked()); });
  }
  QMenu* copy = popup_->addMenu(QStringLiteral("&Copy to Clipboard"));
  copy->addAction(QStringLiteral("Bitmap"));
  copy->addAction(QStringLiteral("EMF"));
  QMenu* save = popup_->addMenu(QStringLiteral("Save to"));
  // The picture file is SVG on this platform; the item keeps its caption.
  connect(save->addAction(QStringLiteral("&EMF")), &QAction::triggered, this,
          [this] { menu_save_svg(); });
  save->addAction(QStringLiteral("PDF"));
  popup_->addAction(QStringLiteral("Print Preview"));
  connect(popup_->addAction(QStringLiteral("&Print")), &QAction::triggered, this,
          [this] { menu_print(); });
  // The program's one save dialog: it asks before it replaces a file and refuses the
  // open survey database and its own files by any name.
  ask_save_file_name = [](const QString& title, const QString& filter, const QString& suffix) {
    std::string path;
    int32_t status = 1;
    kestrine::desktop::show_save_file_dialog(path, suffix.toStdString(), filter.toStdString(),
                                             title.toStdString(), status);
    return status == 0 ? QString::fromStdString(path) : QString();
  };

  timer_repaint_.setObjectName(QStringLiteral("Timer_repaint"));
  timer_repaint_.setSingleShot(true);
  timer_repaint_.setInterval(200);
  connect(&timer_repaint_, &QTimer::timeout, this, [this] { repaint_tick(); });

  resize(4760 / 15, 3320 / 15);  // the design size at 96 dots per inch
  setBackColor(0xFFFFFF);
  apply_surface();
}

Grapher::~Grapher() = default;

int Grapher::dpi() const {
  if (fixed_dpi_ > 0) return fixed_dpi_;
  const int d = logicalDpiY();
  return d > 0 ? d : 96;
}

QFont Grapher::ambient_font() const {
  return parentWidget() ? parentWidget()->font() : QApplication::font();
}

void Grapher::setBackColor(quint32 v) {
  engine_->setBackColor(v);
  QPalette pal = picture_->palette();
  pal.setColor(QPalette::Window, colour_of(v));
  picture_->setPalette(pal);
  picture_->update();
}

void Grapher::setForeColor(quint32 v) {
  surface_.ForeColor = v;
  emit propertyChanged(QStringLiteral("ForeColor"));
}

void Grapher::setEnabledProperty(bool v) {
  surface_.Enabled = v;
  setEnabled(v);
  emit propertyChanged(QStringLiteral("Enabled"));
}

void Grapher::setFontProperty(const QFont& f) {
  surface_.Font = f;
  setFont(f);
  engine_->set_surface_font(f);
  emit propertyChanged(QStringLiteral("Font"));
}

void Grapher::setBorderStyle(chart::BorderStyleTypes v) {
  if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max()) return;
  surface_.BorderStyle = v;
  emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Grapher::setBackStyle(chart::BackStyleTypes v) {
  surface_.BackStyle = v;
  apply_surface();
  emit propertyChanged(QStringLiteral("BackStyle"));
}

void Grapher::apply_surface() {
  setAutoFillBackground(surface_.BackStyle != chart::Transparent);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, colour_of(engine_->properties().BackColor));
  setPalette(pal);
  setEnabled(surface_.Enabled);
}

QVariantMap Grapher::WriteProperties() const {
  SurfaceState s = surface_;
  s.Enabled = isEnabled();
  s.Font = font();
  return write_property_bag(*engine_, s, ambient_font());
}

bool Grapher::ReadProperties(const QVariantMap& bag, QString* error) {
  const bool ok = read_property_bag(*engine_, surface_, bag, ambient_font(), error);
  // The surface's font goes through Font, which signals its change.
  setFont(surface_.Font);
  engine_->set_surface_font(surface_.Font);
  emit propertyChanged(QStringLiteral("Font"));
  // The surface takes the loaded background; the picture box keeps its own until
  // BackColor is assigned or Clear runs.
  apply_surface();
  return ok;
}

void Grapher::Clear() {
  if (variant_ == Variant::MainProgram) {
    ensure_back_buffer();
    engine_->Clear();
    clear_back_buffer();
    return;
  }
  engine_->Clear();
  setBackColor(engine_->properties().BackColor);
  clear_back_buffer();
  screen_image_ = back_buffer_;
  picture_->update();
}

void Grapher::ClearAll() {
  ensure_back_buffer();
  engine_->ClearAll();
  screen_image_.fill(colour_of(engine_->properties().BackColor));
  picture_->update();
}

// ---------------------------------------------------------------------------------------
// Surface events

void Grapher::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  timer_repaint_.stop();
  picture_->setGeometry(0, 0, width(), height());
  restart_repaint_timer();
}

void Grapher::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  restart_repaint_timer();
}

void Grapher::restart_repaint_timer() { timer_repaint_.start(); }

void Grapher::keyPressEvent(QKeyEvent* event) {
  // The popup menu opens from the keyboard: right drags pan, so no button opens it.
  if (event->key() == Qt::Key_Menu ||
      (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier)) {
    popup_->popup(mapToGlobal(rect().center()));
    return;
  }
  emit KeyDown(event->key(), shift_mask(event->modifiers()));
  const QString text = event->text();
  if (!text.isEmpty()) emit KeyPress(text.at(0).unicode());
  QCoreApplication::processEvents();
}

void Grapher::keyReleaseEvent(QKeyEvent* event) {
  emit KeyUp(event->key(), shift_mask(event->modifiers()));
  QCoreApplication::processEvents();
}

void Grapher::mouseReleaseEvent(QMouseEvent* event) {
  QWidget::mouseReleaseEvent(event);
  emit Click();
  QCoreApplication::processEvents();
}

void Grapher::repaint_tick() {
  if (tick_busy_) return;
  tick_busy_ = true;
  if (variant_ == Variant::MainProgram) {
    // The picture box takes the control's size before the buffer follows it.
    if (picture_->size() != size()) picture_->setGeometry(0, 0, width(), height());
    ensure_back_buffer();
  } else if (ensure_back_buffer()) {
    show_back_buffer();
  }
  const ChartEngine& e = *engine_;
  if (e.group_count() > 0 && e.series_count() > 0 && e.point_count() > 0) RefreshGraph(0);
  tick_busy_ = false;
  timer_repaint_.stop();
  let_events_run();
}

// While its window is being shown, a graph drawn by a show or resize handler lets no
// events run: an object that one of them deletes (a layout's animation ending) may be a
// child that the show is still walking. Once the window is on screen they run again.
void Grapher::let_events_run() {
  const QWindow* shown = window()->windowHandle();
  if (shown != nullptr && shown->isVisible()) QCoreApplication::processEvents();
}

void Grapher::DisplayChart() {
  engine_->DisplayChart(*surface_view_);
  picture_->update();
}

void Grapher::RefreshGraph(int iAct) {
  engine_->RefreshGraph(*surface_view_, iAct);
  picture_->update();
}

quint32 Grapher::text_colour() const {
  // A system colour (high bit set) stands for the palette's button text.
  if (surface_.ForeColor & 0x80000000u) {
    const QColor c = palette().color(QPalette::ButtonText);
    return kestrine::qcolour::to_bgr(c);
  }
  return surface_.ForeColor;
}

// ---------------------------------------------------------------------------------------
// Back buffer

bool Grapher::ensure_back_buffer() {
  const double tpp = twips_per_pixel();
  const int w = static_cast<int>(std::nearbyint(picture_->width() * tpp));
  const int h = static_cast<int>(std::nearbyint(picture_->height() * tpp));
  if (w == buffer_width_ && h == buffer_height_ && !back_buffer_.isNull()) return false;
  buffer_width_ = w;
  buffer_height_ = h;
  const int pw = static_cast<int>(std::nearbyint(w / tpp));
  const int ph = static_cast<int>(std::nearbyint(h / tpp));
  back_buffer_ = QImage(std::max(pw, 1), std::max(ph, 1), QImage::Format_RGB32);
  clear_back_buffer();
  return true;
}

void Grapher::clear_back_buffer() {
  if (back_buffer_.isNull()) ensure_back_buffer();
  back_buffer_.fill(colour_of(engine_->properties().BackColor));
}

void Grapher::show_back_buffer() {
  screen_image_ = back_buffer_.copy();
  picture_->update();
}

}  // namespace qel

namespace qel {

void Grapher::ResetZoom() {
  update();
  picture_->update();
  emit ZoomChanged();
}

void Grapher::DrawGraphics() {
  engine_->DrawGraphics(*surface_view_);
  picture_->update();
}

void Grapher::ClearSavedGraphics() {
  engine_->ClearSavedGraphics(*surface_view_);
  picture_->update();
}

QVariant Grapher::GraphicsStream(int& numgraphics) {
  QByteArray bytes = engine_->GraphicsStream(*surface_view_, numgraphics);
  if (numgraphics <= 0 && bytes.isEmpty()) return {};
  return QVariant(bytes);
}

void Grapher::DrawGraphicsStream(QPainter* devhDC, int numgraphics, const QVariant& stream,
                                 bool devLandscape, float devXsize, float devYsize, float devScale,
                                 float devXoff, float devYoff, int& ierr) {
  if (!devhDC || !devhDC->isActive() || !devhDC->device()) {
    ierr = -1;
    return;
  }
  DeviceCanvas device(*devhDC, devhDC->device()->logicalDpiX());
  engine_->DrawGraphicsStream(&device, numgraphics, stream, devLandscape, devXsize, devYsize,
                              devScale, devXoff, devYoff, twips_per_pixel(), ierr);
}

}  // namespace qel

namespace qel {

void Grapher::picture_update() { picture_->update(); }

void Grapher::setSelectPoint(int nGroup, int Series, int DataPoint, bool value) {
  engine_->SelectPoint(*surface_view_, nGroup, Series, DataPoint, value);
  picture_->update();
}

void Grapher::picture_mouse(QMouseEvent* event, int kind) {
  if (kind == 1) QCoreApplication::processEvents();
  if (event_busy_) return;
  if (kind == 3 && !engine_->HasPlotDefined()) return;
  event_busy_ = true;
  const double tpp = twips_per_pixel();
  const QPointF at = event->position();
  const float X = static_cast<float>(at.x() * tpp), Y = static_cast<float>(at.y() * tpp);
  const int shift = shift_mask(event->modifiers());
  ChartEngine& e = *engine_;
  switch (kind) {
    case 0: {
      const int button = button_mask(event->button());
      e.mouse_press(*surface_view_, button, shift, X, Y);
      if (e.MouseMode() == 2) {
        // The overview pan puts the cursor in the middle of the view's box.
        const auto& band = e.rubber_band();
        const QPoint middle(static_cast<int>(std::nearbyint((band[0] + band[1]) / 2 / tpp)),
                            static_cast<int>(std::nearbyint((band[2] + band[3]) / 2 / tpp)));
        QCursor::setPos(picture_->mapToGlobal(middle));
      }
      picture_->update();
      emit MouseDown(button, shift, X, Y);
      break;
    }
    case 1: {
      const int button = button_mask(event->buttons());
      const ChartEngine::MoveReadout r = e.mouse_move(*surface_view_, button, shift, X, Y);
      picture_->update();
      emit MouseMove(button, shift, X, Y, r.inView, r.xp, r.yp, r.xDist, r.yDist);
      break;
    }
    case 2: {
      const int button = button_mask(event->button());
      e.mouse_release(*surface_view_, button, shift, X, Y);
      picture_->update();
      emit MouseUp(button, shift, X, Y);
      emit Click();
      break;
    }
    default:
      if (e.mouse_double_click(*surface_view_)) {
        picture_->update();
        emit MouseDblClick();
      }
      break;
  }
  QCoreApplication::processEvents();
  event_busy_ = false;
}

}  // namespace qel

namespace qel {

QSize Grapher::output_frame() const {
  const double tpp = twips_per_pixel();
  const auto frame = [](double twips) {
    return static_cast<int>(std::nearbyint(twips / 567.0 * 1000.0));
  };
  return QSize(frame(width() * tpp), frame(height() * tpp));
}

namespace {

// The picture's bytes go to the file through a replacing file, so that a failed write
// leaves whatever file had that name as it was.
bool write_picture_file(const QString& file_name, const QByteArray& bytes) {
  if (bytes.isEmpty()) return false;
  kestrine::base::ReplacingFile file{std::filesystem::path(file_name.toStdString())};
  if (!file.is_open()) return false;
  file.write(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
  return file.commit();
}

}  // namespace

bool Grapher::save_chart_svg(const QString& file_name) {
  const QSize frame = output_frame();
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  // Sizes in 0.01 mm; drawing units of 1/300 inch, as texts are sized.
  QSvgGenerator svg;
  svg.setOutputDevice(&bytes);
  svg.setSize(frame);
  svg.setResolution(2540);
  svg.setViewBox(QRectF(0, 0, frame.width() * 300.0 / 2540, frame.height() * 300.0 / 2540));
  svg.setTitle(QStringLiteral("Fennick"));
  svg.setDescription(QStringLiteral("EMF output"));
  QPainter painter;
  if (!painter.begin(&svg)) return false;
  DeviceCanvas device(painter, 300);
  engine_->render_output(*surface_view_, device, {});
  const bool ok = painter.end();
  picture_->update();
  return ok && write_picture_file(file_name, bytes.data());
}

bool Grapher::print_chart_pdf(const QString& file_name, bool landscape) {
  // The page and resolution of the PDF printer; the page itself is made in memory and
  // written whole.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  QBuffer bytes;
  bytes.open(QIODevice::WriteOnly);
  QPdfWriter pdf(&bytes);
  pdf.setCreator(QCoreApplication::applicationName());
  pdf.setResolution(printer.resolution());
  pdf.setPageLayout(printer.pageLayout());
  QPainter painter;
  if (!painter.begin(&pdf)) return false;
  const double dpi = pdf.resolution();
  const QRect page = pdf.pageLayout().paintRectPixels(pdf.resolution());
  const double page_w = kestrine::desktop::pixels_to_twips(page.width(), dpi);
  const double page_h = kestrine::desktop::pixels_to_twips(page.height(), dpi);
  // The chart across the page less a 100-twip margin each side.
  const double chart_w = buffer_width_ > 0 ? buffer_width_ : width() * twips_per_pixel();
  const double across = landscape ? page_h : page_w;
  ChartEngine::OutputPage out;
  out.font_scale = (across - 200) / chart_w;
  out.x_offset = out.y_offset = 100 / kestrine::desktop::twips_per_pixel(dpi);
  out.landscape = landscape;
  DeviceCanvas device(painter, dpi);
  engine_->render_output(*surface_view_, device, out);
  const bool ok = painter.end();
  picture_->update();
  return ok && write_picture_file(file_name, bytes.data());
}

void Grapher::menu_save_svg() {
  const QString saved_dir = QDir::currentPath();
  const QString name = ask_save_file_name(QStringLiteral("Enter name of SVG export file"),
                                          QStringLiteral("SVG files (*.svg)|*.svg|All files (*)|*"),
                                          QStringLiteral("svg"));
  qel::change_dir(saved_dir);
  if (name.isEmpty() || kestrine::desktop::refused_open_database_file(name.toStdString())) return;
  if (!save_chart_svg(name)) {
    kestrine::prompt::message_box(
        "An error occurred while performing the EMF Export: the file could not be written");
    return;
  }
  kestrine::prompt::message_box("EMF Export complete");
}

void Grapher::menu_print() {
  const bool landscape = kestrine::prompt::ask_yes_no("Print in Landscape Mode?");
  const QString saved_dir = QDir::currentPath();
  const QString name = ask_save_file_name(QStringLiteral("Enter name of PDF file"),
                                          QStringLiteral("PDF files (*.pdf)|*.pdf|All files (*)|*"),
                                          QStringLiteral("pdf"));
  qel::change_dir(saved_dir);
  if (name.isEmpty() || kestrine::desktop::refused_open_database_file(name.toStdString())) return;
  if (!print_chart_pdf(name, landscape)) {
    kestrine::prompt::message_box("Printing failed: the file could not be written");
    return;
  }
  QCoreApplication::processEvents();
  kestrine::prompt::message_box("Printing Finished");
}

QString Grapher::file_path(const QString& fname) const { return qel::file_path(fname); }
QString Grapher::file_dir(const QString& fname) const { return qel::file_dir(fname); }
void Grapher::change_dir(const QString& dirname) const { qel::change_dir(dirname); }

}  // namespace qel
