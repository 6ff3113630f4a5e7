#include "mainwin/node_commands/node_selection_dialog.h"

#include "base/text.h"
#include "db/survey_database.h"
#include "processing/nodes/node_tree.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"
#include "util/util_state.h"

#include "dao/dao.h"

namespace orvex::mainwin {

namespace {

std::string upper_trimmed(const std::string& s) {
  return kestrine::base::ascii_upper(kestrine::text::trim_white_space(s));
}

bool holds_readings(int32_t node) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.open || node < 1) return false;
  kestrine::dao::Recordset rs = survey.database.OpenRecordset(
      "SELECT TOP 1 ReadingID FROM [Readings Data Table] WHERE Owner = ?",
      kestrine::dao::RecordsetType::Snapshot, {kestrine::dao::Value(node)});
  return !rs.IsEOF();
}

}  // namespace

NodeSelectionDialog::NodeSelectionDialog(const SelectionTree& tree) : tree_(tree) {
  processing::processing_state().node_selection.selected_parent_index = -1;
}

void NodeSelectionDialog::node_click(int node) {
  processing::NodeSelection& s = processing::processing_state().node_selection;
  s.selected_parent_index = node;
  s.selected_parent_key = tree_.GetNodeKey(node);
}

bool NodeSelectionDialog::child_exists(int parent, const std::string& upper_name) const {
  if (tree_.NodeChildren(parent) <= 0) return false;
  const int first = tree_.NodeChild(parent);
  const int last = tree_.NodeLastSibling(first);
  for (int child = first; child > 0; child = tree_.NodeNextSibling(child)) {
    if (upper_trimmed(tree_.NodeText(child)) == upper_name) return true;
    if (child == last) break;
  }
  return false;
}

bool NodeSelectionDialog::done() {
  processing::NodeSelection& s = processing::processing_state().node_selection;
  if (s.selected_parent_index < 0) {
    kestrine::prompt::message_box("You must select the parent node");
    return false;
  }
  // Readings go into line nodes of their own below the chosen node: a line node, which
  // holds readings itself, is no parent for them or for other nodes.
  if (holds_readings(processing::node_id_of_key(s.selected_parent_key))) {
    kestrine::prompt::message_box(
        "The node " + kestrine::text::trim_white_space(tree_.NodeText(s.selected_parent_index)) +
        " holds readings: choose the node its lines are filed under");
    return false;
  }
  const std::string name = kestrine::text::trim_white_space(new_child_text);
  const std::string description = kestrine::text::trim_white_space(description_text);
  if (!name.empty()) {
    if (child_exists(s.selected_parent_index, kestrine::base::ascii_upper(name))) {
      kestrine::prompt::message_box("The specified child node already exists");
      return false;
    }
    if (description.empty()) {
      kestrine::prompt::message_box("You must supply a description for the new node");
      return false;
    }
  }
  s.new_node_name = name;
  s.new_node_description = description;
  // The use boxes are hidden and ticked.
  s.new_node_use_data = 1;
  s.new_node_use_res = 1;
  s.new_node_use_ip = 1;
  util::util_state().dialog_cancelled = 0;
  closed_ = true;
  return true;
}

void NodeSelectionDialog::cancel() {
  util::util_state().dialog_cancelled = -1;
  closed_ = true;
}

}  // namespace orvex::mainwin
