#include "import/completion/reading_line_labels.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"

#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include <cctype>
#include <cmath>

namespace orvex::import {

namespace {

constexpr double kUnset = db::kNullValue;

bool is_set(double v) { return v != kUnset; }
bool below_set(double v) { return v < -99990; }

char upper_last(const std::string& s) {
  return s.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(s.back())));
}

void drop_leading_minus(std::string& label) {
  if (!label.empty() && label.front() == '-') label.erase(0, 1);
}

int32_t line_direction() { return import_options().import_line_direction; }

// The letter of a label that has none, from the sign of its number; a receiver label
// first loses a last character that is neither a letter nor a digit.
void add_line_letter(std::string& label, double number, bool receiver) {
  if (label.empty() || is_line_letter(label.back())) return;
  if (receiver && !std::isdigit(static_cast<unsigned char>(label.back()))) label.pop_back();
  const bool east_west = line_direction() == 2;
  label += number >= 0 ? (east_west ? 'E' : 'N') : (east_west ? 'W' : 'S');
  drop_leading_minus(label);
}

// The second line: the first when the file gave none, and the first's letter when it
// has no letter of its own.
void complete_second_line(ImportDipole& d) {
  if (d.Line2.empty()) {
    d.Line2 = d.Line;
    d.Line2Number = d.LineNumber;
  }
  if (!d.Line2.empty() && !is_line_letter(d.Line2.back()) && !d.Line.empty()) {
    d.Line2 += d.Line.back();
    drop_leading_minus(d.Line2);
  }
}

void shift_line(ImportDipole& d, std::string& remembered, double offset) {
  if (d.Line.empty() || d.LineFixed != 0 || d.Line == remembered) return;
  d.LineNumber += offset;
  const char kept = upper_last(d.Line);
  d.Line = two_decimal_label(d.LineNumber);
  if (is_line_letter(kept)) d.Line += kept;
  remembered = d.Line;
}

std::string lettered(double value, char positive, char negative) {
  return whole_label(value) + (value >= 0 ? positive : negative);
}

// The receiver line of a line direction found from P1 and P2. False: rejected.
bool classify_receiver_dipole(const ReadingPlaces& p, const ImportDipole& tx, ImportDipole& rx) {
  if (!is_set(p.p1.x) || !is_set(p.p1.y) || !is_set(p.p2.x) || !is_set(p.p2.y)) {
    for (const ElectrodePlace* e : {&p.c1, &p.c2, &p.p1, &p.p2}) e->x = tx.LineNumber;
    rx.LineNumber = tx.LineNumber;
    return true;
  }
  scale_import_value(0, p.p1.x);
  scale_import_value(1, p.p1.y);
  scale_import_value(0, p.p2.x);
  scale_import_value(1, p.p2.y);
  const double dx = std::abs(p.p1.x - p.p2.x);
  const double dy = std::abs(p.p1.y - p.p2.y);
  const int32_t selection = import_options().import_dipole_selection;
  if (dy < 0.1) {
    if (selection == 2) return false;
    rx.LineNumber = p.p1.y;
    rx.Line = lettered(p.p1.y, 'N', 'S');
    p.p1.station = p.p1.x;
    p.p2.station = p.p2.x;
    rx.Line2 = rx.Line;
    rx.Line2Number = rx.LineNumber;
  } else if (dx < 0.1) {
    if (selection == 1) return false;
    rx.LineNumber = p.p1.x;
    rx.Line = lettered(p.p1.x, 'E', 'W');
    p.p1.station = p.p1.y;
    p.p2.station = p.p2.y;
    rx.Line2 = rx.Line;
    rx.Line2Number = rx.LineNumber;
  } else {
    if (selection <= 2) return false;
    const bool by_p1 = selection == 3;
    const ElectrodePlace& defining = by_p1 ? p.p1 : p.p2;
    const ElectrodePlace& other = by_p1 ? p.p2 : p.p1;
    const bool along_y = dy >= dx;
    const double line = along_y ? defining.x : defining.y;
    const double second = along_y ? other.x : other.y;
    const char positive = along_y ? 'E' : 'N';
    const char negative = along_y ? 'W' : 'S';
    rx.LineNumber = line;
    rx.Line = lettered(line, positive, negative);
    rx.Line2Number = second;
    rx.Line2 = lettered(second, positive, negative);
    p.p1.station = along_y ? p.p1.y : p.p1.x;
    p.p2.station = along_y ? p.p2.y : p.p2.x;
  }
  if (!is_set(p.c2.station)) {
    p.c2.station = p.c1.station;
    p.c2.x = p.c1.x;
    p.c2.y = p.c1.y;
  }
  return true;
}

