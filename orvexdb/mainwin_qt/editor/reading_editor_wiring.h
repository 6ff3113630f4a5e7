// Wires the reading editor's decay editing, profile-graph clicks and keyboard shortcuts
// to the main window: the graph events, the one-shot drag timer, the key preview and the
// status bar.
#pragma once

#include "display/editor/reading_editor_keys.h"

namespace orvex::mainwin_qt {

class DatabaseForm;

// Connects the window's repeat graphs to the editor and installs the drag timer and the
// key preview; both go with the window. keys: what the shortcuts run.
void wire_reading_editor(DatabaseForm& form, display::ReadingEditorKeyCommands keys);

}  // namespace orvex::mainwin_qt
