// The main window's "EM modelling" menu: "Define Initial Model" shows the layer model
// editor, "Output EMLayer inversion" the EM results output window, both modal; the run
// items arm the run panel, the "Forward modelling" items run at once, and "Decimate
// data" thins the displayed line.
#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace orvex::eminv_qt {

// Adds the menu to the bar; the dialog it shows is owned by `owner`. The caller shows
// the menu while a survey database is open.
QMenu* add_em_modelling_menu(QMenuBar* bar, QWidget* owner);

}  // namespace orvex::eminv_qt
