#include "processing/nodes/node_creation.h"

#include "db/survey_database.h"
#include "processing/nodes/node_tree.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/numbers/number_text.h"
#include "util/util_state.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "base/installed_slot.h"

namespace orvex::processing {

namespace dao = kestrine::dao;

float node_line_number(const std::string& name) {
  if (name.size() < 4 || kestrine::text::ascii_upper_case(name.substr(0, 4)) != "LINE") return 0;
  return static_cast<float>(
      util::parse_coordinate_value(kestrine::text::trim_blanks(std::string_view(name).substr(4))));
}

int32_t select_or_create_node(int32_t require_new_child) {
  NodeSelection& dialog = processing_state().node_selection;
  util::util_state().dialog_cancelled = -1;
  kestrine::base::installed(dialog.show_dialog, "The node-selection dialog")();
  if (util::util_state().dialog_cancelled != 0) return -1;
  if (require_new_child == 1 && dialog.new_node_name.empty()) return -1;

  const int32_t parent = node_id_of_key(dialog.selected_parent_key);
  dao::Recordset& structure = db::survey_database().structure.rs;
  if (dialog.new_node_name.empty()) {
    structure.FindFirst("ID = ?", {dao::Value(parent)});
    return parent;
  }
  // The typed name is a bound value: any text is compared literally.
  structure.FindFirst("Name = ? AND Owner = ?",
                      {dao::Value(dialog.new_node_name), dao::Value(parent)});
  if (structure.NoMatch()) {
    structure.AddNew();
    structure.Fields("Name") = dao::Value(dialog.new_node_name);
    structure.Fields("Description") = dao::Value(dialog.new_node_description);
    structure.Fields("LineNumber") = dao::Value(node_line_number(dialog.new_node_name));
    structure.Fields("Owner") = dao::Value(parent);
    structure.Fields("NumChildren") = dao::Value(0);
    structure.Fields("NumData") = dao::Value(0);
    structure.Fields("UseData") = dao::Value(dialog.new_node_use_data == 1);
    structure.Fields("UseRes") = dao::Value(dialog.new_node_use_res == 1);
    structure.Fields("UseIP") = dao::Value(dialog.new_node_use_ip == 1);
    structure.Fields("Validated") = dao::Value(0);
    structure.Fields("Revised") = dao::Value::date(dao::now_serial());
    structure.Update();
    structure.SetBookmark(structure.LastModified());
  }
  const int32_t id = structure.Fields("ID").value().as_long();
  view::view_state().current_node = -1;
  return id;
}

}  // namespace orvex::processing
