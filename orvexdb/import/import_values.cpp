#include "import/import_values.h"

#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "db/null_values.h"
#include "import/import_options.h"
#include "import/import_state.h"

#include "base/text.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include <charconv>
#include <cmath>
#include <stdexcept>
#include <string_view>

namespace orvex::import {

namespace {

using util::leading_number;
using util::round_half_even;

// A single-precision option as the decimal the user typed: 0.001f as 0.001, so that a
// rounding step does not carry the float's representation error into large values.
double as_decimal(float value) {
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double result = value;
  std::from_chars(text, end, result);
  return result;
}

// Rounded to a multiple of the step, in double precision: a quotient beyond any
// integer type is still a number (UTM coordinates with a small step).
double round_to_step(double value, double step) { return step * round_half_even(value / step); }

double scaled(int32_t index, double value) {
  if (std::abs(std::abs(value) - 99999) <= 0.999 || index < 0 || index > 1) return value;
  const ImportOptions& o = import_options();
  // Each option is taken as a decimal only where it acts: the decimal of a float is
  // positive, 1 or 0 exactly when the float is.
  const float before = o.import_coord_rounding[0];
  const float after = o.import_coord_rounding[1];
  const float scale = o.import_coord_scale[static_cast<size_t>(index)];
  const float offset = o.import_coord_offset[static_cast<size_t>(index)];
  if (before > 0) value = round_to_step(value, as_decimal(before));
  if (!(scale == 1 && offset == 0)) value = as_decimal(scale) * (value + as_decimal(offset));
  if (after > 0) value = round_to_step(value, as_decimal(after));
  return value;
}

bool is_direction_letter(char c) {
  switch (c) {
    case 'N':
    case 'S':
    case 'E':
    case 'W':
    case 'n':
    case 's':
    case 'e':
    case 'w':
      return true;
    default:
      return false;
  }
}

char last_of(const std::string& s) { return s.empty() ? '\0' : s.back(); }

void replace_last(std::string& s, char c) {
  if (!s.empty()) s.back() = c;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Drops characters from the front until a digit leads.
void strip_to_digit(std::string& label) {
  size_t i = 0;
  while (i < label.size() && !is_digit(label[i])) ++i;
  label = label.substr(i);
}

void remove_number_ending(std::string& label, bool with_bare_point) {
  for (std::string_view ending : {".0000", ".000", ".00", ".0"}) {
    if (label.ends_with(ending)) {
      label.resize(label.size() - ending.size());
      return;
    }
  }
  if (with_bare_point && label.ends_with(".")) label.pop_back();
}

// A label without a direction letter: its number, and the letter of `direction`.
void parse_bare_label(std::string& label, double& number, int32_t direction, bool tx_line) {
  remove_number_ending(label, !tx_line);
  const bool strip =
      tx_line ? !label.starts_with("-") && !util::is_numeric(label) : !util::is_numeric(label);
  if (strip) {
    strip_to_digit(label);
    if (label.empty()) label.assign(1, '0');
  }
  number = leading_number(label);
  const bool negative = number < 0;
  if (negative && !label.empty()) label = label.substr(1);
  if (direction == 2)
    label += negative ? 'W' : 'E';
  else
    label += negative ? 'S' : 'N';
}

void parse_lettered_label(std::string& label, double& number) {
  std::string before = label.substr(0, label.size() - 1);
  if (!util::is_numeric(before)) {
    strip_to_digit(label);
    if (label.size() < 2 || !is_direction_letter(label.back()))
      throw std::invalid_argument("The line label has no number before its direction letter");
    before = label.substr(0, label.size() - 1);
  }
  const double v = leading_number(before);
  const char letter = label.back();
  if (v < 0) {
    label = std::string(kestrine::base::trim_blanks(label.substr(1)));
    switch (letter) {
      case 'S':
        replace_last(label, 'N');
        number = -v;
        break;
      case 'W':
        replace_last(label, 'E');
        number = -v;
        break;
      case 'N':
        replace_last(label, 'S');
        number = v;
        break;
      case 'E':
        replace_last(label, 'W');
        number = v;
        break;
      default:
        number = v;
        break;
    }
  } else {
    number = letter == 'S' || letter == 'W' ? -v : v;
  }
}

// Forces the label's letter to one pair of directions: the other pair's letters turn
// into ours (positive, negative), a label without either gets ours by its sign.
void force_letters(std::string& label, char positive, char negative, char other_positive,
                   char other_negative) {
  const char c = last_of(label);
  if (c == other_positive)
    replace_last(label, positive);
  else if (c == other_negative)
    replace_last(label, negative);
  else if (c != positive && c != negative)
    label += leading_number(label) >= 0 ? positive : negative;
}

void force_north_south(std::string& label) { force_letters(label, 'N', 'S', 'E', 'W'); }
void force_east_west(std::string& label) { force_letters(label, 'E', 'W', 'N', 'S'); }

void require_text(const std::string& label) {
  if (label.empty()) throw std::invalid_argument("The line label is empty");
}

}  // namespace

void scale_import_value(int32_t index, double& value) { value = scaled(index, value); }

void scale_import_value(int32_t index, float& value) {
  value = static_cast<float>(scaled(index, value));
}

void format_line_label(std::string& label, double& number) {
  // The line number is carried in single precision, which decides the labels.
  float v = static_cast<float>(number);
  scale_import_value(import_options().import_line_direction <= 1 ? 1 : 0, v);
  number = v;
  const double a = std::abs(static_cast<double>(v));
  const std::string text =
      util::format_pattern(a, std::abs(a - round_half_even(a)) > 0.05 ? "0.0" : "0");
  char letter = last_of(label);
  if (number > 0) {
    if (letter == 'S') letter = 'N';
    if (letter == 'W') letter = 'E';
  } else if (number < 0) {
    if (letter == 'N') letter = 'S';
    if (letter == 'E') letter = 'W';
  }
  label = letter == '\0' ? text : text + letter;
}

void decode_line_label(int16_t keep, int16_t force, int32_t& direction, std::string& label,
                       double& number) {
  if (keep == 0) {
    require_text(label);
    if (!is_direction_letter(label.back()))
      parse_bare_label(label, number, direction, false);
    else
      parse_lettered_label(label, number);
  }
  if (force == -1) {
    if (direction == 1)
      force_north_south(label);
    else
      force_east_west(label);
  } else if (force == 0) {
    const char c = last_of(label);
    if (c == 'N' || c == 'S') direction = 1;
    if (c == 'E' || c == 'W') direction = 2;
  }
}

void decode_current_tx_line() {
  ImportState& s = import_state();
  ImportOptions& o = import_options();
  ImportDipole& tx = s.import_tx_dipole;
  std::string& label = tx.Line;
  if (tx.LineFixed == 0) {
    require_text(label);
    if (!is_direction_letter(label.back())) {
      parse_bare_label(label, tx.LineNumber, o.import_line_direction, true);
    } else {
      const double v = leading_number(std::string_view(label).substr(0, label.size() - 1));
      tx.LineNumber = label.back() == 'S' || label.back() == 'W' ? -v : v;
    }
  }
  if (o.import_line_direction_given == -1) {
    if (o.import_line_direction == 2) {
      force_east_west(label);
      std::string& rx = s.import_rx_dipole.Line;
      if (!rx.empty() && rx.back() != last_of(label)) replace_last(rx, last_of(label));
    } else {
      force_north_south(label);
    }
  } else if (o.import_line_direction_given == 0) {
    const char c = last_of(label);
    if (c == 'E' || c == 'W')
      o.import_line_direction = 2;
    else if (c == 'N' || c == 'S')
      o.import_line_direction = 1;
  }
  if (tx.LineFixed == 0) format_line_label(label, tx.LineNumber);
}

void reset_reading_record(int32_t n) {
  db::current_reading().reset_measured_values(n);
  reset_import_electrodes();
  import_state().reasons = ReadingReasons{};
}

bool position_given_in_3d(double x, double y, double z) {
  return db::position_given_in_3d(x, y, z);
}

void unnormalise_primary_voltage(db::ReadingWithTexts& r) {
  const ImportOptions& o = import_options();
  if (o.import_unnormalise_vp == 0 || r.PrimaryVoltage == db::kNullData) return;
  if (!(r.TransmitterCurrent > 0)) return;
  r.PrimaryVoltage = r.TransmitterCurrent * r.PrimaryVoltage / o.import_current_scale;
}

std::optional<ImportReason> kept_back_reason() {
  if (import_options().import_skip_bad_data == 0 || db::current_reading().UseReading != 0)
    return std::nullopt;
  // A reading the import itself set off is passed over by the same option, but the
  // operator never marked it: the summary says which it was.
  if (import_state().reasons.has(ImportReason::NoCurrentNorVp))
    return ImportReason::NoCurrentNorVpPassedOver;
  return ImportReason::MarkedBadByOperator;
}

void start_reading_from_options(db::ReadingWithTexts& r) {
  const ImportOptions& o = import_options();
  r.DataTypeName = o.import_data_type_name;
  r.DataType = o.import_data_type;
  r.ArrayTypeName = o.import_array_name;
  r.SurveyType = o.import_survey_type;
  r.UseReading = r.UseRes = r.UseIP = -1;
  r.RepeatCount = 1;
  r.MxStart = o.import_mx_start;
  r.MxEnd = o.import_mx_end;
}

void import_start_hook() {
  // The run-wide tallies of the geometry set-up start again with each run.
  ImportState& s = import_state();
  s.unconverted_chargeability_readings = 0;
  s.unset_downhole_positions = 0;
  s.far_map_lookups = 0;
}

void scan_reading_hook(int32_t owner) {
  std::ostream* listing = import_state().export_listing;
  if (owner <= 0 || listing == nullptr) return;
  const db::ReadingWithTexts& r = db::current_reading();
  auto number = [](double v) {
    std::string text = util::format_pattern(v, "0.######");
    if (text.ends_with('.')) text.pop_back();
    return text;
  };
  *listing << r.TxLine << '\t' << r.RxLine << '\t' << number(r.C1) << '\t' << number(r.C2) << '\t'
           << number(r.P1) << '\t' << number(r.P2) << '\t' << number(r.PrimaryVoltage) << '\t'
           << number(r.TransmitterCurrent) << '\t' << number(r.ApparentResistivity) << '\t'
           << number(r.Mx);
  for (int32_t w = 1; w <= r.ReadingData.windows(); ++w)
    *listing << '\t' << number(r.ReadingData.at(4, w));
  *listing << "\r\n";
}

}  // namespace orvex::import
