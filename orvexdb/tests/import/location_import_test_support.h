// A survey database with its recordsets open, a settings folder of its own, the Geosoft
// double installed and the progress recorded, for the station-location dialog and run.
#pragma once

#include "../support/dbmaint_stations_test_support.h"
#include "../support/gx_database_double.h"
#include "../support/temp_folder_override.h"

#include "import/locations/location_import_dialog.h"
#include "import/locations/location_import_run.h"

#include "gx/gx_api.h"
#include "progress/progress.h"
#include "progress/recording_progress.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::import::testing {

// The held database, with channels that the field list names but whose symbol cannot be
// found.
class LocationGxDouble : public orvex::testing::GxDatabaseDouble {
 public:
  std::set<std::string> hidden;
  int32_t Std_FindSymb_DB(int32_t s, int32_t db, std::string_view name, int32_t type) override {
    if (type == 2 && hidden.count(std::string(name)) != 0) return -1;
    return GxDatabaseDouble::Std_FindSymb_DB(s, db, name, type);
  }
  int32_t Std_FindChan_DB(int32_t s, int32_t db, std::string_view name) override {
    if (hidden.count(std::string(name)) != 0) return -1;
    return GxDatabaseDouble::Std_FindChan_DB(s, db, name);
  }
};

class LocationImportTest : public dbmaint::testing::StationTablesTest {
 protected:
  void SetUp() override {
    StationTablesTest::SetUp();
    config_.emplace("XDG_CONFIG_HOME", path("config"));
    previous_gx_ = kestrine::gx::install_gx(gx_);
    previous_progress_ = kestrine::progress::install_progress(progress_);
  }
  void TearDown() override {
    kestrine::progress::install_progress(previous_progress_);
    kestrine::gx::install_gx(previous_gx_);
    config_.reset();
    StationTablesTest::TearDown();
  }

  // A dialog as it loads, on the file `name` written with `bytes`.
  LocationImportDialog& dialog_on(const std::string& name, const std::string& bytes) {
    write_file(name, bytes);
    dialog_.load();
    dialog_.location_file_name = path(name);
    dialog_.data_locations_box = path(name);
    return dialog_;
  }
  // Every file of the settings folder, concatenated: a settings write shows as a change.
  std::string settings_bytes() const {
    std::string all;
    if (!std::filesystem::exists(path("config"))) return all;
    for (const auto& f : std::filesystem::recursive_directory_iterator(path("config"))) {
      if (!f.is_regular_file()) continue;
      std::ifstream in(f.path(), std::ios::binary);
      std::ostringstream s;
      s << in.rdbuf();
      all += f.path().string() + "\n" + s.str();
    }
    return all;
  }
  // Every row of [Stations Table] and the count of [Audit Table] rows, as text.
  std::string table_state() {
    std::string out;
    for (const auto& row : numbers()) {
      for (double v : row) out += std::to_string(v) + " ";
      out += "\n";
    }
    for (const auto& l : lines()) out += l + "\n";
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Audit Table]");
    out += "audit " + std::to_string(rs.Fields("N").value().as_long());
    return out;
  }
  std::vector<std::string> shown() const { return prompt_->texts(); }

  LocationImportDialog dialog_;
  std::shared_ptr<LocationGxDouble> gx_ = std::make_shared<LocationGxDouble>();
  std::shared_ptr<kestrine::progress::RecordingProgress> progress_ =
      std::make_shared<kestrine::progress::RecordingProgress>();

 private:
  std::optional<orvex::testing::FolderVariableOverride> config_;
  std::shared_ptr<kestrine::gx::GxApi> previous_gx_;
  std::shared_ptr<kestrine::progress::Progress> previous_progress_;
};

}  // namespace orvex::import::testing
