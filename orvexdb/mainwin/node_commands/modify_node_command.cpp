#include "mainwin/node_commands/modify_node_command.h"

#include "commands/edit_field_table.h"
#include "commands/node_command_support.h"
#include "commands/node_commands_state.h"
#include "commands/node_recalculation.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "dbmaint/fixes/line_labels.h"
#include "display/display_controls.h"
#include "display/node/node_display_state.h"
#include "mainwin/node_commands/dipole_summing_command.h"
#include "mainwin/node_commands/modify_node_actions.h"
#include "processing/processing_state.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "base/text.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <cctype>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::message_box;

constexpr const char* kModifyFailed = "An error occurred while modifying the data: ";

// What the item's input gave: the label or number, a fixed electrode's station, the C1
// or P1 half of the fixed-electrode items and the file that limits them.
struct ModifyInput {
  std::string newline;
  double newlineN = 0;
  double stn = 0;
  bool second_half = false;
  std::string label2;
  double number2 = 0;
  double stn2 = 0;
  int32_t file_id = -1;
};

std::string trimmed_upper(std::string_view text) {
  return kestrine::base::ascii_upper(kestrine::base::trim_white(text));
}

// False after the refusal was shown.
bool check_label(std::string_view text, bool drop_leading, double& number, const char* no_suffix,
                 const char* not_numeric) {
  switch (dbmaint::read_line_label(text, drop_leading, number)) {
    case dbmaint::LabelFault::no_suffix:
      message_box(no_suffix);
      return false;
    case dbmaint::LabelFault::not_numeric:
      message_box(not_numeric);
      return false;
    case dbmaint::LabelFault::none:
      return true;
  }
  return false;
}

// A number field of the dialog: its text read with a point, else the value it holds.
double dialog_number(size_t field) {
  const commands::EditFieldTable& t = commands::edit_field_table();
  if (auto v = dao::parse_number(t.edit_field_text[field])) return *v;
  return t.edit_field_value[field];
}

void describe_field(size_t i, int32_t type, const std::string& label, const std::string& info,
                    std::string text, bool blank) {
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_field_type[i] = type;
  t.edit_field_label[i] = label;
  t.edit_field_info[i] = info;
  t.edit_field_text[i] = std::move(text);
  t.edit_field_value[i] = 0;
  t.edit_field_min[i] = t.edit_field_max[i] = -99999;
  t.edit_field_allow_blank[i] = blank ? 1 : 0;
}

// The fixed-electrode dialog of items 10 and 19; false when cancelled or refused.
bool ask_fixed_electrodes(bool tx, ModifyInput& in) {
  const display::ListControl& files = display::display_controls().Combo_file_list;
  const bool file_field = files.count() > 1;
  const std::string what = tx ? "Tx" : "Rx";
  const std::string far = tx ? "C2" : "P2", near = tx ? "C1" : "P1";
  const std::string help_line =
      "Specify the line number of the remote (should have the same suffix as the " + what +
      " line number for the moving electrode)";
  const std::string help_station = "Set the along-line coordinate for the electrode";
  commands::EditFieldTable& t = commands::edit_field_table();
  t.edit_dialog_title = tx ? "Remote Tx Electrode Location" : "Remote Rx Electrode Location";
  t.edit_field_count = file_field ? 5 : 4;
  describe_field(0, 1, what + " Line Number for " + far + " electrode", help_line, "", false);
  describe_field(1, 0, what + " Station for " + far + " electrode", help_station, "0", false);
  describe_field(2, 1, what + " Line Number for " + near + " electrode", help_line, "", true);
  describe_field(3, 0, what + " Station for " + near + " electrode", help_station, "0", true);
  if (file_field) {
    std::string items;
    for (int32_t i = 0; i < files.count(); ++i)
      items += (i == 0 ? "*" : "") + files.entry(i).text + (i + 1 < files.count() ? "&" : "");
    describe_field(4, 2, "File Name", "Select which files this operation is to be applied to",
                   items, false);
  }
  util::UtilState& u = util::util_state();
  u.dialog_mode = 0;
  u.dialog_cancelled = 0;
  commands::show_edit_data_dialog();
  if (u.dialog_cancelled == -1) return false;

  const std::string near_label = trimmed_upper(t.edit_field_text[2]);
  if (!near_label.empty()) {
    const std::string lead = tx ? "The C1 Tx line number must " : "The P1 Rx line number must ";
    if (!check_label(near_label, false, in.number2, (lead + "end with N,S,E or W").c_str(),
                     (lead + "be numeric").c_str()))
      return false;
    in.second_half = true;
    in.label2 = near_label;
    in.stn2 = dialog_number(3);
  }
  in.newline = trimmed_upper(t.edit_field_text[0]);
  // The system's own wording of the P2 refusal.
  const char* no_suffix = tx ? "The C2 Tx line number must end with N,S,E or W"
                             : "The P2 Px line number must end with N,S,E or W";
  const char* not_numeric =
      tx ? "The C2 Tx line number must be numeric" : "The P2 Rx line number must be numeric";
  if (!check_label(in.newline, false, in.newlineN, no_suffix, not_numeric)) return false;
  in.stn = dialog_number(1);
  if (file_field) {
    const int32_t chosen = static_cast<int32_t>(t.edit_field_value[4]);
    if (chosen > 0 && chosen < files.count())
      in.file_id = static_cast<int32_t>(files.entry(chosen).data);
  }
  return true;
}

