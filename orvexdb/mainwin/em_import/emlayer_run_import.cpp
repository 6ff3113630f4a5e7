#include "mainwin/em_import/emlayer_run_import.h"

#include "commands/shell_services.h"
#include "db/db_helpers.h"
#include "eminv/run_folder/run_folder_import.h"
#include "eminv/run_folder/run_line_label.h"
#include "mainwin/database/survey_open.h"
#include "util/runtime/file_dialogs.h"
#include "util/util_state.h"

#include "base/paths.h"
#include "dao/dao_value.h"
#include "paths/path_names.h"
#include "progress/progress.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace orvex::mainwin {

namespace fs = std::filesystem;

namespace {

// mode 2 of the open: a new database, a file of that name kept as its backup.
constexpr int16_t kNewImportDatabase = 2;

constexpr const char* kImportFailed =
    "An error occurred while importing the EMLayer inversion data: ";

std::string first_line_of(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::getline(in, line);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

}  // namespace

bool import_emlayer_inversion(ShellWindow& window, int32_t imode, const std::string& ctlName,
                              std::string& chline, std::string& chDescr, std::string& dbFile,
                              int32_t& ierr) {
  eminv::RunFolderImportServices services;
  services.create_database = [&window](std::string& path, int32_t& status) {
    open_database(window, kNewImportDatabase, path, status);
  };
  services.now = kestrine::dao::now_serial;
  services.progress_line = [](std::string_view text) {
    kestrine::progress::current_progress().set_text(text);
  };
  services.clear_progress = [] { kestrine::progress::current_progress().set_text({}); };
  return eminv::import_emlayer_inversion(imode, ctlName, chline, chDescr, dbFile, ierr, services);
}

void import_emlayer_control_file(ShellWindow& window) {
  std::error_code ec;
  const std::string before = fs::current_path(ec).string();
  try {
    std::string path = "EMLayer.ctl";
    int32_t chosen = 0;
    util::show_open_file_dialog(path,
                                "EMLayer Inversion Control Files|*.ctl;*.ctl|All files (*.*)|*.*",
                                "Select the EMLayer inversion control file", 0, chosen);
    if (chosen != 0) {
      kestrine::paths::change_to_folder(before);
      return;
    }
    std::string line = eminv::line_label_from_title(first_line_of(path));
    const fs::path run_folder = fs::absolute(path, ec).parent_path();
    std::string description = run_folder.filename().string();
    // The label and the folder's name make the database's name beside the run folder.
    std::optional<std::string> refusal = eminv::line_label_refusal(line);
    if (!refusal && !kestrine::base::file_name_component(description))
      refusal = "The run description is not valid: " + description;
    if (refusal) {
      kestrine::prompt::message_box(*refusal);
      kestrine::paths::change_to_folder(before);
      return;
    }
    std::string database =
        (run_folder.parent_path() / (line + "_" + description + ".mdb")).string();
    int32_t ierr = 0;
    if (import_emlayer_inversion(window, 0, path, line, description, database, ierr))
      db::append_audit_record("Database", util::util_state().user_name,
                              "EMlayer inversion imported: " + path);
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(std::string(kImportFailed) + e.what());
  }
  kestrine::paths::change_to_folder(before);
}

}  // namespace orvex::mainwin
