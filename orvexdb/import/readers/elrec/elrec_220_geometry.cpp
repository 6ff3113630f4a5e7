#include "import/readers/elrec/elrec_220_geometry.h"

#include "db/readings/array_types.h"
#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/elrec/elrec_station_lookup.h"
#include "util/numbers/locale_numbers.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr double kMissing = db::kNullValue;
constexpr int32_t kAxisFromReceiver = 3;

bool is_missing(double station) { return std::fabs(station - kMissing) <= 0.01; }

float coordinate(const Elrec220Geometry& g, int32_t k) {
  return g.coordinates.at(static_cast<std::size_t>(k - 1));
}

float source_value(const Elrec220Geometry& g, int32_t pair) {
  const int32_t source =
      elrec_coordinate_choices().elrec_coord_source.at(static_cast<std::size_t>(pair));
  if (source < 1 || source > 12)
    throw std::out_of_range("The coordinate source " + std::to_string(source) +
                            " is not one of 1 to 12");
  return coordinate(g, source);
}

// An elevation the record does not have stays unset.
double elevation(const Elrec220Geometry& g, int32_t k) {
  const float z = coordinate(g, k);
  return z == static_cast<float>(kMissing) ? db::kNullCoord : z;
}

float offset(int32_t pair) {
  return elrec_coordinate_choices().elrec_coord_offset.at(static_cast<std::size_t>(pair));
}

struct Stations {
  ImportElectrode& c1;
  ImportElectrode& c2;
  ImportElectrode& p1;
  ImportElectrode& p2;
};

Stations stations() {
  ImportState& s = import_state();
  return {s.import_tx_dipole.ElectrodeA, s.import_tx_dipole.ElectrodeB,
          s.import_rx_dipole.ElectrodeA, s.import_rx_dipole.ElectrodeB};
}

bool all_zero(const Stations& e) {
  return e.c1.Station == 0 && e.c2.Station == 0 && e.p1.Station == 0 && e.p2.Station == 0;
}

void pole_receiver(double& p1, double& p2, int32_t& code) {
  if (is_missing(p2))
    p2 = p1;
  else if (is_missing(p1))
    p1 = p2;
  else
    code = 1;
}

void resolve_poles(Stations& e, int32_t& code) {
  const bool pole_code = code == 2 || code == 10;
  if (is_missing(e.c2.Station) && pole_code) {
    e.c2.Station = e.c1.Station;
    code = 2;
    pole_receiver(e.p1.Station, e.p2.Station, code);
  } else if (is_missing(e.c1.Station) && pole_code) {
    e.c1.Station = e.c2.Station;
    code = 2;
    pole_receiver(e.p1.Station, e.p2.Station, code);
  } else if (code == 1) {
    if (is_missing(e.c2.Station))
      e.c2.Station = e.c1.Station;
    else if (is_missing(e.c1.Station))
      e.c1.Station = e.c2.Station;
  }
}

// A line number through the X (index 0) or Y (index 1) scaling of the import.
double scaled(double value, int32_t index) {
  scale_import_value(index, value);
  return value;
}

void set_receiver_lines(Elrec220Geometry& g) {
  ImportDipole& rx = import_state().import_rx_dipole;
  const int32_t axis = import_options().import_line_direction;
  if (axis != kAxisFromReceiver) {
    const int32_t index = axis == 1 ? 0 : 1;
    rx.LineNumber = scaled(static_cast<double>(source_value(g, kRxLine)) + offset(kRxLine), index);
    rx.Line2Number = scaled(static_cast<double>(source_value(g, kRx2)) + offset(kRx2), index);
    rx.Line = line_number_text(rx.LineNumber);
    rx.Line2 = line_number_text(rx.Line2Number);
    return;
  }
  Stations e = stations();
  ImportElectrode* electrodes[] = {&e.c1, &e.c2, &e.p1, &e.p2};
  for (int32_t i = 0; i < 4; ++i) {
    electrodes[i]->X = without_instrument_null(coordinate(g, i + 1));
    electrodes[i]->Y = without_instrument_null(coordinate(g, i + 5));
    electrodes[i]->Z = elevation(g, i + 9);
  }
  const float across_x = std::fabs(coordinate(g, 3) - coordinate(g, 4));
  const float across_y = std::fabs(coordinate(g, 7) - coordinate(g, 8));
  const bool along_x = across_x >= 0.1f || across_y <= 0.1f;
  g.component = along_x ? "Ex" : "Ey";
  db::current_reading().Component = g.component;
  rx.LineNumber = along_x ? scaled(static_cast<double>(coordinate(g, 7) + offset(kRxLine)), 1)
                          : scaled(static_cast<double>(coordinate(g, 3) + offset(kRxLine)), 0);
  const int32_t first_station = along_x ? 1 : 5;
  for (int32_t i = 0; i < 4; ++i)
    electrodes[i]->Station = without_instrument_null(coordinate(g, first_station + i));
  rx.Line = line_number_text(rx.LineNumber) + (along_x ? "N" : "E");
  rx.Line2 = rx.Line;
  rx.Line2Number = rx.LineNumber;
}

