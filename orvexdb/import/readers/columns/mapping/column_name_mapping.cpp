#include "import/readers/columns/mapping/column_name_mapping.h"

#include "import/import_state.h"
#include "import/readers/columns/mapping/column_alias_table.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "import/readers/columns/mapping/column_window_range.h"

#include "base/numbers.h"
#include "base/text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace orvex::import {

namespace {

namespace code = field_code;

// The number a numbered alias carries after its prefix ("IP[07]" gives 7), rounded.
int32_t number_after(std::string_view key, std::string_view prefix) {
  std::string_view text = key.substr(prefix.size());
  if (prefix.ends_with('[') && text.ends_with(']')) text.remove_suffix(1);
  const std::optional<double> value = kestrine::base::parse_header_real(text);
  return value ? kestrine::base::round_half_even_to_int32(*value) : 0;
}

// The harmonic number that leads a name such as "3MG" or "5IP".
int32_t leading_harmonic(std::string_view key) { return key.front() - '0'; }

// The mapping of one file, column by column.
class ColumnMapper {
 public:
  ColumnMapper(ColumnMapping& m, int32_t line_direction, bool smartem24)
      : m_(m), line_direction_(line_direction), smartem24_(smartem24) {}

  void map(int32_t column, const std::string& key) {
    const int32_t g = find_alias_group(key);
    if (g < 0) return;  // an unknown name: the column is ignored
    const AliasGroup& group = column_alias_groups()[static_cast<size_t>(g)];
    switch (group.rule) {
      case AliasRule::Fixed:
        assign(column, group.code, group.wins);
        return;
      case AliasRule::NorthLine:
        if (line_direction_ > 1)
          assign(column, group.code + 3, Wins::First);
        else
          assign(column, group.code, Wins::Last);
        return;
      case AliasRule::EastLine:
        if (line_direction_ == 2)
          assign(column, group.code, Wins::Last);
        else
          assign(column, group.code + 2, Wins::First);
        return;
      case AliasRule::C1StationOrHarmonic:
        if (key == "F1" && column > 10)
          assign(column, code::kFirstHarmonicPhase, Wins::Last);
        else
          assign(column, group.code, Wins::First);
        return;
      case AliasRule::ReceiverStationOrWindow: {
        if (column <= 4) {
          assign(column, group.code, Wins::Last);
          return;
        }
        const int32_t window = group.code == code::kP1Station ? 1 : 2;
        assign(column, code::kWindowValueBase + window + windows_.offset, Wins::Last);
        windows_.include(window);
        return;
      }
      case AliasRule::Chargeability:
        map_chargeability(column, key);
        return;
      case AliasRule::Resistivity:
        map_resistivity(column, key);
        return;
      case AliasRule::OffTimeOrDate:
        assign(column, smartem24_ ? code::kDate : code::kOffTime, Wins::Last);
        return;
      case AliasRule::WindowValue: {
        const int32_t n = windows_.numbered(number_after(key, group.prefix));
        assign(column, code::kWindowValueBase + n, Wins::Last);
        return;
      }
      case AliasRule::LetteredWindow: {
        const int32_t n = 10 + (key[group.prefix.size()] - 'A');
        windows_.include(n);
        assign(column, code::kWindowValueBase + n, Wins::Last);
        return;
      }
      case AliasRule::WindowWidth:
        assign(column, code::kWindowWidthBase + number_after(key, group.prefix), Wins::Last);
        return;
      case AliasRule::MagnitudeHarmonic:
        assign(column, code::magnitude_code(number_after(key, group.prefix)), Wins::Last);
        return;
      case AliasRule::HarmonicMagnitude:
        assign(column, code::magnitude_code(leading_harmonic(key)) + 1, Wins::Last);
        return;
      case AliasRule::PhaseHarmonic:
        assign(column, code::phase_code(number_after(key, group.prefix)), Wins::Last);
        return;
      case AliasRule::HarmonicPhase:
        assign(column, code::phase_code(leading_harmonic(key)), Wins::Last);
        return;
    }
  }

  const WindowTracking& windows() const { return windows_; }

 private:
  void assign(int32_t column, ColumnFieldCode c, Wins wins) {
    if (c <= 0 || c > kColumnSlots) return;
    if (wins == Wins::First && m_.field_code_column[c] != 0) return;
    m_.column_field_code[column] = c;
    m_.field_code_column[c] = column;
  }

  // A file with "IP" before "MX" and no current column holds the current in its "IP"
  // column.
  void map_chargeability(int32_t column, const std::string& key) {
    const int32_t mx_column = m_.field_code_column[code::kMx];
    if (key == "MX" && ip_seen_ && mx_column != 0 &&
        m_.field_code_column[code::kTransmitterCurrent] == 0) {
      m_.column_field_code[mx_column] = code::kTransmitterCurrent;
      m_.field_code_column[code::kTransmitterCurrent] = mx_column;
    }
    assign(column, code::kMx, Wins::Last);
    if (key == "IP") ip_seen_ = true;
  }

  // A computed resistivity ("RESCALC") gives way to any measured one.
  void map_resistivity(int32_t column, const std::string& key) {
    const int32_t held = m_.field_code_column[code::kApparentResistivity];
    if (held != 0) {
      if (resistivity_name_ != "RESCALC") return;
      m_.column_field_code[held] = 0;
    }
    m_.column_field_code[column] = code::kApparentResistivity;
    m_.field_code_column[code::kApparentResistivity] = column;
    resistivity_name_ = key;
  }

  ColumnMapping& m_;
  int32_t line_direction_;
  bool smartem24_;
  WindowTracking windows_;
  bool ip_seen_ = false;
  std::string resistivity_name_;
};

}  // namespace

std::string map_column_names(int32_t line_direction, bool range_from_columns, bool use_user_names,
                             int32_t& status) {
  ImportState& s = import_state();
  ColumnMapping& m = s.column_mapping;
  if (m.column_count < 5) {
    m.column_count = 0;
    status = -1;
    return kTooFewColumnsMessage;
  }
  m.column_count = std::min(m.column_count, kColumnSlots);
  // Every entry is cleared, not only the first 256: a database may have more columns, and
  // codes left from an earlier file must not feed fields.
  std::fill(m.column_field_code.begin(), m.column_field_code.end(), 0);
  std::fill(m.field_code_column.begin(), m.field_code_column.end(), 0);
  ColumnMapper mapper(m, line_direction, s.column_header_flags.smartem24_file);
  const UserColumnDefinitions& user = s.user_columns;
  for (int32_t i = 1; i <= m.column_count; ++i) {
    m.column_scale[i] = 1.0f;
    mapper.map(i, kestrine::base::ascii_upper(use_user_names ? user.user_database_name[i]
                                                             : m.column_names[i]));
  }
  settle_window_range(mapper.windows(), range_from_columns);
  status = 0;
  return {};
}

}  // namespace orvex::import
