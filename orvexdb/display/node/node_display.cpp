#include "display/node/node_display.h"

#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/upgrade/structure_upgrade.h"
#include "display/readings/display_load.h"
#include "display/display_refresh.h"
#include "display/display_state.h"
#include "display/selection/form_arrays.h"
#include "display/node/node_display_state.h"
#include "display/node/node_subtree.h"
#include "display/quiet_trace.h"
#include "display/selection/selection_handlers.h"
#include "display/selection/selection_lists.h"
#include "display/updating_scope.h"
#include "geometry/geometry_state.h"
#include "processing/processing_state.h"
#include "processing/site_map/site_map_data.h"
#include "processing/nodes/working_copy.h"
#include "view/view_state.h"

#include "dao/recordset/side_connection_reads.h"
#include "dao/dao.h"
#include "dao/layer_state.h"
#include "errors/error_report.h"

namespace orvex::display {

namespace {

using kestrine::dao::Recordset;
using kestrine::dao::RecordsetType;
using kestrine::dao::Value;

bool flag_of(const Value& v) { return !v.is_null() && v.as_bool(); }

// A count as the frame shows it: "0" for none.
std::string count_text_of(const Value& v) { return std::to_string(v.is_null() ? 0 : v.as_long()); }

// The count of the first row's Num, formatted "0"; "0" when there is no row.
std::string count_text(const std::string& sql) {
  kestrine::dao::layer_state().current_sql = sql;
  auto rs = db::survey_database().database.OpenRecordset(sql, RecordsetType::Dynaset);
  return rs.IsEOF() ? "0" : count_text_of(rs.Fields("Num").value());
}

// The node's row in the structure recordset, which stays on it for the frame's handlers.
bool find_node_row(int32_t node_id) {
  db::SurveyDatabase& survey = db::survey_database();
  if (!survey.structure.open)
    db::open_table_recordset(survey, survey.structure, "SELECT * FROM [Survey Structure]");
  survey.structure.rs.FindFirst("ID = " + std::to_string(node_id));
  return !survey.structure.rs.NoMatch();
}

void fill_node_frame(Recordset& row) {
  DisplayControls& c = display_controls();
  UpdatingScope updating;
  const Value description = row.Fields("Description").value();
  c.Text_description = description.is_null() ? "" : description.as_text();
  const bool use_data = flag_of(row.Fields("UseData").value());
  const bool use_res = flag_of(row.Fields("UseRes").value());
  const bool use_ip = flag_of(row.Fields("UseIP").value());
  c.Check_use_data = {use_data, use_res, use_ip, use_data, use_res, use_ip};
  const Value revised = row.Fields("Revised").value();
  if (revised.is_null()) {
    c.Text_revised.clear();
  } else {
    const std::string literal = dbmaint::jet_date_literal(revised.as_double());
    c.Text_revised = literal.substr(1, literal.size() - 2);
  }
  const Value validated = row.Fields("Validated").value();
  c.Check_validated = validated.is_null() ? 0 : validated.as_long();
}

void set_panels_and_view(int32_t num_data) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  DisplayControls& c = display_controls();
  for (int32_t i = 0; i < s.panel_count && i < static_cast<int32_t>(c.panels.size()); ++i)
    c.panels[static_cast<size_t>(i)]->set_enabled(num_data > 0);
  if (num_data > 0 && c.Combo_view.index() >= 1) return;
  if (num_data > 0) {
    c.Frame_plan_display_visible = true;
    c.Frame_data_display_visible = false;
    c.Splitter_plot_display_visible = false;
  }
  if (c.Combo_view.count() > 0) c.Combo_view.select(0);
  v.display_view = std::max(0, c.Combo_view.index());
}

NodeQueries queries_of_node(int32_t node_index) {
  const processing::NodeTree* tree = node_display_state().tree;
  std::string ids;
  int32_t subtree = 1;
  if (node_index > 1 && tree) ids = collect_child_node_ids(*tree, node_index, subtree);
  return node_queries(node_index, ids, subtree);
}

// The frame's counts and file list read on a side connection while the node's readings
// load, where their rows may stand for the survey connection's
// (dao/recordset/side_connection_reads.h): three passes over a working copy of 100,000 readings
// take the window's thread a tenth of a second.
kestrine::dao::SideConnectionReads counts_read_aside(const NodeQueries& q) {
  return kestrine::dao::SideConnectionReads(db::survey_database().database,
                                            {q.count, q.skipped, q.files});
}

std::string count_of(const kestrine::dao::SideConnectionReads::Rows& rows) {
  return rows.empty() || rows.front().empty() ? "0" : count_text_of(rows.front().front());
}

void add_file_entry(DisplayControls& c, const Value& name) {
  const size_t i = c.TreeView_filelist.size();
  c.TreeView_filelist.push_back({"ID_" + std::to_string(i), name.is_null() ? "" : name.as_text()});
  node_display_state().last_added_node = static_cast<int32_t>(c.TreeView_filelist.size());
}

void fill_counts_and_files(const NodeQueries& queries, bool has_row,
                           kestrine::dao::SideConnectionReads* aside = nullptr) {
  DisplayControls& c = display_controls();
  c.Text_num_data = "0";
  c.Text_NumSkipped = "0";
  c.TreeView_filelist.clear();
  // Without its row the node has no working copy; [CurReading] would be another node's.
  if (queries.one_node && !has_row) return;
  if (aside != nullptr) {
    if (const auto read = aside->take(); read && read->size() == 3) {
      c.Text_num_data = count_of((*read)[0]);
      c.Text_NumSkipped = count_of((*read)[1]);
      for (const std::vector<Value>& row : (*read)[2]) add_file_entry(c, row.at(0));
      kestrine::dao::layer_state().current_sql = queries.files;
      return;
    }
  }
  c.Text_num_data = count_text(queries.count);
  c.Text_NumSkipped = count_text(queries.skipped);
  kestrine::dao::layer_state().current_sql = queries.files;
  auto rs = db::survey_database().database.OpenRecordset(queries.files, RecordsetType::Dynaset);
  for (; !rs.IsEOF(); rs.MoveNext()) add_file_entry(c, rs.Fields("SurveyFile").value());
}

void show_node(int32_t node_index, bool caller_refreshes, int32_t& status,
               const DisplayRedraw& redraw) {
  view::ViewState& s = view::view_state();
  DisplayControls& c = display_controls();
  const processing::NodeTree* tree = node_display_state().tree;
  s.display_reading_count = 0;
  c.Text_data_count.clear();
  s.plot_point_count = s.level_count = s.current_repeat = s.repeat_count = 0;
  s.current_node = node_index;
  clear_form_arrays();
  const int32_t node_id = tree ? processing::node_id_of_key(tree->GetNodeKey(node_index)) : 0;
  if (!find_node_row(node_id)) {
    // No row: nothing of another node may show as this one's.
    c.Text_description.clear();
    c.Check_use_data.fill(true);
    fill_counts_and_files(queries_of_node(node_index), false);
  } else {
    Recordset& row = db::survey_database().structure.rs;
    fill_node_frame(row);
    const Value readings = row.Fields("NumData").value();
    prepare_display_records(readings.is_null() ? 0 : readings.as_long());
    processing::create_current_reading_table(node_id);
    const NodeQueries queries = queries_of_node(node_index);
    kestrine::dao::SideConnectionReads counts = counts_read_aside(queries);
    load_form_arrays_from_currently_selected_node(caller_refreshes, status, redraw);
    const Value num_data = db::survey_database().structure.rs.Fields("NumData").value();
    set_panels_and_view(num_data.is_null() ? 0 : num_data.as_long());
    fill_counts_and_files(queries, true, &counts);
  }
  if (c.Combo_coordinates.index() < 0 && c.Combo_coordinates.count() > 0) {
    UpdatingScope updating;
    c.Combo_coordinates.select(0);
    s.display_coordinates = c.Combo_coordinates.index();
  }
  if (tree)
    processing::initialise_site_map_data_when_shown(*tree, std::max(0, c.Combo_coordinates.index()),
                                                    0, geometry::geometry_state().survey_transform);
}

}  // namespace

