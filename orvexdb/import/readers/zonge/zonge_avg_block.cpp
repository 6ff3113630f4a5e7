#include "import/readers/zonge/zonge_avg_block.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/zonge/zonge_avg_geometry.h"
#include "import/readers/zonge/zonge_units.h"
#include "import/readers/zonge/zonge_windows.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/dates/day_count.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"

#include "text/text_basics.h"

#include <exception>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr int32_t kAvgWindows = 6;

// 1-based field numbers of one layout.
struct AvgColumns {
  size_t tx, tx2, rx, rx2, n, frequency, current, value, phase, error;
};

AvgColumns avg_columns(int32_t layout, float line_azimuth) {
  switch (layout) {
    case kAvgStationIncrement:
      return {1, 0, 3, 0, 12, 20, 16, 23, 26, 24};
    case kAvgGdpStations:
      if (line_azimuth != 0) return {7, 8, 9, 10, 14, 19, 15, 22, 25, 23};
      return {3, 4, 5, 6, 14, 19, 15, 22, 25, 23};
    default:
      return {2, 0, 3, 0, 5, 6, 8, 9, 10, 13};
  }
}

// The fields of one line, numbered from 1; a field the line lacks is empty.
class AvgFields {
 public:
  explicit AvgFields(std::string line) {
    int32_t count = 0;
    util::split_fields(count, line, "", fields_);
  }
  const std::string& operator[](size_t number) const {
    static const std::string none;
    return number >= 1 && number <= fields_.size() ? fields_[number - 1] : none;
  }

 private:
  std::vector<std::string> fields_;
};

// A field the layout gives without a check: its leading number.
double unchecked(const std::string& field) {
  const std::optional<double> value = file_number(field);
  if (!value) throw std::runtime_error("The field " + field + " is not a number");
  return *value;
}

// The summary line; a date it gives that cannot be read is counted in `reasons`.
void decode_summary_line(const AvgFields& f, const AvgColumns& c, int32_t layout,
                         ReasonTally& reasons) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  ImportState& st = import_state();
  DumpReaderState& s = dump_reader_state();
  double date = util::now_date();
  if (layout == kAvgGdpStations) {
    int32_t status = 0;
    const double read =
        util::parse_date_time(f[37], f[38], util::order_year_month_day, "-", ":", status);
    if (status == 0)
      date = read;
    else if (!kestrine::text::trim(f[37]).empty() || !kestrine::text::trim(f[38]).empty())
      reasons.add(ImportReason::UnreadDate);
  }
  r.ReadingDateTime = date;
  ImportDipole& tx = st.import_tx_dipole;
  ImportDipole& rx = st.import_rx_dipole;
  if (tx.LineFixed == 0) tx.Line = s.import_file_line_label;
  // A file that names no line leaves the line to the geometry set-up.
  if (!tx.Line.empty()) decode_current_tx_line();
  if (rx.LineFixed == 0) {
    rx.Line = tx.Line;
    rx.LineNumber = tx.LineNumber;
  }
  r.RepeatCount = 1;
  const double tx_location = required_number(f[c.tx], "Transmitter location is invalid ");
  s.import_tx_station = static_cast<float>(tx_location);
  if (layout == kAvgGdpStations) {
    tx.ElectrodeA.Station = static_cast<float>(tx_location);
    tx.ElectrodeB.Station = static_cast<float>(util::leading_number(f[c.tx2]));
  }
  const double rx_location = required_number(f[c.rx], "Receiver location is invalid ");
  set_avg_gradient_rx_line();
  if (layout == kAvgGdpStations) {
    s.import_rx_station = static_cast<float>(rx_location);
    rx.ElectrodeA.Station = static_cast<float>(rx_location);
    rx.ElectrodeB.Station = static_cast<float>(util::leading_number(f[c.rx2]));
  } else {
    s.import_rx_station = whole_number(rx_location);
  }
  check_avg_rip_line(f[c.rx]);
  r.TransmitterCurrent = static_cast<float>(
      required_number(f[c.current], "Transmitter Current is invalid ") * o.import_current_scale);
  r.NLevel = required_number(f[c.n], "N spacing is invalid ");
  check_avg_n_level(layout);
  r.ApparentResistivity =
      static_cast<float>(required_number(f[c.value], "Apparent Resistivity value is invalid "));
  const double phase =
      static_cast<float>(required_number(f[c.phase], "Decoupled Phase value is invalid "));
  r.Mx = r.ArrayTypeName == "RIP" || layout == kAvgGdpStations ? phase : -phase;
}

void decode_base_frequency(const AvgFields& f, const AvgColumns& c) {
  db::ReadingWithTexts& r = db::current_reading();
  const float frequency =
      static_cast<float>(required_number(f[c.frequency], "Base Frequency is invalid "));
  set_zonge_cr_windows(frequency);
  const processing::TimeWindowSet& set = processing::current_window_set();
  for (int32_t w = 1; w <= kAvgWindows; ++w) {
    r.ReadingData.at(1, w) = set.Windows[static_cast<size_t>(w - 1)];
    r.ReadingData.at(2, w) = set.Widths[static_cast<size_t>(w - 1)];
  }
  r.TxFreq = frequency;
}

