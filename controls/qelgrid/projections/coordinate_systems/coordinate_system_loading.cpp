#include "qelgrid/projections/coordinate_systems/coordinate_system_loading.h"

#include "qelgrid/projections/coordinate_systems/coordinate_system_import.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/projections/projection_settings.h"

#include "base/numbers.h"
#include "base/plain_numbers.h"
#include "base/text.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace qelgrid::projections {

namespace {

using kestrine::base::trim_blanks;
using kestrine::coordinates::CoordinateSystemRecord;

constexpr int32_t kSettingsStore = 1;  // the per-user program settings, never the other store
constexpr std::size_t kLeastFields = 12;
constexpr std::string_view kNoValue = "<no value>";

std::vector<std::string_view> split_at(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

std::string stored_text(std::string_view section, std::string_view key, std::string_view fallback) {
  return kestrine::settings::GetStoreSetting(
      kSettingsStore, kestrine::settings::company_application, section, key, fallback);
}

// The record a stored value describes; none when the value is not one (empty data,
// fewer than 12 fields, no name). A field that is not a number leaves its member 0.
std::optional<CoordinateSystemRecord> record_from_value(std::string_view value_name,
                                                        std::string_view data) {
  data = trim_blanks(data);
  const std::vector<std::string_view> fields = split_at(data, ';');
  if (data.empty() || fields.size() < kLeastFields) return std::nullopt;
  const std::size_t bar = value_name.find('|');
  const std::string name(trim_blanks(value_name.substr(0, bar)));
  if (name.empty()) return std::nullopt;
  CoordinateSystemRecord r = empty_coordinate_system_record();
  r.name = name;
  if (bar != std::string_view::npos)
    r.ermapper_name = std::string(trim_blanks(value_name.substr(bar + 1)));
  const auto number = [&](std::size_t k) { return kestrine::base::read_plain_number(fields[k]); };
  const auto set_int = [&](std::size_t k, int32_t& member) {
    if (const auto v = number(k)) member = kestrine::base::round_half_even_to_int32(*v);
  };
  const auto set_real = [&](std::size_t k, double& member) {
    if (const auto v = number(k)) member = *v;
  };
  set_int(0, r.ellipsoid);
  set_int(1, r.projection);
  set_int(2, r.hemisphere);
  set_real(3, r.central_meridian.value);
  set_real(4, r.central_latitude.value);
  set_real(5, r.standard_parallel_1.value);
  set_real(6, r.standard_parallel_2.value);
  set_real(7, r.false_easting.value);
  set_real(8, r.false_northing.value);
  set_real(9, r.scale_factor.value);
  set_real(10, r.zone_width);
  set_int(11, r.zone_number);
  if (fields.size() >= 13) set_int(12, r.epsg_number);
  if (fields.size() >= 14) r.ermapper_name = std::string(trim_blanks(fields[13]));
  return r;
}

bool listed_identically(const CoordinateSystemRecord& record) {
  const CoordinateSystemList& list = coordinate_systems();
  for (int32_t k = 1; k <= list.count; ++k) {
    const CoordinateSystemRecord& entry = list.systems[static_cast<std::size_t>(k)];
    if (kestrine::base::equal_ignoring_ascii_case(entry.name, record.name) &&
        coordinate_systems_equal(entry, record))
      return true;
  }
  return false;
}

void read_priority_names(CoordinateSystemList& list, int32_t stored_count) {
  const std::string order = stored_text(kProjectionPrioritySection, kProjectionOrderKey, kNoValue);
  std::vector<std::string> names;
  if (order != kNoValue && !order.empty())
    for (const std::string_view part : split_at(order, ';')) names.emplace_back(trim_blanks(part));
  const auto n = static_cast<int32_t>(names.size());
  list.priority.assign(static_cast<std::size_t>(std::max(n, stored_count)) + 32 + 1, std::string());
  std::copy(names.begin(), names.end(), list.priority.begin() + 1);
  list.priority_count = n;
}

}  // namespace

void load_coordinate_systems() {
  CoordinateSystemList& list = coordinate_systems();
  list.count = 0;
  kestrine::settings::SettingPairs pairs;
  const int32_t stored = enumerate_setting_values(
      std::string(kestrine::settings::company_application) + "\\" + std::string(kProjectionSection),
      pairs);
  if (stored == 0) return;
  std::string current;
  try {
    read_priority_names(list, stored);
    list.systems.assign(static_cast<std::size_t>(stored) + 32 + 1, CoordinateSystemRecord{});
    for (int32_t i = 0; i < stored; ++i) {
      const std::string& value_name = pairs.names[static_cast<std::size_t>(i)];
      current = value_name;
      const auto record = record_from_value(value_name, pairs.texts[static_cast<std::size_t>(i)]);
      if (!record) {
        delete_coordinate_system_setting(value_name);
        continue;
      }
      // A definition that fails its check is reported (by the check) and left in the
      // store as it is: merged, it could displace a stored entry of the same name.
      CoordinateSystemRecord checked = *record;
      int32_t status = -1;
      kestrine::coordinates::check_coordinate_system(checked, status);
      if (status != 0) continue;
      const bool combined_name = value_name.find('|') != std::string::npos;
      const bool already_listed = listed_identically(*record);
      int32_t added = 0;
      std::string report;
      import_coordinate_system(added, *record, report, status);
      // A value under the older name form goes only once its definition is stored under
      // the plain name.
      if (combined_name && (status == 0 || already_listed) &&
          stored_text(kProjectionSection, record->name, "").size() > 0)
        delete_coordinate_system_setting(value_name);
    }
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        "An error occurred while adding the loading the coordinate system definitions " + current +
        ": " + e.what());
    return;
  }
  validate_projection_priority();
}

}  // namespace qelgrid::projections
