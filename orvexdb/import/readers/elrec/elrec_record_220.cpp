// Records of IRIS Prosys binary files: the measured values, the time windows rebuilt
// from the record's widths, the channel and the electrode geometry.
#include "db/readings/reading_records_state.h"
#include "import/import_values.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_220_geometry.h"
#include "import/readers/elrec/elrec_binary_variants.h"
#include "import/readers/elrec/elrec_record_220_layout.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "processing/processing_state.h"
#include "prompt/prompt.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr float kSingleWindowWidth = 2000;

void set_window_values(db::ReadingWithTexts& r, int32_t w, float value) {
  for (int v = 4; v <= 6; ++v) r.ReadingData.at(v, w) = value;
}

}  // namespace

// A record whose chargeability and every window value are zero measured resistivity
// alone: it holds no IP windows.
bool holds_no_ip(const Elrec220Record& record) {
  if (record.chargeability() != 0) return false;
  for (int32_t w = 1; w <= Elrec220Record::kWindows; ++w)
    if (record.window_value(w) != 0) return false;
  return true;
}

// The window set of the record: its non-zero widths, or the set chosen for the import.
// A reading without IP gets no decay, so that no window set is made or asked for.
void rebuild_record_windows(const Elrec220Record& record) {
  const ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  if (holds_no_ip(record)) {
    r.NumSamples = 0;
    r.ReadingData = db::DecayMatrix{};
    return;
  }
  int32_t n = Elrec220Record::kWindows;
  if (record.width(n) == 0) {
    int32_t w = 1;
    while (w <= n && record.width(w) != 0) ++w;
    n = w > 1 ? w - 1 : 1;
  }
  float delay = record.delay();
  std::vector<float> widths;
  for (int32_t w = 1; w <= n; ++w) widths.push_back(record.width(w));
  if (o.import_window_set_index > 0 && n == 1) {
    n = o.import_window_count;
    if (n < 1 || n > Elrec220Record::kWindows ||
        static_cast<int32_t>(o.import_window_widths.size()) < n)
      throw std::out_of_range("The chosen time-window set has " + std::to_string(n) +
                              " windows; these records hold at most 20");
    delay = o.import_first_delay;
    widths.assign(o.import_window_widths.begin(), o.import_window_widths.begin() + n);
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = n;
  set.FirstDelay = delay;
  set.Widths = widths;
  processing::apply_centre_rule(set);
  r.NumSamples = n;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(n);
  for (int32_t w = 1; w <= n; ++w) {
    r.ReadingData.at(1, w) = set.Windows[static_cast<std::size_t>(w - 1)];
    r.ReadingData.at(2, w) = set.Widths[static_cast<std::size_t>(w - 1)];
    set_window_values(r, w, record.window_value(w));
  }
  // A single window stands for the whole decay.
  if (n == 1) {
    r.ReadingData.at(2, 1) = kSingleWindowWidth;
    set.Widths[0] = kSingleWindowWidth;
  }
}

// A set chosen for the import whose odd windows the instrument left empty: they are
// filled in from their neighbours.
void repair_alternate_windows(const Elrec220Record& record) {
  if (import_options().import_window_set_index <= 0) return;
  db::ReadingWithTexts& r = db::current_reading();
  const int32_t n = r.NumSamples;
  if (n < 5) return;
  const auto value = [&](int32_t w) { return r.ReadingData.at(4, w); };
  if (value(1) != 0 || value(3) != 0 || value(5) != 0 || value(2) == 0 || value(4) == 0) return;
  const auto W = [&](int32_t w) { return static_cast<double>(record.window_value(w)); };
  // The weights 9, -10 and 3 add up to 2: halving inside the root keeps a flat decay.
  const double first =
      std::sqrt(std::fabs(9 * W(2) * W(2) - 10 * W(4) * W(4) + 3 * W(6) * W(6)) / 2);
  set_window_values(r, 1, static_cast<float>(first));
  for (int32_t w = 3; w <= n - 1; w += 2)
    set_window_values(r, w, static_cast<float>((W(w - 1) + W(w + 1)) / 2));
}

namespace {

void set_measured_values(const Elrec220Record& record) {
  const ImportOptions& o = import_options();
  const ElrecFileState& e = dump_reader_state().elrec;
  db::ReadingWithTexts& r = db::current_reading();
  r.SelfPotential = record.self_potential();
  r.PrimaryVoltage = static_cast<double>(record.primary_voltage()) * o.import_vp_scale;
  r.TransmitterCurrent = std::fabs(record.current()) * o.import_current_scale;
  mark_9999_current(record.current());
  mark_current_magnitude(record.current());
  unnormalise_primary_voltage(db::current_reading());
  r.ApparentResistivity = record.resistivity();
  r.TotalChargeability = record.chargeability();
  r.Mx = record.chargeability();
  if (r.PrimaryVoltage != 0 && r.ApparentResistivity != 0) r.SD = record.standard_deviation();
  r.RepeatCount = util::whole_long(e.elrec_repeat_count);
  r.ContactResistance = e.elrec_contact_resistance;
  if (record.has_date) r.ReadingDateTime = record.date;
}

}  // namespace

namespace {

// A lookup that failed ends the reader: the message is shown at once.
bool stop_reader(ReaderCall& call, const std::string& message) {
  kestrine::prompt::message_box(message);
  call.status = -2;
  return false;
}

}  // namespace

bool decode_elrec_220_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message) {
  ElrecFileState& e = dump_reader_state().elrec;
  const Elrec220Record record = read_elrec_220_record(in, e.elrec_file_version);
  e.elrec_array_code = record.array_code;
  e.elrec_record_layout = record.layout;
  if (record.has_group) {
    e.elrec_channel_byte = record.channel_byte;
    e.elrec_repeat_count = record.repeat_count;
    e.elrec_contact_resistance = record.contact_resistance;
  }
  db::ReadingWithTexts& r = db::current_reading();
  r.OnTime = record.on_time();
  const int16_t skip_value = import_options().import_skip_is_one != 0 ? 1 : 0;
  r.UseReading = record.skip_flag() == skip_value ? -1 : 0;
  Elrec220Geometry geometry;
  geometry.coordinates = record.coordinates();
  geometry.array_code = record.array_code;
  geometry.action = call.action;
  geometry.swap_coordinate_order = call.choices.swap_elrec_coordinate_order;
  if (!place_elrec_220_electrodes(geometry, message)) return stop_reader(call, message);
  set_measured_values(record);
  rebuild_record_windows(record);
  const ImportState& s = import_state();
  if (s.import_tx_dipole.ElectrodeA.Station == 0 && s.import_tx_dipole.ElectrodeB.Station == 0 &&
      s.import_rx_dipole.ElectrodeA.Station == 0 && s.import_rx_dipole.ElectrodeB.Station == 0)
    leave_out_reading(ImportReason::NoElectrodePositions);
  r.ReadingChannel = elrec_channel_number(e.elrec_channel_byte);
  if (!set_elrec_220_lines(geometry, message)) return stop_reader(call, message);
  repair_alternate_windows(record);
  return true;
}

}  // namespace orvex::import
