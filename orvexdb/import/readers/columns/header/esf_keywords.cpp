#include "import/readers/columns/header/header_decoders.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/header/header_windows.h"
#include "util/numbers/locale_numbers.h"
#include "util/parsing/text_fields.h"

namespace orvex::import {

namespace {

using db::SurveyType;

void set_data_type(bool time_domain) {
  ImportOptions& o = import_options();
  db::ReadingWithTexts& r = db::current_reading();
  o.import_data_type_name = r.DataTypeName = time_domain ? "Time Domain" : "Frequency Domain";
  o.import_data_type = r.DataType =
      db::code(time_domain ? db::DataType::TimeDomain : db::DataType::FrequencyDomain);
}

void set_named_array(const std::string& value) {
  static constexpr ArrayWord kArrays[] = {{"DIPOLE-DIPOLE", db::code(SurveyType::DipoleDipole)},
                                          {"POLE-DIPOLE", db::code(SurveyType::PoleDipole)},
                                          {"POLE-POLE", db::code(SurveyType::PolePole)},
                                          {"GRADIENT", db::code(SurveyType::GradientArray)}};
  for (const ArrayWord& a : kArrays)
    if (value == a.part) set_reading_array(a.code);
}

std::vector<float> delay_list(const std::string& value) {
  std::vector<float> delays;
  size_t from = 0;
  for (;;) {
    const size_t comma = value.find(',', from);
    delays.push_back(static_cast<float>(util::leading_number(
        std::string_view(value).substr(from, comma == std::string::npos ? comma : comma - from))));
    if (comma == std::string::npos) return delays;
    from = comma + 1;
  }
}

void apply_keyword(const std::string& name, const std::string& value) {
  db::ReadingWithTexts& r = db::current_reading();
  const float number = static_cast<float>(util::leading_number(value));
  if (name == "DATATYPE")
    set_data_type(value == "TDIP");
  else if (name == "ARRAY" || name == "SURVEY_TYPE")
    set_named_array(value);
  else if (name == "MX_START" || name == "MXSTART")
    r.MxStart = number;
  else if (name == "MX_END" || name == "MXEND")
    r.MxEnd = number;
  else if (name == "DIPOLE")
    import_state().survey_a_spacing = r.Dipole = number;
  else if (name.starts_with("@DELAY"))
    windows_from_delays(delay_list(value));
  // NUMTIMES gives a count that the delay list or the NUMTIMES header sets again.
}

}  // namespace

void read_esf_keywords(HeaderScan& scan) {
  import_state().column_header_flags.keyword_header_file = true;
  scan.esf_keywords_read = true;
  std::string text = scan.marker;
  for (;;) {
    while (!trimmed(text).empty()) {
      std::string value;
      const char separator = trimmed(text).starts_with('@') ? '=' : ':';
      const std::string name = util::next_definition_item(separator, text, value);
      if (!name.empty()) apply_keyword(name, value);
    }
    if (scan.at_end()) {
      scan.current_line.clear();
      return;
    }
    const std::string line = scan.read_trimmed_line();
    scan.store(line, false);
    if (!holds(line, ":") && !line.starts_with('@')) {
      scan.current_line = line;
      return;
    }
    text = line;
  }
}

}  // namespace orvex::import
