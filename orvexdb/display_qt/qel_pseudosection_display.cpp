#include "display_qt/qel_pseudosection_display.h"

#include "desktop/desktop.h"
#include "display_qt/grapher_graph.h"
#include "qelplot/grapher.h"
#include "qelsplit/splitter.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QSignalBlocker>

#include <algorithm>

namespace orvex::display_qt {

using kestrine::desktop::pixels_to_twips;
using kestrine::desktop::twips_to_pixels;

int navigation_key_code(int qt_key) {
  switch (qt_key) {
    case Qt::Key_Home:
      return 36;
    case Qt::Key_Up:
      return 38;
    case Qt::Key_PageUp:
      return 33;
    case Qt::Key_Left:
      return 37;
    case Qt::Key_Right:
      return 39;
    case Qt::Key_End:
      return 35;
    case Qt::Key_Down:
      return 40;
    case Qt::Key_PageDown:
      return 34;
    default:
      return 0;
  }
}

namespace {

int16_t vb_button(Qt::MouseButtons b) {
  int16_t v = 0;
  if (b & Qt::LeftButton) v |= 1;
  if (b & Qt::RightButton) v |= 2;
  if (b & Qt::MiddleButton) v |= 4;
  return v;
}

int16_t vb_shift(Qt::KeyboardModifiers m) {
  int16_t v = 0;
  if (m & Qt::ShiftModifier) v |= 1;
  if (m & Qt::ControlModifier) v |= 2;
  if (m & Qt::AltModifier) v |= 4;
  return v;
}

}  // namespace

// The picture box: shows the panel's backing image and passes the pointer on.
class QelPseudosectionDisplay::Picture : public QWidget {
 public:
  Picture(QWidget* parent, display::PseudosectionPanel& panel) : QWidget(parent), panel_(panel) {
    setObjectName(QStringLiteral("Picture_pseudosection"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.drawImage(0, 0, panel_.picture.image());
  }
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    panel_.picture_resized(e->size().width(), e->size().height());
  }
  void mouseMoveEvent(QMouseEvent* e) override {
    panel_.picture_mouse_move(vb_button(e->buttons()), vb_shift(e->modifiers()),
                              static_cast<float>(e->position().x()),
                              static_cast<float>(e->position().y()));
  }
  void mousePressEvent(QMouseEvent* e) override {
    setFocus();
    panel_.picture_mouse_down(vb_button(e->button()), vb_shift(e->modifiers()),
                              static_cast<float>(e->position().x()),
                              static_cast<float>(e->position().y()));
  }

 private:
  display::PseudosectionPanel& panel_;
};

// A picture box that holds other controls and reports its size in twips.
class QelPseudosectionDisplay::Pane : public QWidget {
 public:
  using QWidget::QWidget;
  std::function<void(int w, int h)> on_resize;