NodeQueries node_queries(int32_t node_index, const std::string& ids, int32_t count) {
  NodeQueries q;
  q.one_node = node_index > 1 && count == 1;
  const std::string filter = node_index > 1 ? owner_filter(ids, count) : "";
  if (q.one_node) {
    q.count = "Select Count(ReadingID) as Num FROM [CurReading];";
    q.skipped = "Select Count(ReadingID) as Num FROM [CurReading] WHERE UseReading = No;";
    q.files =
        "SELECT DISTINCT SurveyFile FROM [Survey Data Files] INNER JOIN [CurReading] ON [Survey "
        "Data Files].ID = [CurReading].SurveyFileID ";
    return q;
  }
  q.count = "Select Count(ReadingID) as Num FROM [Readings Data Table]" +
            (filter.empty() ? "" : " WHERE " + filter);
  q.skipped = "Select Count(ReadingID) as Num FROM [Readings Data Table] WHERE UseReading = No" +
              (filter.empty() ? "" : " AND " + filter);
  q.files = "SELECT DISTINCT SurveyFile FROM [Survey Data Files]";
  if (!filter.empty())
    q.files +=
        " INNER JOIN [Readings Data Table] ON [Survey Data Files].ID = [Readings Data "
        "Table].SurveyFileID  WHERE [Readings Data Table]." +
        filter;
  return q;
}

