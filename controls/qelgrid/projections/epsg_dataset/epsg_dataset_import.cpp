#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"

#include "qelgrid/database/dataset_database_open.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_reader.h"
#include "qelgrid/projections/epsg_dataset/epsg_dataset_steps.h"
#include "qelgrid/projections/epsg_dataset/epsg_datum_index.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"
#include "qelgrid/projections/projection_data_files.h"

#include "qelgrid/runtime/viewer_event_pump.h"

#include "dao/dao_error.h"
#include "debuglog/ignore_failure.h"
#include "desktop/desktop.h"
#include "desktop/file_requests.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

namespace qelgrid::projections {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kNoValue = "<no value>";
constexpr int32_t kSettingsStore = 1;  // the platform's per-user program settings

bool exists(const std::string& path) {
  return !path.empty() && !kestrine::paths::file_exists(path).empty();
}

// The kept path when its file is still there, else the default file when it is there.
std::string known_dataset(const fs::path& program_data_folder) {
  std::string kept =
      kestrine::settings::GetSetting(kSettingsStore, kestrine::settings::company_application,
                                     kEpsgDatasetSection, kEpsgDatasetKey, kNoValue);
  if (kept == kNoValue || !exists(kept)) kept.clear();
  if (!kept.empty() || program_data_folder.empty()) return kept;
  const std::string fallback = (program_data_folder / kEpsgDatasetDefaultName).string();
  return exists(fallback) ? fallback : std::string();
}

// The file the user picks, starting in the known file's folder; none on cancel.
std::optional<std::string> ask_for_dataset(const std::string& known) {
  const kestrine::paths::KeptFolder kept_folder;
  if (!known.empty()) kestrine::paths::change_to_folder(known);
  const auto request =
      kestrine::desktop::open_dialog_request(known.empty() ? std::string("*.mdb") : known,
                                             kEpsgDatasetFilter, kEpsgDatasetTitle, false, 1);
  const auto chosen = kestrine::desktop::current_file_dialogs().run(request);
  if (!chosen || chosen->empty()) return std::nullopt;
  return chosen->front();
}

std::string error_description(const std::exception& e) {
  if (const auto* dao = dynamic_cast<const kestrine::dao::Error*>(&e)) return dao->description();
  return e.what();
}

// Reads the whole dataset into fresh tables; nothing of them is kept unless all of it
// was read.
EpsgDefinitionTables read_dataset(EpsgDatasetReader& reader, kestrine::dao::Database& db) {
  EpsgDefinitionTables fresh;
  read_epsg_reference_tables(reader, fresh);
  read_epsg_projected_systems(reader, fresh);
  read_epsg_transformations(reader, fresh);
  db.Close();
  runtime::yield_viewer_events();
  build_datum_index(fresh);
  build_projected_system_codes(fresh);
  return fresh;
}

}  // namespace

void import_epsg_dataset(int32_t mode, EpsgDefinitionTables& tables, int32_t& status,
                         const fs::path& program_data_folder) {
  std::string path = known_dataset(program_data_folder);
  if (mode == 1) {
    status = 0;
    std::optional<std::string> chosen = ask_for_dataset(path);
    if (!chosen) {
      status = -1;
      return;
    }
    path = *chosen;
  }
  if (!exists(path) || status < 0) {
    status = -1;
    return;
  }

  int16_t opened = 0;
  std::string path_used;
  std::string chosen_path;
  int32_t name_count = 0;
  std::vector<std::string> names;
  kestrine::dao::Database db;
  std::string open_path = path;
  database::OpenDAODB(opened, path_used, chosen_path, name_count, names, db, open_path);
  if (opened == 0) {
    kestrine::prompt::message_box("The database could not be opened");
    status = -1;
    return;
  }

  EpsgDatasetReader reader(db);
  try {
    tables = read_dataset(reader, db);
  } catch (const EpsgDatasetEmptyQuery&) {
    status = -1;  // a table without rows ends the import without a message
    return;
  } catch (const std::bad_alloc&) {
    kestrine::prompt::message_box("There was an error opening the projection database: " +
                                  reader.statement() + "  Out of memory");
    status = -1;
    return;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box("There was an error opening the projection database: " +
                                  reader.statement() + "  " + error_description(e));
    status = -1;
    return;
  }
  status = 0;
  int32_t saved = 0;
  if (kestrine::settings::SaveSetting(kSettingsStore, kestrine::settings::company_application,
                                      kEpsgDatasetSection, kEpsgDatasetKey, path, saved) != 0 ||
      saved != 0)
    kestrine::debuglog::note_ignored_failure(
        "the dataset's path is only a starting point for the next import",
        "the path " + path + " could not be kept in the settings");
}

EpsgDatasetLoad load_epsg_dataset(const fs::path& program_data_folder,
                                  const fs::path& user_data_folder) {
  EpsgDatasetLoad load;
  load.status = 0;
  import_epsg_dataset(1, epsg_definitions(), load.status, program_data_folder);
  if (load.status != 0) return load;
  int32_t saved = 0;
  save_epsg_definitions(user_data_folder, saved);
  if (saved == 0)
    load.definitions_file = data_file_to_write(user_data_folder, kEpsgDefinitionsFileName);
  return load;
}

std::string epsg_dataset_loaded_message(const EpsgDatasetLoad& load) {
  if (!load.definitions_file.empty()) return std::string(kEpsgDatasetLoaded);
  return std::string(kEpsgDatasetLoaded) +
         " for this session only: the definitions file could not be saved, so the database "
         "will have to be loaded again next time";
}

}  // namespace qelgrid::projections
