// Records of the signature-prefixed ELREC binary files (types 208, 209 and 211 to 214):
// the Prosys record head, then a tail that depends on the type and the layout code.
#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_220_geometry.h"
#include "import/readers/elrec/elrec_binary_variants.h"
#include "import/import_values.h"
#include "import/readers/elrec/elrec_coordinate_choices.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "import/readers/elrec/elrec_station_lookup.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"

#include <array>
#include <cctype>
#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr double kMissing = db::kNullValue;
constexpr int32_t kTailBytes = 32;
constexpr int32_t kUnusedTailBytes = 16;

struct Tail {
  bool present = false;
  uint8_t channel_byte = 0;
  float repeat_count = 0;
  float contact_resistance = 0;
  bool has_date = false;
  double date = 0;
};

bool has_unused_16(int32_t code, int32_t layout) {
  return (code == 209 && layout == 2) || code == 212 || code == 213 || (code == 214 && layout >= 2);
}

bool has_date(int32_t code, int32_t layout) {
  return code == 212 || code == 213 || (code == 214 && layout >= 2);
}

Tail read_tail(ElrecBinaryStream& in, int32_t code, int32_t layout) {
  Tail t;
  if (code == 211) return t;
  const std::vector<uint8_t> bytes = in.bytes(kTailBytes);
  t.present = true;
  // The low four bits of the first byte hold the channel from 0 (the high four the number
  // of channels); the 16-bit value after it is the measurement number, not a channel.
  t.channel_byte = bytes[0];
  t.repeat_count = block_value<float>(bytes, 24);
  t.contact_resistance = block_value<float>(bytes, 28);
  if (has_unused_16(code, layout)) in.skip(kUnusedTailBytes);
  if (has_date(code, layout)) {
    t.date = in.value<double>();
    t.has_date = true;
  }
  return t;
}

bool is_missing(double station) { return std::fabs(station - kMissing) <= 0.01; }

struct Record {
  std::array<float, 12> coordinates{};
  int32_t array_code = 0;

  float pair(int32_t k) const {
    const ElrecCoordinateChoices& c = elrec_coordinate_choices();
    const int32_t source = c.elrec_coord_source.at(static_cast<std::size_t>(k));
    if (source < 1 || source > 12)
      throw std::out_of_range("The coordinate source " + std::to_string(source) +
                              " is not one of 1 to 12");
    return coordinates[static_cast<std::size_t>(source - 1)] +
           c.elrec_coord_offset.at(static_cast<std::size_t>(k));
  }
};

void resolve_poles(double& c1, double& c2, double& p1, double& p2, int32_t& code) {
  if (is_missing(c2) && (code == 2 || code == 10)) {
    c2 = c1;
    code = 2;
    if (is_missing(p2))
      p2 = p1;
    else if (is_missing(p1))
      p1 = p2;
    else
      code = 1;
  } else if (is_missing(c2) && code == 1) {
    c2 = c1;
  } else if (is_missing(c1) && code == 1) {
    c1 = c2;
  }
}

// Steps up to the array type: stations (through the map lookup when asked), poles, the
// array type, elevations and a gradient transmitter typed in the import window.
bool place_electrodes(Record& rec, const ReaderCall& call, std::string& message) {
  const int32_t action = call.action;
  for (float& c : rec.coordinates)
    if (!std::isfinite(c)) c = static_cast<float>(kMissing);
  if (call.choices.swap_elrec_coordinate_order)
    for (std::size_t k = 0; k < 4; ++k) std::swap(rec.coordinates[k], rec.coordinates[k + 4]);
  ImportState& s = import_state();
  ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
  ImportElectrode& p1 = s.import_rx_dipole.ElectrodeA;
  ImportElectrode& p2 = s.import_rx_dipole.ElectrodeB;
  const ImportOptions& o = import_options();
  if (o.import_map_to_local != 0) {
    const std::array<double, 4> map_x{rec.pair(kC1), rec.pair(kC2), rec.pair(kP1), rec.pair(kP2)};
    const std::array<double, 4> map_y{rec.pair(kTxLine), rec.pair(kTx2), rec.pair(kRxLine),
                                      rec.pair(kRx2)};
    const StationLookup found = lookup_stations_by_map_position(map_x, map_y, action, message);
    if (found == StationLookup::kFailed) return false;
    if (found == StationLookup::kSkipped) leave_out_reading(ImportReason::NoStationNearby);
  } else {
    c1.Station = without_instrument_null(rec.pair(kC1));
    c2.Station = without_instrument_null(rec.pair(kC2));
    p1.Station = without_instrument_null(rec.pair(kP1));
    p2.Station = without_instrument_null(rec.pair(kP2));
    resolve_poles(c1.Station, c2.Station, p1.Station, p2.Station, rec.array_code);
  }
  if (set_elrec_array_type(rec.array_code, false)) leave_out_reading(ImportReason::OtherArrayType);
  ImportElectrode* electrodes[] = {&c1, &c2, &p1, &p2};
  for (std::size_t i = 0; i < 4; ++i) {
    const float z = rec.coordinates[8 + i];
    electrodes[i]->Z = z == static_cast<float>(kMissing) ? db::kNullCoord : z;
  }
  if (db::current_reading().ArrayTypeName == "Gradient Array" && o.import_gradient_tx_given != 0) {
    c1.Station = o.import_gradient_c1;
    c2.Station = o.import_gradient_c2;
  }
  return true;
}

