// The line labels of a column reading: from line columns (with orientation columns), from
// the direction the coordinates run in, or from the chosen line direction.
#include "db/readings/reading_records_state.h"
#include "db/readings/reading_value_limits.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/columns/geometry/column_geometry_steps.h"
#include "import/readers/columns/data/column_row_state.h"

#include "base/number_format.h"
#include "base/numbers.h"
#include "base/text.h"

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace orvex::import {

namespace {

enum Role { kC1 = 0, kC2 = 1, kP1 = 2, kP2 = 3 };

// Refuses the row with the column of the code (the value's own text when no column gives it).
[[noreturn]] void refuse_line(int32_t code, std::string_view why, double value = 0) {
  const int32_t column =
      code_mapped(code) ? import_state().column_mapping.field_code_column[std::size_t(code)] : 0;
  refuse_row_value(column,
                   column > 0 ? column_text(column) : kestrine::base::round_trip_text(value), why);
}

// An electrode's station from the coordinate along its line (X on an east-west line, Y on
// a north-south one) when no station column gives it.
void station_along(int32_t dir, ImportElectrode& e, int32_t base) {
  if (code_mapped(base + 1)) return;
  if (dir == 1 && code_mapped(base + 2)) e.Station = e.X;
  if (dir == 2 && code_mapped(base + 3)) e.Station = e.Y;
}

// The line label from the coordinate across the line; base: the electrode's first code.
void line_across(int32_t dir, ImportElectrode& e, int32_t base, std::string& line, double& number) {
  if (dir == 1) label_from_coordinate(true, e.Y, base + 3, line, number);
  if (dir == 2) label_from_coordinate(false, e.X, base + 2, line, number);
}

bool direction_is(int32_t wanted) {
  const ImportOptions& o = import_options();
  return o.import_line_direction_given != 0 && o.import_line_direction == wanted;
}

// The direction of electrode e from its own coordinate columns, turned by how it lies
// against its partner f when all four coordinates are given and `compare` allows.
int32_t find_direction(const ImportElectrode& e, const ImportElectrode& f, int32_t x_e, int32_t y_e,
                       int32_t x_f, int32_t y_f, bool compare) {
  int32_t dir = code_mapped(y_e) ? 1 : code_mapped(x_e) ? 2 : 0;
  if (compare && code_mapped(x_e) && code_mapped(y_e) && code_mapped(x_f) && code_mapped(y_f)) {
    const double dx = std::fabs(e.X - f.X), dy = std::fabs(e.Y - f.Y);
    if (dx < 0.1 && dy > 0.1)
      dir = 2;
    else if (dy < 0.1 && dx > 0.1)
      dir = 1;
  }
  return dir;
}

// A receiver orientation takes the place of the label's direction letter, or follows a
// label without one. An empty label cannot be rewritten.
std::string with_orientation(const std::string& line, const std::string& orientation) {
  if (line.empty()) throw std::invalid_argument("no receiver line to orient");
  const char last = kestrine::base::ascii_upper(line.back());
  if (last == 'N' || last == 'S' || last == 'E' || last == 'W')
    return line.substr(0, line.size() - 1) + orientation;
  return line + orientation;
}

// What the decode and format of a label read besides its text: whether its letter is
// forced, the line direction, and the coordinate options bit for bit (the sign of a zero
// offset reaches a line number of zero).
struct LabelRules {
  bool force = false;
  int32_t direction = 0;
  std::array<uint32_t, 6> coordinate_bits{};
  bool operator==(const LabelRules&) const = default;
};

LabelRules label_rules(const ImportOptions& o, bool force) {
  LabelRules rules{force, o.import_line_direction, {}};
  for (std::size_t i = 0; i < 2; ++i) {
    rules.coordinate_bits[i] = std::bit_cast<uint32_t>(o.import_coord_rounding[i]);
    rules.coordinate_bits[2 + i] = std::bit_cast<uint32_t>(o.import_coord_scale[i]);
    rules.coordinate_bits[4 + i] = std::bit_cast<uint32_t>(o.import_coord_offset[i]);
  }
  return rules;
}

// The last plain label a line column gave and what its decode and format made of it: the
// rows of a line repeat one label, which is decoded once for them.
struct DecodedLabel {
  std::string given;
  LabelRules rules;
  std::string label;
  double number = 0;
  int32_t direction = 0;
};

// One for each line column (C1, C2, P1, P2), whose labels and rules differ.
std::array<DecodedLabel, 4> g_decoded_labels;

// line_code: the code of the line column the label came from.
void decode_and_format(const ImportDipole& d, bool force, int32_t line_code, std::string& line,
                       double& number) {
  ImportOptions& o = import_options();
  DecodedLabel& last = g_decoded_labels[std::size_t(line_code / 10 - 1) % 4];
  const LabelRules rules = label_rules(o, force);
  // A kept label (LineFixed) is formatted from the number it came with: not remembered.
  const bool plain = d.LineFixed == 0 && plain_line_label(line);
  if (plain && line == last.given && rules == last.rules) {
    line = last.label;
    number = last.number;
    o.import_line_direction = last.direction;
  } else {
    // What is remembered is set only once the label decoded: a label refused is refused
    // again at every row.
    std::string given = plain ? line : std::string();
    last.given.clear();
    decode_line_label(d.LineFixed, force ? -1 : 0, o.import_line_direction, line, number);
    format_line_label(line, number);
    if (plain) last = {std::move(given), rules, line, number, o.import_line_direction};
  }
  // A line of 1e300 is no line: as a single it would give the label "InfN".
  if (!std::isfinite(number)) refuse_line(line_code, "which gives no line number");
}

void transmitter_lines(ElectrodeDirections& dir) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  ImportElectrode& c1 = tx.ElectrodeA;
  ImportElectrode& c2 = tx.ElectrodeB;
  const int32_t type = db::current_reading().SurveyType;
  const bool ignore_fixed = o.import_tx_infinite != 0;
  const int32_t fixed = o.import_fixed_tx_electrode;
  const bool map_to_local = o.import_map_to_local != 0;
  const bool forced = o.import_line_direction_given != 0;

  if (tx.LineFixed != 0) {
    c1.Line = tx.Line;
    c1.LineNumber = tx.LineNumber;
    c2.Line = tx.Line2;
    c2.LineNumber = tx.Line2Number;
    return;
  }
  if (!code_mapped(10)) {
    if (code_mapped(13) && direction_is(1)) {
      label_from_coordinate(true, c1.Y, 13, tx.Line, tx.LineNumber);
    } else if (code_mapped(12) && direction_is(2)) {
      label_from_coordinate(false, c1.X, 12, tx.Line, tx.LineNumber);
    } else if (!(ignore_fixed && fixed == 1)) {
      dir[kC1] = find_direction(c1, c2, 12, 13, 22, 23, !code_in(type, {2, 5, 7}) && !ignore_fixed);
      station_along(dir[kC1], c1, 10);
      line_across(dir[kC1], c1, 10, tx.Line, tx.LineNumber);
      if (ignore_fixed) {
        tx.Line2Number = tx.LineNumber;
        tx.Line2 = tx.Line;
        c2.Station = c1.Station;
        c2.X = c1.X;
      }
    }
  } else {
    if (code_mapped(17)) c1.Line += c1.Orientation;
    tx.Line = c1.Line;
    decode_and_format(tx, forced, 10, tx.Line, tx.LineNumber);
  }
  c1.Line = tx.Line;
  c1.LineNumber = tx.LineNumber;
  if ((rx.Line.empty() || !map_to_local) && rx.LineFixed == 0) {
    rx.Line = tx.Line;
    rx.LineNumber = tx.LineNumber;
  }

  if (!code_mapped(20)) {
    if (code_mapped(23) && direction_is(1)) {
      label_from_coordinate(true, c2.Y, 23, tx.Line2, tx.Line2Number);
    } else if (code_mapped(22) && direction_is(2)) {
      label_from_coordinate(false, c2.X, 22, tx.Line2, tx.Line2Number);
    } else if (!map_to_local && !(ignore_fixed && fixed == 0)) {
      tx.Line2 = tx.Line;
      tx.Line2Number = tx.LineNumber;
      if ((code_mapped(22) && code_mapped(23)) || !code_in(type, {2, 5, 7})) {
        dir[kC2] = find_direction(c2, c1, 22, 23, 12, 13, !ignore_fixed);
        station_along(dir[kC2], c2, 20);
        line_across(dir[kC2], c2, 20, tx.Line2, tx.Line2Number);
        if (ignore_fixed) {
          tx.LineNumber = tx.Line2Number;
          tx.Line = tx.Line2;
          c1.Station = c2.Station;
          c1.X = c2.X;
          c1.Y = c2.Y;
          c1.Line = tx.Line2;
          c1.LineNumber = tx.Line2Number;
        }
      } else if (!code_mapped(21)) {
        c2.Station = c1.Station;  // a pole: C2 stands with C1
      }
    }
  } else {
    if (code_mapped(27))
      c2.Line += c2.Orientation;
    else if (code_mapped(17))
      c2.Line += c1.Orientation;
    tx.Line2 = c2.Line;
    decode_and_format(tx, forced, 20, tx.Line2, tx.Line2Number);
  }
  if (ignore_fixed && fixed == 0) {
    tx.Line2Number = tx.LineNumber;
    tx.Line2 = tx.Line;
    c2.Station = c1.Station;
    c2.X = c1.X;
    c2.Y = c1.Y;
  }
  c2.Line = tx.Line2;
  c2.LineNumber = tx.Line2Number;
}

void receiver_lines(ElectrodeDirections& dir) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  const ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  const ImportElectrode& c1 = tx.ElectrodeA;
  ImportElectrode& p1 = rx.ElectrodeA;
  ImportElectrode& p2 = rx.ElectrodeB;
  const int32_t type = db::current_reading().SurveyType;
  const bool map_to_local = o.import_map_to_local != 0;

  if (rx.LineFixed != 0) {
    p1.Line = rx.Line;
    p1.LineNumber = rx.LineNumber;
    p2.LineNumber = rx.Line2Number;
    return;
  }
  if (!code_mapped(30) && !code_mapped(37)) {
    if (code_mapped(33) && direction_is(1)) {
      label_from_coordinate(true, p1.Y, 33, rx.Line, rx.LineNumber);
    } else if (code_mapped(32) && direction_is(2)) {
      label_from_coordinate(false, p1.X, 32, rx.Line, rx.LineNumber);
    } else if (rx.Line.empty() || !map_to_local) {
      rx.Line = tx.Line;
      rx.LineNumber = tx.LineNumber;
      dir[kP1] = find_direction(p1, p2, 32, 33, 42, 43, !code_in(type, {5, 7, 8}));
      station_along(dir[kP1], p1, 30);
      station_along(dir[kP1], p2, 40);
      line_across(dir[kP1], p1, 30, rx.Line, rx.LineNumber);
    }
  } else {
    if (!code_mapped(37) && code_mapped(17)) p1.Line += c1.Orientation;
    if (code_mapped(37)) p1.Line = with_orientation(p1.Line, p1.Orientation);
    rx.Line = p1.Line;
    // The receiver's labels keep their own direction letter.
    decode_and_format(rx, false, 30, rx.Line, rx.LineNumber);
  }
  p1.Line = rx.Line;
  p1.LineNumber = rx.LineNumber;

  if (!code_mapped(40) && !code_mapped(47) && !code_mapped(37)) {
    if (code_mapped(43) && direction_is(1)) {
      label_from_coordinate(true, p2.Y, 43, rx.Line2, rx.Line2Number);
    } else if (code_mapped(42) && direction_is(2)) {
      label_from_coordinate(false, p2.X, 42, rx.Line2, rx.Line2Number);
    } else if (!map_to_local) {
      rx.Line2 = rx.Line;
      rx.Line2Number = rx.LineNumber;
      if ((code_mapped(42) && code_mapped(43)) || !code_in(type, {5, 7, 8})) {
        dir[kP2] = find_direction(p2, p1, 42, 43, 32, 33, true);
        station_along(dir[kP2], p2, 40);
        station_along(dir[kP2], p1, 30);
        line_across(dir[kP2], p2, 40, rx.Line2, rx.Line2Number);
      } else if (!code_mapped(41)) {
        p2.Station = p1.Station;  // a pole receiver
      }
    }
  } else {
    // Without a P2 line column, P2 lies on P1's line: oriented alike rather than
    // failing on an empty label in every row.
    if (!code_mapped(40) && p2.Line.empty()) p2.Line = p1.Line;
    if (code_mapped(47))
      p2.Line = with_orientation(p2.Line, p2.Orientation);
    else if (code_mapped(37))
      p2.Line = with_orientation(p2.Line, p1.Orientation);
    else if (code_mapped(17))
      p2.Line += c1.Orientation;
    rx.Line2 = p2.Line;
    decode_and_format(rx, false, 40, rx.Line2, rx.Line2Number);
  }
  p2.Line = rx.Line2;
  p2.LineNumber = rx.Line2Number;
}

