#include "import/readers/zonge/zonge_avg_geometry.h"

#include "db/readings/geometric_factor.h"
#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/dump_reader_checks.h"
#include "import/readers/dump/reading_listing.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/zonge/zonge_avg_block.h"
#include "import/readers/zonge/zonge_line_label.h"
#include "util/numbers/number_format.h"

#include <cmath>
#include <stdexcept>

namespace orvex::import {

namespace {

const std::string& array_name() { return db::current_reading().ArrayTypeName; }
bool dipole_dipole() { return array_name() == "Dipole-Dipole"; }
bool gradient_or_rip() { return array_name() == "Gradient Array" || array_name() == "RIP"; }
bool station_layout(int32_t layout) {
  return layout == kAvgPlain || layout == kAvgStationIncrement;
}

// The line number a label names: the label itself, or the label without its direction
// letter.
double label_number(const std::string& label) {
  if (const auto value = file_number(label)) return *value;
  if (!label.empty() && std::string_view("NSEWnsew").find(label.back()) != std::string::npos)
    if (const auto value = file_number(std::string_view(label).substr(0, label.size() - 1)))
      return *value;
  throw std::runtime_error("The line label " + label + " is not a number");
}

std::string plain_decimal(double value) {
  std::string text = util::format_pattern(value, "0.##########");
  if (text.ends_with('.')) text.pop_back();
  return text;
}

void set_receiver(double p1, double a) {
  ImportState& st = import_state();
  st.import_rx_dipole.ElectrodeA.Station = p1;
  st.import_rx_dipole.ElectrodeB.Station = p1 + a;
}

}  // namespace

void set_avg_gradient_rx_line() {
  ImportState& st = import_state();
  ImportDipole& rx = st.import_rx_dipole;
  if (array_name() != "Gradient Array" || rx.LineFixed != 0) return;
  rx.LineNumber = dump_reader_state().import_tx_station;
  rx.Line = line_label_at(rx.LineNumber, st.import_tx_dipole.Line);
}

void check_avg_rip_line(const std::string& rx_field) {
  if (array_name() != "RIP") return;
  std::string& tx_label = import_state().import_tx_dipole.Line;
  const double header_line = label_number(tx_label);
  const double rx = dump_reader_state().import_rx_station;
  const double d = std::fabs(rx - header_line);
  if (d <= 0.5) return;
  if (d == 1000) {
    tx_label = plain_decimal(rx);
    return;
  }
  throw ReaderStop("Receiver location " + rx_field + " does not match line defined in header " +
                   util::format_pattern(header_line, "0"));
}

void check_avg_n_level(int32_t layout) {
  if (gradient_or_rip() || !station_layout(layout)) return;
  DumpReaderState& s = dump_reader_state();
  double& tx = s.import_tx_station;
  double& rx = s.import_rx_station;
  const double a = db::current_reading().Dipole;
  const bool dd = dipole_dipole();
  switch (import_options().import_coord_convention) {
    case 0:
      if (tx > rx) rx += a;
      break;
    case 1:
      if (dd) tx -= a / 2;
      rx -= a / 2;
      break;
    case 2:
      if (dd) tx -= a;
      rx -= a;
      break;
    case 3:
      if (tx >= rx)
        rx -= a;
      else if (dd)
        tx -= a;
      break;
    case 4:
      if (tx > rx) {
        if (dd) tx -= a;
        rx -= a;
      }
      break;
    case 5:
      if (tx > rx) {
        if (dd) tx -= a;
      } else {
        rx -= a;
      }
      break;
    default:
      break;
  }
  // Locations written as station numbers rather than metres.
  if (static_cast<float>(a / 10) > static_cast<float>(std::fabs(tx - rx))) {
    tx *= a;
    rx *= a;
  }
  const double separation = std::fabs(tx - rx);
  const float n = static_cast<float>(dd ? (separation - a) / a : separation / a);
  const double level = db::current_reading().NLevel;
  if (static_cast<float>(level) != n)
    throw ReaderStop("The N level is not consistent with the Tx and Rx locations. Got " +
                     util::format_pattern(n, "0") + " and should be " +
                     util::format_pattern(level, "0"));
}

void set_avg_stations(int32_t layout) {
  const db::ReadingWithTexts& r = db::current_reading();
  const ImportOptions& o = import_options();
  const DumpReaderState& s = dump_reader_state();
  const double tx = s.import_tx_station;
  const double rx = s.import_rx_station;
  const double a = r.Dipole;
  const double n = r.NLevel;
  if (!gradient_or_rip()) {
    if (!station_layout(layout)) return;
    if (dipole_dipole()) {
      if (tx > rx)
        set_electrode_stations(tx, tx + a, rx, rx + a);
      else
        set_electrode_stations(tx - a, tx, rx, rx + a);
    } else {
      set_electrode_stations(tx, tx, 0, 0);
      set_receiver(tx > rx ? rx - n * a : rx + (n - 1) * a, a);
    }
    return;
  }
  if (array_name() != "Gradient Array") return;
  ImportState& st = import_state();
  if (o.import_gradient_tx_given != 0) {
    st.import_tx_dipole.ElectrodeA.Station = o.import_gradient_c1;
    st.import_tx_dipole.ElectrodeB.Station = o.import_gradient_c2;
  }
  if (station_layout(layout)) set_receiver(n > 0 ? rx + (n - 1) * a : rx + n * a, a);
}

void complete_avg_geometry(const ReaderCall& call, int32_t layout) {
  db::ReadingWithTexts& r = db::current_reading();
  ImportState& st = import_state();
  for (ImportDipole* dipole : {&st.import_tx_dipole, &st.import_rx_dipole})
    for (ImportElectrode* e : {&dipole->ElectrodeA, &dipole->ElectrodeB}) {
      e->X = e->Y = db::kNullValue;
      if (station_layout(layout)) e->Z = db::kNullCoord;
      e->Depth = 0;
    }
  r.PrimaryVoltage = db::kNullData;
  complete_reading_geometry(call);
  const ImportElectrode& c1 = st.import_tx_dipole.ElectrodeA;
  const ImportElectrode& c2 = st.import_tx_dipole.ElectrodeB;
  const ImportElectrode& p1 = st.import_rx_dipole.ElectrodeA;
  const ImportElectrode& p2 = st.import_rx_dipole.ElectrodeB;
  const double g =
      db::calculate_geometric_factor(p1.X, p1.Y, 0, p2.X, p2.Y, 0, c1.X, c1.Y, 0, c2.X, c2.Y, 0);
  // Without a measured current no Vp follows: it stays missing, as the file gives none.
  if (r.TransmitterCurrent > 0)
    r.PrimaryVoltage = db::primary_voltage_from_resistivity(
        r.ApparentResistivity, r.TransmitterCurrent, db::stored_geometric_factor(g, true),
        r.SurveyType, {p1.X, p1.Y, 0}, {p2.X, p2.Y, 0});
}

}  // namespace orvex::import
