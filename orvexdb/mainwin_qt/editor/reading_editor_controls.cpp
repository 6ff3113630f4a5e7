#include "mainwin_qt/editor/reading_editor_controls.h"

#include "commands/main_window_services.h"
#include "desktop/desktop.h"
#include "display/repeats/repeat_editor_state.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/editor/decay_graph_options_widget.h"
#include "mainwin_qt/editor/repeat_use_flag_boxes.h"
#include "util/util_state.h"

#include <QCheckBox>
#include <QPointer>
#include <QSignalBlocker>

#include <string_view>

namespace orvex::mainwin_qt {

namespace {

void place(QWidget* w, int32_t left_twips, int32_t top_twips) {
  const auto screen = kestrine::desktop::current_screen().info();
  using kestrine::desktop::twips_to_pixels;
  w->move(twips_to_pixels(left_twips, screen.dpi_x), twips_to_pixels(top_twips, screen.dpi_y));
}

}  // namespace

void install_reading_editor_controls(DatabaseForm& form) {
  QPointer<DecayGraphOptionsWidget> options;
  QPointer<RepeatStripWidget> strip;
  QPointer<RepeatUseBoxes> use;
  if (QWidget* toggle = form.control(mainwin::Ctl::Frame_toggle)) {
    auto* made = new DecayGraphOptionsWidget(toggle);
    place(made, 60, 200);
    options = made;
    // The strip starts below the options and their buttons.
    strip = new RepeatStripWidget(toggle);
    strip->move(made->x(), made->geometry().bottom() + 6);
  }
  // The use flags of the repeat shown, under the repeat buttons.
  if (QWidget* buttons = form.control(mainwin::Ctl::Frame_repeat_buttons)) {
    use = new RepeatUseBoxes(buttons);
    place(use, 60, 2400);
  }
  // The program sets the window's boxes by name, the decay options' and the form's own
  // alike: a box that changes runs its click as a user's would, only its value while
  // events are suppressed. A name the window has no box for changes nothing.
  QPointer<QWidget> window(&form);
  commands::main_window_services().set_check_box = [window](std::string_view name, int32_t value) {
    if (!window) return;
    auto* box = window->findChild<QCheckBox*>(
        QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
    const bool checked = value != 0;
    if (box == nullptr || box->isChecked() == checked) return;
    if (util::util_state().events_suppressed) {
      const QSignalBlocker quiet(box);
      box->setChecked(checked);
      return;
    }
    box->click();
  };
  display::repeat_editor_state().repeat_controls_shown = [options, strip, use] {
    if (options) options->show_state();
    if (strip) strip->show_state();
    if (use) use->show_state();
  };
}

}  // namespace orvex::mainwin_qt
