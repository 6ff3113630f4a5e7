// Records of the oldest ELREC binary variant: 150 bytes, time stamped in seconds after
// 1 January 1990, with six geometry values whose meaning follows the array type.
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/elrec/elrec_binary_variants.h"
#include "import/import_values.h"
#include "text/text_basics.h"
#include "util/dates/day_count.h"

#include <array>
#include <cmath>

namespace orvex::import {

namespace {

constexpr double kSecondsPerDay = 86400.0;

void place_205_electrodes(const std::array<float, 6>& g) {
  ImportState& s = import_state();
  const ImportOptions& o = import_options();
  ImportElectrode& c1 = s.import_tx_dipole.ElectrodeA;
  ImportElectrode& c2 = s.import_tx_dipole.ElectrodeB;
  ImportElectrode& p1 = s.import_rx_dipole.ElectrodeA;
  ImportElectrode& p2 = s.import_rx_dipole.ElectrodeB;
  const double a = std::fabs(g[2]);
  s.survey_a_spacing = static_cast<float>(a);
  const std::string type(kestrine::text::trim(db::current_reading().ArrayTypeName));
  if (type != "Gradient Array") {
    const double x1 = g[0];
    const double x2 = g[1];
    const bool dipole_dipole = type == "Dipole-Dipole";
    const bool pole_pole = type == "Pole-Pole";
    if (x1 > x2) {
      c1.Station = x1;
      c2.Station = dipole_dipole ? x1 + a : c1.Station;
      p2.Station = x2;
      p1.Station = pole_pole ? x2 : x2 - a;
    } else {
      c2.Station = x1;
      c1.Station = dipole_dipole ? x1 - a : c2.Station;
      p1.Station = x2;
      p2.Station = pole_pole ? p1.Station : x2 + a;
    }
    c1.Y = g[3];
    p1.Y = g[3];
    return;
  }
  const double middle = g[2] >= 0 ? g[0] + a / 2 : g[0] - a / 2;
  if (s.import_tx_dipole.LineFixed == 0) c1.Y = g[5];
  p1.Station = middle - a / 2;
  p2.Station = middle + a / 2;
  c1.Station = g[3];
  c2.Station = g[4];
  if (o.import_gradient_tx_given != 0) {
    c1.Station = o.import_gradient_c1;
    c2.Station = o.import_gradient_c2;
  }
  p1.Y = g[1];
}

}  // namespace

bool decode_elrec_205_record(ElrecBinaryStream& in, ReaderCall& call, std::string& message) {
  const int32_t t = in.value<int32_t>();
  if (t <= 0) {
    call.status = t == 0 ? 1 : -1;
    return false;
  }
  db::ReadingWithTexts& r = db::current_reading();
  r.ReadingDateTime = static_cast<double>(util::day_number(1990, 1, 1)) + t / kSecondsPerDay;
  std::array<float, 6> g{};
  for (float& v : g) v = in.value<float>();
  place_205_electrodes(g);
  message.clear();
  const ImportOptions& o = import_options();
  r.ContactResistance = in.value<float>();
  r.RepeatCount = in.value<int16_t>();
  r.SelfPotential = in.value<float>();
  r.PrimaryVoltage = static_cast<double>(in.value<float>()) * o.import_vp_scale;
  r.TotalChargeability = in.value<float>();
  std::array<float, 20> windows{};
  for (float& v : windows) v = in.value<float>();
  r.SD = in.value<float>();
  r.TransmitterCurrent = in.value<float>() * o.import_current_scale;
  unnormalise_primary_voltage(db::current_reading());
  r.ApparentResistivity = in.value<float>();
  r.Tau = in.value<float>();
  in.skip(8);
  // The header gave the reading its twenty windows; the decay is sized to them.
  const int32_t n = std::min<int32_t>(r.NumSamples, static_cast<int32_t>(windows.size()));
  if (r.ReadingData.windows() < n) r.ReadingData.resize(n);
  for (int32_t w = 1; w <= n; ++w)
    for (int value = 4; value <= 6; ++value)
      r.ReadingData.at(value, w) = windows[static_cast<std::size_t>(w - 1)];
  return true;
}

}  // namespace orvex::import
