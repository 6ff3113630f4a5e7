// Any file as one file of an EMLayer run folder, imported as "Import EMLayer Run" imports
// the folder in batch mode: a run folder as the inversion program leaves it (control
// file, start model, transmitter, two receivers, station list and each station's
// observations) is written afresh, the first byte picks the file the input stands in
// for, and the import makes its new survey database beside the folder, reads every file
// and writes its log. Each input's database is closed and removed before the next.
#include "reader_fuzz.h"

#include "../tests/support/emlayer_run_folder.h"

#include "db/survey_database.h"
#include "eminv/run_folder/run_folder_import.h"

#include "dao/layer_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace fs = std::filesystem;
  orvex::fuzz::start_input();
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  const fs::path runs = orvex::fuzz::work_folder() / "runs";
  fs::remove_all(runs);
  const orvex::eminv::testing::EmlayerRunFolder run(runs / "L100" / "Run1");
  run.write();
  static constexpr std::array<const char*, 8> files = {"emlayer.ctl",
                                                       "emlayer.mod",
                                                       "emlayer.Tx1",
                                                       "emlayer.Rx1",
                                                       "emlayer.Rx2",
                                                       "stations.lst",
                                                       "Station_10/emlayer_1.obs",
                                                       "Station_20/emlayer_2.obs"};
  orvex::fuzz::write_input("runs/L100/Run1/" + std::string(files[c.pick % files.size()]), c.data,
                           c.size);

  orvex::eminv::RunFolderImportServices services;
  services.create_database = [](std::string& path, int32_t& status) {
    orvex::db::reset_survey_database();
    kestrine::dao::reset_layer_state();
    std::error_code ignored;
    fs::remove(path, ignored);
    orvex::fuzz::create_survey(path, status);
  };
  services.now = [] { return 45356.5; };
  services.progress_line = [](std::string_view) {};
  services.clear_progress = [] {};
  std::string line, description, database;
  int32_t ierr = 0;
  orvex::eminv::import_emlayer_inversion(-1, (run.folder() / "emlayer.ctl").string(), line,
                                         description, database, ierr, services);
  orvex::db::reset_survey_database();
  kestrine::dao::reset_layer_state();
  return 0;
}
