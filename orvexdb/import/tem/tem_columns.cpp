#include "import/tem/tem_columns.h"

#include "base/text.h"
#include "import/tem/tem_text.h"
#include "util/numbers/locale_numbers.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace orvex::import {

namespace {

struct RoleNames {
  TemRole role;
  std::vector<std::string_view> prefixes;  // of the upper-cased name
  std::string_view exact_upper = {};       // the upper-cased name exactly
  std::string_view exact_as_written = {};  // the name exactly as written
};

const std::vector<RoleNames>& role_names() {
  static const std::vector<RoleNames> table = {
      {TemRole::component, {"COMPONENT"}, {}, "C"},
      {TemRole::line, {"LINE", "LIN"}},
      {TemRole::station, {"STAT", "STN"}},
      {TemRole::easting, {"EAST", "LONG"}},
      {TemRole::northing, {"NORTH", "LAT"}},
      {TemRole::altitude, {"RADALT"}},
      {TemRole::topography, {"DTM", "DEM", "ELEV", "LEVEL", "RL"}},
      {TemRole::tx_current, {"CUR"}},
      {TemRole::event, {"EVENT"}},
      {TemRole::node_gain, {"NODEGAIN"}},
      {TemRole::ramp, {"RAMP"}},
      {TemRole::stacks, {"STACKS"}},
      {TemRole::flags, {}, "FLAGS"},
      {TemRole::time, {"TIME"}},
      {TemRole::base_frequency, {"FREQ", "BFREQ"}},
      {TemRole::along_separation, {"H-SEP"}},
      {TemRole::vertical_separation, {"V-SEP"}},
      {TemRole::pitch, {"PITCH"}},
      {TemRole::roll, {"ROLL"}},
  };
  return table;
}

bool is_channel_name(std::string_view name) { return tem_starts_with(name, "CH"); }

}  // namespace

std::optional<TemRole> tem_column_role(std::string_view name) {
  const std::string upper = kestrine::base::ascii_upper(name);
  for (const RoleNames& row : role_names()) {
    if (!row.exact_as_written.empty() && name == row.exact_as_written) return row.role;
    if (!row.exact_upper.empty() && upper == row.exact_upper) return row.role;
    for (std::string_view prefix : row.prefixes)
      if (upper.starts_with(prefix)) return row.role;
  }
  return std::nullopt;
}

void map_tem_columns(std::string_view line, int32_t& channels) {
  TemImportState& s = tem_import_state();
  const std::vector<std::string> names = tem_line_tokens(line, kMaxTemColumns, "columns");
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const auto position = static_cast<int32_t>(i + 1);
    if (is_channel_name(name)) {
      const double number = util::round_half_even(util::leading_number(name.substr(2)));
      if (number < 0 || number > kMaxTemChannel)
        throw TemReadFailure("the channel number of column " + name + " is not one of 0 to 512");
      const auto channel = static_cast<int32_t>(number);
      if (channel > channels) channels = channel;
      s.tem_columns.push_back({name, position, channel});
    } else if (const std::optional<TemRole> role = tem_column_role(name)) {
      tem_role_column(*role) = position;  // the rightmost column of a role is read
    }
  }
  for (size_t i = 0; i < names.size(); ++i)
    if (!is_channel_name(names[i]))
      s.tem_columns.push_back({names[i], static_cast<int32_t>(i + 1), 0});

  const auto entries = static_cast<int32_t>(s.tem_columns.size());
  for (int32_t r = 0; r < kTemChosenRoleCount; ++r) {
    const int32_t choice = s.remembered_columns[static_cast<size_t>(r)];
    if (choice >= 1 && choice <= entries) s.tem_role_columns[static_cast<size_t>(r)] = choice;
  }
}

}  // namespace orvex::import
