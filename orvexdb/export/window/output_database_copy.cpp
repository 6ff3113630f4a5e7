#include "export/window/output_database_copy.h"

#include "dao/dao.h"
#include "dao/open_database_files.h"
#include "db/survey_database.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <filesystem>

namespace orvex::output {

bool copy_survey_database(const std::string& output_folder) {
  const db::SurveyDatabase& survey = db::survey_database();
  const std::filesystem::path source = survey.path;
  const std::filesystem::path target =
      std::filesystem::path(output_folder) / kestrine::paths::file_name_of_path(survey.path);
  // Replacing the target would delete the database the export is about to read.
  if (kestrine::dao::names_one_file(source, target)) {
    kestrine::prompt::message_box(
        "The output folder holds the open survey database itself: choose another folder for "
        "its copy");
    return false;
  }
  // The exact name: a name with "*", "?" or "[" in it is a name here, not a pattern.
  if (std::filesystem::exists(target)) {
    if (!kestrine::prompt::ask_yes_no("The output database file already, exists, overwrite?"))
      return false;
    kestrine::dao::Database::DeleteDatabaseFile(target);
  }
  // A consistent copy of the open file: the survey database is never closed for it.
  kestrine::dao::Database::CompactDatabase(source, target);
  return true;
}

}  // namespace orvex::output