 protected:
  void resizeEvent(QResizeEvent* e) override {
    QWidget::resizeEvent(e);
    if (on_resize) on_resize(e->size().width(), e->size().height());
  }
};

QelPseudosectionDisplay::QelPseudosectionDisplay(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("QelPseudosectionDisplay"));
  build();
  ip_adapter_ = std::make_unique<GrapherGraph>(ip_graph_, logicalDpiX(), logicalDpiY());
  diagonal_adapter_ = std::make_unique<GrapherGraph>(diagonal_graph_, logicalDpiX(), logicalDpiY());
  panel_.set_graphs(ip_adapter_.get(), diagonal_adapter_.get());
  panel_.set_view(this);
  wire_events();
  // Key preview: every child passes its key presses through the panel first.
  watch_keys(this);
  controls_changed();
  resize(pixels_x(10610), pixels_y(4020));
}

QelPseudosectionDisplay::~QelPseudosectionDisplay() {
  panel_.set_view(nullptr);
  panel_.set_graphs(nullptr, nullptr);
}

int QelPseudosectionDisplay::twips_x(int px) const {
  return static_cast<int>(std::lround(pixels_to_twips(px, logicalDpiX())));
}
int QelPseudosectionDisplay::twips_y(int px) const {
  return static_cast<int>(std::lround(pixels_to_twips(px, logicalDpiY())));
}
int QelPseudosectionDisplay::pixels_x(int twips) const {
  return twips_to_pixels(twips, logicalDpiX());
}
int QelPseudosectionDisplay::pixels_y(int twips) const {
  return twips_to_pixels(twips, logicalDpiY());
}

void QelPseudosectionDisplay::build() {
  auto place = [this](QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(pixels_x(left), pixels_y(top), pixels_x(width), pixels_y(height));
  };
  QFont bold(QStringLiteral("Arial"));
  bold.setPointSizeF(8.5);
  bold.setBold(true);

  diagonal_splitter_ = new qel::Splitter(this);
  diagonal_splitter_->setObjectName(QStringLiteral("Splitter_pseudosection_diagonal"));
  left_ = new Pane(diagonal_splitter_);
  left_->setObjectName(QStringLiteral("Picture_pseudosection_left"));
  place(left_, 0, 0, 8353, 3980);
  right_ = new Pane(diagonal_splitter_);
  right_->setObjectName(QStringLiteral("Picture_pseudosection_right"));
  place(right_, 8413, 0, 2617, 3980);

  profile_splitter_ = new qel::Splitter(left_);
  profile_splitter_->setObjectName(QStringLiteral("Splitter_pseudosection_profile"));
  ip_graph_ = new qel::Grapher(profile_splitter_, qel::Grapher::Variant::MainProgram);
  ip_graph_->setObjectName(QStringLiteral("qzGraph_IP_profile"));
  place(ip_graph_, 0, 0, 7910, 1218);
  picture_ = new Picture(profile_splitter_, panel_);
  place(picture_, 0, 1278, 7910, 2562);

  navigation_ = new QFrame(right_);
  navigation_->setObjectName(QStringLiteral("Frame_navigation"));
  navigation_->setFrameShape(QFrame::NoFrame);
  place(navigation_, 0, 0, 1185, 1005);
  static constexpr int kColumns[] = {60, 435, 810}, kRows[] = {60, 375, 690};
  static constexpr int kCell[8][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1},
                                      {2, 1}, {0, 2}, {1, 2}, {2, 2}};
  static const char* kArrows[8] = {"\u2196", "\u2191", "\u2197", "\u2190",
                                   "\u2192", "\u2199", "\u2193", "\u2198"};
  for (int i = 0; i < 8; ++i) {
    auto* b = new QPushButton(QString::fromUtf8(kArrows[i]), navigation_);
    b->setObjectName(QStringLiteral("Command_nextrepeat"));
    b->setProperty("Index", i);
    b->setFont(bold);
    b->setFocusPolicy(Qt::NoFocus);
    place(b, kColumns[kCell[i][0]], kRows[kCell[i][1]], 375, 315);
    nextrepeat_[static_cast<size_t>(i)] = b;
  }
  set_limits_ = new QPushButton(QStringLiteral("\u2195"), navigation_);
  set_limits_->setObjectName(QStringLiteral("Command_set_plot_limits"));
  set_limits_->setToolTip(QStringLiteral("Set the limits for the repeat graph"));
  set_limits_->setFocusPolicy(Qt::NoFocus);
  // In the middle column beside, not over, the left column's buttons.
  place(set_limits_, 435, 375, 375, 315);
  show_grid_ = new QPushButton(QStringLiteral("Show Grid"), right_);
  show_grid_->setObjectName(QStringLiteral("Command_show_grid"));
  show_grid_->setFont(bold);
  show_grid_->setFocusPolicy(Qt::NoFocus);
  place(show_grid_, 1200, 60, 1390, 315);
  colour_list_ = new QComboBox(right_);
  colour_list_->setObjectName(QStringLiteral("Combo_colour_section"));
  colour_list_->setFont(bold);
  place(colour_list_, 0, 1050, 2600, 270);
  diagonal_graph_ = new qel::Grapher(right_, qel::Grapher::Variant::MainProgram);
  diagonal_graph_->setObjectName(QStringLiteral("qzGraph_diagonal"));
  place(diagonal_graph_, 0, 1350, 2600, 2540);

  QFont times(QStringLiteral("Times New Roman"));
  times.setPointSizeF(8.5);
  times.setBold(true);
  QFont arial(QStringLiteral("Arial"));
  arial.setPointSizeF(8.5);
  for (qel::Grapher* g : {ip_graph_, diagonal_graph_}) {
    const bool profile = g == ip_graph_;
    g->setFontProperty(profile ? times : arial);
    g->setTitleFont(profile ? times : arial);
    g->setDisplayAxes(false);
    g->setAxisLabellingLocation(static_cast<qel::chart::AxisLabellingLocation>(1));
    g->setPlotPoints(true);
    g->setXAxisMin(-99999);
    g->setXAxisMax(-99999);
    g->setYAxisMin(-99999);
    g->setYAxisMax(-99999);
    g->setXAxisLeftMargin(0);
    g->setXAxisRightMargin(0);
    g->setYAxisTopMargin(0);
    g->setYAxisBottomMargin(0);
    g->setDataNull(-999);
    g->setMarkerSize(profile ? 25 : 15);
    g->setXBaseLog(10);
    g->setYBaseLog(10);
    g->setEnabledProperty(!profile);
  }

