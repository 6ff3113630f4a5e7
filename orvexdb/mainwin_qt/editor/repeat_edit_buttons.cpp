#include "mainwin_qt/editor/repeat_edit_buttons.h"

#include "mainwin/panels/repeat_coordinate_edit.h"
#include "mainwin/panels/repeat_resistivity.h"
#include "mainwin_qt/shell/database_form.h"
#include "mainwin_qt/dialogs/electrode_coordinate_form.h"

#include "desktop/desktop.h"

#include <QPointer>
#include <QPushButton>

namespace orvex::mainwin_qt {

namespace {

struct ButtonFace {
  const char* name;
  const char* caption;
  const char* tooltip;
  int32_t top;  // twips within the frame
  void (*click)();
};

// Below the decay buttons, at the foot of the frame.
constexpr ButtonFace kButtons[] = {
    {"Command_recalc_res", "Recalc Res",
     "Recalculate the geometric factor and apparent resistivity of the current repeat", 1740,
     [] { mainwin::Command_recalc_res_Click(); }},
    {"Command_edit_coords", "Edit coords", "Edit the electrode positions of the current repeat",
     2040, mainwin::Command_edit_coords_Click},
};
constexpr int32_t kLeft = 60, kWidth = 1560, kHeight = 285;

}  // namespace

void install_repeat_edit_buttons(DatabaseForm& form) {
  QWidget* frame = form.control(mainwin::Ctl::Frame_repeat_buttons);
  if (!frame) return;
  const auto screen = kestrine::desktop::current_screen().info();
  using kestrine::desktop::twips_to_pixels;
  for (const ButtonFace& face : kButtons) {
    auto* button = new QPushButton(QString::fromLatin1(face.caption), frame);
    button->setObjectName(QString::fromLatin1(face.name));
    button->setToolTip(QString::fromLatin1(face.tooltip));
    button->setGeometry(
        twips_to_pixels(kLeft, screen.dpi_x), twips_to_pixels(face.top, screen.dpi_y),
        twips_to_pixels(kWidth, screen.dpi_x), twips_to_pixels(kHeight, screen.dpi_y));
    QObject::connect(button, &QPushButton::clicked, &form, [click = face.click] { click(); });
  }
  QPointer<DatabaseForm> owner(&form);
  mainwin::coord_edit_dialog() = [owner] {
    ElectrodeCoordinateForm dialog(owner.data());
    dialog.exec();
  };
}

}  // namespace orvex::mainwin_qt
