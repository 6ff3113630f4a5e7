#include "import/window/import_window_controls.h"

namespace orvex::import {

void ComboValue::select(int32_t p) {
  position = p;
  text = p >= 0 && p < static_cast<int32_t>(items.size()) ? items[p] : std::string();
}

namespace {

ComboValue list_of(std::vector<std::string> items, int32_t selected = -1) {
  ComboValue combo;
  combo.items = std::move(items);
  combo.select(selected);
  return combo;
}

}  // namespace

ImportWindowControls new_import_window_controls() {
  ImportWindowControls c;
  std::vector<std::string> array_types;
  for (const ArrayTypeItem& item : kArrayTypeItems) array_types.emplace_back(item.text);
  c.arraytype = list_of(std::move(array_types));
  c.datatype = list_of({"Time Domain", "Frequency Domain"});
  c.line_direction = list_of({"As Defined in File", "Station is X, Line is Y (EW line)",
                              "Station is Y, Line is X (NS line)",
                              "Use P1,P2 X/Y values to determine line direction"});
  c.downhole_data_type = list_of({"Surface data only", "Surface Tx, downhole Rx",
                                  "Surface Rx, downhole Tx", "Crosshole", "Mise-a-la-Masse"});
  c.downhole_data_type.text = "Surface data only";
  c.tx_current[0] = list_of({"Current in mAmp", "Current in Amp"});
  c.tx_current[1] = list_of({"Voltage in V", "Voltage in mV", "Voltage in uV", "Voltage in mV*10"});
  c.import_time_windows = list_of({"NA"});
  c.elrec_window_type = list_of({"Arithmetic", "Semi_logarithmic", "Logarithmic"});
  c.fixed_tx = list_of({"C2 is fixed", "C1 is fixed"});
  c.fixed_tx.text = "C2 is fixed";
  c.fixed_rx = list_of({"P2 is fixed", "P1 is fixed"});
  c.fixed_rx.text = "P2 is fixed";
  c.coord = list_of({"Coordinate is Lowest (ZERO)", "Coordinate is Centre", "Coordinate is Highest",
                     "Coordinate is Closest (Tesla-10,WGC)", "Coordinate is leading (Poseidon)",
                     "Coordinate is Furthest"});
  c.dipole_direction_options = list_of({"Ex and Ey", "Ex Only", "Ey Only",
                                        "All with P1 to define Rx line for diagonal dipoles",
                                        "All with P2 to define Rx line for diagonal dipoles"});
  c.dipole_direction_options.text = "Ex and Ey";
  for (ComboValue& digits : c.das_decode_station_coordinates)
    digits = list_of({"1", "2", "3", "4", "5"});
  c.das_decode_station_coordinates[0].text = "2";
  c.das_decode_station_coordinates[1].text = "1";
  return c;
}

ReaderChoices reader_choices_of(const ImportWindowControls& c) {
  ReaderChoices choices;
  choices.swap_elrec_coordinate_order = c.swap_elrec_coordinate_order;
  return choices;
}

}  // namespace orvex::import
