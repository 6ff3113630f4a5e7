// Saving and loading the process's EPSG tables at the places the data-file rule gives:
// saved to the user's data folder, loaded from there or from an install folder.
#pragma once

#include <cstdint>
#include <filesystem>

namespace qelgrid::projections {

// Writes the process's tables to the definitions file in the user's data folder, making
// that folder when it is missing. Status as write_epsg_definitions gives it.
void save_epsg_definitions(const std::filesystem::path& user_data_folder, int32_t& status);

// What the viewer's commands do before they use the tables: while no projected system is
// loaded, reads the first definitions file found (nothing when there is none), and
// marks the tables not loaded again when the read fails. True when tables are loaded.
bool load_epsg_definitions_when_needed(const std::filesystem::path& user_data_folder);

}  // namespace qelgrid::projections
