#include "mainwin_qt/display/panel_event_wiring.h"

#include "display_qt/qel_pseudosection_display.h"
#include "mainwin/panels/cell_navigation.h"
#include "mainwin/panels/panel_events.h"
#include "mainwin_qt/display/display_status_bar.h"

#include <QPointer>
#include <QStatusBar>

namespace orvex::mainwin_qt {

namespace {

void show_status(QStatusBar* bar) { show_display_status(bar); }

}  // namespace

void wire_panel_events(display_qt::QelPseudosectionDisplay& panel, int32_t index,
                       QStatusBar* status_bar) {
  using P = display_qt::QelPseudosectionDisplay;
  QPointer<QStatusBar> bar(status_bar);
  QObject::connect(
      &panel, &P::PseudosectionMouseMove, &panel,
      [index, bar](int b, int s, float x, float y, const QString& caption, double xp, double yp) {
        mainwin::PseudosectionMouseMove(index, static_cast<int16_t>(b), static_cast<int16_t>(s), x,
                                        y, caption.toStdString(), xp, yp);
        show_status(bar);
      });
  QObject::connect(&panel, &P::IPprofileMouseMove, &panel,
                   [index, bar](int b, int s, float x, float y, int in_view, const QString& caption,
                                double xp, double yp) {
                     mainwin::IPprofileMouseMove(index, static_cast<int16_t>(b),
                                                 static_cast<int16_t>(s), x, y, in_view,
                                                 caption.toStdString(), xp, yp);
                     show_status(bar);
                   });
  QObject::connect(&panel, &P::UpdateStatusBarDisplay, &panel,
                   [index, bar](const QString& caption, double xp, double yp) {
                     mainwin::UpdateStatusBarDisplay(index, caption.toStdString(), xp, yp);
                     show_status(bar);
                   });
  QObject::connect(&panel, &P::PseudosectionMouseDown, &panel,
                   [index](int b, int s, float x, float y, int point, int level) {
                     mainwin::PseudosectionMouseDown(index, static_cast<int16_t>(b),
                                                     static_cast<int16_t>(s), x, y, point, level);
                   });
  QObject::connect(&panel, &P::PseudosectionPointSelected, &panel, [index](int point, int level) {
    mainwin::PseudosectionPointSelected(index, point, level);
  });
  QObject::connect(&panel, &P::PseudosectionDisplayModeChanged, &panel,
                   [index](int mode) { mainwin::PseudosectionDisplayModeChanged(index, mode); });
  QObject::connect(&panel, &P::SelectNextRepeat, &panel, [index](int direction) {
    mainwin::SelectNextRepeat(index, static_cast<int16_t>(direction));
  });
  QObject::connect(&panel, &P::SetPlotLimits, &panel, [index] { mainwin::SetPlotLimits(index); });
  QObject::connect(&panel, &P::SplitterProfilePseudosectionResize, &panel, [index](float ratio) {
    mainwin::SplitterProfilePseudosectionResize(index, ratio);
  });
  QObject::connect(&panel, &P::SplitterDiagonalPseudosectionResize, &panel, [index](float ratio) {
    mainwin::SplitterDiagonalPseudosectionResize(index, ratio);
  });
}

}  // namespace orvex::mainwin_qt
