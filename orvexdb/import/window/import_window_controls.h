// The values the import window's controls hold: what the import command reads into the
// import options (the readers' choices among them, taken as a run starts), and what the
// file display and the option handlers show and hide. The window's form mirrors its
// widgets into this record and back; the record lives only as long as the window.
#pragma once

#include "db/readings/survey_types.h"
#include "import/driver/reader_choices.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orvex::import {

// A list box or combo box: the chosen position (-1 none) and the text it shows.
struct ComboValue {
  int32_t position = -1;
  std::string text;
  std::vector<std::string> items;

  // Chooses item p and shows its text.
  void select(int32_t p);
};

struct ImportWindowControls {
  // Tab "Data format".
  ComboValue arraytype;  // Combo_arraytype; the codes are array_type_codes()
  ComboValue datatype;
  bool ignore_other_array_data = false;
  std::array<std::string, 2> tx_line_number;  // Text_Tx_line_number(0), (1)
  std::array<std::string, 2> rx_line_number;
  ComboValue line_direction;
  bool do_oblique_lines = false;
  std::string start_station;
  ComboValue downhole_data_type;
  std::string tx_collar, rx_collar;
  bool override_geosoft_names = false;
  std::array<ComboValue, 2> tx_current;  // (0) current units, (1) Vp units
  bool scale_chargeability = false;
  bool skip_bad_data = false;
  ComboValue import_time_windows;
  std::string mx_start = "590", mx_end = "1540";
  std::string decimation = "0";
  bool select_on_time = false;
  std::string on_time;
  ComboValue elrec_window_type;
  bool unnormalise_vp = false;
  bool convert_chargeability_units = false;
  bool swap_elrec_coordinate_order = false;
  bool elrec_scaling = false;
  bool use_rx_for_spread = false;
  bool ignore_zonge_tx_location = false;
  bool ignore_zonge_tx_dipole = false;
  std::string zonge_tx_dipole;
  bool ignore_zonge_nlevel = false;

  // Tab "Pole electrode Definitions".
  ComboValue fixed_tx;
  bool ignore_fixed_tx_electrode = false;
  std::string fixed_tx_line = "-99999", fixed_tx_station = "-99999";
  ComboValue fixed_rx;
  bool ignore_fixed_rx_electrode = false;
  std::string fixed_rx_line = "-99999", fixed_rx_station = "-99999";
  std::string pole_spacing;

  // Tab "Gradient array".
  std::string gradient_c1, gradient_c2;
  std::string gradient_line_offset = "0", gradient_station_offset = "0";

  // Tab "Coordinate scaling".
  ComboValue coord;
  std::array<std::string, 2> coord_scale{"1", "1"};
  std::array<std::string, 2> coord_offset{"0", "0"};
  std::array<std::string, 2> coord_rounding{"0", "0"};
  bool convert_map_to_local = false;
  ComboValue dipole_direction_options;
  bool use_das_decode = false;
  std::array<ComboValue, 2> das_decode_station_coordinates;

  // Below the tabs.
  std::string file_name;  // Text_file_name

  // The database grid: its text (cells separated by tabs, rows by CR) and size.
  std::string database_table;
  int32_t database_columns = 0;
  int32_t database_rows = 0;

  // What is shown.
  bool geosoft_name_controls_visible = false;  // "Data Names", its box and button
  bool elrec_coordinates_button_visible = false;
  // "Use DAS decode option" with both digit boxes: shown for ELREC binary files and
  // while the line direction comes from P1 and P2.
  bool das_controls_visible = false;
  bool dipole_selection_visible = false;
  bool elrec_window_type_visible = false;
  bool fixed_tx_frame_visible = true;
  bool fixed_rx_frame_visible = true;
  bool hourglass = false;
};

// The window's controls with their items and starting values.
ImportWindowControls new_import_window_controls();

// The choices the readers use, as the controls hold them now: a run takes them once, as
// it starts.
ReaderChoices reader_choices_of(const ImportWindowControls& c);

}  // namespace orvex::import

namespace orvex::import {

// The items of the array-type list and the survey type code each stands for.
struct ArrayTypeItem {
  const char* text;
  int32_t code;
};
inline constexpr std::array<ArrayTypeItem, 9> kArrayTypeItems{
    {{"As Defined in File", 0},
     {"Dipole-Dipole", db::code(db::SurveyType::DipoleDipole)},
     {"Pole-Dipole", db::code(db::SurveyType::PoleDipole)},
     {"Gradient Array", db::code(db::SurveyType::GradientArray)},
     {"Dipole-Pole", db::code(db::SurveyType::DipolePole)},
     {"Pole-Pole", db::code(db::SurveyType::PolePole)},
     {"RIP", db::code(db::SurveyType::Rip)},
     {"CSEM", db::code(db::SurveyType::Csem)},
     {"Schlumberger", db::code(db::SurveyType::Schlumberger)}}};

}  // namespace orvex::import
