// A survey database for the location, pseudosection and Fraser-filter exports: readings
// and stations added row by row, the shared recordsets open, a scripted save dialog and
// the written files read back line by line.
#pragma once

#include "../support/scripted_file_dialogs.h"
#include "../support/site_map_test_support.h"

#include "db/survey_recordsets.h"
#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "display/display_state.h"
#include "display/node/node_display_state.h"
#include "mainwin/exports/location_export.h"
#include "mainwin/startup/startup_state.h"
#include "processing/processing_state.h"
#include "view/view_state.h"

#include "desktop/desktop.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {

using kestrine::dao::Value;
using processing::testing::Columns;

class LocationExportTest : public processing::testing::SiteMapTest {
 protected:
  void SetUp() override {
    SiteMapTest::SetUp();
    reset_export_states();
    std::filesystem::current_path(dir_);
    previous_dialogs_ = kestrine::desktop::install_file_dialogs(dialogs_);
    open_shared_recordsets();
  }
  void TearDown() override {
    kestrine::desktop::install_file_dialogs(previous_dialogs_);
    display::node_display_state().tree = nullptr;
    reset_export_states();
    SiteMapTest::TearDown();
  }
  static void reset_export_states() {
    view::reset_view_state();
    display::reset_display_state();
    display::reset_node_display_state();
    dbmaint::reset_station_list();
    dbmaint::reset_location_state();
    processing::reset_processing_state();
    reset_startup_state();
  }
  // The readings and location recordsets, as an open database has them; open again after
  // rows were added so that their searches see them.
  void open_shared_recordsets() {
    db::close_table_recordset(survey().readings);
    db::close_table_recordset(survey().locations);
    db::open_table_recordset(survey(), survey().readings, "SELECT * FROM [Readings Data Table]");
    db::open_table_recordset(survey(), survey().locations,
                             "SELECT * FROM [Location Lookup Table] ORDER BY SurveyLine, Station");
  }
  void station(int32_t id, const std::string& line, double station, double lx, double ly, double mx,
               double my, double elevation) {
    db().Execute(
        "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
        "Elevation) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
        {Value(id), Value(line), Value(station), Value(lx), Value(ly), Value(mx), Value(my),
         Value(elevation)});
  }
  // Runs the export with the save dialog answering `name` (or Cancel for an empty name).
  void run_export(int16_t mode, int32_t restriction, const std::string& name) {
    if (name.empty())
      dialogs_->answer(std::nullopt);
    else
      dialogs_->answer(path(name));
    export_electrode_data(mode, restriction);
  }
  // The lines of a written file, each checked to end with CR LF.
  std::vector<std::string> lines_of(const std::string& name) {
    const std::string bytes = read_file(name);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
      const size_t end = bytes.find("\r\n", start);
      if (end == std::string::npos) {
        ADD_FAILURE() << "a line of " << name << " does not end with CR LF";
        lines.push_back(bytes.substr(start));
        break;
      }
      lines.push_back(bytes.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
  // The data lines, after the header line and the column line.
  std::vector<std::string> data_lines(const std::string& name) {
    std::vector<std::string> all = lines_of(name);
    return all.size() <= 2 ? std::vector<std::string>{}
                           : std::vector<std::string>(all.begin() + 2, all.end());
  }
  static bool header_matches(const std::string& line, const std::string& kind, bool id_remark) {
    const std::regex pattern(
        kind + " survey1\\.mdb \\(TarrowView  V5\\.08\\) [0-3][0-9]/[01][0-9]/20[0-9][0-9]" +
        (id_remark ? std::string(" ID=1 for Tx electrodes, ID=0 for Rx electrodes") : "") + "$");
    return std::regex_match(line, pattern);
  }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();

 private:
  std::shared_ptr<kestrine::desktop::FileDialogs> previous_dialogs_;
};

}  // namespace orvex::mainwin::testing
