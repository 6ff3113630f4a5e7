// Returning the main window to its empty state, and emptying the program-wide arrays
// behind the reading editor's graphs and the decay display.
#pragma once

#include <string>

namespace orvex::processing {

// The controls of the main window that the reset touches. The window installs its
// implementation in the processing state; the core never sees a widget.
enum class FormControl {
  Picture_site_map,
  Grapher32_data,
  Grapher_res,
  Grapher_mx,
  Grapher_electrodes,
  Grid_station_values,
  qzGraph_inversion_RMS,
  qzGraph_EM_profile,
  Picture_EM_model,
  VScroll_EM_scale,
  Check_EM_inversion_config,
  Picture_database,
  Splitter_database,
};

class DatabaseForm {
 public:
  virtual ~DatabaseForm() = default;
  // Erases a picture's drawing.
  virtual void erase(FormControl picture) = 0;
  // Removes every series and drawing of a graph control.
  virtual void clear_all(FormControl graph) = 0;
  virtual void set_visible(FormControl control, bool visible) = 0;
  // Whether the control is shown; a form that cannot tell says hidden, so that what is
  // drawn on a control is never taken as shown.
  virtual bool is_visible(FormControl) const { return false; }
  // Clears every cell of the grid control.
  virtual void clear_cells(FormControl grid) = 0;
  // The caption of element 2 (current stage) or 3 (finished stage) of Label_program.
  virtual void set_program_label(int element, const std::string& caption) = 0;
  // Unloads the EM inversion configuration window.
  virtual void unload_em_inversion_config() = 0;
};

// Erases the site map, clears and shows the reading editor's graphs and grid, clears
// and hides the EM displays, unloads the EM inversion configuration window when it is
// open, shows the database picture, empties both progress captions and the stage name,
// hides the splitter and empties the display arrays.
void clear_database_form();

// Empties the Windows and Widths of the current window set (its NumWindows stays), the
// program-wide decay matrix and EM-coupling curve, and every array registered by the
// reading editor and the blob readers.
void reset_display_arrays();

}  // namespace orvex::processing
