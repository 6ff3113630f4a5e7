#include "qelgrid/projections/projection_data_files.h"

#include "paths/system_folders.h"

#include <system_error>

namespace qelgrid::projections {

namespace fs = std::filesystem;

fs::path projection_user_data_folder() {
  return fs::path(kestrine::paths::system_folders().program_data_folder);
}

const std::vector<fs::path>& projection_install_folders() {
  static const std::vector<fs::path> folders{"/usr/local/share/kestrine", "/usr/share/kestrine"};
  return folders;
}

fs::path data_file_to_write(const fs::path& user_data_folder, std::string_view name) {
  // A name with a folder part would let the file land outside the user's folder.
  return user_data_folder / fs::path(name).filename();
}

std::vector<fs::path> data_file_search_list(const fs::path& user_data_folder,
                                            std::string_view name) {
  const fs::path file = fs::path(name).filename();
  std::vector<fs::path> places;
  if (!user_data_folder.empty()) places.push_back(user_data_folder / file);
  for (const fs::path& folder : projection_install_folders()) places.push_back(folder / file);
  return places;
}

fs::path find_data_file(const fs::path& user_data_folder, std::string_view name) {
  for (const fs::path& candidate : data_file_search_list(user_data_folder, name)) {
    std::error_code ec;
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

fs::path locate_data_file(const fs::path& user_data_folder, std::string_view name) {
  if (user_data_folder.empty()) return find_data_file(user_data_folder, name);
  const std::string found =
      kestrine::paths::relocate_data_file(data_file_to_write(user_data_folder, name).string());
  return found.empty() ? find_data_file(user_data_folder, name) : fs::path(found);
}

}  // namespace qelgrid::projections
