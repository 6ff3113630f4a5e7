// What the import window shows and the driver writes into while it reads (the readers
// through the driver's reader display): the text pane, the count box, the "Skip = 1"
// box, whether the database grid shows, and the readings imported since the window
// loaded; with the main window's survey tree, which an import that made a new node
// reloads.
#pragma once

#include "dbmaint/survey/survey_tree_control.h"
#include "import/window/import_window_controls.h"

#include <cstdint>
#include <string>

namespace orvex::import {

struct ImportWindowState {
  std::string text_pane;          // Text_data_file
  std::string count_box;          // Text_num_input
  int32_t skip_value_is_one = 0;  // Check_skip_value_is_one: 0 clear, 1 ticked
  bool database_grid_visible = true;
  int32_t import_reading_total = 0;
  // The values of the window's other controls.
  ImportWindowControls controls = new_import_window_controls();
  // The main window's survey tree; installed by the main window, null without one.
  dbmaint::SurveyTreeControl* main_survey_tree = nullptr;
};

ImportWindowState& import_window_state();
void reset_import_window_state();

}  // namespace orvex::import
