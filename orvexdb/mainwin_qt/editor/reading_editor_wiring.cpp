#include "mainwin_qt/editor/reading_editor_wiring.h"

#include "display/decay/decay_edit_state.h"
#include "display/decay/decay_point_edit.h"
#include "display/repeats/profile_graph_clicks.h"
#include "display/editor/reading_editor_keys.h"
#include "mainwin/shell/panel_boxes.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/display/display_status_bar.h"

#include "qelplot/grapher.h"
#include "qeltree/input_codes.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTextEdit>
#include <QTimer>

#include <memory>
#include <string>
#include <utility>

namespace orvex::mainwin_qt {

namespace {

using C = mainwin::Ctl;

// Timer_decay_edit on a single-shot QTimer.
class QtOneShotTimer final : public display::OneShotTimer {
 public:
  explicit QtOneShotTimer(QTimer* timer) : timer_(timer) {}
  void set_interval(int32_t ms) override { timer_->setInterval(ms); }
  int32_t interval() const override { return timer_->interval(); }
  void set_enabled(bool on) override {
    if (on)
      timer_->start();
    else
      timer_->stop();
  }
  bool enabled() const override { return timer_->isActive(); }

 private:
  QTimer* timer_;
};

// Lives as a child of the window: previews the window's keys, owns the drag timer and
// hands the built-in timer back when the window goes.
// Widgets whose keys are the user's typing.
bool takes_typing(const QWidget& widget) {
  if (qobject_cast<const QLineEdit*>(&widget) || qobject_cast<const QAbstractSpinBox*>(&widget) ||
      qobject_cast<const QTextEdit*>(&widget) || qobject_cast<const QPlainTextEdit*>(&widget))
    return true;
  const auto* combo = qobject_cast<const QComboBox*>(&widget);
  return combo && combo->isEditable();
}

class ReadingEditorWiring final : public QObject {
 public:
  ReadingEditorWiring(DatabaseForm& form, display::ReadingEditorKeyCommands keys)
      : QObject(&form), form_(form), keys_(std::move(keys)) {
    auto* timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("Timer_decay_edit"));
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] {
      display::Timer_decay_edit_Timer();
      show_status();
    });
    timer_ = std::make_unique<QtOneShotTimer>(timer);
    display::install_decay_edit_timer(timer_.get());
    qApp->installEventFilter(this);
  }
  ~ReadingEditorWiring() override { display::install_decay_edit_timer(nullptr); }

  // The status bar shows panels 1 to 5 side by side.
  void show_status() {
    show_display_status(qobject_cast<QStatusBar*>(form_.control(C::StatusBar_display)));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != &form_) return false;
    // A key a widget passes on reaches its parents too: it is previewed once, where it
    // was pressed.
    if (QWidget* focus = QApplication::focusWidget(); focus && widget != focus) return false;
    // What the user types into a text box is text, not a shortcut: a digit in an error
    // box must not switch the use flags of a repeat.
    if (takes_typing(*widget)) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    auto code = static_cast<int16_t>(qel::virtual_key_code(*key));
    if (code == 0) return false;
    display::Form_database_KeyDown(code, static_cast<int16_t>(qel::shift_state(key->modifiers())),
                                   keys_);
    return code == 0;
  }

 private:
  DatabaseForm& form_;
  display::ReadingEditorKeyCommands keys_;
  std::unique_ptr<QtOneShotTimer> timer_;
};

}  // namespace

void wire_reading_editor(DatabaseForm& form, display::ReadingEditorKeyCommands keys) {
  auto* wiring = new ReadingEditorWiring(form, std::move(keys));
  auto status = [wiring] { wiring->show_status(); };
  if (qel::Grapher* g = form.graph(C::Grapher32_data)) {
    QObject::connect(g, &qel::Grapher::PointSelected, wiring,
                     [status](int button, int group, int series, int point) {
                       display::Grapher32_data_PointSelected(button, group, series, point);
                       status();
                     });
    QObject::connect(g, &qel::Grapher::MouseMove, wiring,
                     [status](int button, int shift, float x, float y, int in_view, double xp,
                              double yp, double x_dist, double y_dist) {
                       display::Grapher32_data_MouseMove(static_cast<int16_t>(button),
                                                         static_cast<int16_t>(shift), x, y, in_view,
                                                         xp, yp, x_dist, y_dist);
                       status();
                     });
    QObject::connect(g, &qel::Grapher::MouseDown, wiring,
                     [](int button, int shift, float x, float y) {
                       display::Grapher32_data_MouseDown(static_cast<int16_t>(button),
                                                         static_cast<int16_t>(shift), x, y);
                     });
    QObject::connect(g, &qel::Grapher::MouseUp, wiring,
                     [status](int button, int shift, float x, float y) {
                       display::Grapher32_data_MouseUp(static_cast<int16_t>(button),
                                                       static_cast<int16_t>(shift), x, y);
                       status();
                     });
  }
  using Move = void (*)(int16_t, int16_t, float, float, int32_t, double, double, double, double);
  using Pick = void (*)(int32_t, int32_t, int32_t, int32_t);
  const struct {
    C control;
    Move move;
    Pick pick;
  } profiles[] = {
      {C::Grapher_res, display::Grapher_res_MouseMove, display::Grapher_res_PointSelected},
      {C::Grapher_mx, display::Grapher_mx_MouseMove, display::Grapher_mx_PointSelected},
      {C::Grapher_electrodes, display::Grapher_electrodes_MouseMove, nullptr}};
  for (const auto& p : profiles) {
    qel::Grapher* g = form.graph(p.control);
    if (!g) continue;
    QObject::connect(g, &qel::Grapher::MouseMove, wiring,
                     [status, move = p.move](int button, int shift, float x, float y, int in_view,
                                             double xp, double yp, double x_dist, double y_dist) {
                       move(static_cast<int16_t>(button), static_cast<int16_t>(shift), x, y,
                            in_view, xp, yp, x_dist, y_dist);
                       status();
                     });
    if (p.pick)
      QObject::connect(g, &qel::Grapher::PointSelected, wiring,
                       [pick = p.pick](int button, int group, int series, int point) {
                         pick(button, group, series, point);
                       });
  }
}

}  // namespace orvex::mainwin_qt
