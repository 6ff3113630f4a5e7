#include "import/readers/inversion/inversion_result_store.h"

#include "db/readings/array_types.h"
#include "db/readings/geometric_factor.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/reading_value_limits.h"
#include "db/readings/survey_types.h"
#include "db/survey_database.h"
#include "db/survey_file_registration.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/reading_completion.h"
#include "import/driver/reader_display.h"
#include "import/readers/inversion/inversion_pane.h"
#include "import/store/reading_store.h"
#include "import/store/reading_store_state.h"
#include "util/runtime/event_pump.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include "base/plain_numbers.h"
#include "dao/bulk_write.h"
#include "dao/layer_state.h"

#include <cmath>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orvex::import {

namespace {

using kestrine::dao::Value;

constexpr int32_t kRes3dinv = 107;

// Step 2: the datum's positions into the four electrodes, in file order. A Res2dinv
// line gives each electrode's elevation beside its position: it is kept. The file gives
// no map position: one left by the file imported before would be taken as this one's
// and recorded as the line's stations there.
void place_electrodes(const InversionResultDatum& d, bool swap_xy, bool file_elevations,
                      const ImportElectrodes& e) {
  auto put = [&](ImportElectrode& to, int32_t k) {
    to.X = swap_xy ? d.Y[k] : d.X[k];
    to.Y = swap_xy ? d.X[k] : d.Y[k];
    to.Z = file_elevations ? d.Z[k] : db::kNullCoord;
    to.MapX = to.MapY = db::kNullValue;
  };
  auto copy = [](ImportElectrode& to, const ImportElectrode& from) {
    to.X = from.X;
    to.Y = from.Y;
    to.Z = from.Z;
    to.MapX = from.MapX;
    to.MapY = from.MapY;
  };
  put(e.c1, 0);
  int32_t k = 1;
  if (d.NumElectrodes == 4) {
    put(e.c2, 1);
    k = 2;
  } else {
    copy(e.c2, e.c1);
  }
  put(e.p1, k);
  if (d.NumElectrodes >= 3)
    put(e.p2, k + 1);
  else
    copy(e.p2, e.p1);
  for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) x->Depth = 0;
}

std::string text_of(const Value& v) { return v.is_null() ? std::string() : v.as_text(); }
double number_of(const Value& v, double fallback) { return v.is_null() ? fallback : v.as_double(); }

// The line number a label such as "100N" gives: the value without its direction letter.
double label_number(const std::string& label) {
  return label.empty() ? 0
                       : util::leading_number(std::string_view(label).substr(0, label.size() - 1));
}

void take_lines(kestrine::dao::Recordset& rs, const char* first, const char* second,
                bool has_second, ImportDipole& dipole) {
  dipole.Line = text_of(rs.Fields(first).value());
  dipole.LineNumber = label_number(dipole.Line);
  if (has_second) {
    dipole.Line2 = text_of(rs.Fields(second).value());
    dipole.Line2Number = label_number(dipole.Line2);
  } else {
    dipole.Line2 = dipole.Line;
    dipole.Line2Number = dipole.LineNumber;
  }
}

void take_station(kestrine::dao::Recordset& rs, const char* station, const char* z,
                  ImportElectrode& e) {
  e.Station = number_of(rs.Fields(station).value(), e.Station);
  e.Z = number_of(rs.Fields(z).value(), db::kNullCoord);
}

// Step 4: the row of the location table at the datum's electrodes; true when found.
bool match_location(const InversionResultDatum& d, const ImportElectrodes& e) {
  ImportOptions& o = import_options();
  ImportState& s = import_state();
  kestrine::dao::Recordset& rs = o.inversion_location_recordset;
  const bool downhole = d.NumElectrodes == 4 && o.location_table_has_downhole != 0;
  auto find = [&rs](const db::BoundCriteria& criteria) {
    kestrine::dao::layer_state().current_sql = criteria.text;
    rs.FindFirst(criteria.text, criteria.values);
    return !rs.NoMatch();
  };
  if (!find(inversion_location_criteria(d, downhole, false)) &&
      !find(inversion_location_criteria(d, false, true)))
    return false;
  take_lines(rs, "TxLine", "Tx2Line", o.location_table_has_tx2 != 0, s.import_tx_dipole);
  take_lines(rs, "RxLine", "Rx2Line", o.location_table_has_rx2 != 0, s.import_rx_dipole);
  take_station(rs, "C1", "C1Z", e.c1);
  take_station(rs, "C2", "C2Z", e.c2);
  take_station(rs, "P1", "P1Z", e.p1);
  take_station(rs, "P2", "P2Z", e.p2);
  if (o.location_table_has_downhole != 0) {
    const Value type = rs.Fields("DownholeDataType").value();
    if (!type.is_null()) s.result_downhole_type = type.as_long();
  }
  return true;
}

