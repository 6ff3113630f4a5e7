// Keeps the main window's widgets showing the display's control state
// (display::display_controls()) and passes the user's choices in them on to the display's
// handlers. One table binds each control (name and index) to its member of the state;
// sync() copies the state into the widgets with their signals blocked, so values the
// program sets never run a handler. Whenever the event loop is about to wait (or a pass
// over the pending events ends) and the display's state was handed out since the last
// sync (display::display_revision()), a
// short one-shot timer runs sync(): the window follows a change made by the user, a
// timer, an import or a dialog alike, and nothing runs while nothing happens. A widget
// the window lacks is skipped until it appears; unresolved() names those.
// The decay editor's "Save", "Undo", "All", "All" buttons and the floating Mx box beside
// the decay graph are made here as well.
#pragma once

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class QLineEdit;
class QTimer;
class QWidget;

namespace orvex::display {
class ListControl;
struct DisplayControls;
}  // namespace orvex::display

namespace orvex::mainwin_qt {

class DatabaseForm;
class DisplayControlsBinding;
DisplayControlsBinding* install_display_controls_binding(DatabaseForm& form);

// One control of the window and what of the state it shows. Empty members do not apply.
struct ControlBinding {
  const char* name = "";
  int32_t index = 0;
  // The control is one of an array whose widgets are named "<name>_<index>" (the
  // window's own arrays are found by name and index).
  bool named_array = false;
  // A selection list: its entries and chosen entry; the user's choice selects the entry,
  // which runs the list's click handler.
  std::function<display::ListControl&(display::DisplayControls&)> list;
  // Text of a box or label, caption of a button.
  std::function<std::string(const display::DisplayControls&)> text;
  std::function<std::string(const display::DisplayControls&)> tooltip;
  // A check box: 0 clear, 1 ticked, 2 greyed.
  std::function<int32_t(const display::DisplayControls&)> check;
  std::function<bool(const display::DisplayControls&)> visible;
  std::function<bool(const display::DisplayControls&)> enabled;
  // A user's click of a check box: stores the new state and runs the box's handler.
  std::function<void(display::DisplayControls&, bool checked)> on_check;
  // A user's typing in a box whose handler is connected elsewhere: keeps the text in the
  // state, so the box goes on showing it.
  std::function<void(display::DisplayControls&, const std::string&)> store_text;
  // A user's click of a button.
  std::function<void()> on_click;
};

// The bindings of the window's display controls.
std::vector<ControlBinding> display_control_bindings();

class DisplayControlsBinding : public QObject {
  Q_OBJECT

 public:
  explicit DisplayControlsBinding(DatabaseForm& form);
  ~DisplayControlsBinding() override;

  // Copies the state into every bound widget there is; widgets made since the last call
  // are found and connected first.
  void sync();
  // Runs sync() shortly, once, however often it is asked.
  void schedule();
  QTimer* timer() const { return timer_; }
  // The bindings (name, with "_<index>" for an array member) whose widget the window
  // does not have.
  std::vector<std::string> unresolved() const;

 private:
  friend DisplayControlsBinding* install_display_controls_binding(DatabaseForm& form);
  struct Bound {
    ControlBinding binding;
    QPointer<QWidget> widget;
  };
  QWidget* find(const ControlBinding& b) const;
  void connect_widget(Bound& bound);
  void show_floating_mx_box();

  DatabaseForm& form_;
  std::vector<Bound> bound_;
  QTimer* timer_ = nullptr;
  QPointer<QLineEdit> mx_box_;
  // The display's revision the widgets show.
  uint64_t shown_revision_ = 0;
};

// Makes the decay-edit buttons and the floating Mx box and binds the window's controls.
DisplayControlsBinding* install_display_controls_binding(DatabaseForm& form);

}  // namespace orvex::mainwin_qt
