// Every reader of the import's reader table and the column mapping filled with recorders: tests of
// the driver and of the commands above it see which readers ran, with what call, and choose what
// each reader reports; and a survey database opened with its recordsets around them.
#pragma once

#include "open_survey_test_support.h"

#include "dbmaint/survey/survey_open_close.h"
#include "gx/gx_api.h"
#include "reader_table_test_support.h"
#include "import/import_state.h"
#include "import/readers/columns/column_files.h"
#include "import/readers/geosoft/geosoft_databases.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <string>
#include <vector>

namespace orvex::import::testing {

// Each reader reports `readings` readings.
struct RecordingReaders {
  std::vector<std::string> calls;
  std::vector<ReaderCall> seen;
  int32_t readings = 1;
  int32_t stored = -1;
  int32_t reader_status = 0;
  std::string header_error;
  bool units_header = false;
  bool throw_in_reader = false;

  ReaderFunction recorder(const std::string& name) {
    return [this, name](ReaderCall& call) {
      calls.push_back(name);
      seen.push_back(call);
      if (throw_in_reader) throw std::runtime_error("boom");
      if (name == "scan_data_file_header") {
        call.error_text = header_error;
        import_state().column_header_flags.units_header_found = units_header;
        return;
      }
      if (name == "read_gdb_channel_metadata") return;
      call.reading_counter += readings;
      call.stored_counter = stored;
      call.status = reader_status;
    };
  }
  void install() {
    // The readers of the table's records, named by their entry points.
    for (auto [code, name] :
         {std::pair{"scintrex", "read_scintrex_file"}, std::pair{"zonge-raw", "read_zonge_file"},
          std::pair{"geoterrex", "read_geoterrex_file"},
          std::pair{"zonge-avg", "read_zonge_avg_file"}, std::pair{"elrec", "read_elrec_file"},
          std::pair{"inversion-results", "import_inversion_results"},
          std::pair{"ubc-data", "import_ubc_predicted_data"}})
      find_reader(code).read = recorder(name);
    // The column-file and database records, by their steps.
    find_reader("columns").read =
        column_file_reader({recorder("scan_data_file_header"), recorder("read_column_data_file")});
    install_database_reader(mapping());
  }
  // The column mapping the database record calls first.
  ColumnMappingCalls mapping() {
    return {.map_column_names =
                [this](int32_t, int32_t, int16_t, int32_t&) {
                  calls.push_back("map_column_names");
                  return std::string();
                },
            .check_data_names = [this](int32_t&) { calls.push_back("check_data_names"); },
            .check_required_columns =
                [this](int32_t&) {
                  calls.push_back("check_required_columns");
                  return std::string();
                }};
  }
  // The database record with that mapping and recording steps.
  void install_database_reader(ColumnMappingCalls with) {
    find_reader("geosoft-database").read =
        geosoft_database_reader({std::move(with), recorder("read_gdb_channel_metadata"),
                                 recorder("read_geosoft_database")});
  }
};

// A GX double whose session starts and which reports no pending error; tests derive
// their databases from it.
class SessionGx : public kestrine::gx::NotInstalledGx {
 public:
  int32_t Std_Create_GEO(std::string_view, std::string_view, int32_t, int32_t, int32_t) override {
    return 7;
  }
  int16_t Std_sGetError_GEO(int32_t, std::string&, int32_t, std::string&, int32_t,
                            int32_t&) override {
    return 0;
  }
};

// An open survey database with every recordset, and the recording readers installed in
// place of the program's for the length of a test.
class ReaderTableTest : public db::testing::OpenSurveyDbTest {
 protected:
  void SetUp() override {
    OpenSurveyDbTest::SetUp();
    saved_table_.emplace();
    readers_.install();
  }
  void TearDown() override {
    saved_table_.reset();
    SurveyDbTest::TearDown();
  }

  RecordingReaders readers_;

 private:
  std::optional<ReaderTableScope> saved_table_;
};

}  // namespace orvex::import::testing
