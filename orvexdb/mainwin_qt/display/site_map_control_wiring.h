// Connects the site map's zoom bar, centre bars and "Reset" button of the main window to
// their handlers.
#pragma once

class QLineEdit;
class QPushButton;
class QScrollBar;

namespace orvex::mainwin_qt {

// Any control may be missing; the bars get their fixed ranges (zoom -5 to 5, centres -10
// to 10).
void wire_site_map_controls(QScrollBar* zoom, QScrollBar* x_centre, QScrollBar* y_centre,
                            QPushButton* reset);

// Text_dot_size: the user's edits set the dot size of the pseudosection display.
void wire_dot_size_box(QLineEdit* box);

}  // namespace orvex::mainwin_qt
