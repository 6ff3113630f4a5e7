#include "mainwin/merge/node_export.h"

#include "db/readings/current_reading_dataset.h"
#include "db/schema/schema_creation.h"
#include "db/survey_database.h"
#include "mainwin/database/database_file_open.h"
#include "mainwin/merge/node_rows_copy.h"
#include "util/runtime/file_dialogs.h"

#include "dao/file/open_database_files.h"
#include "errors/error_report.h"
#include "progress/progress.h"
#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;

constexpr const char* kExportFailed =
    "An error occurred while exporting the node to the database: ";

// A database that could not be filled is not left behind as if it held the node.
void discard(db::SurveyDatabase& target, const std::string& path) {
  try {
    if (target.database.IsOpen()) target.database.Close();
  } catch (const std::exception&) {
    // Closing a file that is removed next cannot lose anything.
  }
  std::error_code ignored;
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(path + suffix, ignored);
}

}  // namespace

void export_node_to_database(int32_t node_id) {
  if (node_id <= 0) return;
  db::SurveyDatabase& survey = db::survey_database();
  // The export takes the node's rows as stored: an edited working copy goes back first.
  if (!db::store_current_reading_dataset()) return;

  std::string path;
  int32_t status = 1;
  util::show_open_file_dialog(path, "Microsoft Access Database (*.mdb)|*.mdb|All Files (*.*)|*.*",
                              "Specify the Orvexdb Database file to open", 0, status);
  path = kestrine::text::trim(path);
  if (status != 0 || path.empty()) return;
  // The open survey by any name, or one of its own files (its backup above all).
  std::string role = kestrine::dao::open_database_file_role(path);
  if (role.empty() && !survey.path.empty() && kestrine::dao::names_one_file(path, survey.path))
    role = "the open survey database";
  if (!role.empty()) {
    kestrine::prompt::message_box("The database " + path + " is " + role +
                                      ": the node cannot be exported into it. Choose another "
                                      "file.",
                                  {}, kestrine::prompt::Buttons::Ok,
                                  kestrine::prompt::Icon::Exclamation);
    return;
  }

  db::SurveyDatabase target;
  std::string opened_path;
  Open_DB(kExportDatabase, path, opened_path, target.database, target.open, target.table_count,
          target.table_list);
  if (!target.open) return;
  target.path = opened_path;
  kestrine::progress::BusyScope busy;
  int32_t table_status = 0;
  db::create_db_tables(kExportDatabase, target, table_status);
  if (table_status < 0) {
    discard(target, opened_path);
    return;
  }
  try {
    dao::Transaction transaction(target.database);
    copy_node_rows(survey.database, node_id, target.database);
    transaction.commit();
    target.database.Close();
  } catch (const std::exception& error) {
    discard(target, opened_path);
    kestrine::errors::show_error(kExportFailed, error);
    return;
  }
  kestrine::prompt::message_box("The node has been exported to the database " + opened_path);
}

}  // namespace orvex::mainwin
