// What the grid viewer's fuzz targets share: before each input, the viewer's projection
// state as a new process has it (empty EPSG tables, unbuilt MapInfo lists, no kept
// lists or dialog choices), the prompt silent, the file dialogs choosing what the target
// names, the numerical library bound and the data folders those readers look in inside
// the process's work folder.
#pragma once

#include "support/fuzz_input.h"
#include "support/fuzz_services.h"
#include "support/qelmath_binding.h"

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "paths/system_folders.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace qelgrid::fuzz {

// The per-user data folder the readers look in first.
inline std::filesystem::path user_data_folder() { return kestrine::fuzz::work_folder() / "data"; }
// The folder of the EPSG dataset's default copy.
inline std::filesystem::path program_data_folder() {
  return kestrine::fuzz::work_folder() / "program";
}

// Writes the input as the named file of the per-user data folder; returns its path.
inline std::filesystem::path write_data_file(std::string_view name, const uint8_t* data,
                                             std::size_t size) {
  return kestrine::fuzz::write_input("data/" + std::string(name), data, size);
}

inline void start_input() {
  static const bool once = [] {
    kestrine::testing::QelmathBinding binding;
    if (!binding.bind()) {
      std::fprintf(stderr, "%s\n", binding.error.c_str());
      std::abort();
    }
    kestrine::fuzz::install_silent_prompt();
    return true;
  }();
  (void)once;
  projections::reset_epsg_definitions();
  projections::reset_mapinfo_lists();
  projections::reset_mapinfo_projection_list();
  projections::reset_projection_lists();
  projections::reset_projection_dialog_state();
  viewer::reset_viewer_wide_settings();
  kestrine::fuzz::clear_work_folder();
  std::filesystem::create_directories(user_data_folder());
  std::filesystem::create_directories(program_data_folder());
  kestrine::paths::system_folders().program_data_folder = user_data_folder().string() + "/";
  kestrine::fuzz::chosen_file_dialogs().chosen.clear();
}

}  // namespace qelgrid::fuzz