std::string line_label(double number, bool easting) {
  const char* letter = easting ? (number >= 0 ? "E" : "W") : (number >= 0 ? "N" : "S");
  return util::format_pattern(std::fabs(number), "0", '.') + letter;
}

// Step 5: stations and line labels from the coordinates.
void label_from_coordinates(const ImportElectrodes& e) {
  ImportState& s = import_state();
  const bool easting = import_options().import_line_direction == 2;
  for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) x->Station = easting ? x->Y : x->X;
  auto line_of = [easting](const ImportElectrode& x) { return easting ? x.X : x.Y; };
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  tx.LineNumber = line_of(e.c1);
  tx.Line2Number = line_of(e.c2);
  rx.LineNumber = line_of(e.p1);
  rx.Line2Number = line_of(e.p2);
  tx.Line = line_label(tx.LineNumber, easting);
  tx.Line2 = line_label(tx.Line2Number, easting);
  rx.Line = line_label(rx.LineNumber, easting);
  rx.Line2 = line_label(rx.Line2Number, easting);
}

// The electrode term of the inversion programs' factor K = 2 pi / G of the datum, in
// the file's order of its electrodes: G = 1/C1P1 - 1/C1P2 - 1/C2P1 + 1/C2P2, an electrode
// the file leaves out (C2 of three electrodes, C2 and P2 of two) standing at infinity.
double inversion_program_term(const InversionResultDatum& d, const ImportElectrodes& e) {
  auto inverse = [](const ImportElectrode& a, const ImportElectrode& b) {
    const double r = std::hypot(a.X - b.X, a.Y - b.Y);
    return r > 0 ? 1 / r : 0.0;
  };
  const bool c2 = d.NumElectrodes == 4, p2 = d.NumElectrodes >= 3;
  double g = inverse(e.c1, e.p1);
  if (p2) g -= inverse(e.c1, e.p2);
  if (c2) g -= inverse(e.c2, e.p1);
  if (c2 && p2) g += inverse(e.c2, e.p2);
  return g;
}

// Steps 6 to 8: the factor and the measured and model values.
void set_values(const InversionResultDatum& d, const InversionResultHeader& h,
                const ImportElectrodes& e) {
  db::ReadingWithTexts& r = db::current_reading();
  const int32_t downhole_type = import_state().result_downhole_type;
  const bool buried = downhole_type >= 1;
  auto at = [buried](const ImportElectrode& x) {
    return db::ElectrodePosition{x.X, x.Y, buried ? x.Z : 0};
  };
  const double g = db::calculate_geometric_factor(at(e.p1), at(e.p2), at(e.c1), at(e.c2));
  const double f = db::stored_geometric_factor(g, r.DataType == db::DataType::FrequencyDomain);
  r.GeometricFactor = f;
  r.TransmitterCurrent = 1000;
  r.PrimaryVoltage = db::kNullData;
  const bool usable = std::fabs(f) > 0 && downhole_type == 0;
  const bool present = d.Value != kInversionMissing;
  if (!h.MeasuresResistance) {
    if (usable && present)
      r.PrimaryVoltage =
          db::primary_voltage_from_resistivity(d.Value, 1000, f, r.SurveyType, at(e.p1), at(e.p2));
    r.ApparentResistivity = d.Value;
    r.ApparentResistivityModel = d.ValueModel;
    r.ApparentResistivityError = d.ValueError;
  } else {
    // A resistance is volts per ampere: at the 1000 mA the reading carries, Vp in mV is
    // R x 1000, so that Vp / I / K gives the apparent resistivity.
    if (present) r.PrimaryVoltage = d.Value * 1000;
    if (usable && present) {
      // The apparent resistivity is K x R with the inversion programs' own factor, whose
      // sign F does not keep for every array: a negative R of a negative K is a positive
      // resistivity, a negative R of a positive K a negative one, which the geometry
      // set-up stores as its magnitude with the resistivity off and counts.
      const double rho = std::fabs(d.Value / f);
      r.ApparentResistivity = d.Value * inversion_program_term(d, e) < 0 ? -rho : rho;
      r.ApparentResistivityModel =
          d.ValueModel == kInversionMissing ? d.ValueModel : std::fabs(d.ValueModel / f);
    } else {
      r.ApparentResistivity = d.Value;
      r.ApparentResistivityModel = d.ValueModel;
    }
    r.ApparentResistivityError = db::kNullData;
  }
  if (h.IpPresent) {
    double ip = d.Ip, model = d.IpModel, error = d.IpError;
    if (ip == kInversionNullIp || ip == kInversionMissing) {
      ip = model = db::kNullCoord;
      error = db::kNullData;
    }
    r.Mx = ip;
    r.MxModel = model;
    r.MxError = error;
  } else {
    r.Mx = r.MxError = r.MxModel = db::kNullData;
  }
}

