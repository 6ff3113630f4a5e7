// The main window's "Output EMLayer inversion" item: the EM output window opens only
// over an open survey database whose [Inversion Control] holds a row.
#pragma once

namespace orvex::eminv {

// True when the window may open; false after "There are no control parameters defined".
bool em_output_window_may_open();

}  // namespace orvex::eminv