  // Splitters: the share of the width, then of the height, given to their first child.
  diagonal_splitter_->setOrientation(1);
  diagonal_splitter_->setSplitterSize(60);
  diagonal_splitter_->setMinSize1(4000);
  diagonal_splitter_->setMinSize2(2000);
  diagonal_splitter_->setMinSizeAux(1200);
  diagonal_splitter_->setChild1(left_->objectName());
  diagonal_splitter_->setChild2(right_->objectName());
  diagonal_splitter_->setRatioFromTop(0.76f);
  profile_splitter_->setOrientation(2);
  profile_splitter_->setSplitterSize(60);
  profile_splitter_->setMinSize1(600);
  profile_splitter_->setMinSize2(1200);
  profile_splitter_->setChild1(ip_graph_->objectName());
  profile_splitter_->setChild2(picture_->objectName());
  profile_splitter_->setRatioFromTop(0.325f);
}

void QelPseudosectionDisplay::wire_events() {
  display::PanelEvents& e = panel_.events;
  e.PseudosectionMouseMove = [this](int16_t b, int16_t s, float x, float y, const std::string& c,
                                    double xp, double yp) {
    emit PseudosectionMouseMove(b, s, x, y, QString::fromStdString(c), xp, yp);
  };
  e.PseudosectionMouseDown = [this](int16_t b, int16_t s, float x, float y, int32_t i, int32_t j) {
    emit PseudosectionMouseDown(b, s, x, y, i, j);
  };
  e.PseudosectionPointSelected = [this](int32_t i, int32_t j) {
    emit PseudosectionPointSelected(i, j);
  };
  e.PseudosectionDisplayModeChanged = [this](int32_t m) {
    emit PseudosectionDisplayModeChanged(m);
  };
  e.IPprofileMouseMove = [this](int16_t b, int16_t s, float x, float y, int32_t v,
                                const std::string& c, double xp, double yp) {
    emit IPprofileMouseMove(b, s, x, y, v, QString::fromStdString(c), xp, yp);
  };
  e.SelectNextRepeat = [this](int16_t d) { emit SelectNextRepeat(d); };
  e.UpdateStatusBarDisplay = [this](const std::string& c, double xp, double yp) {
    emit UpdateStatusBarDisplay(QString::fromStdString(c), xp, yp);
  };
  e.SetPlotLimits = [this] { emit SetPlotLimits(); };
  e.SplitterProfilePseudosectionResize = [this](float r) {
    emit SplitterProfilePseudosectionResize(r);
  };
  e.SplitterDiagonalPseudosectionResize = [this](float r) {
    emit SplitterDiagonalPseudosectionResize(r);
  };

  for (int i = 0; i < 8; ++i)
    connect(nextrepeat_[static_cast<size_t>(i)], &QPushButton::clicked, this,
            [this, i] { panel_.nextrepeat_clicked(static_cast<int16_t>(i)); });
  connect(set_limits_, &QPushButton::clicked, this, [this] { panel_.set_plot_limits_clicked(); });
  connect(show_grid_, &QPushButton::clicked, this, [this] { panel_.show_grid_clicked(); });
  connect(colour_list_, &QComboBox::currentIndexChanged, this, [this](int i) {
    if (syncing_ || i < 0 || i >= panel_.Combo_colour_section.count()) return;
    panel_.Combo_colour_section.select(i);
  });
  colour_list_->installEventFilter(this);
  connect(ip_graph_, &qel::Grapher::MouseMove, this,
          [this](int b, int s, float x, float y, int v, double xp, double yp, double, double) {
            panel_.ip_profile_mouse_move(static_cast<int16_t>(b), static_cast<int16_t>(s), x, y, v,
                                         xp, yp);
          });
  connect(ip_graph_, &qel::Grapher::PointSelected, this,
          [this](int, int, int, int point) { panel_.ip_profile_point_selected(point); });
  connect(diagonal_graph_, &qel::Grapher::MouseMove, this,
          [this](int, int, float, float, int, double xp, double yp, double, double) {
            panel_.diagonal_mouse_move(xp, yp);
          });
  connect(diagonal_graph_, &qel::Grapher::PointSelected, this,
          [this](int, int, int, int point) { panel_.diagonal_point_selected(point); });
  connect(profile_splitter_, &qel::Splitter::Resize, this,
          [this] { panel_.profile_splitter_resized(); });
  left_->on_resize = [this](int w, int h) {
    if (auto box = panel_.left_pane_resized(twips_x(w), twips_y(h))) {
      // A low panel gives the picture what the profile leaves, so that neither
      // reaches past the splitter.
      profile_splitter_->setMinSize2(std::clamp((*box)[3] - 600 - 60, 0, 1200));
      profile_splitter_->setGeometry(pixels_x((*box)[0]), pixels_y((*box)[1]), pixels_x((*box)[2]),
                                     pixels_y((*box)[3]));
    }
  };
  right_->on_resize = [this](int w, int h) {
    const auto layout = panel_.right_pane_resized(
        twips_x(w), twips_y(h), twips_y(colour_list_->height()), twips_y(navigation_->height()));
    if (layout) {
      colour_list_->resize(pixels_x(layout->list_width), colour_list_->height());
      diagonal_graph_->resize(pixels_x(layout->graph_width), pixels_y(layout->graph_height));
    }
    // In a pane too small for its layout the diagonal graph keeps to the room left under
    // the list, and is hidden when none is left.
    const int room = h - diagonal_graph_->y();
    diagonal_graph_->resize(std::min(diagonal_graph_->width(), w - diagonal_graph_->x()),
                            std::max(0, std::min(diagonal_graph_->height(), room)));
    diagonal_graph_->setVisible(diagonal_graph_->height() >= 20);
  };
}

