#include "mainwin_qt/display/site_map_control_wiring.h"

#include "mainwin/panels/display_interaction_state.h"
#include "mainwin/panels/site_map_view_controls.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

namespace orvex::mainwin_qt {

void wire_site_map_controls(QScrollBar* zoom, QScrollBar* x_centre, QScrollBar* y_centre,
                            QPushButton* reset) {
  if (zoom) {
    zoom->setRange(-5, 5);
    QObject::connect(zoom, &QScrollBar::valueChanged, zoom,
                     [](int) { mainwin::VScroll_scale_change(); });
  }
  if (x_centre) {
    x_centre->setRange(-10, 10);
    QObject::connect(x_centre, &QScrollBar::sliderMoved, x_centre,
                     [](int v) { mainwin::HScroll_x_centre_scroll(v); });
    QObject::connect(x_centre, &QScrollBar::valueChanged, x_centre, [x_centre](int v) {
      if (!x_centre->isSliderDown()) mainwin::HScroll_x_centre_change(v);
    });
  }
  if (y_centre) {
    y_centre->setRange(-10, 10);
    QObject::connect(y_centre, &QScrollBar::sliderMoved, y_centre,
                     [](int v) { mainwin::VScroll_y_centre_scroll(v); });
    QObject::connect(y_centre, &QScrollBar::valueChanged, y_centre, [y_centre](int v) {
      if (!y_centre->isSliderDown()) mainwin::VScroll_y_centre_change(v);
    });
  }
  // The handlers put the centre bars back to rest while the display is marked as being
  // updated, so the bars' own change events return at once.
  QPointer<QScrollBar> xs(x_centre), ys(y_centre);
  mainwin::display_interaction_state().centre_bars_reset = [xs, ys] {
    const auto& state = mainwin::display_interaction_state();
    if (xs) xs->setValue(state.HScroll_x_centre);
    if (ys) ys->setValue(state.VScroll_y_centre);
  };
  if (reset)
    QObject::connect(reset, &QPushButton::clicked, reset, [] { mainwin::Command_reset_click(); });
}

void wire_dot_size_box(QLineEdit* box) {
  if (!box) return;
  box->setText(QString::fromStdString(mainwin::display_interaction_state().Text_dot_size));
  QObject::connect(box, &QLineEdit::textEdited, box,
                   [](const QString& text) { mainwin::Text_dot_size_change(text.toStdString()); });
}

}  // namespace orvex::mainwin_qt
