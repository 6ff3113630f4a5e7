#include "qelgrid/projections/datum_transforms/datum_transform_loading.h"

#include "qelgrid/projections/datum_transforms/datum_transform_file.h"
#include "qelgrid/projections/datum_transforms/datum_transforms.h"
#include "qelgrid/projections/epsg_tables/epsg_code_translations.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/projections/projection_settings.h"

#include "base/plain_numbers.h"
#include "base/text.h"
#include "prompt/prompt.h"
#include "settings/application_keys.h"

#include <array>
#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace qelgrid::projections {

namespace {

using kestrine::base::trim_blanks;

constexpr std::size_t kFirstCapacity = 32;

// The seven ";"-ended fields of a stored transform and the text after them; none when
// a ";" is missing or the seventh one ends the text.
struct StoredTransformFields {
  std::array<std::string_view, 7> numbers;
  std::string_view description;
};

std::optional<StoredTransformFields> split_stored_transform(std::string_view data) {
  StoredTransformFields fields;
  std::string_view rest = data;
  for (std::string_view& number : fields.numbers) {
    const std::size_t end = rest.find(';');
    if (end == std::string_view::npos || end + 1 == rest.size()) return std::nullopt;
    number = rest.substr(0, end);
    rest = rest.substr(end + 1);
  }
  fields.description = rest;
  return fields;
}

std::string joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
  return text;
}

// Loads one stored value; false when its numbers are not numbers (the value stays).
bool load_stored_transform(const std::string& name, const std::string& value) {
  const std::string data(trim_blanks(value));
  const std::string_view trimmed_name = trim_blanks(name);
  if (trimmed_name.empty() || trimmed_name == "None" || data.empty()) {
    delete_datum_transform_setting(name);
    return true;
  }
  const auto fields = split_stored_transform(data);
  if (!fields) {
    delete_datum_transform_setting(name);
    return true;
  }
  std::array<double, 7> v{};
  for (std::size_t k = 0; k < v.size(); ++k) {
    const auto number = kestrine::base::read_plain_number(fields->numbers[k]);
    if (!number) return false;
    v[k] = *number;
  }
  std::string description(fields->description);
  cut_at_null_trimmed(description);
  if (description.empty()) description = name;
  DatumTransformRecord record;
  define_datum_transform(record, name, description, v[0], v[1], v[2], v[3], v[4], v[5], v[6]);
  int32_t position = 0;
  add_datum_transform(record, position);
  return true;
}

}  // namespace

void load_datum_transforms() {
  DatumTransformList& list = datum_transforms();
  list.count = 0;
  list.entries.assign(kFirstCapacity + 1, DatumTransformRecord{});
  try {
    kestrine::settings::SettingPairs pairs;
    const int32_t stored =
        enumerate_setting_values(std::string(kestrine::settings::company_application) + "\\" +
                                     std::string(kDatumTransformSection),
                                 pairs);
    if (stored > static_cast<int32_t>(kFirstCapacity))
      list.entries.assign(static_cast<std::size_t>(stored) + kFirstCapacity + 1,
                          DatumTransformRecord{});
    std::vector<std::string> unreadable;
    for (int32_t i = 0; i < stored; ++i) {
      const std::string& name = pairs.names[static_cast<std::size_t>(i)];
      if (!load_stored_transform(name, pairs.texts[static_cast<std::size_t>(i)]))
        unreadable.push_back(name);
    }
    // A damaged value is not turned into a zero transform, nor removed: the user can
    // still see and mend it.
    if (!unreadable.empty())
      kestrine::prompt::message_box(
          "These datum transforms hold a value that is not a number and "
          "were not loaded: " +
          joined(unreadable));
    if (list.count == 0) {
      int32_t status = 0;
      read_datum_file(list.file, status);
      if (list.count > 0) save_datum_transforms(0);
    }
    if (list.count == 0) create_default_datum_transforms();
  } catch (const std::exception& e) {
    kestrine::prompt::message_box(
        std::string("An error occurred while loading the datum_transform definitions: ") +
        e.what());
  }
}

}  // namespace qelgrid::projections
