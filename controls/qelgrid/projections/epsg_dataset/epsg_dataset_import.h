// Filling the EPSG definition tables from the EPSG dataset (its Access table layout, in
// an SQLite file with the same table and column names), and the "Load EPS Database"
// command that then writes the definitions file.
#pragma once

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace qelgrid::projections {

// Where the path of the last dataset imported is kept (application "Vantorel").
inline constexpr std::string_view kEpsgDatasetSection = "EPSG_projections_database";
inline constexpr std::string_view kEpsgDatasetKey = "FileName";
// The dataset looked for in the program's data folder when no path is kept.
inline constexpr std::string_view kEpsgDatasetDefaultName = "Qel_EPSG_projections.mdb";
inline constexpr std::string_view kEpsgDatasetFilter =
    "EPSG Database File(*.mdb)|*.mdb|All files (*.*)|*.*";
inline constexpr std::string_view kEpsgDatasetTitle = "Select the EPSG definition file";
inline constexpr std::string_view kEpsgDatasetLoaded = "The EPSG database has been loaded";

// Mode 1 always asks for the file; any other mode takes the kept or the default file,
// and then a negative incoming status is a cancel. Status 0 on success, -1 otherwise.
// The tables are read into a fresh set that replaces `tables` only when the whole
// import succeeded, so a failed or cancelled import leaves them exactly as they were.
// On success the path is kept in the settings.
void import_epsg_dataset(int32_t mode, EpsgDefinitionTables& tables, int32_t& status,
                         const std::filesystem::path& program_data_folder);

// What "Load EPS Database" did: the import's status (0 when the tables were loaded), and
// where the definitions file was written, empty when it could not be (the failure was
// shown; the tables stay loaded for this session).
struct EpsgDatasetLoad {
  int32_t status = -1;
  std::filesystem::path definitions_file;
};

// The "Load EPS Database" command: imports into the process's tables (asking for the
// file) and writes the definitions file to the user's data folder. The caller tells
// the user with epsg_dataset_loaded_message once its own view shows the new tables.
EpsgDatasetLoad load_epsg_dataset(const std::filesystem::path& program_data_folder,
                                  const std::filesystem::path& user_data_folder);

// "The EPSG database has been loaded", or, when the definitions file was not written,
// the same saying that the tables hold only for this session.
std::string epsg_dataset_loaded_message(const EpsgDatasetLoad& load);

}  // namespace qelgrid::projections
