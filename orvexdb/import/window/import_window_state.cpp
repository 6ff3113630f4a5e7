#include "import/window/import_window_state.h"

namespace orvex::import {

namespace {
ImportWindowState g_import_window_state;
}  // namespace

ImportWindowState& import_window_state() { return g_import_window_state; }

void reset_import_window_state() { g_import_window_state = ImportWindowState{}; }

}  // namespace orvex::import
