// Stages 2 to 12 of a column reading: electrode positions from a plot point or from map
// positions, the line labels, pole, CSEM and gradient arrays, the position checks, the
// geometry set-up, and the final use flags.
#include "base/pattern_format.h"
#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "dbmaint/locations/station_table.h"
#include "import/completion/electrode_lookup.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/geometry/column_geometry_steps.h"
#include "import/readers/columns/data/column_row_state.h"
#include "import/readers/dump/reading_completion.h"
#include "import/import_values.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/program_preferences.h"

#include "base/text.h"
#include "prompt/prompt.h"

#include <cmath>
#include <stdexcept>
#include <string>

namespace orvex::import {

namespace {

namespace prompt = kestrine::prompt;

// A map position farther than this from every station is not taken without a word.
constexpr double kLookupTolerance = 10.0;

enum PlotPointConvention { kGeosoft = 0, kWenner = 2, kSchlumberger = 3 };

// A pole's station that stands for no position.
bool no_position(double station) {
  return station == 999999 || station == 9999999 || station == db::kNullValue;
}

using kestrine::base::one_decimal;

// Stage 2: the four stations from the plot point, n-level and dipole spacing.
void place_from_plot_point() {
  db::ReadingWithTexts& r = db::current_reading();
  ImportElectrodes e = import_electrodes();
  const float a_single = r.Dipole;
  if (!(std::fabs(a_single) / 4.0f > std::fabs(float(r.NLevel)))) {
    // The n-level is a pseudo-depth.
    if (a_single == 0.0f) throw std::domain_error("pseudo-depth with no dipole spacing");
    const float offset_depth = import_state().column_header_values.import_offset_depth;
    r.NLevel = std::fabs(r.NLevel - offset_depth) * 2.0 / double(a_single);
  }
  const double p = r.PlotPoint, n = r.NLevel, a = double(a_single);
  const int32_t convention = util::program_preferences().plotpoint_convention;
  const int32_t type = r.SurveyType;
  if (!code_mapped(11)) {
    switch (convention) {
      case kGeosoft:
        e.c1.Station = p - a * n / 2;
        break;
      // The current electrodes one spacing beyond the potential ones, all equally spaced.
      case kWenner:
        e.c1.Station = p - 1.5 * a * n;
        break;
      case kSchlumberger:
        e.c1.Station = p - a * (n + 0.5);
        break;
      default:
        e.c1.Station = n > 0 ? p - a * (n + 0.5) / 2 : p - a * (n - 0.5) / 2;
        break;
    }
  }
  if (!code_mapped(21)) {
    if (code_in(type, {2, 5, 7, 9, 10}))
      e.c2.Station = e.c1.Station;
    else if (convention == kWenner)
      e.c2.Station = p + 1.5 * a * n;
    else if (convention == kSchlumberger)
      e.c2.Station = p + a * (n + 0.5);
    else
      e.c2.Station = n > 0 ? e.c1.Station - a : e.c1.Station + a;
  }
  if (!code_mapped(31)) {
    if (convention == kWenner)
      e.p1.Station = p - a * n / 2;
    else if (convention == kSchlumberger)
      e.p1.Station = p - a / 2;
    else
      e.p1.Station = e.c1.Station + a * n;
  }
  if (!code_mapped(41)) {
    if (code_in(type, {5, 7, 8, 9, 10}))
      e.p2.Station = e.p1.Station;
    else if (convention == kWenner)
      e.p2.Station = p + a * n / 2;
    else if (convention == kSchlumberger)
      e.p2.Station = p + a / 2;
    else
      e.p2.Station = n > 0 ? e.p1.Station + a : e.p1.Station - a;
  }
}

// Stage 2: one electrode's line and station from the station nearest its map position.
// False when the reading is refused (message and status set).
bool map_electrode_to_local(const char* name, ImportElectrode& e, std::string& line,
                            double& line_number, int32_t action, std::string& message,
                            int32_t& status) {
  dbmaint::StationAtPosition found;
  if (!dbmaint::find_station_by_map_position(e.MapX, e.MapY, found))
    throw std::runtime_error("no station has a map position");
  kestrine::dao::Recordset& rs = db::survey_database().stations.rs;
  line = found.line;
  if (found.distance > kLookupTolerance) {
    const std::string failed = std::string("Lookup failed for ") + name +
                               " electrode: " + one_decimal(e.MapX) + " " + one_decimal(e.MapY);
    if (action != kScan) {
      // Nobody is asked while importing: a far station is not taken, the reading is
      // passed over and counted.
      ++import_state().far_map_lookups;
      if (action != kImport) message = failed;
      status = -1;
      return false;
    }
    const std::string question =
        std::string("Use ") + name + " lookup distance of : " + one_decimal(found.distance) + "\r" +
        util::pad_left(one_decimal(e.MapX), 10) + util::pad_left(one_decimal(e.MapY), 10) + "\r" +
        util::pad_left(one_decimal(rs.Fields("MapX").value().as_double()), 10) +
        util::pad_left(one_decimal(rs.Fields("MapY").value().as_double()), 10);
    if (prompt::message_box(question, {}, prompt::Buttons::YesNo) == prompt::Answer::No) {
      message = failed;
      prompt::message_box(message);
      status = -2;
      return false;
    }
  }
  const char last = line.empty() ? '\0' : kestrine::base::ascii_upper(line.back());
  e.Station = rs.Fields(last == 'E' || last == 'W' ? "LocalY" : "LocalX").value().as_double();
  line_number = util::leading_number(line.empty() ? line : line.substr(0, line.size() - 1));
  return true;
}

bool map_to_local(int32_t action, std::string& message, int32_t& status) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  return map_electrode_to_local("C1", tx.ElectrodeA, tx.Line, tx.LineNumber, action, message,
                                status) &&
         map_electrode_to_local("C2", tx.ElectrodeB, tx.Line2, tx.Line2Number, action, message,
                                status) &&
         map_electrode_to_local("P1", rx.ElectrodeA, rx.Line, rx.LineNumber, action, message,
                                status) &&
         map_electrode_to_local("P2", rx.ElectrodeB, rx.Line2, rx.Line2Number, action, message,
                                status);
}

// Stage 5: one pole of a pair stands where the other does.
void share_pole_position(ImportElectrode& first, ImportElectrode& second) {
  const bool first_placed = !no_position(first.Station);
  if (first_placed && !no_position(second.Station)) return;
  const ImportElectrode& from = first_placed ? first : second;
  ImportElectrode& to = first_placed ? second : first;
  to.Station = from.Station;
  to.MapX = from.MapX;
  to.MapY = from.MapY;
  to.Z = from.Z;
}

// Stage 6: positions from the line labels.
void coordinates_from_lines() {
  ImportElectrodes e = import_electrodes();
  if (db::current_reading().ArrayTypeName == "CSEM") {
    // The receiver is one point; every electrode lies on C1's line.
    const bool east_west = import_options().import_line_direction == 1;
    const double line = e.c1.LineNumber;
    for (ImportElectrode* c : {&e.c1, &e.c2}) {
      c->Station = east_west ? c->MapX : c->MapY;
      (east_west ? c->X : c->Y) = east_west ? c->MapX : c->MapY;
    }
    const double receiver = east_west ? e.p1.MapX : e.p1.MapY;
    for (ImportElectrode* p : {&e.p1, &e.p2}) {
      p->Station = receiver;
      (east_west ? p->X : p->Y) = receiver;
    }
    for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) (east_west ? x->Y : x->X) = line;
    e.p2.Z = e.p1.Z;
    e.p2.MapX = e.p1.MapX;
    e.p2.MapY = e.p1.MapY;
    return;
  }
  if (import_options().import_map_to_local != 0) return;
  const std::pair<int32_t, ImportElectrode*> all[] = {
      {10, &e.c1}, {20, &e.c2}, {30, &e.p1}, {40, &e.p2}};
  for (const auto& [base, el] : all)
    if (!code_mapped(base + 5))
      set_electrode_xy_from_line(base, el->Line, el->LineNumber, el->Station, el->X, el->Y,
                                 el->MapX, el->MapY);
}

