// What the import window asks of other areas and of its own form: the modal dialogs it
// opens and the main window's caption. The main window installs them at start-up; a call
// that finds its slot empty throws (installed()), so a missing form is never taken for a
// cancelled dialog or an empty answer.
#pragma once

#include "base/installed_slot.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::import {

struct ImportWindowServices {
  // The data-units dialog: the two list positions (current, Vp) come in as the
  // preselection and go out as the choice; false when it was cancelled.
  std::function<bool(int32_t& current_units, int32_t& vp_units)> ask_data_units;
  // The Geosoft data-definitions and ELREC binary-coordinates dialogs.
  std::function<void()> show_geosoft_definitions;
  std::function<void()> show_elrec_coordinates;
  // The point-transform dialog over geometry_state().dialog_transform.
  std::function<void()> show_point_transform;
  // The main window's caption.
  std::function<void(const std::string& caption)> set_main_caption;
};

ImportWindowServices& import_window_services();

using kestrine::base::installed;
void reset_import_window_services();

}  // namespace orvex::import
