#include "mainwin_qt/editor/decay_command_buttons.h"

#include "display/decay/decay_commands.h"
#include "mainwin_qt/shell/database_form.h"

#include "desktop/desktop.h"

#include <QPushButton>

#include <cstdint>
#include <string>

namespace orvex::mainwin_qt {

namespace {

namespace button = display::recalc_button;

// The buttons in frame order, ending above the resistivity and coordinate buttons at
// the foot of the frame (from 1740 twips). "Clear all edits" and the flip of every
// repeat (8) have no room here; the keys run the latter.
constexpr int16_t kIndexes[] = {button::Flip,       button::RecalcMx, button::RemoveEm,
                                button::ClearEdits, button::Scale,    button::DeleteRepeat};
constexpr int32_t kLeft = 60, kTop = 120, kStep = 270, kWidth = 1560, kHeight = 255;

}  // namespace

void install_decay_command_buttons(DatabaseForm& form) {
  QWidget* frame = form.control(mainwin::Ctl::Frame_repeat_buttons);
  if (!frame) return;
  const auto screen = kestrine::desktop::current_screen().info();
  using kestrine::desktop::twips_to_pixels;
  int32_t top = kTop;
  for (int16_t k : kIndexes) {
    const std::string caption = display::recalc_button_caption(k);
    auto* b = new QPushButton(QString::fromStdString(caption), frame);
    b->setObjectName(QString("Command_recalc_Mx_%1").arg(k));
    b->setGeometry(twips_to_pixels(kLeft, screen.dpi_x), twips_to_pixels(top, screen.dpi_y),
                   twips_to_pixels(kWidth, screen.dpi_x), twips_to_pixels(kHeight, screen.dpi_y));
    QObject::connect(b, &QPushButton::clicked, &form, [k] { display::Command_recalc_Mx_Click(k); });
    top += kStep;
  }
}

}  // namespace orvex::mainwin_qt