// A transmitter running across a receiver derived from coordinates takes the receiver's
// kind of line.
void relabel_crossed_transmitter(const ElectrodeDirections& dir) {
  if (!(dir[kC1] > 0 && dir[kC1] == dir[kC2] && dir[kP1] > 0 && dir[kP1] == dir[kP2] &&
        dir[kC1] != dir[kP1]))
    return;
  ImportDipole& tx = import_state().import_tx_dipole;
  ImportElectrode& c1 = tx.ElectrodeA;
  ImportElectrode& c2 = tx.ElectrodeB;
  if (dir[kC1] == 1) {
    c1.Station = c1.Y;
    c2.Station = c2.Y;
    label_from_coordinate(false, c1.X, 12, tx.Line, tx.LineNumber);
    label_from_coordinate(false, c2.X, 22, tx.Line2, tx.Line2Number);
  } else {
    c1.Station = c1.X;
    c2.Station = c2.X;
    label_from_coordinate(true, c1.Y, 13, tx.Line, tx.LineNumber);
    label_from_coordinate(true, c2.Y, 23, tx.Line2, tx.Line2Number);
  }
  c1.Line = tx.Line;
  c1.LineNumber = tx.LineNumber;
  c2.Line = tx.Line2;
  c2.LineNumber = tx.Line2Number;
}

}  // namespace

