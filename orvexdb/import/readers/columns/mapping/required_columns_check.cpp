#include "import/readers/columns/mapping/required_columns_check.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/column_alias_table.h"
#include "import/readers/columns/mapping/column_field_codes.h"
#include "util/numbers/locale_numbers.h"

#include "base/text.h"
#include "prompt/prompt.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace orvex::import {

namespace {

namespace code = field_code;
using db::SurveyType;

struct Electrode {
  ColumnFieldCode station;
  const char* missing;  // the message when it cannot be located
};

constexpr std::array<Electrode, 4> kElectrodes = {{
    {code::kC1Station, "No C1 column has been located"},
    {code::kC2Station, "No C2 column has been located"},
    {code::kP1Station, "No P1 column has been located"},
    {code::kP2Station, "No P2 column has been located"},
}};

class RequiredColumns {
 public:
  RequiredColumns()
      : m_(import_state().column_mapping), o_(import_options()), r_(db::current_reading()) {}

  // The first electrode that cannot be located, as its message; empty when all can.
  std::string check() {
    for (const Electrode& e : kElectrodes) {
      if (held(e.station) || take_station_from_coordinate(e.station)) continue;
      if (exempt(e.station)) continue;
      const std::string message = e.station == code::kC1Station ? check_c1(e) : check_other(e);
      if (!message.empty()) return message;
    }
    return {};
  }

 private:
  bool held(ColumnFieldCode c) const { return m_.field_code_column[c] != 0; }
  bool direction_chosen(int32_t direction) const {
    return o_.import_line_direction_given != 0 && o_.import_line_direction == direction;
  }

  // The X column (station along X) or the Y column becomes the electrode's station.
  bool take_station_from_coordinate(ColumnFieldCode station) {
    const ColumnFieldCode x = station + 1, y = station + 2;
    if (held(x) && (!held(y) || direction_chosen(1))) return recode(x, station);
    if (held(y) && (!held(x) || direction_chosen(2))) return recode(y, station);
    return false;
  }
  bool recode(ColumnFieldCode from, ColumnFieldCode station) {
    const int32_t column = m_.field_code_column[from];
    m_.column_field_code[column] = station;
    m_.field_code_column[station] = column;
    m_.field_code_column[from] = 0;
    return true;
  }

  bool exempt(ColumnFieldCode station) const {
    const int32_t array = o_.import_survey_type;
    const int32_t reading = r_.SurveyType;
    if (array == SurveyType::Csem) return true;
    const bool gradient_tx =
        reading == SurveyType::GradientArray && o_.import_gradient_tx_given != 0;
    switch (station) {
      case code::kC1Station:
        return gradient_tx;
      case code::kC2Station:
        return gradient_tx || reading == SurveyType::PoleDipole ||
               reading == SurveyType::PolePole || array == SurveyType::PoleDipole ||
               array == SurveyType::PolePole;
      case code::kP2Station:
        return reading == SurveyType::PolePole || reading == SurveyType::DipolePole ||
               array == SurveyType::PolePole || array == SurveyType::DipolePole;
      default:
        return false;
    }
  }

  // Without coordinates, no line direction to read them by.
  bool coordinates_missing(ColumnFieldCode station) const {
    return (!held(station + 1) && !held(station + 2)) || o_.import_line_direction_given != 0;
  }

  std::string check_c1(const Electrode& e) {
    if (held(code::kPlotPoint)) {
      if (!held(code::kNLevel)) return "Plotpoint has been defined, but there is no n-level";
      m_.plotpoint_geometry = true;
      return {};
    }
    if (o_.import_line_direction == 3) {
      if (held(code::kP1X) && held(code::kP1Y) && held(code::kP2X) && held(code::kP2Y)) return {};
      return "All of P1X,P1Y,P2X and P2Y need to be defined to use this line direction option";
    }
    if (coordinates_missing(e.station) && o_.import_oblique_line == 0) return e.missing;
    return {};
  }

  std::string check_other(const Electrode& e) const {
    if (coordinates_missing(e.station) && !m_.plotpoint_geometry && o_.import_oblique_line == 0 &&
        o_.import_line_direction != 3)
      return e.missing;
    return {};
  }

  ColumnMapping& m_;
  const ImportOptions& o_;
  const db::ReadingWithTexts& r_;
};

// The columns whose names no alias knows, listed after a missing-column message so that
// the user sees which names the file gave instead ("xA (m)" is not "XA"). Names the user
// mapped in the data definitions are the user's choice and are not listed.
std::string unmatched_names() {
  if (import_options().import_use_name_lookup != 0) return {};
  const ColumnMapping& m = import_state().column_mapping;
  std::string list;
  for (int32_t i = 1; i <= std::min(m.column_count, kColumnSlots); ++i) {
    const std::string& name = m.column_names[static_cast<size_t>(i)];
    if (m.column_field_code[static_cast<size_t>(i)] != 0 ||
        find_alias_group(kestrine::base::ascii_upper(name)) >= 0)
      continue;
    list += (list.empty() ? "" : ", ") + std::to_string(i) + " \"" + name + "\"";
  }
  return list.empty() ? list : "\r\nColumns whose names match no database field: " + list;
}

// Asks for the spacing; none unless a positive number was entered.
std::optional<float> ask_dipole_spacing() {
  const std::optional<std::string> answer =
      kestrine::prompt::input_box("Enter the dipole spacing", "Dipole size", "100");
  if (!answer) return std::nullopt;
  const std::optional<double> value = util::locale_number(*answer);
  if (!value || !std::isfinite(*value) || *value <= 0) return std::nullopt;
  return static_cast<float>(*value);
}

}  // namespace

std::string check_required_columns(int32_t& status) {
  ImportState& s = import_state();
  s.column_mapping.plotpoint_geometry = false;
  if (import_options().import_map_to_local == 0) {
    const std::string message = RequiredColumns().check();
    if (!message.empty()) {
      status = -1;
      return message + unmatched_names();
    }
  }
  // The reader takes the spacing from the import, so that is the value checked and the
  // one an answer sets, whatever spacing an earlier file left in the reading.
  db::ReadingWithTexts& r = db::current_reading();
  r.Dipole = s.survey_a_spacing;
  if (r.Dipole == 0 && s.column_mapping.plotpoint_geometry) {
    const std::optional<float> spacing = ask_dipole_spacing();
    if (!spacing) {
      status = -1;
      return {};
    }
    r.Dipole = s.survey_a_spacing = *spacing;
  }
  status = 0;
  return {};
}

}  // namespace orvex::import