// The receiver line from P1's coordinate across the line direction.
void receiver_line_from_p1(const ReadingPlaces& p, const ImportDipole& tx, ImportDipole& rx) {
  const bool east_west = line_direction() == 2;
  double& across = east_west ? p.p1.x : p.p1.y;
  if (is_set(across)) {
    scale_import_value(east_west ? 0 : 1, across);
  } else {
    for (const ElectrodePlace* e : {&p.c1, &p.c2, &p.p1, &p.p2})
      (east_west ? e->x : e->y) = tx.LineNumber;
  }
  rx.LineNumber = is_set(across) ? across : tx.LineNumber;
  rx.Line = two_decimal_label(rx.LineNumber);
}

void station_to_coordinate(const ElectrodePlace& e, double line_number) {
  const bool along_y = line_direction() == 2;
  double& along = along_y ? e.y : e.x;
  double& across = along_y ? e.x : e.y;
  const bool on_station = std::abs(e.station - along) < 0.1;
  scale_import_value(along_y ? 1 : 0, e.station);
  if (below_set(along) || on_station) along = e.station;
  if (below_set(across)) across = line_number;
}

// Coordinates along the line from stations, across it from line numbers. `across_y`:
// the line numbers are Y values (N/S lines).
void complete_pair(const ElectrodePlace& a, const ElectrodePlace& b, double first, double second,
                   bool fixed, bool across_y) {
  for (const ElectrodePlace* e : {&a, &b}) {
    double& along = across_y ? e->x : e->y;
    if (!is_set(along)) along = e->station;
  }
  double& a_across = across_y ? a.y : a.x;
  double& b_across = across_y ? b.y : b.x;
  if (!is_set(a_across) || fixed) a_across = first;
  if (!is_set(b_across) || fixed) b_across = second;
}

void complete_east_west(const ElectrodePlace& e, double first, double line) {
  if (is_set(e.x) && is_set(e.y)) return;
  if (is_set(e.x)) {
    e.y = e.station;
    e.x = first;
    return;
  }
  e.x = line;
  if (!is_set(e.y)) e.y = e.station;
}

void fill_map(double& map_x, double& map_y, const ElectrodePlace& e) {
  const geometry::PointTransform& t = import_options().import_local_to_map_transform;
  if (t.active == 0 || !is_set(e.x) || !is_set(e.y)) return;
  if (is_set(map_x) && is_set(map_y)) return;
  double x = e.x, y = e.y, scratch = 0;
  geometry::apply_point_transform(t, geometry::transform_forward, x, y, scratch);
  if (!is_set(map_x)) map_x = x;
  if (!is_set(map_y)) map_y = y;
}

}  // namespace

std::string two_decimal_label(double number) {
  std::string text = util::format_pattern(std::abs(number), "0.00");
  if (text.ends_with(".00"))
    text.resize(text.size() - 3);
  else if (text.ends_with(".0"))
    text.resize(text.size() - 2);
  return text;
}

std::string whole_label(double number) { return util::format_pattern(std::abs(number), "0"); }

std::string fixed_line_label(double number) {
  const double a = std::abs(number);
  const bool whole = std::fmod(util::round_half_even(a * 10), 10.0) == 0;
  return util::format_pattern(a, whole ? "0" : "0.0");
}

bool is_line_letter(char c) {
  switch (std::toupper(static_cast<unsigned char>(c))) {
    case 'N':
    case 'S':
    case 'E':
    case 'W':
      return true;
    default:
      return false;
  }
}

void shift_gradient_lines() {
  ImportOptions& o = import_options();
  if (db::current_reading().ArrayTypeName != "Gradient Array" || o.import_line_offset == 0) return;
  ImportState& s = import_state();
  shift_line(s.import_tx_dipole, o.import_shifted_tx_line, o.import_line_offset);
  shift_line(s.import_rx_dipole, o.import_shifted_rx_line, o.import_line_offset);
}

void set_tx_line_label(const ReadingPlaces& p) {
  ImportDipole& tx = import_state().import_tx_dipole;
  if (tx.Line.empty()) {
    const bool east_west = line_direction() == 2;
    double& across = east_west ? p.c1.x : p.c1.y;
    // An easting is scaled with the X options, a northing with the Y options.
    scale_import_value(east_west ? 0 : 1, across);
    tx.LineNumber = across;
    tx.Line = two_decimal_label(across);
  }
  add_line_letter(tx.Line, tx.LineNumber, false);
  complete_second_line(tx);
}

bool set_rx_line_label(const ReadingPlaces& p) {
  ImportState& s = import_state();
  ImportDipole& rx = s.import_rx_dipole;
  const int32_t d = line_direction();
  if (rx.Line.empty() || d == 3) {
    if (d == 3) {
      if (!classify_receiver_dipole(p, s.import_tx_dipole, rx)) return false;
    } else {
      receiver_line_from_p1(p, s.import_tx_dipole, rx);
    }
  }
  add_line_letter(rx.Line, rx.LineNumber, true);
  complete_second_line(rx);
  return true;
}