bool plain_line_label(std::string_view s) {
  constexpr std::size_t kLongestPlain = 24;
  if (s.empty() || s.size() > kLongestPlain) return false;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  std::size_t i = 0;
  if (s[i] == '+' || s[i] == '-') ++i;
  const std::size_t first = i;
  while (i < s.size() && digit(s[i])) ++i;
  if (i == first) return false;
  if (i < s.size() && s[i] == '.') {
    const std::size_t point = ++i;
    while (i < s.size() && digit(s[i])) ++i;
    if (i == point) return false;
  }
  if (i < s.size() && std::string_view("NSEWnsew").find(s[i]) != std::string_view::npos) ++i;
  return i == s.size();
}

void label_from_coordinate(bool y_axis, double& coordinate, int32_t code, std::string& line,
                           double& number) {
  number = coordinate;
  const double whole = kestrine::base::round_half_even(std::fabs(coordinate));
  // Checked before the whole number is written: 1e308 holds no 64-bit whole number.
  if (!(whole <= db::kLargestPosition)) refuse_line(code, "which gives no line label", coordinate);
  const char letter = y_axis ? (coordinate >= 0 ? 'N' : 'S') : (coordinate >= 0 ? 'E' : 'W');
  line = std::to_string(static_cast<long long>(whole)) + letter;
  format_line_label(line, number);
  if (!std::isfinite(number)) refuse_line(code, "which gives no line label", coordinate);
  coordinate = number;
}

void derive_transmitter_lines(ElectrodeDirections& dir) { transmitter_lines(dir); }

void derive_receiver_lines(ElectrodeDirections& dir) {
  receiver_lines(dir);
  relabel_crossed_transmitter(dir);
}

}  // namespace orvex::import
