#include "import/locations/location_import_settings.h"

#include "import/locations/location_import_dialog.h"
#include "util/numbers/locale_numbers.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "settings/application_keys.h"
#include "settings/settings_choice.h"
#include "settings/settings_store.h"

#include <cstdint>
#include <vector>

namespace orvex::import {

namespace {

constexpr std::string_view kSection = "Orvexbase";
constexpr std::string_view kImportValue = "XYZimport";
constexpr std::string_view kDefsValue = "XYZdefs";
constexpr std::string_view kNoValue = "<no value>";

std::vector<std::string> fields_of(const std::string& value) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = value.find(';', start);
    fields.push_back(value.substr(start, end == std::string::npos ? end : end - start));
    if (end == std::string::npos) return fields;
    start = end + 1;
  }
}

int32_t whole(const std::string& text) {
  return kestrine::base::round_half_even_to_int32(util::leading_number(text));
}

std::string number_text(double value) { return kestrine::base::general_text(value, 15); }

std::string load(std::string_view name) {
  return kestrine::settings::GetSetting(kestrine::settings::settings_choice().settings_use_vba,
                                        kestrine::settings::company_application, kSection, name,
                                        kNoValue);
}

bool store(std::string_view name, const std::string& value) {
  int32_t status = 0;
  return kestrine::settings::SaveSetting(kestrine::settings::settings_choice().settings_use_vba,
                                         kestrine::settings::company_application, kSection, name,
                                         value, status) == 0 &&
         status == 0;
}

}  // namespace

std::string xyz_import_text(const LocationImportDialog& d) {
  const int32_t values[] = {d.first_data_line,      d.name_line,
                            d.line_column,          d.station_column,
                            d.map_x_column,         d.map_y_column,
                            d.elevation_column,     d.line_direction_code,
                            d.geosoft_line ? 1 : 0, d.display_topography ? 1 : 0};
  std::string text;
  for (int32_t v : values) text += (text.empty() ? "" : ";") + std::to_string(v);
  return text;
}

std::string xyz_defs_text(const LocationImportDialog& d) {
  std::string text;
  for (std::size_t k = 0; k < d.coordinate_adjustments.size(); ++k)
    text += (k == 0 ? "" : ";") + number_text(d.coordinate_adjustments[k]);
  return text;
}

void apply_xyz_import(LocationImportDialog& d, const std::string& value) {
  const std::vector<std::string> f = fields_of(value);
  struct Column {
    int32_t* variable;
    std::string* box;
  };
  const Column columns[] = {
      {&d.first_data_line, &d.nhead_box},     {&d.name_line, &d.name_line_box},
      {&d.line_column, &d.line_box},          {&d.station_column, &d.station_box},
      {&d.map_x_column, &d.map_x_boxes[0]},   {&d.map_y_column, &d.map_y_boxes[0]},
      {&d.elevation_column, &d.zpos_boxes[0]}};
  for (std::size_t k = 0; k < f.size() && k < std::size(columns); ++k) {
    *columns[k].variable = whole(f[k]);
    *columns[k].box = f[k];
  }
  if (f.size() > 7) {
    // The code's direction and the option element differ in order: W is element 3.
    constexpr int32_t element_of_code[] = {0, 1, 3, 2};
    const int32_t code = whole(f[7]);
    if (code >= 0 && code <= 3) d.line_direction_option = element_of_code[code];
  }
  if (f.size() > 8) d.geosoft_line = whole(f[8]) == 1;
  if (f.size() > 9) d.display_topography = whole(f[9]) == 1;
}

void apply_xyz_defs(LocationImportDialog& d, const std::string& value) {
  const std::vector<std::string> f = fields_of(value);
  std::string* boxes[] = {
      &d.map_x_boxes[1], &d.map_x_boxes[2], &d.map_x_boxes[3], &d.map_x_boxes[4], &d.map_y_boxes[1],
      &d.map_y_boxes[2], &d.map_y_boxes[3], &d.map_y_boxes[4], &d.zpos_boxes[1],  &d.zpos_boxes[2]};
  for (std::size_t k = 0; k < f.size() && k < std::size(boxes); ++k) {
    d.coordinate_adjustments[k] = util::leading_number(f[k]);
    *boxes[k] = f[k];
  }
}

void restore_location_settings(LocationImportDialog& d) {
  const std::string import_value = load(kImportValue);
  if (!import_value.empty() && import_value != kNoValue) apply_xyz_import(d, import_value);
  const std::string defs_value = load(kDefsValue);
  if (!defs_value.empty() && defs_value != kNoValue) apply_xyz_defs(d, defs_value);
}

bool save_location_settings(const LocationImportDialog& d) {
  const bool import_saved = store(kImportValue, xyz_import_text(d));
  const bool defs_saved = store(kDefsValue, xyz_defs_text(d));
  return import_saved && defs_saved;
}

}  // namespace orvex::import
