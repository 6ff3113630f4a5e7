// A Geosoft database held by the counting GX double, opened in the program's session,
// its field list taken and its channels mapped by name as the import does; the survey
// database open beneath for the readings an import stores; the settings in a folder of
// the test's own.
#pragma once

#include "../support/gx_database_double.h"
#include "../support/survey_db_test_support.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "dbmaint/survey/survey_open_close.h"
#include "import/completion/reading_geometry.h"
#include "import/driver/geosoft_database_open.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/column_mapping_install.h"
#include "import/readers/columns/mapping/column_name_mapping.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/geosoft/geosoft_database_reader.h"
#include "import/window/import_window_state.h"
#include "processing/processing_state.h"
#include "util/sources/field_list.h"

#include "gx/gx_api.h"
#include "gx/gx_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvex::import::testing {

using GdbKind = orvex::testing::GxDatabaseDouble::Kind;
using GdbValue = orvex::testing::GxDatabaseDouble::Value;

struct GdbReadResult {
  int32_t rows = 0;
  int32_t readings = 0;
  int32_t status = 0;
  // What the reader counted as it read: the readings it left out, by reason.
  ReasonTally reasons;
};

class GdbReaderTest : public db::testing::SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    ::setenv("XDG_CONFIG_HOME", path("config").c_str(), 1);
    list_file_tables();
    int32_t status = 0;
    dbmaint::open_db_tables(survey(), status);
    ASSERT_EQ(status, 0);
    gx_ = std::make_shared<orvex::testing::GxDatabaseDouble>();
    kestrine::gx::install_gx(gx_);
    ImportOptions& o = import_options();
    o.import_survey_type = static_cast<int32_t>(db::SurveyType::DipoleDipole);
    o.import_array_name = "Dipole-Dipole";
    o.import_data_type_name = "Time Domain";
    o.import_data_type = 1;
    // The import window's "NA": no window set chosen.
    o.import_window_set_index = 0;
    node_ = add_node("Survey");
  }
  void TearDown() override {
    kestrine::gx::install_gx(nullptr);
    kestrine::gx::reset_gx_state();
    if (old_config_)
      ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
    SurveyDbTest::TearDown();
  }

  // A plain channel with its values on each line given.
  void channel(const std::string& name,
               const std::vector<std::pair<std::string, std::vector<GdbValue>>>& lines,
               int32_t type = 6) {
    auto& c = gx_->add_channel(name, type);
    for (const auto& [line, values] : lines)
      orvex::testing::GxDatabaseDouble::set_column(c, line, values);
  }
  // A line of a dipole-dipole survey along X: rows of C1, C2, P1, P2 with Vp, current,
  // resistivity and Mx following from the row number.
  void dipole_line(const std::string& line, int32_t rows) {
    if (std::find(gx_->lines.begin(), gx_->lines.end(), line) == gx_->lines.end())
      gx_->lines.push_back(line);
    std::vector<std::vector<GdbValue>> v(8);
    for (int32_t k = 0; k < rows; ++k) {
      const double c1 = 100.0 + 25 * k;
      v[0].push_back(c1);
      v[1].push_back(c1 + 25);
      v[2].push_back(c1 + 75);
      v[3].push_back(c1 + 100);
      v[4].push_back(10.0 + k);
      v[5].push_back(1000.0);
      v[6].push_back(200.0 + k);
      v[7].push_back(5.0 + k);
    }
    const char* names[] = {"C1", "C2", "P1", "P2", "VP", "I", "RES", "MX"};
    for (std::size_t i = 0; i < 8; ++i) {
      auto* c = find_channel(names[i]);
      if (c == nullptr) c = &gx_->add_channel(names[i]);
      orvex::testing::GxDatabaseDouble::set_column(*c, line, v[i]);
    }
  }
  orvex::testing::GxDatabaseDouble::Channel* find_channel(const std::string& name) {
    for (auto& c : gx_->channels)
      if (c.name == name) return &c;
    return nullptr;
  }

  // Opens the database in the session, takes its field list and maps its channels by
  // name; false when the open or the mapping refused.
  bool open_and_map() {
    int32_t status = 0;
    open_geosoft_database(path("survey.gdb"), status);
    if (status != 0) return false;
    util::ImportFieldList& fields = import_state().import_field_list;
    fields.source_type = util::field_source_geosoft;
    util::get_field_list(fields);
    ColumnMapping& m = import_state().column_mapping;
    m.column_count = 0;
    for (const util::ImportField& f : fields.fields) {
      if (m.column_count >= kColumnSlots) break;
      std::string name = f.name;
      std::erase(name, '_');
      m.column_names[static_cast<std::size_t>(++m.column_count)] = name;
    }
    const std::string message = map_column_names(0, false, false, status);
    EXPECT_EQ(message, "");
    return message.empty() && status == 0;
  }

  GdbReadResult read(int32_t action, bool first_line_only = false, int32_t status = 0) {
    ReaderCall call;
    call.action = action;
    call.first_line_only = first_line_only ? -1 : 0;
    call.owner = node_;
    call.status = status;
    call.reading_geometry = geometry_;
    read_geosoft_database(call);
    return {.rows = call.line_counter,
            .readings = call.reading_counter,
            .status = call.status,
            .reasons = call.reasons};
  }

  // The listing lines written to the text pane, heading and all, without line ends.
  std::vector<std::string> pane_lines() const {
    std::vector<std::string> lines;
    const std::string& pane = import_window_state().text_pane;
    std::size_t at = 0;
    while (at < pane.size()) {
      const std::size_t end = pane.find("\r\n", at);
      if (end == std::string::npos) {
        lines.push_back(pane.substr(at));
        break;
      }
      lines.push_back(pane.substr(at, end - at));
      at = end + 2;
    }
    return lines;
  }

  // Handles of every kind but the database the double still holds.
  int live_read_handles() const {
    return gx_->live(GdbKind::list) + gx_->live(GdbKind::vector) + gx_->live(GdbKind::array) +
           gx_->live(GdbKind::metadata) + gx_->live(GdbKind::lock);
  }

  std::shared_ptr<orvex::testing::GxDatabaseDouble> gx_;
  int32_t node_ = 0;
  // The geometry set-up each read hands the reader; empty, the real one.
  std::function<void(int32_t&)> geometry_;

 private:
  std::optional<std::string> old_config_;
};

}  // namespace orvex::import::testing
