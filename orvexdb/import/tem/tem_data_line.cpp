#include "import/tem/tem_data_line.h"

#include "base/text.h"
#include "import/tem/tem_header_items.h"
#include "import/tem/tem_import_state.h"
#include "import/tem/tem_text.h"
#include "qelmath_calls/qelmath_calls.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"
#include "util/runtime/support_libraries.h"

#include <cmath>
#include <string>
#include <vector>

namespace orvex::import {

namespace {

class DataLineTokens {
 public:
  explicit DataLineTokens(std::string_view line)
      : tokens_(tem_line_tokens(kestrine::base::trim_blanks(line), kMaxTemTokens,
                                "values on a data line")) {}
  // The token at a 1-based position; empty beyond the last one and for no column.
  std::string_view at(int32_t position) const {
    if (position < 1 || position > static_cast<int32_t>(tokens_.size())) return {};
    return tokens_[static_cast<size_t>(position - 1)];
  }

 private:
  std::vector<std::string> tokens_;
};

double number_or(std::string_view token, double otherwise) {
  const std::optional<double> v = tem_number(token);
  return v ? *v : otherwise;
}

// A role read only with a column: a number or the missing value; without a column the
// value of the line before stays.
void column_value(const DataLineTokens& tokens, TemRole role, double& value) {
  if (const int32_t column = tem_role_column(role))
    value = number_or(tokens.at(column), kTemMissingValue);
}

// Easting and northing from longitude and latitude in DDDMM.mmm. Without both there is
// no position: both are then missing rather than a made-up one.
void project_position(TemReadingValues& v, const util::CoordinateSystemRecord& projection) {
  if (v.easting == kTemMissingValue || v.northing == kTemMissingValue) {
    v.easting = kTemMissingValue;
    v.northing = kTemMissingValue;
    return;
  }
  double longitude = unpack_packed_degrees(v.easting);
  double latitude = unpack_packed_degrees(v.northing);
  const auto ll2en = util::load_qelmath() ? kestrine::qelmath::qelmath_calls().LL2EN : nullptr;
  int32_t status = -1;
  double easting = 0, northing = 0;
  if (ll2en)
    ll2en(&longitude, &latitude, &projection.zone_number, &easting, &northing,
          projection.constants.data(), &status);
  if (status != 0)
    throw TemReadFailure("the longitude and latitude of line " +
                         std::to_string(tem_import_state().tem_line_count) +
                         " cannot be converted to the coordinate system in use");
  v.easting = easting;
  v.northing = northing;
}

void read_values(const DataLineTokens& tokens, int32_t& skip,
                 const util::CoordinateSystemRecord& projection) {
  TemImportState& s = tem_import_state();
  TemReadingValues& v = s.tem_line_values;
  const TemHeader& h = s.tem_header;
  const auto column = [](TemRole role) { return tem_role_column(role); };
  const auto token = [&](TemRole role) { return tokens.at(column(role)); };

  if (column(TemRole::component)) {
    const std::string_view component = token(TemRole::component);
    add_tem_component(component);
    v.component = std::string(component);
    const std::string_view filter = kestrine::base::trim_blanks(s.component_filter);
    if (!filter.empty() && !kestrine::base::equal_ignoring_ascii_case(component, filter)) {
      skip = 1;
      return;
    }
  }

  const auto suffixed_or = [&](TemRole role, double otherwise) {
    if (!column(role)) return otherwise;
    const std::optional<double> n = tem_suffixed_number(token(role));
    return n ? *n : otherwise;
  };
  v.station = suffixed_or(TemRole::station, h.easting);
  v.line = suffixed_or(TemRole::line, h.northing);

  column_value(tokens, TemRole::altitude, v.altitude);
  column_value(tokens, TemRole::along_separation, v.along_separation);
  column_value(tokens, TemRole::offline_separation, v.offline_separation);
  column_value(tokens, TemRole::vertical_separation, v.vertical_separation);
  column_value(tokens, TemRole::pitch, v.pitch);
  column_value(tokens, TemRole::roll, v.roll);

  if (column(TemRole::easting)) {
    v.easting = number_or(token(TemRole::easting), kTemMissingValue);
    v.northing = column(TemRole::northing) ? number_or(token(TemRole::northing), kTemMissingValue)
                                           : kTemMissingValue;
    v.topography = column(TemRole::topography)
                       ? number_or(token(TemRole::topography), kTemMissingValue)
                       : kTemMissingValue;
    if (s.tem_geographic_coords == 1) project_position(v, projection);
  }

  const auto number_of = [&](TemRole role) -> std::optional<double> {
    return column(role) ? tem_number(token(role)) : std::nullopt;
  };
  v.tx_current = number_of(TemRole::tx_current).value_or(1);
  if (const auto t = number_of(TemRole::time))
    v.time = *t;
  else
    v.time = util::now_date();
  const auto event = number_of(TemRole::event);
  v.event = event ? util::whole_long(*event) : 0;
  v.node_gain = number_of(TemRole::node_gain).value_or(1);
  const auto ramp = number_of(TemRole::ramp);
  v.ramp = ramp ? *ramp / 1000 : 1;
  v.base_frequency = number_of(TemRole::base_frequency).value_or(1);
  const auto stacks = number_of(TemRole::stacks);
  v.stacks = stacks ? util::whole_long(*stacks) : 1;
  v.flags = column(TemRole::flags) ? std::string(token(TemRole::flags)) : std::string();

  // Each channel from its own column; a channel without one has no value on this line.
  std::vector<bool> given(static_cast<size_t>(s.tem_channel_count) + 1, false);
  for (const TemColumnEntry& entry : s.tem_columns) {
    if (entry.channel < 1) continue;
    const std::string_view t = kestrine::base::trim_blanks(tokens.at(entry.position));
    const std::optional<double> value = t == "*" ? std::nullopt : tem_number(t);
    s.tem_line_decay[static_cast<size_t>(entry.channel)] =
        value ? static_cast<float>(*value) : kTemNullValue;
    if (entry.channel <= s.tem_channel_count) given[static_cast<size_t>(entry.channel)] = true;
  }
  for (int32_t c = 1; c <= s.tem_channel_count; ++c)
    if (!given[static_cast<size_t>(c)]) s.tem_line_decay[static_cast<size_t>(c)] = kTemNullValue;
}

}  // namespace

double unpack_packed_degrees(double packed) {
  const double a = std::fabs(packed);
  const double whole_degrees = std::floor(util::round_half_even(a) / 100);
  const double degrees = whole_degrees + (a - 100 * whole_degrees) / 60;
  return packed < 0 ? -degrees : degrees;
}

std::optional<double> tem_suffixed_number(std::string_view token) {
  std::string t(kestrine::base::trim_blanks(token));
  if (t.empty()) return std::nullopt;
  double sign = 1;
  const char last = kestrine::base::ascii_upper(t.back());
  if (last == 'E' || last == 'N') {
    t.pop_back();
  } else if (last == 'W' || last == 'S') {
    t.pop_back();
    sign = -1;
  }
  const std::optional<double> v = tem_number(t);
  if (!v) return std::nullopt;
  return sign * *v;
}

void read_tem_data_line(std::string_view line, int32_t& channels, int32_t& skip,
                        const util::CoordinateSystemRecord& projection) {
  channels = 0;
  skip = 0;
  TemImportState& s = tem_import_state();
  s.tem_line_values.tx_current = 1;
  try {
    const DataLineTokens tokens(line);
    read_values(tokens, skip, projection);
    if (skip) return;
    channels = s.tem_channel_count;
  } catch (const std::exception& failure) {
    show_tem_read_failure(failure);
    channels = -1;
  }
}

}  // namespace orvex::import
