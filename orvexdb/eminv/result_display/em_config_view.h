// The fields of the EM inversion configuration window that the inversion result display
// fills for the current station. The window installs its implementation in the display
// state; until it does, the display leaves the window alone.
#pragma once

#include "display/display_controls.h"

#include <cstdint>
#include <string>
#include <vector>

namespace orvex::eminv {

// Text boxes of the window; the offsets have three boxes each (index 0 to 2).
enum class ConfigBox {
  Text_line,
  Text_station,
  Text_east,
  Text_north,
  Text_DTM,
  Text_HeliZ,
  Text_controlID,
  Text_modelID,
  Text_TXoffset,
  Text_RXoffset,
  Text_RX_error,
};

class EmConfigView {
 public:
  virtual ~EmConfigView() = default;
  // Shows the window modeless, loading it when it is not loaded.
  virtual void show() = 0;
  // Sets a box as the user would; the change handlers of the control and model boxes
  // look up their rows.
  virtual void set_text(ConfigBox box, int32_t index, const std::string& text) = 0;
  // Fills Combo_model_name with the entries (text, item data) and selects `index`.
  virtual void set_model_names(const std::vector<display::ListEntry>& entries, int32_t index) = 0;
  virtual void set_station_scroll_max(int32_t maximum) = 0;
  // Runs the scroll bar's change handler, which makes that plot point current.
  virtual void set_station_scroll_value(int32_t value) = 0;
  // The window's model grid from ModelStrip slot 2, and its decay-fit grid and graph.
  virtual void display_inversion_model() = 0;
  virtual void display_EM_decay() = 0;
};

}  // namespace orvex::eminv