// A dipole of the datum whose two electrodes the file puts at one place: no current
// flows between C1 and C2, no voltage is measured between P1 and P2, and the geometric
// factor is infinite. Only the electrodes the file gives count: a three-electrode datum
// has its C2 on C1 by design.
bool shared_dipole(const InversionResultDatum& d) {
  auto same = [&d](int32_t a, int32_t b) {
    return d.X[a] == d.X[b] && d.Y[a] == d.Y[b] && d.Z[a] == d.Z[b];
  };
  if (d.NumElectrodes == 4) return same(0, 1) || same(2, 3);
  if (d.NumElectrodes == 3) return same(1, 2);
  return false;
}

// The geometry set-up takes a transmitter on one place for a pole (C2 far away) and
// would give the datum a finite resistivity: it is stored without one, with its
// resistivity off and counted, as a reading whose electrodes give no factor is.
void store_without_resistivity(db::ReadingWithTexts& r) {
  r.GeometricFactor = 0;
  r.ApparentResistivity = r.ApparentResistivityModel = db::kNullData;
  r.UseRes = 0;
  ReadingReasons& reasons = import_state().reasons;
  reasons = ReadingReasons{};
  reasons.mark(ImportReason::TwoElectrodesAtOnePlace);
}

// Why the datum cannot be stored, empty when it can: the survey keeps the values in
// single precision, and a value of the file (or one worked out from it) beyond that
// would be stored as an infinity or fail its row.
std::string unstorable_value(const InversionResultDatum& d, const db::ReadingWithTexts& r) {
  const std::pair<const char*, double> given[] = {
      {"value", d.Value}, {"error", d.ValueError}, {"calculated value", d.ValueModel},
      {"IP", d.Ip},       {"IP error", d.IpError}, {"calculated IP", d.IpModel}};
  for (const auto& [what, v] : given)
    if (!db::storable_single(v))
      return std::string("its ") + what + " " + kestrine::base::general_number_text(v) +
             " is beyond the largest value the survey stores (" +
             kestrine::base::general_number_text(std::numeric_limits<float>::max(), 2) + ")";
  if (const std::optional<std::string_view> field = db::unstorable_field(r))
    return "the " + std::string(*field) + " it gives is beyond what the survey stores";
  return {};
}

void copy_into_reading(const ImportElectrodes& e) {
  db::ReadingWithTexts& r = db::current_reading();
  r.C1 = e.c1.Station;
  r.C2 = e.c2.Station;
  r.P1 = e.p1.Station;
  r.P2 = e.p2.Station;
  r.Dipole = static_cast<float>(std::fabs(e.p2.Station - e.p1.Station));
  copy_dipole_lines(r);
}

}  // namespace

void reset_inversion_store_values() {
  ImportState& s = import_state();
  for (ImportElectrode* e : {&s.import_tx_dipole.ElectrodeA, &s.import_tx_dipole.ElectrodeB}) {
    e->X = e->Y = db::kNullValue;
    e->Z = db::kNullCoord;
  }
  db::ReadingWithTexts& r = db::current_reading();
  r.UseReading = -1;
  r.ApparentResistivityError = r.MxError = db::kNullData;
  s.result_downhole_type = 0;
}

db::BoundCriteria inversion_location_criteria(const InversionResultDatum& d, bool downhole,
                                              bool exchange_receivers) {
  const ImportState& s = import_state();
  const ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  const ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
  const ImportElectrode& p1 =
      exchange_receivers ? s.import_rx_dipole.ElectrodeB : s.import_rx_dipole.ElectrodeA;
  const ImportElectrode& p2 =
      exchange_receivers ? s.import_rx_dipole.ElectrodeA : s.import_rx_dipole.ElectrodeB;
  db::BoundCriteria c;
  auto term = [&c](const std::string& column, double v, const char* within) {
    if (!c.text.empty()) c.text += " AND ";
    c.text += "ABS(" + column + " - ?)<" + within;
    c.values.emplace_back(db::criteria_position(v));
  };
  struct Electrode {
    const char* name;
    const ImportElectrode& e;
    double z;
  };
  const Electrode electrodes[] = {
      {"C1", c1, d.Z[0]}, {"C2", c2, d.Z[1]}, {"P1", p1, d.Z[2]}, {"P2", p2, d.Z[3]}};
  for (const Electrode& x : electrodes) {
    // Away from drillholes the positions are compared within 5 and a three-electrode
    // datum has no C2.
    if (!downhole && d.NumElectrodes != 4 && &x.e == &c2) continue;
    const char* within = downhole ? "1" : "5";
    term(std::string(x.name) + "X", x.e.X, within);
    term(std::string(x.name) + "Y", x.e.Y, within);
    if (downhole) term(std::string(x.name) + "Z", x.z, within);
  }
  return c;
}