// Stage 5 again: a pole receiver's P2 takes P1's coordinates where it has none.
void pole_receiver_coordinates() {
  const std::string& name = db::current_reading().ArrayTypeName;
  if (name != "Dipole-Pole" && name != "Pole-Pole") return;
  ImportElectrodes e = import_electrodes();
  if (no_position(e.p2.X)) e.p2.X = e.p1.X;
  if (no_position(e.p2.Y)) e.p2.Y = e.p1.Y;
  if (no_position(e.p2.Z) || e.p2.Z < -1e30) e.p2.Z = e.p1.Z;
}

void gradient_transmitter() {
  if (db::current_reading().ArrayTypeName != "Gradient Array") return;
  const ImportOptions& o = import_options();
  ImportElectrodes e = import_electrodes();
  if (o.import_gradient_tx_given != 0) {
    e.c1.Station = o.import_gradient_c1;
    e.c2.Station = o.import_gradient_c2;
  }
  if (o.import_fixed_tx_line != db::kNullValue) e.c2.Y = o.import_fixed_tx_line;
}

void copy_position(const ImportElectrode& from, ImportElectrode& to) {
  to.Station = from.Station;
  to.X = from.X;
  to.Y = from.Y;
  to.Z = from.Z;
  to.MapX = from.MapX;
  to.MapY = from.MapY;
  to.Depth = from.Depth;
}

