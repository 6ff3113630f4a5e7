// Records of the older 145-byte ELREC binary variant: no electrode coordinates, but a
// transmitter and a receiver position, a dipole spacing and a line value, placed with the
// import's electrode-coordinate convention; always ten windows.
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/elrec/elrec_220_geometry.h"
#include "import/readers/elrec/elrec_binary_variants.h"
#include "import/readers/elrec/elrec_record_common.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/dates/day_count.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace orvex::import {

namespace {

constexpr int32_t kWindows = 10;
constexpr double kSecondsPerDay = 86400.0;

// Ten windows from the record's widths; the instrument adds neighbouring widths as 16-bit
// numbers, so a sum beyond that range is a damaged record.
void set_windows(const std::array<int16_t, kWindows>& widths, int16_t delay) {
  for (int32_t w = 1; w < kWindows; ++w) {
    const int32_t sum = int32_t{widths[w - 1]} + widths[w];
    if (sum > std::numeric_limits<int16_t>::max() || sum < std::numeric_limits<int16_t>::min())
      throw std::overflow_error("Overflow: window widths " + std::to_string(widths[w - 1]) +
                                " and " + std::to_string(widths[w]));
  }
  processing::TimeWindowSet& set = processing::current_window_set();
  set.NumWindows = kWindows;
  set.FirstDelay = delay;
  set.Widths.assign(widths.begin(), widths.end());
  processing::apply_centre_rule(set);
  db::ReadingWithTexts& r = db::current_reading();
  r.NumSamples = kWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(kWindows);
  for (int32_t w = 1; w <= kWindows; ++w) {
    r.ReadingData.at(1, w) = set.Windows.at(static_cast<std::size_t>(w - 1));
    r.ReadingData.at(2, w) = set.Widths.at(static_cast<std::size_t>(w - 1));
  }
}

// A distance of the file in the import's coordinate scale along the line axis.
double scaled_along_line(double value) {
  const ImportOptions& o = import_options();
  const float scale = o.import_coord_scale[o.import_line_direction > 1 ? 1 : 0];
  return scale == 1 ? value : value * scale;
}

// Lines keep their sign in the label: line -30 and line 30 are different lines.
void set_line(ImportDipole& d, double number) {
  if (d.LineFixed != 0) return;
  d.LineNumber = number;
  d.Line = line_number_text(number);
}

struct Positions {
  double a_value = 0, b_value = 0, spacing = 0, line_value = 0;
};

void place_electrodes(const Positions& p) {
  ImportState& s = import_state();
  DumpReaderState& st = dump_reader_state();
  const ImportOptions& o = import_options();
  const double a = scaled_along_line(std::fabs(p.spacing));
  s.survey_a_spacing = static_cast<float>(a);
  const std::string type = db::current_reading().ArrayTypeName;
  if (kestrine::text::trim(type) != "Gradient Array") {
    double t = p.a_value, r = p.b_value;
    st.import_tx_station = t;
    st.import_rx_station = r;
    const bool dd = type == "Dipole-Dipole";
    apply_convention(t, r, a, dd, false);
    st.import_tx_station = t;
    st.import_rx_station = r;
    set_dipole_stations(t, r, a, dd);
    set_line(s.import_rx_dipole, p.line_value);
    set_line(s.import_tx_dipole, p.line_value);
    return;
  }
  double line = p.b_value;
  scale_import_value(o.import_line_direction == 2 ? 1 : 0, line);
  double r = p.a_value;
  r += p.spacing >= 0 ? a / 2 : -a / 2;
  st.import_rx_station = r;
  s.import_rx_dipole.ElectrodeA.Station = r - a / 2;
  s.import_rx_dipole.ElectrodeB.Station = r + a / 2;
  const double half_spread = scaled_along_line(p.line_value);
  if (o.import_gradient_tx_given != 0) {
    s.import_tx_dipole.ElectrodeA.Station = o.import_gradient_c1;
    s.import_tx_dipole.ElectrodeB.Station = o.import_gradient_c2;
  } else {
    s.import_tx_dipole.ElectrodeA.Station = o.import_oblique_start_station - half_spread;
    s.import_tx_dipole.ElectrodeB.Station = o.import_oblique_start_station + half_spread;
  }
  set_line(s.import_rx_dipole, line);
  set_line(s.import_tx_dipole, 0);
}

}  // namespace

bool decode_elrec_206_record(ElrecBinaryStream& in, ReaderCall& call, std::string&) {
  const ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  r.PrimaryVoltage = static_cast<double>(in.value<float>()) * o.import_vp_scale;
  r.TransmitterCurrent = static_cast<double>(in.value<float>()) * o.import_current_scale;
  unnormalise_primary_voltage(db::current_reading());
  in.skip(20);
  r.SelfPotential = in.value<int16_t>();
  r.SD = in.value<int16_t>() / 10.0;
  in.skip(8);
  r.RepeatCount = in.value<int16_t>();
  r.ContactResistance = in.value<int16_t>() / 100.0;
  Positions p;
  p.a_value = in.value<float>();
  p.b_value = in.value<float>();
  p.spacing = in.value<float>();
  p.line_value = in.value<float>();
  r.OnTime = in.value<int16_t>();
  in.skip(2);
  const int16_t delay = in.value<int16_t>();
  std::array<int16_t, kWindows> widths{};
  for (int16_t& w : widths) w = in.value<int16_t>();
  set_windows(widths, delay);
  const int32_t t = in.value<int32_t>();
  if (t <= 0) {
    call.status = t == 0 ? 1 : -1;
    return false;
  }
  r.ReadingDateTime = static_cast<double>(util::day_number(1990, 1, 1)) + t / kSecondsPerDay;
  in.skip(1);
  const int16_t array_code = in.value<int16_t>();
  if (in.at_end()) {
    call.status = 1;
    return false;
  }
  if (set_elrec_array_type(array_code, true)) leave_out_reading(ImportReason::OtherArrayType);
  r.TotalChargeability = in.value<float>();
  for (int32_t w = 1; w <= kWindows; ++w) {
    const float v = in.value<float>();
    for (int row = 4; row <= 6; ++row) r.ReadingData.at(row, w) = v;
  }
  r.ApparentResistivity = in.value<float>();
  in.skip(4);
  place_electrodes(p);
  return true;
}

}  // namespace orvex::import
