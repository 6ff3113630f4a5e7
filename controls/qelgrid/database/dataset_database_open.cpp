#include "qelgrid/database/dataset_database_open.h"

#include "base/text.h"
#include "desktop/desktop.h"
#include "desktop/file_requests.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <exception>
#include <filesystem>
#include <system_error>

namespace qelgrid::database {

namespace fs = std::filesystem;
using kestrine::dao::Database;
using kestrine::prompt::Buttons;
using kestrine::prompt::Icon;

namespace {

// The path the user picks, or nothing when the dialog was cancelled or failed.
std::optional<std::string> ask_for_dataset() {
  try {
    const auto request = kestrine::desktop::open_dialog_request("*.mdb", kDatasetDialogFilter,
                                                                kDatasetDialogTitle, false, 1);
    const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
    if (!chosen || chosen->empty()) return std::nullopt;
    return chosen->front();
  } catch (const std::exception&) {
    // A dialog that fails is taken as a cancel: the open shows nothing for it.
    return std::nullopt;
  }
}

}  // namespace

bool is_engine_object_name(const std::string& name) {
  const std::string upper = kestrine::base::ascii_upper(name);
  return upper.rfind("MSYS", 0) == 0 || upper.rfind("~", 0) == 0 || upper.rfind("SQLITE_", 0) == 0;
}

void OpenDAODB(int16_t& opened, std::string& path_used, std::string& chosen_path,
               int32_t& name_count, std::vector<std::string>& names, Database& database,
               std::string& path) {
  opened = 0;
  std::error_code ec;
  const fs::path folder_before = fs::current_path(ec);
  bool chosen_here = false;
  if (path.empty()) {
    const std::optional<std::string> answer = ask_for_dataset();
    if (!answer) {
      if (!folder_before.empty()) kestrine::paths::change_to_folder(folder_before.string());
      return;
    }
    path = *answer;
    if (kestrine::base::trim_blanks(path).empty()) {
      if (!folder_before.empty()) kestrine::paths::change_to_folder(folder_before.string());
      database = Database();
      return;
    }
    chosen_here = true;
  }

  if (kestrine::paths::file_exists(path).empty()) {
    kestrine::prompt::message_box(path + " does not exist.", {}, Buttons::Ok, Icon::Exclamation);
    database = Database();
    return;
  }

  try {
    path_used = path;
    // The dataset is only read: opened read-only, so that nothing of ours is added to it.
    database = Database::Open(path, true);
    name_count = 0;
    auto& tables = database.GetTableDefs();
    tables.Refresh();
    auto& queries = database.GetQueryDefs();
    queries.Refresh();
    const size_t definitions = static_cast<size_t>(tables.Count() + queries.Count());
    // Position 0 is unused: the upper bound is the size less one.
    if (names.empty() || names.size() - 1 < definitions) names.assign(definitions + 1, {});
    const auto list = [&](const std::string& name) {
      if (is_engine_object_name(name)) return;
      names[static_cast<size_t>(++name_count)] = name;
    };
    for (int i = 0; i < tables.Count(); ++i) list(tables[i].Name());
    for (int i = 0; i < queries.Count(); ++i) list(queries[i].name);
  } catch (const std::exception& e) {
    const auto* dao = dynamic_cast<const kestrine::dao::Error*>(&e);
    kestrine::prompt::message_box("Error opening database " + path + " in OpenDAODB: " +
                                      (dao ? dao->description() : std::string(e.what())),
                                  {}, Buttons::Ok, Icon::Exclamation);
    database = Database();
    return;
  }

  if (name_count > 0) {
    if (chosen_here) chosen_path = path;
    opened = -1;
    return;
  }
  kestrine::prompt::message_box("The specified Database contains no Tables");
  database = Database();
}

void debug_message_stub(int32_t, const std::string&) {}

}  // namespace qelgrid::database
