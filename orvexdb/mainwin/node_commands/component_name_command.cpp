#include "mainwin/node_commands/component_name_command.h"

#include "commands/node_command_support.h"
#include "text/text_basics.h"
#include "thresholds/flag_assignment.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string>

namespace orvex::mainwin {

void menu_set_component_name(const commands::SurveyTreeServices& services) {
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || commands::survey_tree_busy() || display.current_node <= 0)
    return;
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter the new Component name", "Change the Component Name");
  const std::string name = kestrine::text::trim_c_space(answer.value_or(""));
  if (name.empty()) return;
  if (!commands::end_working_copy()) return;
  const int32_t node = display.current_node;
  bool done = true;
  try {
    kestrine::progress::BusyScope busy;
    // Every reading of the subtree gets the name, whatever the display shows.
    display.display_where_clause.clear();
    thresholds::assign_node_flags(node, 1, "Component", name);
  } catch (const std::exception& e) {
    // The assignment has rolled back: no reading holds the new name.
    kestrine::errors::show_error("An error occurred while modifying the data: ", e);
    done = false;
  }
  display.current_node = -1;
  int32_t status = 0;
  services.display_node(node, false, status);
  if (done) kestrine::prompt::message_box("The Component Name has been specified");
}

}  // namespace orvex::mainwin