// A typed number with a point; false after the refusal was shown.
bool check_number(const std::string& answer, const char* not_numeric, double& value) {
  const std::optional<double> v = dao::parse_number(answer);
  if (!v) {
    message_box(not_numeric);
    return false;
  }
  value = *v;
  return true;
}

// Step 3 to 5 of the command: the input of the item, checked. False ends the command.
bool ask_input(int16_t Index, const std::string& node_name, ModifyInput& in) {
  using namespace modify_item;
  const ModifyItem& item = kModifyItems[static_cast<size_t>(Index)];
  if (Index == FixedTx || Index == FixedRx) return ask_fixed_electrodes(Index == FixedTx, in);
  if (item.prompt == nullptr) return true;
  const std::optional<std::string> answer =
      kestrine::prompt::input_box(item.prompt, item.title, Index == DisplayLine ? node_name : "");
  const std::string text = answer.value_or("");
  if (text.empty() && Index <= FixedTx) return false;
  switch (Index) {
    case DisplayLine:
      in.newline = text;
      return check_label(text, true, in.newlineN, "The line number must end with N,S,E or W",
                         "The line number must be numeric");
    case Shift:
      return check_number(text, "The shift value must be numeric", in.newlineN);
    case Elevations:
      return check_number(text, "The elevation must be numeric", in.newlineN);
    case DipoleSpacing:
      if (!check_number(text, "The Dipole value must be numeric", in.newlineN)) return false;
      if (!(in.newlineN > 0)) {
        message_box("The Dipole value must be positive");
        return false;
      }
      return true;
    default:
      in.newline = trimmed_upper(text);
      return check_label(in.newline, false, in.newlineN, "The line number must end with N,S,E or W",
                         "The line number must be numeric");
  }
}

// The direct children of the tree node, first to last; grandchildren are not visited.
std::vector<int32_t> direct_children(const commands::SurveyTreeView& tree, int32_t node) {
  std::vector<int32_t> children;
  if (tree.NodeChildren(node) < 1) return children;
  const int32_t first = tree.NodeFirstSibling(tree.NodeChild(node));
  const int32_t last = tree.NodeLastSibling(first);
  for (int32_t child = first; child > 0; child = tree.NodeNextSibling(child)) {
    children.push_back(child);
    if (child == last) break;
  }
  return children;
}

void apply_to_node(int16_t Index, int32_t id, const ModifyInput& in) {
  const view::ViewState& d = view::view_state();
  apply_modify_node_action(Index, id, in.newline, in.newlineN, in.stn, in.file_id,
                           d.selected_tx_lines[0], d.selected_rx_lines[0]);
  if (in.second_half)
    apply_modify_node_action(static_cast<int16_t>(-Index), id, in.label2, in.number2, in.stn2,
                             in.file_id);
}

