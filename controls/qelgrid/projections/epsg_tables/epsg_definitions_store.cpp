#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"

#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/projection_data_files.h"

#include "prompt/prompt.h"

#include <system_error>

namespace qelgrid::projections {

namespace fs = std::filesystem;

void save_epsg_definitions(const fs::path& user_data_folder, int32_t& status) {
  std::error_code ec;
  if (!user_data_folder.empty()) fs::create_directories(user_data_folder, ec);
  if (user_data_folder.empty() || ec) {
    kestrine::prompt::message_box(
        "An error occurred while saving the EPSG definitions : the folder " +
        user_data_folder.string() + " cannot be made" + (ec ? ": " + ec.message() : std::string()));
    status = -1;
    return;
  }
  write_epsg_definitions(data_file_to_write(user_data_folder, kEpsgDefinitionsFileName), status);
}

bool load_epsg_definitions_when_needed(const fs::path& user_data_folder) {
  EpsgDefinitionTables& tables = epsg_definitions();
  if (tables.projected_crss.count > 0) return true;
  const fs::path file = find_data_file(user_data_folder, kEpsgDefinitionsFileName);
  if (file.empty()) return false;
  int32_t status = 0;
  read_epsg_definitions(tables, file, status);
  if (status < 0) {
    tables.projected_crss.count = 0;
    return false;
  }
  return tables.projected_crss.count > 0;
}

}  // namespace qelgrid::projections