void QelPseudosectionDisplay::watch_keys(QWidget* w) {
  w->installEventFilter(this);
  for (QWidget* child : w->findChildren<QWidget*>()) child->installEventFilter(this);
}

bool QelPseudosectionDisplay::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const int code = navigation_key_code(static_cast<QKeyEvent*>(event)->key());
    if (code != 0 && panel_.key_down(code)) return true;
  } else if (watched == colour_list_) {
    if (event->type() == QEvent::FocusIn) panel_.colour_list_focus(true);
    if (event->type() == QEvent::FocusOut) panel_.colour_list_focus(false);
  }
  return QWidget::eventFilter(watched, event);
}

void QelPseudosectionDisplay::keyPressEvent(QKeyEvent* event) {
  const int code = navigation_key_code(event->key());
  if (code != 0 && panel_.key_down(code)) return;
  QWidget::keyPressEvent(event);
}

void QelPseudosectionDisplay::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  diagonal_splitter_->setGeometry(0, 0, event->size().width(), event->size().height());
  panel_.control_resized();
}

void QelPseudosectionDisplay::picture_changed() {
  if (picture_) picture_->update();
}

void QelPseudosectionDisplay::controls_changed() {
  if (!colour_list_) return;
  syncing_ = true;
  const auto& list = panel_.Combo_colour_section;
  bool same = colour_list_->count() == list.count();
  for (int i = 0; same && i < list.count(); ++i)
    same = colour_list_->itemText(i).toStdString() == list.entry(i).text;
  if (!same) {
    colour_list_->clear();
    for (const auto& e : list.entries()) colour_list_->addItem(QString::fromStdString(e.text));
  }
  colour_list_->setCurrentIndex(list.index());
  syncing_ = false;
  for (size_t i = 0; i < nextrepeat_.size(); ++i)
    nextrepeat_[i]->setVisible(panel_.nextrepeat_visible[i]);
  show_grid_->setText(QString::fromStdString(panel_.show_grid_caption));
}

void QelPseudosectionDisplay::focus_picture() {
  if (picture_) picture_->setFocus();
}

float QelPseudosectionDisplay::profile_ratio() const { return profile_splitter_->RatioFromTop(); }
void QelPseudosectionDisplay::set_profile_ratio(float r) { profile_splitter_->setRatioFromTop(r); }
float QelPseudosectionDisplay::diagonal_ratio() const { return diagonal_splitter_->RatioFromTop(); }
void QelPseudosectionDisplay::set_diagonal_ratio(float r) {
  diagonal_splitter_->setRatioFromTop(r);
}
double QelPseudosectionDisplay::picture_outer_height() const { return picture_->height(); }

}  // namespace orvex::display_qt
