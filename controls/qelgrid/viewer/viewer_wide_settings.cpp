#include "qelgrid/viewer/viewer_wide_settings.h"

#include "base/numbers.h"
#include "debuglog/ignore_failure.h"
#include "paths/system_folders.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <system_error>

namespace qelgrid::viewer {

namespace fs = std::filesystem;
namespace settings = kestrine::settings;

namespace {

constexpr std::string_view kEpsgCode = "EPSG_Code";
constexpr std::string_view kErmapperDatum = "ERMapper_Datum";
constexpr std::string_view kErmapperProjection = "ERMapper_Projection";
constexpr std::string_view kColourTableFolderName = "tbl";

std::string read_value(std::string_view name) {
  return settings::GetStoreSetting(viewer_settings_store, settings::company_application,
                                   viewer_settings_section, name, "");
}

// A stored code counts when it reads as a number (in the C locale) above 0; a fraction
// is rounded as the whole-number conversion of the stored program rounds it.
int32_t epsg_code_from_text(std::string_view text) {
  const auto value = kestrine::base::parse_header_real(text);
  if (!value || !std::isfinite(*value) || *value <= 0 ||
      *value > std::numeric_limits<int32_t>::max())
    return 0;
  return kestrine::base::round_half_even_to_int32(*value);
}

void save_value(std::string_view name, std::string_view value) {
  int32_t status = 0;
  const int32_t result = settings::SaveSetting(viewer_settings_store, settings::company_application,
                                               viewer_settings_section, name, value, status);
  if (result != 0 || status != 0)
    kestrine::debuglog::note_ignored_failure(
        "a viewer setting the store refuses keeps its earlier value",
        std::string(name) + " = " + std::string(value));
}

}  // namespace

ViewerWideSettings& viewer_wide_settings() {
  static ViewerWideSettings values;
  return values;
}

void reset_viewer_wide_settings() { viewer_wide_settings() = ViewerWideSettings{}; }

void read_viewer_settings() {
  ViewerWideSettings& s = viewer_wide_settings();
  s.current_epsg_code = epsg_code_from_text(read_value(kEpsgCode));
  s.ermapper_datum = read_value(kErmapperDatum);
  s.ermapper_projection = read_value(kErmapperProjection);
}

void save_viewer_settings() {
  const ViewerWideSettings& s = viewer_wide_settings();
  save_value(kEpsgCode, std::to_string(s.current_epsg_code));
  save_value(kErmapperDatum, s.ermapper_datum);
  save_value(kErmapperProjection, s.ermapper_projection);
}

std::string prepare_colour_table_folder() {
  ViewerWideSettings& s = viewer_wide_settings();
  s.colour_table_folder.clear();
  const std::string& data = kestrine::paths::system_folders().program_data_folder;
  if (data.empty()) {
    kestrine::debuglog::note_ignored_failure("colour tables are read without their own folder",
                                             "no per-user data folder");
    return {};
  }
  const fs::path folder = fs::path(data) / kColourTableFolderName;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    kestrine::debuglog::note_ignored_failure(
        "colour tables are read without their own folder",
        folder.string() + ": " + (ec ? ec.message() : std::string("not a folder")));
    return {};
  }
  s.colour_table_folder = folder.string();
  return s.colour_table_folder;
}

std::vector<std::string> colour_table_search_folders() {
  std::vector<std::string> folders;
  if (!viewer_wide_settings().colour_table_folder.empty())
    folders.push_back(viewer_wide_settings().colour_table_folder);
  for (const std::string& install : kestrine::paths::fixed_install_folders())
    folders.push_back((fs::path(install) / kColourTableFolderName).string());
  return folders;
}

}  // namespace qelgrid::viewer