void set_transmitter_lines(const Elrec220Geometry& g) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  if (rx.LineFixed != 0) {
    tx.Line = rx.Line;
    tx.Line2 = rx.Line2;
    if (!tx.Line.empty() && !std::isdigit(static_cast<unsigned char>(rx.Line.back()))) {
      tx.Line.pop_back();
      if (!tx.Line2.empty()) tx.Line2.pop_back();
    }
    tx.LineNumber = util::leading_number(tx.Line);
    tx.Line2Number = util::leading_number(tx.Line2);
    return;
  }
  if (!g.component.empty()) {
    const bool along_x = g.component == "Ex";
    tx.LineNumber = along_x ? scaled(static_cast<double>(coordinate(g, 5) + offset(kTxLine)), 1)
                            : scaled(static_cast<double>(coordinate(g, 1) + offset(kTxLine)), 0);
    tx.Line = line_number_text(tx.LineNumber) + (along_x ? "N" : "E");
    tx.Line2 = tx.Line;
    tx.Line2Number = util::leading_number(tx.Line2);
    return;
  }
  const int32_t index = import_options().import_line_direction == 1 ? 0 : 1;
  tx.LineNumber = scaled(static_cast<double>(source_value(g, kTxLine)) + offset(kTxLine), index);
  tx.Line2Number = scaled(static_cast<double>(source_value(g, kTx2)) + offset(kTx2), index);
  tx.Line = line_number_text(tx.LineNumber);
  tx.Line2 = line_number_text(tx.Line2Number);
}

}  // namespace

std::string line_number_text(double value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(value));
  return std::string(buffer, result.ptr);
}

bool place_elrec_220_electrodes(Elrec220Geometry& g, std::string& message) {
  // A value that is not a number never reaches stations, lines or elevations.
  for (float& c : g.coordinates)
    if (!std::isfinite(c)) c = static_cast<float>(kMissing);
  if (g.swap_coordinate_order)
    for (std::size_t k = 0; k < 4; ++k) std::swap(g.coordinates[k], g.coordinates[k + 4]);
  const ImportOptions& o = import_options();
  Stations e = stations();
  if (o.import_map_to_local != 0) {
    if (g.coordinates[0] == 0 && g.coordinates[1] == 0 && g.coordinates[2] == 0 &&
        g.coordinates[3] == 0) {
      leave_out_reading(ImportReason::NoElectrodePositions);
    } else {
      const auto pair = [&](int32_t p) {
        return static_cast<double>(source_value(g, p)) + offset(p);
      };
      const std::array<double, 4> map_x{pair(kC1), pair(kC2), pair(kP1), pair(kP2)};
      const std::array<double, 4> map_y{pair(kTxLine), pair(kTx2), pair(kRxLine), pair(kRx2)};
      const StationLookup found = lookup_stations_by_map_position(map_x, map_y, g.action, message);
      if (found == StationLookup::kFailed) return false;
      if (found == StationLookup::kSkipped) leave_out_reading(ImportReason::NoStationNearby);
    }
  } else {
    e.c1.Station = without_instrument_null(source_value(g, kC1));
    e.c2.Station = without_instrument_null(source_value(g, kC2));
    e.p1.Station = without_instrument_null(source_value(g, kP1));
    e.p2.Station = without_instrument_null(source_value(g, kP2));
    if (all_zero(e)) leave_out_reading(ImportReason::NoElectrodePositions);
    e.c1.Station += offset(kC1);
    e.c2.Station += offset(kC2);
    e.p1.Station += offset(kP1);
    e.p2.Station += offset(kP2);
    resolve_poles(e, g.array_code);
  }
  // A record type that takes its type from the file rejects every reading when the import
  // is to ignore other arrays.
  if (set_elrec_array_type(g.array_code, false) ||
      (o.import_survey_type == 0 && o.import_ignore_other_arrays != 0))
    leave_out_reading(ImportReason::OtherArrayType);
  e.c1.Z = elevation(g, 9);
  e.c2.Z = elevation(g, 10);
  e.p1.Z = elevation(g, 11);
  e.p2.Z = elevation(g, 12);
  if (db::current_reading().ArrayTypeName == "Gradient Array" && o.import_gradient_tx_given != 0) {
    e.c1.Station = o.import_gradient_c1;
    e.c2.Station = o.import_gradient_c2;
  }
  return true;
}

bool set_elrec_220_lines(Elrec220Geometry& g, std::string& message) {
  const ImportState& s = import_state();
  const ImportOptions& o = import_options();
  if (o.import_map_to_local != 0) return true;
  if (s.import_rx_dipole.LineFixed == 0) set_receiver_lines(g);
  if (s.import_tx_dipole.LineFixed != 0) return true;
  set_transmitter_lines(g);
  if (o.import_das_decode == 0) return true;
  if (all_zero(stations())) {
    leave_out_reading(ImportReason::NoElectrodePositions);
    return true;
  }
  return lookup_das_stations(message);
}

}  // namespace orvex::import