void decode_harmonic_line(const AvgFields& f, const AvgColumns& c, int32_t layout,
                          GdpChannel& harmonics) {
  const ZongeUnitValue magnitude = read_zonge_unit_value(f[c.value], ZongeUnit::HarmonicMagnitude);
  if (!magnitude.value) throw ReaderStop("MAG value is invalid " + magnitude.text);
  const double phase = required_number(f[c.phase], "Phase value is invalid ");
  harmonics.amplitudes.push_back(static_cast<float>(*magnitude.value));
  harmonics.phases.push_back(static_cast<float>(layout == kAvgGdpStations ? phase : -phase));
}

void fill_decay(const GdpChannel& harmonics) {
  db::ReadingWithTexts& r = db::current_reading();
  db::DecayMatrix& decay = r.ReadingData;
  auto set = [&decay](int32_t window, float third, float value) {
    decay.at(3, window) = decay.at(5, window) = third;
    const bool given = value != GdpChannel::kMissing;
    decay.at(4, window) = decay.at(6, window) = given ? value : static_cast<float>(db::kNullCoord);
  };
  const float m1 = harmonics.amplitude(1), m2 = harmonics.amplitude(2), m3 = harmonics.amplitude(3);
  const bool extrapolated =
      m1 != GdpChannel::kMissing && m2 != GdpChannel::kMissing && m3 != GdpChannel::kMissing;
  set(1, static_cast<float>(r.Mx),
      extrapolated ? (15 * m1 - 10 * m2 + 3 * m3) / 8 : GdpChannel::kMissing);
  for (int32_t i = 1; i < kAvgWindows; ++i) {
    const float phase = harmonics.phase_at(i);
    set(i + 1, phase == GdpChannel::kMissing ? 0.0f : phase, harmonics.amplitude(i));
  }
}

void read_map_positions(const AvgFields& f) {
  ImportState& st = import_state();
  size_t field = 43;
  for (ImportDipole* dipole : {&st.import_tx_dipole, &st.import_rx_dipole})
    for (ImportElectrode* e : {&dipole->ElectrodeA, &dipole->ElectrodeB}) {
      e->MapX = unchecked(f[field]);
      e->MapY = unchecked(f[field + 1]);
      e->Z = unchecked(f[field + 2]);
      field += 3;
    }
}

int32_t decode_block(ReaderCall& call, int32_t layout, float line_azimuth, int32_t& reading_counter,
                     size_t& line_number) {
  db::ReadingWithTexts& r = db::current_reading();
  ImportState& st = import_state();
  DumpReaderState& s = dump_reader_state();
  const std::vector<std::string>& lines = s.import_block_lines;
  if (lines.empty()) throw ReaderStop("Not enough lines in block");
  ++s.import_block_number;
  r.NumSamples = kAvgWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(kAvgWindows);
  for (int32_t w = 1; w <= kAvgWindows; ++w)
    for (int row = 4; row <= 6; ++row)
      r.ReadingData.at(row, w) = static_cast<float>(db::kNullCoord);
  // Each block starts from an empty channel record: no harmonic of an earlier block or
  // reader reaches this reading.
  s.gdp_channels.assign(1, GdpChannel{});
  GdpChannel& harmonics = s.gdp_channels.front();
  const AvgColumns c = avg_columns(layout, line_azimuth);
  for (line_number = 1; line_number <= lines.size(); ++line_number) {
    const AvgFields f(lines[line_number - 1]);
    if (line_number == 1) decode_summary_line(f, c, layout, call.reasons);
    if (line_number == 2) decode_base_frequency(f, c);
    r.SD = static_cast<float>(required_number(f[c.error], "Standard Error value is invalid "));
    if (line_number >= 2) decode_harmonic_line(f, c, layout, harmonics);
  }
  line_number = lines.size();
  set_avg_stations(layout);
  r.ReadingChannel = 0;
  r.SelfPotential = 0;
  r.TotalChargeability = r.Mx;
  r.ContactResistance = 0;
  fill_decay(harmonics);
  ImportDipole& rx = st.import_rx_dipole;
  if (rx.LineNumber == db::kNullValue && rx.LineFixed == 0) {
    rx.Line = st.import_tx_dipole.Line;
    rx.LineNumber = st.import_tx_dipole.LineNumber;
  }
  if (layout == kAvgGdpStations) read_map_positions(AvgFields(lines.front()));
  complete_avg_geometry(call, layout);
  show_reader_count(++reading_counter);
  add_to_listing(listing_line(r));
  // A reading the store refused ends the file, so that it is not counted as imported.
  return hand_over_reading(call, false);
}

}  // namespace

void decode_zonge_avg_block(ReaderCall& call, std::string& message, int32_t layout,
                            float line_azimuth, int32_t& reading_counter, int32_t& status) {
  size_t line_number = 0;
  run_block_decoder(
      [&] { return decode_block(call, layout, line_azimuth, reading_counter, line_number); },
      dump_reader_state().import_zonge_block_count,
      [&] { return static_cast<double>(line_number); }, message, status);
}

}  // namespace orvex::import
