#include "import/readers/elrec/elrec_record_common.h"

#include "db/null_values.h"
#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/import_values.h"
#include "import/readers/dump/dump_reader_state.h"
#include "import/readers/dump/reading_completion.h"
#include "import/readers/dump/reading_listing.h"
#include "processing/processing_state.h"
#include "text/text_basics.h"
#include "util/numbers/locale_numbers.h"

#include <cmath>

namespace orvex::import {

double checked_number(const std::string& text, const std::string& message) {
  if (!util::is_numeric(text)) throw RecordFailure(message + text);
  return util::leading_number(text);
}

void start_elrec_record() {
  reset_reading_record(0);
  ImportState& s = import_state();
  if (s.import_tx_dipole.LineFixed == 0) s.import_tx_dipole.Line.clear();
  if (s.import_rx_dipole.LineFixed == 0) s.import_rx_dipole.Line.clear();
}

void lay_out_decay() {
  const processing::TimeWindowSet& set = processing::current_window_set();
  db::ReadingWithTexts& r = db::current_reading();
  r.NumSamples = set.NumWindows;
  r.ReadingData = db::DecayMatrix{};
  r.ReadingData.resize(set.NumWindows);
  rewrite_decay_times();
  for (int32_t w = 1; w <= set.NumWindows; ++w) {
    r.ReadingData.at(3, w) = 0;
    for (int value = 4; value <= 6; ++value)
      r.ReadingData.at(value, w) = static_cast<float>(db::kNullCoord);
  }
}

void rewrite_decay_times() {
  const processing::TimeWindowSet& set = processing::current_window_set();
  db::DecayMatrix& decay = db::current_reading().ReadingData;
  for (int32_t w = 1; w <= set.NumWindows; ++w) {
    decay.at(1, w) = set.Windows.at(static_cast<std::size_t>(w - 1));
    decay.at(2, w) = set.Widths.at(static_cast<std::size_t>(w - 1));
  }
}

void apply_convention(double& t, double& r, double a, bool dd, bool none_is_closest) {
  int32_t convention = import_options().import_coord_convention;
  if (convention < 0 && none_is_closest) convention = 3;
  switch (convention) {
    case 1:
      if (dd) t -= a / 2;
      r -= a / 2;
      break;
    case 2:
      if (dd) t -= a;
      r -= a;
      break;
    case 3:
      if (t >= r)
        r -= a;
      else if (dd)
        t -= a;
      break;
    case 4:
      if (t > r) {
        if (dd) t -= a;
        r -= a;
      }
      break;
    case 5:
      if (t > r) {
        if (dd) t -= a;
      } else {
        r -= a;
      }
      break;
    default:
      break;
  }
}

void set_dipole_stations(double t, double r, double a, bool dd) {
  ImportState& s = import_state();
  s.import_tx_dipole.ElectrodeA.Station = t;
  s.import_tx_dipole.ElectrodeB.Station = dd ? t + a : t;
  s.import_rx_dipole.ElectrodeA.Station = r;
  s.import_rx_dipole.ElectrodeB.Station = r + a;
}

bool is_instrument_null(double v) {
  return !std::isfinite(v) || std::fabs(v - 99999.99) <= 0.01 || std::fabs(v - 100099) <= 0.1 ||
         std::fabs(v - 99999) <= 0.1 || v == 9999999;
}

double without_instrument_null(double v) { return is_instrument_null(v) ? db::kNullValue : v; }

bool line_label_is_numeric(const std::string& label) {
  if (label.empty()) return false;
  // Only a direction letter is dropped: "100" is line 100, not line 10.
  const char last = static_cast<char>(std::toupper(static_cast<unsigned char>(label.back())));
  const bool lettered = last == 'N' || last == 'S' || last == 'E' || last == 'W';
  return util::is_numeric(lettered ? label.substr(0, label.size() - 1) : label);
}

void mark_9999_current(double file_milliamps) {
  constexpr double kUnmeasured = 9999;
  if (std::fabs(file_milliamps) == kUnmeasured)
    import_state().reasons.mark(ImportReason::CurrentMark9999);
}

void mark_current_magnitude(double file_milliamps) {
  import_state().reasons.set(ImportReason::CurrentSignDropped, file_milliamps < 0);
}

bool rejected_by_on_time(float on_time) {
  const ImportOptions& o = import_options();
  if (o.import_on_time_given == 0 || util::round_half_even(o.import_on_time) == 0) return false;
  return std::fabs(on_time - o.import_on_time) > 0.1;
}

void complete_elrec_reading(const ReaderCall& call, bool listed) {
  complete_reading_geometry(call);
  if (listed && lists_reading(call.choices)) add_to_listing(listing_line(db::current_reading()));
  if (call.action == kExportListing && call.owner > 0 &&
      (import_options().import_skip_bad_data == 0 || db::current_reading().UseReading != 0))
    scan_reading_hook(call.owner);
}

void record_incomplete(ReaderCall& call) {
  record_incomplete(call, dump_reader_state().import_block_number);
}

void record_incomplete(ReaderCall& call, int32_t record) {
  add_to_listing("record " + std::to_string(record) + " incomplete\r\n");
  call.incomplete_record = record;
  call.lost_records = 1;
  call.status = 1;
}

bool set_elrec_array_type(int32_t code, bool names_dipole_pole) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  const int32_t chosen = o.import_survey_type;
  struct Named {
    db::SurveyType survey_type;
    const char* name;
    int32_t accepted_code;  // -1: any code
  };
  bool other_array = false;
  if (chosen == 0) {
    Named t{db::SurveyType::DipoleDipole, "Dipole-Dipole", 0};
    if (code == 1) t = {db::SurveyType::PoleDipole, "Pole-Dipole", 1};
    if (code == 2) t = {db::SurveyType::PolePole, "Pole-Pole", 2};
    if (code == 3) t = {db::SurveyType::GradientArray, "Gradient Array", 3};
    r.SurveyType = db::code(t.survey_type);
    r.ArrayTypeName = t.name;
  } else {
    static const Named kChosen[] = {{db::SurveyType::DipoleDipole, "Dipole-Dipole", 0},
                                    {db::SurveyType::PoleDipole, "Pole-Dipole", 1},
                                    {db::SurveyType::GradientArray, "Gradient Array", 3},
                                    {db::SurveyType::PolePole, "Pole-Pole", 2},
                                    {db::SurveyType::Rip, "RIP", 9},
                                    {db::SurveyType::Csem, "CSEM", 10},
                                    {db::SurveyType::DipolePole, "Dipole-Pole", -1}};
    r.SurveyType = chosen;
    for (const Named& t : kChosen) {
      if (t.survey_type != chosen ||
          (t.survey_type == db::SurveyType::DipolePole && !names_dipole_pole))
        continue;
      r.ArrayTypeName = t.name;
      if (o.import_ignore_other_arrays != 0 && t.accepted_code >= 0 && code != t.accepted_code)
        other_array = true;
    }
  }
  o.import_array_name = r.ArrayTypeName;
  return other_array;
}

}  // namespace orvex::import
