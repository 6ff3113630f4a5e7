#include "mainwin/panels/node_panel.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "display/updating_scope.h"
#include "processing/nodes/node_tree.h"
#include "view/view_state.h"

#include "dao/dao.h"
#include "errors/error_report.h"
#include "text/text_basics.h"

#include <exception>
#include <functional>
#include <string>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;

// Description holds at most this many characters; longer input is cut.
constexpr size_t kDescriptionLimit = 255;

// Edits the row of the node on display and saves it with a new Revised. False when
// there is no node on display or its row is gone; a failed save is shown.
bool write_node_row(const std::function<void(dao::Recordset&)>& change) {
  const view::ViewState& s = view::view_state();
  const processing::NodeTree* tree = display::node_display_state().tree;
  if (!tree || s.current_node < 1 || s.current_node > tree->NodeCount()) return false;
  const int32_t id = processing::node_id_of_key(tree->GetNodeKey(s.current_node));
  db::SurveyDatabase& survey = db::survey_database();
  try {
    if (!survey.structure.open)
      db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
    dao::Recordset& row = survey.structure.rs;
    row.FindFirst("ID = ?", {dao::Value(id)});
    if (row.NoMatch()) return false;
    dao::RowEdit edit(row, dao::EditMode::Edit);
    change(row);
    row.Fields("Revised") = dao::Value::date(dao::now_serial());
    edit.update();
    return true;
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while saving the node details: ", e);
    return false;
  }
}

}  // namespace

void use_data_clicked(int32_t k) {
  if (k < 0 || k > 5) return;
  display::DisplayState& s = display::display_state();
  if (s.display_updating) return;
  display::UpdatingScope updating;
  auto& boxes = display::display_controls().Check_use_data;
  const bool v = boxes[static_cast<size_t>(k)];
  const int32_t flag = k % 3;
  if (flag == 0)
    for (int32_t other : {1, 2, 4, 5}) boxes[static_cast<size_t>(other)] = v;
  boxes[static_cast<size_t>(k < 3 ? k + 3 : k - 3)] = v;
  write_node_row([&](dao::Recordset& row) {
    if (flag == 0) {
      row.Fields("UseData") = dao::Value(v);
      row.Fields("UseRes") = dao::Value(v);
      row.Fields("UseIP") = dao::Value(v);
    } else {
      row.Fields(flag == 1 ? "UseRes" : "UseIP") = dao::Value(v);
    }
  });
}

void validated_clicked() {
  if (display::display_state().display_updating) return;
  const int32_t state = display::display_controls().Check_validated;
  write_node_row([&](dao::Recordset& row) { row.Fields("Validated") = dao::Value(state); });
}

void validate_line_clicked() {
  if (display::display_state().display_updating) return;
  if (!write_node_row([](dao::Recordset& row) { row.Fields("Validated") = dao::Value(1); })) return;
  display::UpdatingScope updating;
  display::display_controls().Check_validated = 1;
}

void description_changed() {
  if (display::display_state().display_updating) return;
  // The limit counts letters: a cut inside one would leave half of it.
  const std::string text{kestrine::text::first_chars(
      kestrine::text::trim_blanks(display::display_controls().Text_description),
      kDescriptionLimit)};
  const view::ViewState& s = view::view_state();
  const processing::NodeTree* tree = display::node_display_state().tree;
  if (!tree || s.current_node < 1 || s.current_node > tree->NodeCount()) return;
  db::SurveyDatabase& survey = db::survey_database();
  std::string stored;
  try {
    if (!survey.structure.open)
      db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
    const int32_t id = processing::node_id_of_key(tree->GetNodeKey(s.current_node));
    survey.structure.rs.FindFirst("ID = ?", {dao::Value(id)});
    if (survey.structure.rs.NoMatch()) return;
    const dao::Value value = survey.structure.rs.Fields("Description").value();
    if (!value.is_null()) stored = value.as_text();
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while saving the node details: ", e);
    return;
  }
  if (text == stored) return;
  write_node_row([&](dao::Recordset& row) { row.Fields("Description") = dao::Value(text); });
}

}  // namespace orvex::mainwin
