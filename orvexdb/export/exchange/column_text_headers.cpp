#include "export/exchange/column_text_headers.h"

#include "export/output_format_code.h"
#include "export/output_numbers.h"

#include "base/text.h"
#include "db/readings/survey_types.h"
#include "paths/path_names.h"
#include "util/dates/date_text.h"
#include "util/parsing/text_fields.h"

#include <algorithm>
#include <cmath>

namespace orvex::output {

namespace {

using db::SurveyType;

struct ArrayToken {
  bool receiver_label;  // the line is named by Rxch, else by Txch
  const char* token;    // empty: none
};

ArrayToken array_token(int32_t survey_type) {
  switch (survey_type) {
    case 1:
      return {true, " ARRAY:DPDP"};
    case 2:
      return {true, " ARRAY:PLDP"};
    case 3:
      return {true, " ARRAY:Grad"};
    case 5:
    case 7:
      return {true, " ARRAY:PLPL"};
    case 8:
      return {true, " ARRAY:DPPL"};
    case 9:
      return {false, " ARRAY:RIP"};
    case 10:
      return {false, " ARRAY:DPPL"};
    case 11:
      return {false, " ARRAY:SCHL"};
    case 12:
      return {false, " ARRAY:WENN"};
    default:
      return {false, ""};
  }
}

int32_t window_count(const processing::TimeWindowSet& w) {
  return std::min({w.NumWindows, static_cast<int32_t>(w.Windows.size()),
                   static_cast<int32_t>(w.Widths.size())});
}

std::string dipole_part(double dipole) {
  return " DIPOLE:" + number_text(dipole, "0.0") + "  UNITS:M";
}

}  // namespace

std::string exchange_title_line(std::string_view database_path, const util::ProgramVersion& version,
                                double date, int32_t survey_type, int32_t format_code,
                                float mx_start, float mx_end, std::string_view chosen_note) {
  std::string t =
      "IP DATA FROM : " +
      std::string(kestrine::base::trim_blanks(kestrine::paths::file_name_of_path(database_path))) +
      " (Orvexdb  V" + std::to_string(version.major) + "." + number_text(version.minor, "00") +
      "." + std::to_string(version.revision) + ") " + util::numeric_date_text(date);
  if (survey_type != SurveyType::Csem && format_code != code_number(OutputFormatCode::AsegEsf))
    t += " Mx start = " + number_text(mx_start, "0") + " Mx end = " + number_text(mx_end, "0") +
         std::string(chosen_note);
  return t;
}

std::string exchange_line_header(const LineHeaderValues& line,
                                 const processing::TimeWindowSet& windows) {
  const ArrayToken a = array_token(line.survey_type);
  std::string h = "LINE: " + (a.receiver_label ? line.Rxch : line.Txch) + a.token +
                  dipole_part(line.line_dipole);
  const int32_t n = window_count(windows);
  if (line.data_type == db::DataType::FrequencyDomain) {
    if (line.survey_type == SurveyType::Csem) {
      h += " BASEFREQ:" + number_text(windows.FirstDelay, "0.0") + " FREQUENCIES=";
      for (int32_t i = 2; i <= n; ++i)
        h += (i > 2 ? "," : "") +
             number_text(windows.Windows[static_cast<std::size_t>(i - 1)], "0.0");
      h += " DATAUNITS:pV/Am^2";
    }
  } else if (!line.inversion) {
    h += " T=" + number_text(windows.FirstDelay, "0");
    for (int32_t i = 1; i <= n; ++i)
      h += "," + number_text(windows.Widths[static_cast<std::size_t>(i - 1)], "0");
  }
  return h;
}

std::string esf_line_header(const LineHeaderValues& line) {
  ArrayToken a = array_token(line.survey_type);
  if (line.survey_type == SurveyType::GradientArray) a.token = " ARRAY:GRAD";
  if (line.survey_type == SurveyType::Rip || *a.token == '\0') a = {false, " ARRAY:USER"};
  return "LINE:" + (a.receiver_label ? line.Rxch : line.Txch) + a.token +
         (line.data_type == db::DataType::FrequencyDomain ? " DATATYPE:FDIP" : " DATATYPE:TDIP") +
         dipole_part(line.line_dipole) + " NULL:-99999";
}

std::vector<std::string> esf_window_lines(int32_t data_type,
                                          const processing::TimeWindowSet& windows) {
  const int32_t n = window_count(windows);
  auto centre = [&](int32_t i) { return windows.Windows[static_cast<std::size_t>(i - 1)]; };
  auto width = [&](int32_t i) { return windows.Widths[static_cast<std::size_t>(i - 1)]; };
  // The on-time: the end of the last window in whole seconds, ties to even.
  float on_time = 0;
  if (n > 0) on_time = static_cast<float>(std::nearbyint((centre(n) + width(n)) / 1000.0) * 1000.0);
  if (on_time == 0) on_time = 2000;
  const float frequency = 1000.0f / on_time / 4.0f;
  std::vector<std::string> lines{
      "NUMTIMES=" + std::to_string(n) + " TXFREQ=" + number_text(frequency, "0.000000") +
      " ONTIME=" + number_text(on_time, "0.0") + " OFFTIME=" + number_text(on_time, "0.0") +
      " MX_START=" + number_text(windows.MxStart, "0.0") +
      " MX_END=" + number_text(windows.MxEnd, "0.0")};
  auto list = [&](auto value, const char* pattern) {
    std::string t;
    for (int32_t i = 1; i <= n; ++i)
      t += (i > 1 ? "," : "") + util::pad_left(number_text(value(i), pattern), 11);
    return t;
  };
  if (data_type == db::DataType::FrequencyDomain) {
    lines.push_back("@F=" + list([&](int32_t i) { return centre(i); }, "0.00000"));
  } else {
    lines.push_back("@TIMESSTART=" +
                    list([&](int32_t i) { return centre(i) - width(i) / 2; }, "0.000"));
    lines.push_back("@TIMESEND=  " +
                    list([&](int32_t i) { return centre(i) + width(i) / 2; }, "0.000"));
  }
  return lines;
}

}  // namespace orvex::output
