#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"

#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_data_files.h"

#include "desktop/file_dialogs.h"
#include "paths/kept_folder.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <exception>
#include <string>

namespace qelgrid::projections {

namespace {

constexpr std::string_view kProjectionFileNames[] = {"mapinfow.prj", "mapinfow.csv"};

bool file_is_there(const std::string& path) {
  return !path.empty() && !kestrine::paths::file_exists(path).empty();
}

// The projection file to read: the one read last, else one of the data folders, else
// the user's choice; empty for the built-in list.
std::string projection_file_to_read(const MapInfoProjectionList& list) {
  std::string path = list.projection_file_path;
  if (file_is_there(path)) return path;
  for (const std::string_view name : kProjectionFileNames) {
    path = locate_data_file(projection_user_data_folder(), name).string();
    if (file_is_there(path)) return path;
  }
  // The dialog may change the current folder; later relative paths rely on it.
  const kestrine::paths::KeptFolder kept;
  std::string chosen =
      !list.projection_file_path.empty()
          ? list.projection_file_path
          : data_file_to_write(projection_user_data_folder(), kProjectionFileNames[0]).string();
  int32_t status = 1;
  kestrine::desktop::show_open_file_dialog(chosen, kMapInfoProjectionFileFilter,
                                           kMapInfoProjectionFileTitle, 0, status);
  return status < 0 ? std::string() : chosen;
}

}  // namespace

void initialise_coordinate_systems() {
  MapInfoProjectionList& list = mapinfo_projection_list();
  try {
    build_mapinfo_lists();
    list.selected_mapinfo_group = list.selected_mapinfo_system = 0;
    std::string path = projection_file_to_read(list);
    int32_t status = 0;
    read_mapinfo_definitions(path, kCountDefinitions, status);
    if (status < 0 || list.mapinfo_group_count <= 0 || list.mapinfo_largest_group <= 0) {
      kestrine::prompt::message_box(
          "No defintions were read from the file. Default projections will be used.");
      path.clear();
      read_mapinfo_definitions(path, kCountDefinitions, status);
    }
    read_mapinfo_definitions(path, kLoadDefinitions, status);
    if (!path.empty()) list.projection_file_path = path;
    list.selected_mapinfo_group = list.selected_mapinfo_system = -1;
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while initialising the coordinate system information: ") +
        e.what());
  }
}

}  // namespace qelgrid::projections
