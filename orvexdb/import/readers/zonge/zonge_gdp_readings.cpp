// One reading per channel of a GDP raw data block: its electrodes along the line, its
// values and decay, listed and handed on.
#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/driver/reader_display.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/zonge/zonge_gdp_data_block.h"
#include "import/import_values.h"

#include "base/text.h"

#include <cmath>

namespace orvex::import {

namespace {

bool missing(float value) { return value == GdpChannel::kMissing; }

void place_electrodes(const GdpChannel& channel, float separation) {
  const db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  const DumpReaderState& s = dump_reader_state();
  const double tx = s.import_tx_station;
  const double rx = s.import_rx_station;
  const double a = r.Dipole;
  const double d = o.import_zonge_tx_dipole_given != 0 ? o.import_zonge_tx_dipole : a;
  const double n = channel.n;
  const double offset = std::fabs(std::fabs(n) - separation) * a;
  const double c1 = o.import_gradient_tx_given != 0 ? o.import_gradient_c1 : s.file_gradient_c1;
  const double c2 = o.import_gradient_tx_given != 0 ? o.import_gradient_c2 : s.file_gradient_c2;
  if (r.ArrayTypeName == "Dipole-Dipole") {
    if (tx > rx)
      set_electrode_stations(tx, tx + d, rx - offset - a, rx - offset);
    else
      set_electrode_stations(tx - d, tx, rx + offset, rx + offset + a);
  } else if (r.ArrayTypeName == "Gradient Array") {
    const double p1 = n > 0 ? rx + (n - 1) * a : rx + n * a;
    set_electrode_stations(c1, c2, p1, p1 + a);
  } else if (r.ArrayTypeName == "RIP") {
    set_electrode_stations(c1, c2, 0,
                           kestrine::base::trim_blanks(channel.component) == "Ex" ? 1 : 2);
  } else if (o.import_zonge_rx_spread != 0) {
    const double p1 = rx + std::fabs(std::fabs(n) - 1) * a;
    set_electrode_stations(tx, tx, p1, p1 + a);
  } else if (tx > rx) {
    set_electrode_stations(tx, tx, rx - offset - a, rx - offset);
  } else {
    set_electrode_stations(tx, tx, rx + offset, rx + offset + a);
  }
}

void set_decay_value(int32_t window, float third, float value) {
  db::DecayMatrix& decay = db::current_reading().ReadingData;
  const bool given = !missing(value);
  decay.at(3, window) = missing(third) ? 0.0f : third;
  decay.at(5, window) = decay.at(3, window);
  for (int row : {4, 6}) decay.at(row, window) = given ? value : static_cast<float>(db::kNullCoord);
}

void fill_decay(const GdpChannel& channel) {
  const db::ReadingWithTexts& r = db::current_reading();
  if (r.DataType == db::DataType::FrequencyDomain) {
    const float a1 = channel.amplitude(1), a2 = channel.amplitude(2), a3 = channel.amplitude(3);
    const bool extrapolated = !missing(a1) && !missing(a2) && !missing(a3);
    set_decay_value(1, channel.phase,
                    extrapolated ? (15 * a1 - 10 * a2 + 3 * a3) / 8 : GdpChannel::kMissing);
    for (int32_t w = 2; w <= r.ReadingData.windows(); ++w)
      set_decay_value(w, channel.phase_at(w - 1), channel.amplitude(w - 1));
  } else {
    for (int32_t w = 1; w <= r.ReadingData.windows(); ++w)
      set_decay_value(w, channel.amplitude(w), channel.amplitude(w));
  }
}

void copy_channel_values(const GdpChannel& channel) {
  db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  r.ReadingChannel = channel.number;
  r.NLevel = std::fabs(channel.n);
  r.PrimaryVoltage = missing(channel.primary_voltage)
                         ? db::kNullData
                         : static_cast<double>(o.import_vp_scale * channel.primary_voltage);
  r.ApparentResistivity = channel.resistivity;
  r.SelfPotential = channel.self_potential;
  r.Mx = channel.phase;
  r.SD = channel.standard_deviation;
  r.ContactResistance = channel.contact_resistance;
  // No line of a block gives a total chargeability.
  r.TotalChargeability = db::kNullData;
  r.Component = std::string(kestrine::base::trim_blanks(channel.component));
  r.UseReading = -1;
  fill_decay(channel);
  unnormalise_primary_voltage(r);
}

void prepare_electrodes() {
  ImportState& st = import_state();
  ImportDipole& rx = st.import_rx_dipole;
  if (rx.LineNumber == db::kNullValue && rx.LineFixed == 0) {
    rx.Line = st.import_tx_dipole.Line;
    rx.LineNumber = st.import_tx_dipole.LineNumber;
  }
  for (ImportDipole* dipole : {&st.import_tx_dipole, &st.import_rx_dipole})
    for (ImportElectrode* e : {&dipole->ElectrodeA, &dipole->ElectrodeB}) {
      e->X = e->Y = e->MapX = e->MapY = db::kNullValue;
      e->Z = db::kNullCoord;
      e->Depth = 0;
    }
}

}  // namespace

int32_t make_gdp_readings(const GdpDataBlock& block, ReaderCall& call, int32_t& reading_counter) {
  const DumpReaderState& s = dump_reader_state();
  for (const GdpChannel& channel : s.gdp_channels)
    if (channel.marked_unused) call.reasons.add(ImportReason::MarkedUnusedInFile);
  if (s.import_skip_reading) return 0;
  for (const GdpChannel& channel : s.gdp_channels) {
    if (!channel.in_use) continue;
    place_electrodes(channel, block.separation);
    copy_channel_values(channel);
    prepare_electrodes();
    complete_reading_geometry(call);
    show_reader_count(++reading_counter);
    add_to_listing(listing_line(db::current_reading()));
    const int32_t status =
        hand_over_reading(call, db::current_reading().DataType != db::DataType::FrequencyDomain);
    if (status < 0) return status;
  }
  return 0;
}

}  // namespace orvex::import
