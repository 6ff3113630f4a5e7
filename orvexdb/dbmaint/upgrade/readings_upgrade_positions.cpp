#include "dbmaint/upgrade/readings_upgrade_positions.h"

#include "db/db_helpers.h"
#include "dbmaint/upgrade/upgrade_state.h"
#include "dbmaint/upgrade/upgrade_steps.h"
#include "geometry/pseudosection/pseudodepth.h"

#include <string>

namespace orvex::dbmaint {

namespace {

using kestrine::dao::JetType;
using kestrine::dao::Value;

constexpr std::string_view kReadings = "Readings Data Table";

// Older files kept no owner per reading: each reading is filed under a line node named
// for its receiver line, below the node of its survey type (ID SurveyType + 1).
void file_readings_under_line_nodes(kestrine::dao::Database& db) {
  kestrine::dao::Recordset pairs =
      db::open_kept(db, "Select DISTINCT RxLine,SurveyType FROM [Readings Data Table]");
  if (pairs.IsEOF()) return;
  kestrine::dao::Recordset nodes = db::open_kept(db, "SELECT * FROM [Survey Structure]");
  for (; !pairs.IsEOF(); pairs.MoveNext()) {
    const Value line = pairs.Fields("RxLine").value();
    const int32_t survey_type = pairs.Fields("SurveyType").value().as_long();
    const int32_t parent = survey_type + 1;
    const std::string name = "Line " + (line.is_null() ? std::string() : line.as_text());
    nodes.FindFirst("Owner = ? AND Name = ?", {Value(parent), Value(name)});
    if (nodes.NoMatch()) {
      nodes.AddNew();
      nodes.Fields("Name") = Value(name);
      nodes.Fields("Description") = Value(name);
      nodes.Fields("Owner") = Value(parent);
      nodes.Fields("NumChildren") = Value(0);
      nodes.Fields("NumData") = Value(0);
      nodes.Fields("UseData") = Value(true);
      nodes.Fields("UseRes") = Value(true);
      nodes.Fields("UseIP") = Value(true);
      nodes.Update();
      nodes.SetBookmark(nodes.LastModified());
    }
    const Value id = nodes.Fields("ID").value();
    // Readings without a receiver line go under the node named "Line " of their type,
    // rather than keeping no owner, which would make them orphans that the open deletes.
    if (line.is_null())
      execute_bound(db,
                    "UPDATE [Readings Data Table] SET Owner = ? WHERE IsNull(RxLine) AND "
                    "SurveyType = ?",
                    {id, Value(survey_type)});
    else
      execute_bound(
          db, "UPDATE [Readings Data Table] SET Owner = ? WHERE RxLine = ? AND SurveyType = ?",
          {id, line, Value(survey_type)});
  }
  pairs.Close();
  nodes.Close();
}

void recalc_all_pseudodepths(kestrine::dao::Database& db) { geometry::recalc_pseudodepth(db, ""); }

std::vector<NewColumn> doubles(std::initializer_list<std::string_view> names) {
  std::vector<NewColumn> columns;
  for (std::string_view n : names) columns.push_back({n, JetType::Double});
  return columns;
}

struct PositionStep {
  ColumnStep step;
  bool needs_plot_points = false;
};

std::vector<PositionStep> position_steps() {
  std::vector<NewColumn> owner{
      {"Owner", JetType::Long}, {"UseRes", JetType::Boolean}, {"UseIP", JetType::Boolean}};
  for (const NewColumn& c : doubles(
           {"C1X", "C1Y", "C1Z", "C2X", "C2Y", "C2Z", "P1X", "P1Y", "P1Z", "P2X", "P2Y", "P2Z"}))
    owner.push_back(c);
  return {
      {{"Owner",
        owner,
        {// The resistivity and IP flags start as the reading's own flag, so that a
         // reading the user rejected stays rejected.
         "UPDATE [Readings Data Table] SET UseRes = UseReading, UseIP = UseReading",
         "UPDATE [Readings Data Table] SET C1X = C1, C2X = C2, P1X = P1, P2X = P2",
         "UPDATE [Readings Data Table] SET C1Y= TxLineNumber, C2Y = TxLineNumber, P1Y = "
         "RxLineNumber, P2Y = RxLineNumber",
         "UPDATE [Readings Data Table] SET C1Z = -1e32, C2Z = -1e32, P1Z = -1e32, P2Z = -1e32"},
        file_readings_under_line_nodes},
       false},
      {{"PlotPointX", doubles({"PlotPointX", "PlotPointY"}), {}}, true},
      {{"MapPlotPointZ", doubles({"MapPlotPointZ"}), {}}, true},
      {{"Dipole",
        {{"Dipole", JetType::Single}},
        {"UPDATE [Readings Data Table] SET Dipole = RxDipole"}},
       false},
      {{"PseudoDepth", doubles({"PseudoDepth"}), {}, recalc_all_pseudodepths}, false},
      {{"ApparentResistivityError",
        {{"ApparentResistivityError", JetType::Single},
         {"MxError", JetType::Single},
         {"EMC_apply", JetType::Long},
         {"EMC_nwind", JetType::Long},
         {"EMC_dt", JetType::Single},
         {"EMC_ha", JetType::Single},
         {"EMC_hb", JetType::Single},
         {"EMC_hc", JetType::Single}},
        {"UPDATE [Readings Data Table] SET ApparentResistivityError = -1",
         "UPDATE [Readings Data Table] SET MxError = -1",
         "UPDATE [Readings Data Table] SET EMC_apply = 1, EMC_nwind = 0, EMC_dt = 0, EMC_ha = 0, "
         "EMC_hb = 0, EMC_hc = 0"}},
       false},
      {{"Gain", {{"Gain", JetType::Single}}, {"UPDATE [Readings Data Table] SET Gain = 1"}}, false},
      {{"Comments",
        {{"LenComments", JetType::Long}, {"Comments", JetType::LongBinary}},
        {"UPDATE [Readings Data Table] SET LenComments = 0"}},
       false},
      {{"DateExamined",
        {{"DateExamined", JetType::Date},
         {"ExaminedBy", JetType::Text, 32},
         {"DateEdited", JetType::Date},
         {"EditedBy", JetType::Text, 32}},
        {"UPDATE [Readings Data Table] SET DateExamined = 0,ExaminedBy=' ', DateEdited = "
         "0, EditedBy=' '"}},
       false},
      {{"ApparentResistivityModel",
        {{"ApparentResistivityModel", JetType::Single}, {"MxModel", JetType::Single}},
        {"UPDATE [Readings Data Table] SET ApparentResistivityModel = -99999, MxModel = -99999"}},
       false},
      {{"MapC1X",
        doubles({"MapC1X", "MapC1Y", "MapC2X", "MapC2Y", "MapP1X", "MapP1Y", "MapP2X", "MapP2Y",
                 "MapPlotPointX", "MapPlotPointY"}),
        {"UPDATE [Readings Data Table] SET MapC1X = C1X, MapC2X = C2X, MapP1X = P1X, MapP2X = "
         "P2X",
         "UPDATE [Readings Data Table] SET MapC1Y = C1Y, MapC2Y = C2Y, MapP1Y = P1Y, MapP2Y = "
         "P2Y"}},
       true},
  };
}

}  // namespace

void upgrade_readings_positions(kestrine::dao::Database& db) {
  for (const PositionStep& s : position_steps())
    if (run_column_step(db, kReadings, s.step) && s.needs_plot_points)
      upgrade_state().plot_points_need_update = -1;
}

}  // namespace orvex::dbmaint
