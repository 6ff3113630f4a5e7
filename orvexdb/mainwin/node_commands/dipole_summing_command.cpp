#include "mainwin/node_commands/dipole_summing_command.h"

#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/readings/current_reading_dataset.h"
#include "db/db_helpers.h"
#include "import/import_state.h"
#include "processing/readings/dipole_summing.h"
#include "util/numbers/locale_numbers.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cmath>
#include <exception>
#include <sstream>
#include <stdexcept>

namespace orvex::mainwin {

std::optional<std::vector<float>> parse_summing_counts(const std::string& answer) {
  std::vector<float> counts;
  std::stringstream parts(answer);
  std::string part;
  while (std::getline(parts, part, ',')) {
    if (!util::is_numeric(part)) return std::nullopt;
    const double value = util::locale_number(part).value_or(0);
    if (!(value > 1)) return std::nullopt;
    counts.push_back(static_cast<float>(value));
  }
  if (counts.empty()) return std::nullopt;
  return counts;
}

void menu_dipole_summing(const commands::NodeCommandServices& services) {
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || display.current_node < 1) return;
  using kestrine::prompt::message_box;
  // Sums start from the smallest dipole: "All Dipoles" or the first size only.
  if (display.selected_rx_dipole_index >= 2) {
    message_box("The base dipole size must be selected");
    return;
  }
  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter the number of consecutive Dipoles to be summed (use comma to separate multiple "
      "values)",
      "Dipole spacing");
  if (!answer || answer->empty()) return;
  const std::optional<std::vector<float>> counts = parse_summing_counts(*answer);
  if (!counts) return;
  for (const float n : *counts)
    if (std::ceil(n) > processing::kMaxSummingLevels) {
      message_box("At most " + std::to_string(processing::kMaxSummingLevels) +
                  " consecutive dipoles can be summed");
      return;
    }
  commands::NodeCommandsState& s = commands::node_commands_state();
  const int32_t node = display.current_node;
  try {
    if (s.tree == nullptr) throw std::logic_error("The survey tree is not available");
    kestrine::progress::BusyScope busy;
    db::close_current_reading_dataset();
    s.summing_dipole_counts = *counts;
    s.sum_count = 0;
    // Summed readings are filed under the node itself.
    import::import_state().import_rx_dipole.Line.clear();
    commands::recalculate_node_readings(*s.tree, node, commands::recalc_action::DipoleSumming, "");
    db::append_audit_record("Readings Data Table", util::util_state().user_name, "Dipole summing");
    services.update_plot_points();
    services.update_node_data_counts();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while modifying the data: ", e);
    return;
  }
  services.reload_node(node);
  message_box("The number of dipole sums calculated: " + std::to_string(s.sum_count));
}

}  // namespace orvex::mainwin
