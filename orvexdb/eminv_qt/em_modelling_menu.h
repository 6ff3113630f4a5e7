// The main window's "EM modelling" menu and its "Define Initial Model" item, which shows
// the layer model editor as a modal dialog.
#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace orvex::eminv_qt {

// Adds the menu to the bar; the dialog it shows is owned by `owner`. The caller shows
// the menu while a survey database is open.
QMenu* add_em_modelling_menu(QMenuBar* bar, QWidget* owner);

}  // namespace orvex::eminv_qt