void initialise_display_controls() {
  DisplayControls& c = display_controls();
  if (c.Combo_view.count() == 0)
    for (const char* view : {"Plan", "Decay", "Data"}) c.Combo_view.add(view);
  if (c.Combo_coordinates.count() == 0)
    for (const char* mode : {"Local Grid", "Map coordinates"}) c.Combo_coordinates.add(mode);
  if (c.Combo_cr_plot.count() == 0)
    for (const char* kind : {"Spectral", "Phase", "Magnitude", "Real", "Imaginary", "AppRho"})
      c.Combo_cr_plot.add(kind);
  if (c.Combo_display_diagonal.count() == 0) {
    for (const char* mode : {"Same Tx", "Same Rx", "Same Tx/Rx", "None"})
      c.Combo_display_diagonal.add(mode);
    // The list shows the highlight in force; choosing it again redraws nothing.
    const int32_t mode = view::view_state().diagonal_highlight_mode;
    if (mode >= 0 && mode < c.Combo_display_diagonal.count()) c.Combo_display_diagonal.select(mode);
  }
}

void display_data_for_node_on_form(int32_t node_index, bool caller_refreshes, int32_t& status,
                                   const DisplayRedraw& redraw) {
  DisplayState& s = display_state();
  view::ViewState& v = view::view_state();
  if (node_index == v.current_node || s.node_display_busy) return;
  s.node_display_busy = true;
  {
    QuietTrace trace("display_data_for_node_on_form");
    try {
      show_node(node_index, caller_refreshes, status, redraw);
      drop_prepared_display_records();
    } catch (const std::exception& error) {
      drop_prepared_display_records();
      kestrine::errors::show_error(
          "An error occurred while displaying the database information for the current node: ",
          error);
      s.node_display_busy = false;
      return;
    }
  }
  s.node_display_busy = false;
  if (!caller_refreshes) redraw.refresh_database_display(true);
}

int32_t displayed_node_id() {
  const processing::NodeTree* tree = node_display_state().tree;
  const int32_t node = view::view_state().current_node;
  if (tree == nullptr || node < 1 || node > tree->NodeCount()) return 0;
  return processing::node_id_of_key(tree->GetNodeKey(node));
}

}  // namespace orvex::display
