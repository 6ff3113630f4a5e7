#include "import/window/import_command_options.h"

#include "db/readings/survey_types.h"
#include "import/driver/import_file_types.h"
#include "db/survey_database.h"
#include "dbmaint/optional_tables.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/window/import_window_services.h"
#include "import/window/import_window_state.h"
#include "import/window/line_number_checks.h"
#include "processing/processing_state.h"
#include "util/numbers/locale_numbers.h"
#include "util/numbers/number_format.h"

#include "prompt/prompt.h"
#include "text/text_basics.h"

#include <cmath>
#include <optional>
#include <string>

namespace orvex::import {

namespace {

namespace dao = kestrine::dao;

constexpr int32_t kMaxStoredWindows = 64;

bool refuse(const char* message) {
  kestrine::prompt::message_box(message);
  return false;
}

bool blank(const std::string& text) { return kestrine::text::trim_blanks(text).empty(); }

std::optional<double> numeric(const std::string& text) {
  if (!util::is_numeric(text)) return std::nullopt;
  return util::locale_number(text);
}

// A box that may be left blank: a blank keeps `value`, a number sets it, anything else
// is refused with the message.
bool optional_number(const std::string& text, const char* message, double& value) {
  if (blank(text)) return true;
  const std::optional<double> number = numeric(text);
  if (!number) return refuse(message);
  value = *number;
  return true;
}

int16_t yes_no(bool ticked) { return ticked ? -1 : 0; }

// A direction letter against the line direction the window fixes (1 N/S, 2 E/W).
bool consistent_with_direction(const std::string& letter) {
  const ImportOptions& o = import_options();
  if (o.import_line_direction_given != -1) return true;
  const bool north_south = letter == "N" || letter == "S";
  return !((!north_south && o.import_line_direction == 1) ||
           (north_south && o.import_line_direction == 2));
}

bool read_types_and_coordinates(const ImportWindowControls& c) {
  ImportOptions& o = import_options();
  o.import_data_type_name = c.datatype.text;
  o.import_data_type =
      db::code(c.datatype.text == "Frequency Domain" ? db::DataType::FrequencyDomain
                                                     : db::DataType::TimeDomain);
  const int32_t p = c.arraytype.position;
  if (p > 0 && p < static_cast<int32_t>(kArrayTypeItems.size())) {
    o.import_survey_type = kArrayTypeItems[p].code;
    o.import_array_name = c.arraytype.text;
  } else {
    o.import_survey_type = 0;
    o.import_array_name.clear();
  }
  o.import_ignore_other_arrays = 0;
  if (c.ignore_other_array_data) {
    if (o.import_array_name.empty())
      return refuse(
          "You have to specify the survey type in order to use the ignore other type option");
    o.import_ignore_other_arrays = -1;
  }
  o.import_shifted_tx_line.clear();
  o.import_shifted_rx_line.clear();
  o.import_coord_scale = {1, 1};
  o.import_coord_offset = {0, 0};
  o.import_coord_rounding = {0, 0};
  o.import_coord_convention = c.coord.position;
  for (int i = 0; i < 2; ++i) {
    const std::optional<double> scale = numeric(c.coord_scale[i]);
    if (!scale) return refuse("The coordinate scale value must be numeric");
    if (*scale == 0) return refuse("The coordinate scale value must be non-zero");
    o.import_coord_scale[i] = static_cast<float>(*scale);
    const std::optional<double> offset = numeric(c.coord_offset[i]);
    if (!offset) return refuse("The coordinate offset must be numeric");
    o.import_coord_offset[i] = static_cast<float>(*offset);
  }
  for (int i = 0; i < 2; ++i) {
    const std::optional<double> rounding = numeric(c.coord_rounding[i]);
    if (!rounding) return refuse("The coordinate rounding must be numeric");
    if (*rounding < 0) return refuse("The coordinate rounding value must be non-negative");
    o.import_coord_rounding[i] = static_cast<float>(*rounding);
  }
  o.import_map_to_local = yes_no(c.convert_map_to_local);
  o.import_line_direction = c.line_direction.position;
  o.import_line_direction_given = yes_no(c.line_direction.position > 0);
  o.import_dipole_selection = std::max(c.dipole_direction_options.position, 0);
  return true;
}

void clear_line_fields(ImportDipole& d) {
  d.Line.clear();
  d.Line2.clear();
  d.LineNumber = d.Line2Number = -99999;
  d.LineFixed = 0;
}

using LineCheck = void (*)(const std::string&, std::string&, std::string&, double&, int32_t&);

// The second line of a dipole: its own box when typed, else the first line.
bool read_second_line(const std::string& typed, LineCheck check, ImportDipole& d) {
  if (blank(typed)) {
    d.Line2 = d.Line;
    d.Line2Suffix = d.LineSuffix;
    d.Line2Number = d.LineNumber;
    return true;
  }
  int32_t status = 0;
  check(typed, d.Line2, d.Line2Suffix, d.Line2Number, status);
  return status == 0;
}

bool read_lines(const ImportWindowControls& c) {
  ImportState& s = import_state();
  ImportDipole& tx = s.import_tx_dipole;
  ImportDipole& rx = s.import_rx_dipole;
  const bool tx_given = !blank(c.tx_line_number[0]);
  if (!blank(c.rx_line_number[0]) && !tx_given)
    return refuse("You must specify the Tx if you define the Rx line number");
  clear_line_fields(tx);
  int32_t status = 0;
  if (tx_given) {
    check_Tx_line_number(c.tx_line_number[0], tx.Line, tx.LineSuffix, tx.LineNumber, status);
    if (status != 0) return false;
    if (!consistent_with_direction(tx.LineSuffix))
      return refuse("The Tx line number is not consistent with the specified line direction");
    tx.LineFixed = -1;
  } else if (s.import_file_type == kFileTypeRes2dinv) {
    return refuse("The Tx line number has to be specified for RES2D inversion import");
  }
  if (!read_second_line(c.tx_line_number[1], check_Tx_line_number, tx)) return false;
  rx.Line = rx.Line2 = tx.Line;
  rx.LineNumber = rx.Line2Number = tx.LineNumber;
  rx.LineFixed = 0;
  if (!blank(c.rx_line_number[0])) {
    check_Rx_line_number(c.rx_line_number[0], rx.Line, rx.LineSuffix, rx.LineNumber, status);
    if (status != 0) return false;
    if (!consistent_with_direction(rx.LineSuffix))
      return refuse("The Rx line number is not consistent with the specified line direction");
    rx.LineFixed = -1;
  } else if (s.import_file_type == kFileTypeRes2dinv || tx_given) {
    rx.LineFixed = -1;
  }
  if (!read_second_line(c.rx_line_number[1], check_Rx_line_number, rx)) return false;
  return true;
}

// The list positions the data-units dialog preselects: current in mA, Vp in mV.
constexpr int32_t kPreselectedCurrent = 0;
constexpr int32_t kPreselectedVp = 1;

void set_unit_scales(const ImportWindowControls& c) {
  ImportOptions& o = import_options();
  if (is_inversion_code_range(import_state().import_file_type)) {
    o.import_current_scale = o.import_vp_scale = 1;
    return;
  }
  const int32_t current = c.tx_current[0].position;
  const int32_t vp = c.tx_current[1].position;
  o.import_current_scale = current_scale_of(current < 0 ? kPreselectedCurrent : current);
  o.import_vp_scale = vp_scale_of(vp < 0 ? kPreselectedVp : vp);
}

bool read_value_options(const ImportWindowControls& c) {
  ImportOptions& o = import_options();
  o.import_unnormalise_vp = yes_no(c.unnormalise_vp);
  o.import_scale_ip_by_vp = yes_no(c.scale_chargeability);
  o.import_chargeability_to_mv = c.convert_chargeability_units ? 1 : 0;
  o.import_ignore_zonge_tx_location = yes_no(c.ignore_zonge_tx_location);
  o.import_zonge_rx_spread = yes_no(c.use_rx_for_spread);
  o.import_ignore_zonge_nlevel = yes_no(c.ignore_zonge_nlevel);
  o.import_zonge_tx_dipole = 0;
  o.import_zonge_tx_dipole_given = 0;
  if (c.ignore_zonge_tx_dipole) {
    o.import_zonge_tx_dipole_given = -1;
    const std::optional<double> dipole =
        blank(c.zonge_tx_dipole) ? std::nullopt : numeric(c.zonge_tx_dipole);
    if (!dipole) return refuse("The Tx dipole size must be numeric");
    if (!(*dipole > 0)) return refuse("The Tx dipole size must be positive");
    o.import_zonge_tx_dipole = static_cast<float>(*dipole);
  }
  o.import_elrec_denormalise = 0;
  if (c.elrec_scaling) {
    o.import_elrec_denormalise = 1;
    if (c.elrec_window_type.position < 0)
      return refuse("You have to specify the Elrec Window Type to use Elrec scaling option");
    o.import_elrec_window_type = c.elrec_window_type.position;
  }
  o.import_skip_bad_data = yes_no(c.skip_bad_data);
  o.import_skip_is_one = import_window_state().skip_value_is_one != 0 ? 1 : 0;
  const std::optional<double> decimation =
      blank(c.decimation) ? std::nullopt : numeric(c.decimation);
  o.import_decimation = decimation ? static_cast<int32_t>(util::round_half_even(*decimation)) : 0;
  return true;
}

bool read_electrode_options(const ImportWindowControls& c) {
  ImportOptions& o = import_options();
  o.import_downhole_type = std::max(c.downhole_data_type.position, 0);
  if (o.import_downhole_type > 1) {
    const std::optional<double> collar = numeric(c.tx_collar);
    if (!collar) return refuse("The Tx collar value must be numeric");
    o.import_tx_collar_station = *collar;
  }
  if (o.import_downhole_type == 1 || o.import_downhole_type == 3) {
    const std::optional<double> collar = numeric(c.rx_collar);
    if (!collar) return refuse("The Rx collar value must be numeric");
    o.import_rx_collar_station = *collar;
  }
  if (o.import_downhole_type > 0) dbmaint::create_drillhole_collars_table();

  o.import_gradient_tx_given = 0;
  o.import_gradient_c1 = o.import_gradient_c2 = -1e32;
  const bool c1_given = !blank(c.gradient_c1), c2_given = !blank(c.gradient_c2);
  if (!optional_number(c.gradient_c1, "The gradient array C1 value must be numeric",
                       o.import_gradient_c1) ||
      !optional_number(c.gradient_c2, "The gradient array C2 value must be numeric",
                       o.import_gradient_c2))
    return false;
  if (c1_given || c2_given) o.import_gradient_tx_given = -1;
  if (o.import_gradient_tx_given == -1 &&
      (o.import_gradient_c1 < -1e30 || o.import_gradient_c2 < -1e30))
    return refuse("The gradient array C1 and C2 must both be specified or left blank");
  o.import_line_offset = o.import_station_offset = 0;
  if (!optional_number(c.gradient_line_offset, "The gradient line offset must be numeric",
                       o.import_line_offset) ||
      !optional_number(c.gradient_station_offset, "The gradient station offset must be numeric",
                       o.import_station_offset))
    return false;

  struct FixedElectrode {
    const ComboValue& combo;
    bool infinite;
    const std::string& station;
    const std::string& line;
    int32_t& which;
    int16_t& infinite_out;
    double& station_out;
    double& line_out;
    const char* station_message;
    const char* line_message;
  };
  const FixedElectrode fixed[] = {
      {c.fixed_tx, c.ignore_fixed_tx_electrode, c.fixed_tx_station, c.fixed_tx_line,
       o.import_fixed_tx_electrode, o.import_tx_infinite, o.import_fixed_tx_station,
       o.import_fixed_tx_line, "The Fixed Tx station value must be numeric",
       "The Fixed Tx line value must be numeric"},
      {c.fixed_rx, c.ignore_fixed_rx_electrode, c.fixed_rx_station, c.fixed_rx_line,
       o.import_fixed_rx_electrode, o.import_rx_infinite, o.import_fixed_rx_station,
       o.import_fixed_rx_line, "The Fixed Rx station value must be numeric",
       "The Fixed Rx line value must be numeric"}};
  for (const FixedElectrode& f : fixed) {
    f.which = f.combo.position;
    f.infinite_out = yes_no(f.infinite);
    f.station_out = f.line_out = -99999;
    if (!blank(f.station) || !blank(f.line)) {
      const std::optional<double> station = numeric(f.station);
      if (!station) return refuse(f.station_message);
      const std::optional<double> line = numeric(f.line);
      if (!line) return refuse(f.line_message);
      f.station_out = *station;
      f.line_out = *line;
    }
  }

  o.import_mx_start = o.import_mx_end = 0;
  const std::optional<double> mx_start = numeric(c.mx_start);
  const std::optional<double> mx_end = numeric(c.mx_end);
  if (mx_start && mx_end && *mx_end > *mx_start) {
    o.import_mx_start = static_cast<float>(*mx_start);
    o.import_mx_end = static_cast<float>(*mx_end);
  }

  o.import_oblique_start_station = 0;
  o.import_oblique_line = 0;
  if (c.do_oblique_lines || o.import_survey_type == db::SurveyType::Csem) {
    if (!blank(c.start_station)) {
      const std::optional<double> start = numeric(c.start_station);
      if (!start) return refuse("The oblique line start station is not valid");
      o.import_oblique_start_station = *start;
    }
    o.import_oblique_line = -1;
  }
  if (!blank(c.pole_spacing)) {
    const std::optional<double> spacing = numeric(c.pole_spacing);
    o.import_pole_spacing = spacing ? static_cast<float>(*spacing) : 0.0f;
  }
  return true;
}

// The set name of a window-set item "Name (n)"; an item without "(" is its whole text.
std::string window_set_name(const std::string& item) {
  const std::size_t bracket = item.rfind('(');
  if (bracket == std::string::npos) return item;
  return kestrine::text::trim(std::string_view(item).substr(0, bracket));
}

bool read_window_set(ImportWindowControls& c) {
  ImportOptions& o = import_options();
  processing::TimeWindowSet& set = processing::current_window_set();
  o.import_window_set_index = c.import_time_windows.position;
  if (o.import_window_set_index < 1) {
    set.NumWindows = 0;
    set.Windows.assign(kMaxStoredWindows, 0.0f);
    set.Widths.assign(kMaxStoredWindows, 0.0f);
    return true;
  }
  db::TableRecordset& sets = db::survey_database().time_windows;
  if (!sets.open) return refuse("The specified time windows are not valid");
  dao::Recordset& rs = sets.rs;
  // The name is bound, so a name holding apostrophes is matched as it stands.
  rs.FindFirst("Name = ?", {dao::Value(window_set_name(c.import_time_windows.text))});
  if (rs.NoMatch()) return refuse("The specified time windows are not valid");
  const int32_t count = rs.Fields("NumWindows").value().as_long();
  // A blob shorter than its count says, or a count beyond the stored limit, is refused
  // rather than read past its end.
  const std::optional<std::vector<float>> centres =
      count >= 0 && count <= kMaxStoredWindows
          ? processing::decode_window_values(rs.Fields("Windows").value().as_bytes(), count, false)
          : std::nullopt;
  const std::optional<std::vector<float>> widths =
      centres
          ? processing::decode_window_values(rs.Fields("Widths").value().as_bytes(), count, false)
          : std::nullopt;
  if (!centres || !widths) return refuse("The specified time windows are not valid");
  const float mx_start = static_cast<float>(rs.Fields("MxStart").value().as_double());
  const float mx_end = static_cast<float>(rs.Fields("MxEnd").value().as_double());
  c.mx_start = util::format_pattern(mx_start, "0.000");
  c.mx_end = util::format_pattern(mx_end, "0.000");
  set.Name = rs.Fields("Name").value().as_text();
  set.MxStart = mx_start;
  set.MxEnd = mx_end;
  set.FirstDelay = static_cast<float>(rs.Fields("FirstDelay").value().as_double());
  processing::set_windows(set, *centres, *widths);
  o.import_window_count = set.NumWindows;
  o.import_first_delay = set.FirstDelay;
  o.import_window_centres = set.Windows;
  o.import_window_widths = set.Widths;
  return true;
}

bool read_on_time(int32_t index, const ImportWindowControls& c) {
  ImportOptions& o = import_options();
  o.import_on_time_given = 0;
  o.import_on_time = 0;
  if ((index == kCommandImport || index == kCommandScan || index == kCommandImportWithoutScan) &&
      c.select_on_time) {
    const std::optional<double> on_time = numeric(c.on_time);
    if (!on_time || !(*on_time > 0)) return refuse("The specified on-time is invalid");
    o.import_on_time_given = -1;
    o.import_on_time = static_cast<float>(*on_time);
  }
  return true;
}

}  // namespace

bool is_inversion_code_range(int32_t type) { return type >= 100 && type <= 199; }

float current_scale_of(int32_t position) { return position == 1 ? 1000.0f : 1.0f; }

float vp_scale_of(int32_t position) {
  switch (position) {
    case 1:
      return 1.0f;
    case 2:
      return 0.001f;
    case 3:
      return 0.1f;
    default:
      return 1000.0f;
  }
}

bool ask_missing_units() {
  ImportWindowControls& c = import_window_state().controls;
  const int32_t type = import_state().import_file_type;
  // A format that fixes its units needs no answer; the preselected ones are its own.
  if (!is_inversion_code_range(type) && !file_type_route(type).fixes_units &&
      (c.tx_current[0].position < 0 || c.tx_current[1].position < 0)) {
    int32_t current = kPreselectedCurrent, vp = kPreselectedVp;
    const auto& ask = installed(import_window_services().ask_data_units, "The data-units dialog");
    if (!ask(current, vp)) return refuse("You have not specified the data units");
    c.tx_current[0].select(current);
    c.tx_current[1].select(vp);
  }
  set_unit_scales(c);
  return true;
}

bool read_import_options(int32_t index) {
  import_start_hook();
  import_state().column_header_flags = ColumnHeaderFlags{};
  ImportWindowState& window = import_window_state();
  ImportWindowControls& c = window.controls;
  // Taken once: a control changed while the run reads does not change how it reads.
  import_options().reader_choices = reader_choices_of(c);
  if (!read_types_and_coordinates(c) || !read_lines(c)) return false;
  // Units left unchosen are asked only once the file has read (ask_missing_units);
  // until then a scan uses the units the window shows or the dialog would preselect.
  set_unit_scales(c);
  if (!read_value_options(c) || !read_electrode_options(c)) return false;
  window.text_pane.clear();
  return read_window_set(c) && read_on_time(index, c);
}

}  // namespace orvex::import