// Stage 8: a remote pole given no position stands with its partner.
void remote_poles() {
  const std::string& name = db::current_reading().ArrayTypeName;
  ImportElectrodes e = import_electrodes();
  if (name == "Pole-Dipole" && (e.c2.Station == db::kNullValue || e.c2.Station == 999999)) {
    copy_position(e.c1, e.c2);
  } else if (name == "Pole-Pole" && e.c2.Station == db::kNullValue) {
    copy_position(e.c1, e.c2);
    copy_position(e.p1, e.p2);
  }
}

std::string invalid_location(const char* what, double station, int32_t line_number) {
  return std::string(what) + one_decimal(station) + " on line " +
         util::format_pattern(line_number, "0") + " is invalid. This reading will be skipped";
}

// Stage 9: every electrode needs a station, coded stations are looked up, and a
// normalised Vp is turned back into volts. False when the reading is refused.
bool check_positions(int32_t action, int32_t line_number, std::string& message, int32_t& status) {
  const ImportOptions& o = import_options();
  ImportElectrodes e = import_electrodes();
  if (o.import_oblique_line == 0) {
    const auto refuse = [&](const char* what, double station) {
      if (action != kImport) message = invalid_location(what, station, line_number);
      status = -1;
      return false;
    };
    if (e.c1.Station == db::kNullValue) {
      if (e.c2.Station == db::kNullValue) return refuse("Transmitter C1 location : ", e.c1.Station);
      e.c1.Station = e.c2.Station;
    }
    if (e.p1.Station == db::kNullValue) return refuse("Receiver P1 location : ", e.p1.Station);
    if (e.p2.Station == db::kNullValue) return refuse("Receiver P2 location : ", e.p2.Station);
  }
  if (o.import_das_decode != 0) {
    int32_t lookup = 0;
    lookup_electrode_map_location(0, e.c1, e.c2, lookup);
    if (lookup >= 0) lookup_electrode_map_location(1, e.p1, e.p2, lookup);
    if (lookup < 0) {
      status = lookup;
      return false;
    }
    for (ImportDipole* d : {&import_state().import_tx_dipole, &import_state().import_rx_dipole}) {
      d->Line = d->ElectrodeA.Line;
      d->LineNumber = d->ElectrodeA.LineNumber;
      d->Line2 = d->ElectrodeB.Line;
      d->Line2Number = d->ElectrodeB.LineNumber;
      d->ElectrodeA.Y = d->ElectrodeA.LineNumber;
      d->ElectrodeB.Y = d->ElectrodeB.LineNumber;
    }
  }
  db::ReadingWithTexts& r = db::current_reading();
  unnormalise_primary_voltage(r);
  return true;
}

