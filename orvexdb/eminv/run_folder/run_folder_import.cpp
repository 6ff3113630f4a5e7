#include "eminv/run_folder/run_folder_import.h"

#include "db/schema/schema_creation.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "eminv/em_inversion_state.h"
#include "eminv/run_folder/control_file.h"
#include "eminv/run_folder/run_file_lines.h"
#include "eminv/run_folder/run_import_log.h"
#include "eminv/run_folder/run_setup.h"
#include "eminv/run_folder/run_stations.h"
#include "util/dates/date_text.h"

#include "base/paths.h"
#include "dao/dao_value.h"
#include "debuglog/ignore_failure.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

namespace orvex::eminv {

namespace fs = std::filesystem;

namespace {

constexpr const char* kStageReportTail = " while importing the EMLayer inversion data: ";

bool is_file(const fs::path& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

// The import log in the run folder. Its closing lines are written however the import
// ends.
class ImportLogFile : public RunImportLog {
 public:
  ImportLogFile(const fs::path& path, int32_t imode, const RunFolderImportServices& services)
      : path_(path.string()),
        out_(path, std::ios::binary | std::ios::trunc),
        imode_(imode),
        services_(services) {
    if (!out_) throw RunFileError("The import log " + path.string() + " could not be created");
    log_line("EMLayer import started: " + stamp());
  }
  ~ImportLogFile() override {
    log_line(" ");
    log_line("EMLayer import finished: " + stamp());
    out_.close();
    // What the import stored stands; only the record of it is short.
    if (out_.fail())
      kestrine::debuglog::note_ignored_failure("the imported rows stand without a whole log",
                                               "The import log " + path_ + " could not be written");
  }
  ImportLogFile(const ImportLogFile&) = delete;
  ImportLogFile& operator=(const ImportLogFile&) = delete;

  void log_line(std::string_view text) override { out_ << text << '\n' << std::flush; }
  void progress_line(std::string_view text) override {
    if (services_.progress_line) services_.progress_line(text);
  }
  void clear_progress() override {
    if (services_.clear_progress) services_.clear_progress();
  }
  void show_message(std::string_view text) override {
    if (imode_ == 0) kestrine::prompt::message_box(text);
  }

 private:
  std::string stamp() const {
    const double now = services_.now ? services_.now() : kestrine::dao::now_serial();
    return util::day_month_year_text(now) + " " + util::hours_minutes_seconds_text(now);
  }

  std::string path_;
  std::ofstream out_;
  int32_t imode_;
  const RunFolderImportServices& services_;
};

// The folder current before the import is current again however it ends.
class FolderRestore {
 public:
  FolderRestore() {
    std::error_code ec;
    saved_ = fs::current_path(ec).string();
  }
  ~FolderRestore() { kestrine::paths::change_to_folder(saved_); }
  FolderRestore(const FolderRestore&) = delete;
  FolderRestore& operator=(const FolderRestore&) = delete;

 private:
  std::string saved_;
};

void show_if_interactive(int32_t imode, const std::string& text) {
  if (imode == 0) kestrine::prompt::message_box(text);
}

// Stages 1 to 12 with the log open; false when the import ended early.
bool run_import(int32_t imode, const fs::path& control_file, const fs::path& run_folder,
                std::string& chline, std::string& chDescr, std::string& dbFile, int32_t& ierr,
                const RunFolderImportServices& services, RunImportLog& log, int32_t& stage) {
  EmInversionState& state = em_inversion_state();
  state.control.NumberTx = state.control.NumberRx = state.control.NumberTxRxPairs = 0;

  stage = 1;
  RunSetup setup;
  {
    std::ifstream in = open_run_file(control_file);
    RunFileLines file(in, control_file.filename().string());
    std::optional<EMInversionControl> control = read_control_file(file, chline, log);
    if (!control) return false;
    setup.control = *control;
  }
  stage = 2;

  stage = 3;
  if (chDescr.empty()) chDescr = run_folder.filename().string();
  // The description names the database beside the run folder, so it must be one name.
  if (!kestrine::base::file_name_component(chDescr)) {
    report_run_message(log, "The run description is not valid: " + chDescr);
    return false;
  }
  if (dbFile.empty())
    dbFile = (run_folder.parent_path() / (chline + "_" + chDescr + ".mdb")).string();
  if (imode == 0 && is_file(dbFile) &&
      !kestrine::prompt::ask_yes_no("The database " + dbFile +
                                    " already exists. Do you want to replace it?")) {
    log.log_line("The database " + dbFile + " was kept; nothing was imported");
    return false;
  }
  int32_t status = 0;
  if (services.create_database) services.create_database(dbFile, status);
  db::SurveyDatabase& survey = db::survey_database();
  if (status != 0 || !survey.open) {
    ierr = -1;
    log.log_line("The database " + dbFile + " could not be created");
    return false;
  }

  stage = 4;
  status = 0;
  db::create_db_inversion_tables(static_cast<int16_t>(imode), survey, status);
  if (status < 0) {
    ierr = status;
    return false;
  }

  stage = 5;
  db::open_db_inversion_tables(survey, status);
  setup.line_label = chline;
  setup.description = chDescr;
  store_run_setup(run_folder, setup, stage);

  std::string tree_line;
  const RunStationsOutcome outcome = import_run_stations(run_folder, setup, tree_line, log, stage);
  if (!tree_line.empty()) chline = tree_line;
  ierr = outcome.status;
  return outcome.finished;
}

}  // namespace

bool import_emlayer_inversion(int32_t imode, const std::string& ctlName, std::string& chline,
                              std::string& chDescr, std::string& dbFile, int32_t& ierr,
                              const RunFolderImportServices& services) {
  ierr = 0;
  if (!is_file(ctlName)) {
    show_if_interactive(imode, "The control file does not exist");
    return false;
  }
  FolderRestore restore;
  std::error_code ec;
  const fs::path control_file = fs::absolute(ctlName, ec);
  const fs::path run_folder = control_file.parent_path();
  // From here on the run folder is the current one, as the outside program left it.
  kestrine::paths::change_to_folder(run_folder.string());
  if (!is_file(run_folder / "stations.lst")) {
    show_if_interactive(imode, "The station list file does not exist");
    return false;
  }

  int32_t stage = 0;
  std::optional<ImportLogFile> log;
  try {
    log.emplace(run_folder / "EMLayer_import.log", imode, services);
    return run_import(imode, control_file, run_folder, chline, chDescr, dbFile, ierr, services,
                      *log, stage);
  } catch (const std::exception& e) {
    if (log)
      log->log_line("An error occurred at stage " + std::to_string(stage) + kStageReportTail +
                    e.what());
    show_if_interactive(imode, std::string("An error occurred while importing the EMLayer "
                                           "inversion data: ") +
                                   e.what());
    return false;
  }
}

}  // namespace orvex::eminv
