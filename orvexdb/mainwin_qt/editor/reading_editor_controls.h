// Puts the reading editor's check boxes and decay-graph controls on the main window:
// the option boxes, null buttons and "Clear all edits" with the per-repeat strip beside
// the decay graph, and the use boxes of the current repeat in the repeat panel. Each
// redraw of the editor shows its state in them.
#pragma once

namespace orvex::mainwin_qt {

class DatabaseForm;

void install_reading_editor_controls(DatabaseForm& form);

}  // namespace orvex::mainwin_qt