// Stage 10: the geometry set-up; false when it rejected the reading.
bool settle_geometry(const ReaderCall& call, int32_t& geometry_status) {
  geometry_status = complete_reading_geometry(call);
  if (geometry_status != 0) return false;
  db::ReadingWithTexts& r = db::current_reading();
  ImportElectrodes e = import_electrodes();
  r.C1 = e.c1.Station;
  r.C2 = e.c2.Station;
  if (e.p2.Station != e.p1.Station) r.Dipole = float(std::fabs(e.p2.Station - e.p1.Station));
  r.P1 = e.p1.Station;
  r.P2 = e.p2.Station;
  ImportDipole& tx = import_state().import_tx_dipole;
  ImportDipole& rx = import_state().import_rx_dipole;
  tx.Line = r.TxLine;
  tx.LineNumber = r.TxLineNumber;
  tx.Line2 = r.Tx2Line;
  tx.Line2Number = r.Tx2LineNumber;
  rx.Line = r.RxLine;
  rx.LineNumber = r.RxLineNumber;
  rx.Line2 = r.Rx2Line;
  rx.Line2Number = r.Rx2LineNumber;
  return true;
}

void final_use_flags(const ColumnRowState& row) {
  ImportDipole& tx = import_state().import_tx_dipole;
  ImportDipole& rx = import_state().import_rx_dipole;
  if (rx.LineFixed == 0 && rx.LineNumber == db::kNullValue) {
    rx.LineNumber = tx.LineNumber;
    rx.Line = tx.Line;
  }
  db::ReadingWithTexts& r = db::current_reading();
  // The use-resistivity column has the last word over the geometry set-up.
  if (row.use_res_from_column) r.UseRes = *row.use_res_from_column ? -1 : 0;
  if (r.ApparentResistivity <= db::kNullData) r.UseRes = 0;
  if (r.TransmitterCurrent == 0 && r.PrimaryVoltage == 0 && r.UseReading != 0) {
    r.UseReading = 0;
    import_state().reasons.mark(ImportReason::NoCurrentNorVp);
  }
  if (r.Mx <= db::kNullData && r.SurveyType != db::SurveyType::Csem) r.UseIP = 0;
}

}  // namespace

void complete_column_geometry(const ReaderCall& call, int32_t line_number, std::string& message,
                              int32_t& geometry_status, int32_t& status, ColumnRowState& row) {
  const int32_t action = call.action;
  ElectrodeDirections dir{};
  ImportElectrodes e = import_electrodes();
  const std::string& name = db::current_reading().ArrayTypeName;

  row.stage = 2;
  if (import_state().column_mapping.plotpoint_geometry) place_from_plot_point();
  if (import_options().import_map_to_local != 0 && !map_to_local(action, message, status)) return;

  row.stage = 3;
  derive_transmitter_lines(dir);
  row.stage = 4;
  derive_receiver_lines(dir);

  row.stage = 5;
  if (name == "Pole-Dipole" || name == "Pole-Pole") {
    share_pole_position(e.c1, e.c2);
    share_pole_position(e.p1, e.p2);
  }
  row.stage = 6;
  coordinates_from_lines();
  row.stage = 5;
  pole_receiver_coordinates();
  row.stage = 7;
  gradient_transmitter();
  row.stage = 8;
  remote_poles();
  row.stage = 9;
  if (!check_positions(action, line_number, message, status)) return;
  row.stage = 10;
  if (!settle_geometry(call, geometry_status)) return;

  row.stage = 11;
  const ImportDipole& tx = import_state().import_tx_dipole;
  if (tx.LineFixed == 0 && tx.LineNumber == db::kNullValue) {
    // A reading without a transmitter line is refused in every action, so that no
    // reading is stored under an unset line.
    if (action != kImport) message = "The Transmitter Line Number is not valid";
    status = -1;
    return;
  }
  row.stage = 12;
  final_use_flags(row);
}

}  // namespace orvex::import
