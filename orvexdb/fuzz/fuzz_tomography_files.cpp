// Any file as MPT tomography data through its import command: the file chosen in the
// open dialog, its windows and electrodes read, the electrodes placed under the collars
// of two holes (cables 1 and 2), the file registered and its readings stored under a
// "Tomography" node, which the node selection chooses. Each input finds the survey
// without the readings and electrodes an earlier one stored.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "db/survey_database.h"
#include "dbmaint/optional_tables.h"
#include "mainwin/drillholes/tomography_import.h"
#include "processing/nodes/node_creation.h"
#include "processing/processing_state.h"
#include "util/util_state.h"

#include "dao/dao.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

using kestrine::dao::Value;

// The holes and the node, made once in the run's survey; returns the node's ID.
int32_t tomography_node() {
  static const int32_t node = [] {
    orvex::db::SurveyDatabase& survey = orvex::db::survey_database();
    orvex::dbmaint::create_drillhole_collars_table();
    orvex::dbmaint::create_drillhole_electrodes_table();
    for (const int32_t hole : {1, 2})
      survey.database.Execute(
          "INSERT INTO [Drillhole Collars] (HoleID, HoleNumber, X, Y, RL, MapX, MapY, EOH, "
          "Azimuth, Dip) VALUES (?, ?, 0, 0, 100, ?, 7000, 200, 0, 90)",
          {Value("DH" + std::to_string(hole)), Value(hole), Value(5000.0 + 10 * hole)});
    survey.drillhole_collars.rs.Requery();
    survey.database.Execute(
        "INSERT INTO [Survey Structure] (Name, Owner) VALUES ('Tomography', 1)");
    auto rs = survey.database.OpenRecordset("SELECT MAX(ID) AS M FROM [Survey Structure]");
    return rs.Fields("M").value().as_long();
  }();
  return node;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  const int32_t node = tomography_node();
  orvex::db::SurveyDatabase& survey = orvex::db::survey_database();
  for (const char* table : {"Readings Data Table", "Drillhole Electrodes"})
    survey.database.Execute(std::string("DELETE FROM [") + table + "]");
  orvex::processing::NodeSelection& selection =
      orvex::processing::processing_state().node_selection;
  selection.selected_parent_key = "ID_" + std::to_string(node);
  selection.show_dialog = [] { orvex::util::util_state().dialog_cancelled = 0; };
  kestrine::fuzz::chosen_file_dialogs().chosen =
      orvex::fuzz::write_input("tomography.dat", data, size);
  orvex::mainwin::import_mpt_tomography_file();
  return 0;
}