bool prepare_inversion_reading(const InversionResultDatum& d, const InversionResultHeader& h,
                               const ReaderCall& call) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  db::ReadingWithTexts& r = db::current_reading();
  const bool res3d = s.import_file_type == kRes3dinv;
  r.SurveyType = o.import_survey_type != 0 ? o.import_survey_type : d.SurveyType;
  r.ArrayTypeName = db::array_type_name(r.SurveyType);
  // Every datum starts in use; only its own values turn it or its resistivity off.
  r.UseReading = r.UseRes = -1;

  const ImportElectrodes e = import_electrodes();
  place_electrodes(d, o.res3d_swap_xy != 0, !res3d, e);
  if (!res3d) {
    for (ImportElectrode* x : {&e.c1, &e.c2, &e.p1, &e.p2}) x->Station = x->X;
    e.c1.Y = e.c2.Y = s.import_tx_dipole.LineNumber;
    e.p1.Y = e.p2.Y = s.import_rx_dipole.LineNumber;
  }
  const bool merge = o.import_use_location_table != 0;
  const bool matched = res3d && merge && match_location(d, e);
  if (!matched) label_from_coordinates(e);
  set_values(d, h, e);
  if (!merge) {
    // A reading the dipole selection rejects is stored all the same.
    complete_reading_geometry(call);
    if (shared_dipole(d)) store_without_resistivity(r);
  } else if (d.Value != kInversionMissing && r.ApparentResistivity < 0) {
    // No geometry set-up settles a merged datum: a negative apparent resistivity that
    // becomes a reading of its own (the user chose its node) takes the set-up's rule.
    r.ApparentResistivity = std::fabs(r.ApparentResistivity);
    r.UseRes = 0;
    s.reasons.mark(ImportReason::NegativeResistivity);
  }
  copy_into_reading(e);
  return matched;
}

void store_inversion_results(const InversionResult& result, ReaderCall& call) {
  const ImportOptions& o = import_options();
  ImportState& s = import_state();
  kestrine::dao::BulkWrite scope(db::survey_database().database);
  int32_t stored = 0;
  int32_t d = 0;
  util::PacedYield yield;
  // Each datum starts from the reading as the pass began it: nothing one datum's values
  // settled (a reading or resistivity turned off, a downhole type) carries to the next.
  const db::ReadingWithTexts clean = db::current_reading();
  const int32_t downhole_type = s.result_downhole_type;
  const bool merge = o.import_use_location_table != 0;
  // A datum left out is named in the list and counted, so that the readings said stored
  // are the readings stored.
  auto refuse = [&call, &d](const InversionResultDatum& datum, const std::string& why) {
    const std::string refusal = "Line " + std::to_string(datum.FileLine) + " refused: datum " +
                                std::to_string(d) + ": " + why;
    append_to_pane_buffer(refusal);
    if (call.first_refusal.empty()) call.first_refusal = refusal;
    ++reading_store_state().file_notes.refused_data;
  };
  for (const InversionResultDatum& datum : result.data) {
    ++d;
    db::current_reading() = clean;
    s.result_downhole_type = downhole_type;
    s.reasons = ReadingReasons{};
    prepare_inversion_reading(datum, result.header, call);
    ++call.reading_counter;
    show_reader_count(d);
    if (const std::string why = unstorable_value(datum, db::current_reading()); !why.empty()) {
      refuse(datum, why);
      yield();
      continue;
    }
    int32_t status = 0;
    store_data_record(call.owner, db::current_survey_file_id(), s.import_file_type, 0, -1,
                      o.import_use_location_table, s.result_downhole_type, call.file_index,
                      db::current_reading(), status);
    if (status == 0)
      ++stored;
    else if (!merge)  // a datum a merge finds no reading for is counted by the merge
      refuse(datum, "it could not be stored (the message shown said why)");
    yield();
  }
  scope.Commit();
  // The data that found their reading (a merge) or were stored as readings: the run
  // reports these, never the data it read.
  call.stored_counter = stored;
}

}  // namespace orvex::import
