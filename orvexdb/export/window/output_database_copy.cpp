#include "export/window/output_database_copy.h"

#include "dao/dao.h"
#include "dao/file/open_database_files.h"
#include "db/survey_database.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace orvex::output {

std::optional<std::filesystem::path> survey_copy_target(const std::string& output_folder) {
  const db::SurveyDatabase& survey = db::survey_database();
  const std::filesystem::path source = survey.path;
  const std::filesystem::path target =
      std::filesystem::path(output_folder) / kestrine::paths::file_name_of_path(survey.path);
  // Replacing the target would delete the database the export is about to read.
  if (kestrine::dao::names_one_file(source, target)) {
    kestrine::prompt::message_box(
        "The output folder holds the open survey database itself: choose another folder for "
        "its copy");
    return std::nullopt;
  }
  // The exact name: a name with "*", "?" or "[" in it is a name here, not a pattern.
  if (std::filesystem::exists(target) &&
      !kestrine::prompt::ask_yes_no("The output database file already, exists, overwrite?"))
    return std::nullopt;
  return target;
}

void write_survey_copy(const std::filesystem::path& target) {
  const std::filesystem::path source = db::survey_database().path;
  // A consistent copy of the open file: the survey database is never closed for it.
  const std::filesystem::path made =
      target.parent_path() / ("." + target.filename().string() + ".copying");
  kestrine::dao::Database::DeleteDatabaseFile(made);
  try {
    kestrine::dao::Database::CompactDatabase(source, made);
    // The older copy goes with its engine files, which would not belong to the new one.
    kestrine::dao::Database::DeleteDatabaseFile(target);
    std::filesystem::rename(made, target);
  } catch (...) {
    kestrine::dao::Database::DeleteDatabaseFile(made);
    throw;
  }
}

}  // namespace orvex::output
