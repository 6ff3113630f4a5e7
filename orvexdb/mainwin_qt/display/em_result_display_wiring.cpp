#include "mainwin_qt/display/em_result_display_wiring.h"

#include "desktop/desktop.h"
#include "display_qt/grapher_graph.h"
#include "eminv/result_display/em_result_display.h"
#include "eminv/result_display/em_result_display_state.h"
#include "eminv_qt/em_config_form.h"
#include "mainwin_qt/shell/database_form.h"
#include "qelplot/grapher.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPixmap>
#include <QScrollBar>

#include <memory>

namespace orvex::mainwin_qt {

namespace {

using mainwin::Ctl;

// The zoom exponents the bar offers: the picture's height stands for 800 m to 25 m.
constexpr int kZoomOut = -2;
constexpr int kZoomIn = 3;

// Owns the display's view of the two graphs and keeps the model image the picture's
// size; gone with the window, it takes its controls out of the display state.
class EmResultWidgets final : public QObject {
 public:
  EmResultWidgets(QWidget* owner, QFrame* picture) : QObject(owner), picture_(picture) {
    if (!picture_) return;
    image_ = new QLabel(picture_);
    image_->setObjectName(QStringLiteral("Picture_EM_model_image"));
    picture_->installEventFilter(this);
    fit_picture();
  }
  ~EmResultWidgets() override {
    eminv::EmResultControls& c = eminv::em_result_display_state().controls;
    if (c.qzGraph_inversion_RMS == rms_.get()) c.qzGraph_inversion_RMS = nullptr;
    if (c.qzGraph_EM_profile == profile_.get()) c.qzGraph_EM_profile = nullptr;
    c.model_picture_changed = nullptr;
  }

  display::GraphApi* graph(qel::Grapher* g, bool misfit) {
    const auto screen = kestrine::desktop::current_screen().info();
    auto& slot = misfit ? rms_ : profile_;
    slot = std::make_unique<display_qt::GrapherGraph>(g, screen.dpi_x, screen.dpi_y);
    return slot.get();
  }
  void show_image() {
    if (image_)
      image_->setPixmap(QPixmap::fromImage(eminv::em_result_display_state().model_picture));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // A hidden picture gets its resize when it is shown.
    if (watched == picture_ && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
      fit_picture();
    return QObject::eventFilter(watched, event);
  }

 private:
  void fit_picture() {
    const QSize size = picture_->size();
    image_->setGeometry(0, 0, size.width(), size.height());
    if (!size.isEmpty()) eminv::em_result_display_state().controls.model_picture_size = size;
  }

  QFrame* picture_;
  QLabel* image_ = nullptr;
  std::unique_ptr<display::GraphApi> rms_, profile_;
};

}  // namespace

void wire_em_result_display(DatabaseForm& form) {
  auto* picture = qobject_cast<QFrame*>(form.control(Ctl::Picture_EM_model));
  auto* widgets = new EmResultWidgets(&form, picture);
  eminv::EmResultControls& controls = eminv::em_result_display_state().controls;
  // The widgets take this out of the state when they go.
  controls.model_picture_changed = [widgets] { widgets->show_image(); };
  for (Ctl c : {Ctl::qzGraph_inversion_RMS, Ctl::qzGraph_EM_profile}) {
    qel::Grapher* g = form.graph(c);
    if (!g) continue;
    const bool misfit = c == Ctl::qzGraph_inversion_RMS;
    (misfit ? controls.qzGraph_inversion_RMS : controls.qzGraph_EM_profile) =
        widgets->graph(g, misfit);
    QObject::connect(g, &qel::Grapher::PointSelected, widgets,
                     [](int, int, int, int point) { eminv::em_result_point_selected(point); });
  }
  if (auto* zoom = qobject_cast<QScrollBar*>(form.control(Ctl::VScroll_EM_scale))) {
    zoom->setRange(kZoomOut, kZoomIn);
    zoom->setValue(eminv::em_result_display_state().VScroll_EM_scale);
    // Disabled while the decay graph is redrawn, so that its own events do not re-enter.
    QObject::connect(zoom, &QScrollBar::valueChanged, widgets, [zoom](int value) {
      zoom->setEnabled(false);
      eminv::VScroll_EM_scale_Change(value);
      zoom->setEnabled(true);
    });
  }
  // The configuration window lives hidden with the main window; the display shows it.
  new eminv_qt::EmConfigForm(&form);
  if (picture) {
    auto* box = new QCheckBox(QStringLiteral("Inv conf"), picture);
    box->setObjectName(QStringLiteral("Check_EM_inversion_config"));
    box->setChecked(eminv::em_result_display_state().Check_EM_inversion_config);
    box->adjustSize();
    box->move(4, 4);
    QObject::connect(box, &QCheckBox::toggled, widgets,
                     [](bool on) { eminv::Check_EM_inversion_config_Click(on); });
  }
}

}  // namespace orvex::mainwin_qt
