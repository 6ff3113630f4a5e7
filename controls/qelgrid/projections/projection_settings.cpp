#include "qelgrid/projections/projection_settings.h"

#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "debuglog/ignore_failure.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"
#include "settings/registry.h"
#include "settings/settings_store.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

namespace qelgrid::projections {

namespace {

using kestrine::base::plain_number_text;
using kestrine::base::trim_blanks;
using kestrine::coordinates::CoordinateSystemRecord;

constexpr int32_t kSettingsStore = 1;  // the platform's per-user program settings

void save_value(std::string_view section, std::string_view key, std::string_view value) {
  int32_t status = 0;
  const int32_t opened = kestrine::settings::SaveSetting(
      kSettingsStore, kestrine::settings::company_application, section, key, value, status);
  if (opened != 0 || status != 0)
    throw std::runtime_error("the value " + std::string(key) + " could not be stored");
}

// Deleting a value is allowed to fail (a value that is not there is the common case);
// other failures are noted in the debug log.
void delete_value(std::string_view section, std::string_view key) {
  const int32_t rc = kestrine::settings::DeleteSetting(
      kSettingsStore, kestrine::settings::company_application, section, trim_blanks(key));
  if (rc != kestrine::settings::ERROR_SUCCESS && rc != kestrine::settings::ERROR_FILE_NOT_FOUND)
    kestrine::debuglog::note_ignored_failure(
        "a stale projection setting stays",
        "deleting " + std::string(key) + " gave " + std::to_string(rc));
}

// The positions a store covers: the one at `first`, or 1..count when it is 0 or less.
std::pair<int32_t, int32_t> positions_to_store(int32_t first, int32_t count) {
  return first > 0 ? std::pair{first, first} : std::pair{1, count};
}

void show_failure(const std::string& message, const std::exception& e) {
  kestrine::prompt::message_box(message + e.what());
}

}  // namespace

std::string coordinate_system_value(const CoordinateSystemRecord& r) {
  const double numbers[] = {static_cast<double>(r.ellipsoid),
                            static_cast<double>(r.projection),
                            static_cast<double>(r.hemisphere),
                            r.central_meridian.value,
                            r.central_latitude.value,
                            r.standard_parallel_1.value,
                            r.standard_parallel_2.value,
                            r.false_easting.value,
                            r.false_northing.value,
                            r.scale_factor.value,
                            r.zone_width,
                            static_cast<double>(r.zone_number),
                            static_cast<double>(r.epsg_number)};
  std::string value;
  for (const double n : numbers) value += plain_number_text(n) + ";";
  return value + std::string(trim_blanks(r.ermapper_name));
}

std::string datum_transform_value(const DatumTransformRecord& r) {
  std::string value;
  for (const double n : {r.dx, r.dy, r.dz, r.rx, r.ry, r.rz, r.sc})
    value += plain_number_text(n) + ";";
  return value + std::string(trim_blanks(r.description));
}

int32_t enumerate_setting_values(std::string_view section,
                                 kestrine::settings::SettingPairs& pairs) {
  kestrine::settings::SettingPairs all;
  const int32_t listed = kestrine::settings::list_setting_values(kSettingsStore, section, all);
  kestrine::settings::SettingPairs named;
  for (int32_t i = 0; i < listed && static_cast<std::size_t>(i) < all.names.size(); ++i) {
    if (all.names[static_cast<std::size_t>(i)].empty()) continue;
    named.names.push_back(all.names[static_cast<std::size_t>(i)]);
    named.texts.push_back(all.texts[static_cast<std::size_t>(i)]);
  }
  if (named.names.empty()) return 0;
  pairs = std::move(named);
  return static_cast<int32_t>(pairs.names.size());
}

void delete_coordinate_system_setting(std::string_view name) {
  delete_value(kProjectionSection, name);
}

void delete_datum_transform_setting(std::string_view name) {
  delete_value(kDatumTransformSection, name);
}

void store_coordinate_system(std::string_view name, const CoordinateSystemRecord& record) {
  const std::string key(trim_blanks(name));
  delete_value(kProjectionSection, key);
  save_value(kProjectionSection, key, coordinate_system_value(record));
}

void save_coordinate_systems(int32_t first) {
  const CoordinateSystemList& list = coordinate_systems();
  const auto [from, to] = positions_to_store(first, list.count);
  try {
    for (int32_t k = from; k <= to; ++k) {
      const auto& system = list.systems.at(static_cast<std::size_t>(k));
      store_coordinate_system(system.name, system);
    }
  } catch (const std::exception& e) {
    show_failure("An error occurred while adding the saving the coordinate system definitions: ",
                 e);
  }
}

int32_t save_datum_transforms(int32_t first) {
  DatumTransformList& list = datum_transforms();
  const auto [from, to] = positions_to_store(first, list.count);
  try {
    for (int32_t i = from; i <= to; ++i) {
      DatumTransformRecord& entry = list.entries.at(static_cast<std::size_t>(i));
      const std::string key(trim_blanks(entry.name));
      if (key.empty() || key == "None") continue;
      cut_at_null_trimmed(entry.description);
      if (entry.description.empty()) entry.description = entry.name;
      save_value(kDatumTransformSection, key, datum_transform_value(entry));
    }
    return 0;
  } catch (const std::exception& e) {
    const std::string first_name = from >= 0 && static_cast<std::size_t>(from) < list.entries.size()
                                       ? list.entries[static_cast<std::size_t>(from)].name
                                       : std::string();
    show_failure(
        "An error occurred while saving the datum definition for " + first_name + " to the list: ",
        e);
    return -1;
  }
}

int32_t save_projection_priority() {
  const CoordinateSystemList& list = coordinate_systems();
  try {
    std::string joined;
    for (int32_t p = 1; p <= list.priority_count; ++p) {
      const std::string& name = list.priority.at(static_cast<std::size_t>(p));
      if (name.empty()) continue;
      if (!joined.empty()) joined += ";";
      joined += name;
    }
    delete_value(kProjectionPrioritySection, kProjectionOrderKey);
    if (!joined.empty()) save_value(kProjectionPrioritySection, kProjectionOrderKey, joined);
    return 0;
  } catch (const std::exception& e) {
    show_failure("An error occurred while saving the coordinate priority list: ", e);
    return -1;
  }
}

int32_t validate_projection_priority() {
  CoordinateSystemList& list = coordinate_systems();
  try {
    const auto room = static_cast<std::size_t>(std::max(list.priority_count, list.count)) + 32 + 1;
    list.priority.resize(std::max(list.priority.size(), room));
    list.system_at_priority.assign(std::max(list.system_at_priority.size(), room), 0);
    list.priority_of_system.assign(std::max(list.priority_of_system.size(), room), 0);
    const auto set_map = [&](int32_t p, int32_t k) {
      list.system_at_priority[static_cast<std::size_t>(p)] = k;
      list.priority_of_system[static_cast<std::size_t>(k)] = p;
    };
    if (list.priority_count == 0) {
      list.priority_count = list.count;
      for (int32_t i = 1; i <= list.count; ++i) {
        list.priority[static_cast<std::size_t>(i)] =
            std::string(trim_blanks(list.systems[static_cast<std::size_t>(i)].name));
        set_map(i, i);
      }
      return save_projection_priority();
    }
    int32_t kept = 0;
    for (int32_t j = 1; j <= list.priority_count; ++j) {
      std::string& name = list.priority[static_cast<std::size_t>(j)];
      int32_t k = 0;
      for (int32_t i = 1; i <= list.count && k == 0; ++i)
        if (trim_blanks(list.systems[static_cast<std::size_t>(i)].name) == name) k = i;
      if (k == 0 || list.priority_of_system[static_cast<std::size_t>(k)] != 0) {
        name.clear();  // unknown or repeated
        continue;
      }
      set_map(++kept, k);
    }
    if (kept < list.priority_count) {
      const auto begin = list.priority.begin() + 1;
      const auto end = begin + list.priority_count;
      std::stable_partition(begin, end, [](const std::string& n) { return !n.empty(); });
      list.priority_count = kept;
    }
    for (int32_t k = 1; k <= list.count && list.priority_count < list.count; ++k) {
      if (list.priority_of_system[static_cast<std::size_t>(k)] != 0) continue;
      ++list.priority_count;
      list.priority[static_cast<std::size_t>(list.priority_count)] =
          list.systems[static_cast<std::size_t>(k)].name;
      set_map(list.priority_count, k);
    }
    return save_projection_priority();
  } catch (const std::exception& e) {
    show_failure("An error occurred while validating the coordinate priority list: ", e);
    return -1;
  }
}

}  // namespace qelgrid::projections
