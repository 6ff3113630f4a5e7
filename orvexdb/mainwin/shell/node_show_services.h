// Finding and showing the first node with readings, which the open and the program
// defaults do after their own work: the display's routines in the program, doubles in
// the tests that check what the open and the commands do around them.
#pragma once

#include "commands/survey_tree_services.h"
#include "mainwin/startup/startup_state.h"

#include <cstdint>
#include <functional>

namespace orvex::mainwin {

struct NodeShowServices {
  // The lowest survey-tree node whose NumData is above 0; -1 when none or the read fails.
  std::function<int32_t()> find_node_with_data;
  // Shows the node of that survey-tree handle; `defer` holds the redraw back.
  std::function<void(int32_t node, bool defer, int32_t& status)> display_node;
  // What the open settles the shown node through, as a click on it would.
  commands::SurveyTreeServices settle = commands::program_survey_tree_services();
  // Where the open records the database's folder and the recent list.
  StartupSettings settings = program_startup_settings();
};

// The display's own routines.
NodeShowServices program_node_show_services();

}  // namespace orvex::mainwin