void stations_to_coordinates(const ReadingPlaces& p) {
  ImportState& s = import_state();
  station_to_coordinate(p.c1, s.import_tx_dipole.ElectrodeA.LineNumber);
  station_to_coordinate(p.c2, s.import_tx_dipole.ElectrodeB.LineNumber);
  station_to_coordinate(p.p1, s.import_rx_dipole.ElectrodeA.LineNumber);
  station_to_coordinate(p.p2, s.import_rx_dipole.ElectrodeB.LineNumber);
}

void complete_coordinates(const ReadingPlaces& p) {
  const ImportState& s = import_state();
  const ImportOptions& o = import_options();
  const ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  const std::string& array = db::current_reading().ArrayTypeName;
  const bool tx_pole = array == "Pole-Dipole" || array == "Pole-Pole";
  const bool rx_pole = array == "Dipole-Pole" || array == "Pole-Pole";
  const double tx_second = tx_pole ? tx.Line2Number : tx.LineNumber;
  const double rx_second = rx_pole ? rx.Line2Number : rx.LineNumber;
  const bool tx_fixed = tx.LineFixed != 0 && o.import_oblique_line == 0;
  const bool rx_fixed = rx.LineFixed != 0 && o.import_oblique_line == 0;
  const int32_t d = line_direction();
  if (d == 2) {
    complete_east_west(p.c1, tx.LineNumber, tx.LineNumber);
    complete_east_west(p.c2, tx.LineNumber, tx_second);
    complete_east_west(p.p1, rx.LineNumber, rx.LineNumber);
    complete_east_west(p.p2, rx.LineNumber, rx_second);
    return;
  }
  const auto north_south = [d](const std::string& line) {
    if (d == 1) return true;
    const char c = upper_last(line);
    return c == 'N' || c == 'S';
  };
  complete_pair(p.c1, p.c2, tx.LineNumber, tx_second, tx_fixed, north_south(tx.Line));
  complete_pair(p.p1, p.p2, rx.LineNumber, rx_second, rx_fixed, north_south(rx.Line));
}

void local_to_map(const ReadingPlaces& p) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  fill_map(tx.ElectrodeA.MapX, tx.ElectrodeA.MapY, p.c1);
  fill_map(tx.ElectrodeB.MapX, tx.ElectrodeB.MapY, p.c2);
  fill_map(rx.ElectrodeA.MapX, rx.ElectrodeA.MapY, p.p1);
  fill_map(rx.ElectrodeB.MapX, rx.ElectrodeB.MapY, p.p2);
}

void lines_into_reading(const ReadingPlaces& p) {
  const ImportState& s = import_state();
  const ImportOptions& o = import_options();
  const ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  db::ReadingWithTexts& r = db::current_reading();
  r.TxLine = tx.Line;
  r.TxLineNumber = tx.LineNumber;
  const bool tx_single = !is_set(tx.Line2Number) || o.import_tx_infinite != 0;
  r.Tx2Line = tx_single ? tx.Line : tx.Line2;
  r.Tx2LineNumber = tx_single ? tx.LineNumber : tx.Line2Number;
  r.RxLine = rx.Line;
  r.RxLineNumber = rx.LineNumber;
  const bool rx_second = !rx.Line2.empty() && is_set(rx.Line2Number) && o.import_rx_infinite == 0;
  r.Rx2Line = rx_second ? rx.Line2 : rx.Line;
  r.Rx2LineNumber = rx_second ? rx.Line2Number : rx.LineNumber;
  r.C1 = p.c1.station;
  r.C2 = p.c2.station;
  r.P1 = p.p1.station;
  r.P2 = p.p2.station;
}

void map_positions_into_reading(const ReadingPlaces& p) {
  ImportState& s = import_state();
  db::ReadingWithTexts& r = db::current_reading();
  const auto settle = [](ImportElectrode& e, const ElectrodePlace& place, double& map_x,
                         double& map_y, double& z) {
    if (!is_set(e.MapX)) e.MapX = place.x;
    if (!is_set(e.MapY)) e.MapY = place.y;
    map_x = e.MapX;
    map_y = e.MapY;
    z = place.z;
  };
  settle(s.import_tx_dipole.ElectrodeA, p.c1, r.MapC1X, r.MapC1Y, r.C1Z);
  settle(s.import_tx_dipole.ElectrodeB, p.c2, r.MapC2X, r.MapC2Y, r.C2Z);
  settle(s.import_rx_dipole.ElectrodeA, p.p1, r.MapP1X, r.MapP1Y, r.P1Z);
  settle(s.import_rx_dipole.ElectrodeB, p.p2, r.MapP2X, r.MapP2Y, r.P2Z);
}

}  // namespace orvex::import
