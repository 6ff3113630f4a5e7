// Where the projection module keeps its data files (the EPSG definitions file, the datum
// transforms, the MapInfo projection files). They are written to the per-user data
// folder only, and read from there first, then from the install folders; a system folder
// is never written or created.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace qelgrid::projections {

inline constexpr std::string_view kEpsgDefinitionsFileName = "Qel_EPSG_definitions.dat";
inline constexpr std::string_view kDatumTransformsFileName = "datum.csv";

// The per-user data folder of this session (empty before the folders are set up).
std::filesystem::path projection_user_data_folder();

// The install folders the data files are read from after the per-user one.
const std::vector<std::filesystem::path>& projection_install_folders();

// The path a data file is written to: the file's name in the per-user data folder.
std::filesystem::path data_file_to_write(const std::filesystem::path& user_data_folder,
                                         std::string_view name);

// The places a data file is read from, in order: the per-user data folder, then the
// install folders. An empty user folder is left out.
std::vector<std::filesystem::path> data_file_search_list(
    const std::filesystem::path& user_data_folder, std::string_view name);

// The first of those places that holds the file as an ordinary file; empty when none does.
std::filesystem::path find_data_file(const std::filesystem::path& user_data_folder,
                                     std::string_view name);

// Where a data file is read from: the user's copy, else an install folder's file; a
// file found only beside the program is first copied to the user's folder (never moved,
// and never into a system folder). Empty when it is found nowhere.
std::filesystem::path locate_data_file(const std::filesystem::path& user_data_folder,
                                       std::string_view name);

}  // namespace qelgrid::projections