void set_measured_values(const Elrec220Record& head) {
  const ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  r.SelfPotential = head.self_potential();
  r.PrimaryVoltage = static_cast<double>(head.primary_voltage()) * o.import_vp_scale;
  r.TransmitterCurrent = std::fabs(head.current()) * o.import_current_scale;
  mark_9999_current(head.current());
  mark_current_magnitude(head.current());
  unnormalise_primary_voltage(db::current_reading());
  r.ApparentResistivity = head.resistivity();
  r.TotalChargeability = head.chargeability();
  r.Mx = head.chargeability();
  r.SD = head.standard_deviation();
}

void receiver_lines_from_pairs(const Record& rec) {
  ImportDipole& rx = import_state().import_rx_dipole;
  rx.LineNumber = rec.pair(kRxLine);
  rx.Line = line_number_text(rx.LineNumber);
  rx.Line2Number = rec.pair(kRx2);
  rx.Line2 = line_number_text(rx.Line2Number);
}

std::string without_direction(std::string label, bool drop) {
  if (drop && !label.empty()) label.pop_back();
  return label;
}

void transmitter_lines(const Record& rec) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  const ImportDipole& rx = s.import_rx_dipole;
  // A receiver line that is not the record's was typed in the import window.
  if (rec.pair(kRxLine) != static_cast<float>(rx.LineNumber)) {
    const bool lettered =
        !rx.Line.empty() && !std::isdigit(static_cast<unsigned char>(rx.Line.back()));
    tx.Line = without_direction(rx.Line, lettered);
    tx.Line2 = without_direction(rx.Line2, lettered);
    tx.LineNumber = util::leading_number(tx.Line);
    tx.Line2Number = util::leading_number(tx.Line2);
    return;
  }
  tx.LineNumber = rec.pair(kTxLine);
  tx.Line = line_number_text(tx.LineNumber);
  tx.Line2Number = rec.pair(kTx2);
  tx.Line2 = line_number_text(tx.Line2Number);
}

bool set_lines(const Record& rec, int32_t code, std::string& message) {
  const ImportState& s = import_state();
  const ImportOptions& o = import_options();
  // Type 211 takes its lines from the pairs even with the map lookup, and never decodes.
  const bool from_pairs = code == 211 || o.import_map_to_local == 0;
  if (s.import_rx_dipole.LineFixed == 0 && from_pairs) receiver_lines_from_pairs(rec);
  if (s.import_tx_dipole.LineFixed != 0 || !from_pairs) return true;
  transmitter_lines(rec);
  if (code == 211 || o.import_das_decode == 0) return true;
  // Fixed divisors; one re-split each, searched, and a miss fails the reading.
  DasSplit split;
  split.tx_divisor = 100;
  split.tx_resplits = 1;
  split.rx_divisor = 10;
  split.rx_resplits = 1;
  return lookup_das_stations(split, message);
}

bool stop_reader(ReaderCall& call, const std::string& message) {
  kestrine::prompt::message_box(message);
  call.status = -2;
  return false;
}

}  // namespace

bool decode_elrec_208_214_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message) {
  const int32_t code = import_state().import_file_type;
  Elrec220Record head;
  head.array_code = in.value<int16_t>();
  if (in.at_end()) {
    call.status = 1;
    return false;
  }
  head.layout = in.value<int16_t>();
  head.block = in.bytes(Elrec220Record::kBlockBytes);
  // The whole record is read before any lookup, so that a refused station leaves the
  // file at the next record and a record cut short is never half decoded.
  const Tail tail = read_tail(in, code, head.layout);
  db::ReadingWithTexts& r = db::current_reading();
  r.OnTime = head.on_time();
  r.UseReading = head.skip_flag() == 0 ? -1 : 0;
  Record rec;
  rec.coordinates = head.coordinates();
  rec.array_code = head.array_code;
  if (!place_electrodes(rec, call, message)) return stop_reader(call, message);
  set_measured_values(head);
  rebuild_record_windows(head);
  repair_alternate_windows(head);
  if (tail.present) r.ReadingChannel = elrec_channel_number(tail.channel_byte);
  if (!set_lines(rec, code, message)) return stop_reader(call, message);
  if (tail.present) {
    r.RepeatCount = util::whole_long(tail.repeat_count);
    r.ContactResistance = tail.contact_resistance;
  }
  if (tail.has_date) r.ReadingDateTime = tail.date;
  return true;
}

}  // namespace orvex::import
