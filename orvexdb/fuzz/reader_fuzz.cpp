#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "db/readings/reading_records_state.h"
#include "db/schema/schema_creation.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "dbmaint/survey/survey_open_close.h"
#include "import/driver/file_type_detection.h"
#include "import/driver/import_driver.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_format_detection.h"
#include "import/tem/tem_import_state.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "mainwin/database/database_file_open.h"
#include "processing/processing_state.h"
#include "program/program_hooks.h"
#include "util/runtime/program_folders.h"

#include "dao/dao.h"

#include <filesystem>
#include <stdexcept>

namespace orvex::fuzz {

namespace {

// What the program's start installs, kept to be put back before each input.
struct InstalledHooks {
  import::ImportWindowServices services;
};

const InstalledHooks& installed_hooks() {
  static const InstalledHooks hooks = [] {
    kestrine::fuzz::install_silent_prompt();
    install_program_hooks();
    return InstalledHooks{import::import_window_services()};
  }();
  return hooks;
}

}  // namespace

std::string write_input(const std::string& name, const uint8_t* data, std::size_t size) {
  return kestrine::fuzz::write_input(name, data, size).string();
}

void start_input() {
  const InstalledHooks& hooks = installed_hooks();
  import::reset_import_state();
  import::reset_import_options();
  import::reset_import_window_state();
  import::reset_dump_reader_state();
  import::reset_elrec_coordinate_choices();
  import::reset_tem_import_state();
  db::reset_reading_records();
  processing::reset_processing_state();
  import::import_window_services() = hooks.services;
}

void create_survey(const std::string& file, int32_t& status) {
  db::SurveyDatabase& survey = db::survey_database();
  survey.database = kestrine::dao::Database::Create(file);
  survey.open = true;
  status = 0;
  db::create_db_tables(2, survey, status);
  survey.path = file;
  // The table list of the file, as the open builds it (entry 0 unused).
  survey.table_list = mainwin::user_table_names(survey.database);
  survey.table_count = static_cast<int32_t>(survey.table_list.size()) - 1;
  if (status == 0) dbmaint::open_db_tables(survey, status);
  if (status == 0) db::open_db_inversion_tables(survey, status);
}

void open_survey() {
  static const bool opened = [] {
    const std::filesystem::path folder = work_folder() / "survey";
    std::filesystem::create_directories(folder / "install");
    util::system_folders().install_folder = (folder / "install").string();
    int32_t status = 0;
    create_survey((folder / "survey.mdb").string(), status);
    if (status != 0) throw std::runtime_error("the fuzz target's survey database did not open");
    return true;
  }();
  (void)opened;
}

int32_t detect_elrec(const std::string& path) { return import::check_elrec_format(path); }

int32_t detect_format(const std::string& path) {
  int32_t code = -1;
  std::string p = path;
  import::check_input_file_format(code, p);
  return code;
}

void scan(const std::string& path, int32_t code) { scan(path, code, import::kScan); }

void scan(const std::string& path, int32_t code, int32_t action) {
  import::import_state().import_file_type = code;
  int32_t first = 0, index = 0, owner = 0, status = 0;
  int16_t first_line = action == import::kReadNamesOnly ? -1 : 0;
  std::string p = path;
  import::import_ip_file(first, index, p, action, first_line, owner, status);
}

}  // namespace orvex::fuzz