// The end of the command: the tree loaded again and the node shown afresh, alone
// highlighted.
void show_node_again(int32_t node, const commands::NodeCommandServices& services) {
  int32_t status = 0;
  display::NodeDisplayServices& display_services = display::node_display_state().services;
  if (display_services.load_survey_tree) display_services.load_survey_tree(status);
  commands::reopen_shared_recordsets();
  processing::processing_state().site_map.data.is_valid = 0;
  services.redisplay_node(node);
  if (display_services.highlight_node) display_services.highlight_node(node);
}

}  // namespace

void menu_modify_node(int32_t Index, const commands::NodeCommandServices& services) {
  using namespace modify_item;
  if (Index < 0 || Index >= static_cast<int32_t>(kModifyItems.size())) return;
  if (Index == DipoleSumming) {
    menu_dipole_summing(services);
    return;
  }
  view::ViewState& display = view::view_state();
  if (util::util_state().program_busy || commands::survey_tree_busy() || display.current_node < 1)
    return;
  const commands::SurveyTreeView* tree = commands::node_commands_state().tree;
  if (tree == nullptr) return;
  const int16_t item = static_cast<int16_t>(Index);
  const int32_t node = display.current_node;
  dao::Database& db = db::survey_database().database;
  std::string node_name;
  int32_t nown = 0;
  try {
    nown = commands::tree_node_id(*tree, node);
    auto rs = db.OpenRecordset("SELECT Name FROM [Survey Structure] WHERE ID = ?",
                               dao::RecordsetType::Snapshot, {dao::Value(nown)});
    if (rs.IsEOF()) {
      message_box("The currently selected database node could not be located");
      return;
    }
    const dao::Value name = rs.Fields(0).value();
    node_name = name.is_null() ? "" : name.as_text();
  } catch (const std::exception& e) {
    kestrine::errors::show_error(kModifyFailed, e);
    return;
  }

  ModifyInput in;
  if (!ask_input(item, node_name, in)) return;
  const bool children =
      Index != DisplayLine && tree->NodeChildren(node) >= 1 &&
      message_box("Do you want this change applied to all child nodes?", {},
                  kestrine::prompt::Buttons::YesNo) == kestrine::prompt::Answer::Yes;

  bool done = false;
  if (Index == DisplayLine) {
    // The tree's name of the node only: no reading changes.
    done = commands::run_in_transaction(kModifyFailed, [&](dao::Database& database) {
      kestrine::dao::layer_state().current_sql =
          "UPDATE [Survey Structure] SET Name = " + dbmaint::sql_text(in.newline) +
          ", LineNumber = " + dbmaint::statement_number(in.newlineN) +
          " WHERE ID = " + std::to_string(nown);
      database.Execute("UPDATE [Survey Structure] SET Name = ?, LineNumber = ? WHERE ID = ?",
                       {dao::Value(in.newline), dao::Value(in.newlineN), dao::Value(nown)});
      commands::stamp_node_revised(nown);
    });
  } else {
    if (!commands::end_working_copy()) return;
    kestrine::progress::BusyScope busy;
    done = commands::run_in_transaction(kModifyFailed, [&](dao::Database&) {
      apply_to_node(item, nown, in);
      if (children)
        for (const int32_t child : direct_children(*tree, node))
          apply_to_node(item, commands::tree_node_id(*tree, child), in);
      db::append_audit_record("Readings Data Table", commands::audit_user(),
                              kModifyItems[static_cast<size_t>(Index)].caption);
      services.update_plot_points();
      // Every node whose readings changed is recomputed, whatever its check box shows.
      commands::recalculate_node_readings(
          *tree, node, commands::recalc_action::ResistivityLocal, "",
          children ? commands::NodeWalk::AllChildren : commands::NodeWalk::CheckedChildren);
    });
  }
  if (!done) {
    commands::reopen_shared_recordsets();
    // The working copy was ended: the node is shown again from its unchanged rows.
    if (Index != DisplayLine) services.reload_node(node);
    return;
  }
  show_node_again(node, services);
  message_box(kModifyItems[static_cast<size_t>(Index)].message);
}

}  // namespace orvex::mainwin
