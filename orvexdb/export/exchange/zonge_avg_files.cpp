#include "export/exchange/zonge_avg_files.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/column_cells.h"
#include "export/exchange/column_text_files.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_numbers.h"

#include "base/angles.h"
#include "prompt/prompt.h"
#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "util/parsing/text_fields.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvex::output {

namespace {

using db::SurveyType;

// A value after its blank: the cell widens rather than lose digits, and the blank keeps
// it apart from the cell before.
std::string cell(double value, std::string_view pattern, int32_t width) {
  return " " + separated_number_field(value, pattern, width);
}

// Zonge files mark a value they do not have with "*".
std::string missing_cell(int32_t width) { return " " + util::pad_left("*", width); }

std::string cell(std::optional<double> value, std::string_view pattern, int32_t width) {
  return value ? cell(*value, pattern, width) : missing_cell(width);
}

// The current in amperes with every digit the survey holds (a current of a few mA keeps
// its value), at least three decimals.
std::string current_cell(float milliamperes) {
  return " " + whole_number_cell(milliamperes / 1000.0f, "0.000###", 5);
}

std::optional<double> resistivity_of(const LineEntry& r) {
  return r.FormedResistivity > -9990 ? std::optional<double>(r.FormedResistivity) : std::nullopt;
}
std::optional<double> chargeability_of(const LineEntry& r) {
  return r.Mx > -9999 ? std::optional<double>(r.Mx) : std::nullopt;
}
// The metal factor: 1000 times the chargeability over the resistivity.
std::optional<double> metal_factor_of(const LineEntry& r) {
  const std::optional<double> rho = resistivity_of(r), mx = chargeability_of(r);
  if (!rho || !mx || !(*rho > 0)) return std::nullopt;
  return 1000 * *mx / *rho;
}

int32_t window_count(const processing::TimeWindowSet& w) {
  return std::min({w.NumWindows, static_cast<int32_t>(w.Windows.size()),
                   static_cast<int32_t>(w.Widths.size())});
}

}  // namespace

std::string avg_spacing_line(double line_dipole) {
  return "$ ASPACE=" + number_text(line_dipole, kStoredPosition) + "m";
}

std::string avg_heading_line(int32_t data_type, int32_t survey_type) {
  if (data_type != db::DataType::FrequencyDomain)
    return "skp       Tx        Rx     PltPt   NSp  Freq  Amps  App.Resist. Nwmnt-Chg MetalFactor  "
           "%V/Vp Vp;V/Vp"
           "     Time    Decay";
  if (survey_type == SurveyType::Csem)
    return "skp       Tx        Rx     PltPt   NSp  Freq  Cmp  Curr    AppRho    Amplitude     "
           "Phase         Real"
           "         Imag    %Mag   sPhz";
  return "skp       Tx        Rx     PltPt   NSp  Freq  Cmp  Curr    Amplitude     Phase         "
         "Real         Imag"
         "    %Mag   sPhz";
}

std::string avg_reading_prefix(const LineEntry& r) {
  return " 2  " + separated_number_field(r.C1, kStoredHeight, 9) + cell(r.P1, kStoredHeight, 9) +
         cell((r.C1 + r.C2 + r.P1 + r.P2) / 4, kStoredHeight, 9) + cell(r.NLevel, "0.0", 5);
}

namespace {

// Of the reading: its resistivity, chargeability and metal factor (when `ip`), the
// deviation of its measurement (%) and its primary voltage (mV); what it lacks is "*".
std::string avg_time_prefix(const LineEntry& r, bool ip) {
  return avg_reading_prefix(r) + " 0.000" + current_cell(r.TransmitterCurrent) +
         cell(resistivity_of(r), "0.0000e+0", 12) +
         cell(ip ? chargeability_of(r) : std::nullopt, "0.00", 9) +
         cell(ip ? metal_factor_of(r) : std::nullopt, "0.00", 11) +
         cell(standard_deviation_shown(r.SD), "0.00", 6) +
         cell(missing_voltage(r.PrimaryVoltage) ? std::nullopt
                                                : std::optional<double>(r.PrimaryVoltage),
              "0.000", 7);
}

}  // namespace

std::string avg_resistivity_line(const LineEntry& r) {
  return avg_time_prefix(r, false) + missing_cell(8) + missing_cell(8);
}

std::vector<std::string> avg_time_lines(const LineEntry& r,
                                        const processing::TimeWindowSet& windows) {
  const std::string prefix = avg_time_prefix(r, true);
  const int32_t n = std::min(window_count(windows), r.window_table.rows());
  std::vector<std::string> lines;
  if (n < 1) return lines;
  // The first delay is the first window's centre; the windows follow without gaps.
  float t = windows.FirstDelay - windows.Widths[0] / 2;
  for (int32_t i = 1; i <= n; ++i) {
    const float half = windows.Widths[static_cast<std::size_t>(i - 1)] / 2;
    t += half;
    const float value = r.window_table(i, 1);
    lines.push_back(
        prefix + cell(t, "0.0", 8) +
        cell(missing_window_value(value) ? std::nullopt : std::optional<double>(value), "0.0", 8));
    t += half;
  }
  return lines;
}

std::string avg_frequency_line(const LineEntry& r, const processing::TimeWindowSet& windows,
                               int32_t i, bool csem) {
  const float re = r.window_table(i, 1);
  const float im = r.window_table(i, 2);
  std::string line =
      avg_reading_prefix(r) + cell(windows.Windows.at(static_cast<std::size_t>(i - 1)), "0.000", 5);
  line += csem ? " " + util::pad_left(r.Component, 4) : std::string("   Ex");
  line += current_cell(r.TransmitterCurrent);
  if (csem) {
    const float rho = r.window_table(i, 3);
    line += rho > 0 ? cell(rho, "0.000", 9) : missing_cell(9);
  }
  // A frequency without a value: its four values are missing, never the marker's.
  if (missing_window_value(re) || missing_window_value(im))
    return line + missing_cell(12) + missing_cell(9) + missing_cell(12) + missing_cell(12) +
           "    0.01    0.1";
  const double amplitude = std::sqrt(double{re} * re + double{im} * im);
  // The angle of the parts measured from the imaginary axis, so the phase follows the
  // sign of the imaginary part.
  double cosine_part = im;
  const double phase = 1000 * (kestrine::base::pi_as_stored / 2 -
                               kestrine::base::angle_from_components(re, cosine_part));
  line += cell(amplitude * 1000, "0.0000E+00", 12) + cell(phase, "0.0", 9) +
          cell(static_cast<float>(re * 1000.0f), "0.0000E+00", 12) +
          cell(static_cast<float>(im * 1000.0f), "0.0000E+00", 12) + "    0.01    0.1";
  return line;
}

std::vector<std::string> avg_frequency_lines(const LineEntry& r,
                                             const processing::TimeWindowSet& windows,
                                             int32_t first, bool csem) {
  std::vector<std::string> lines;
  const int32_t n = std::min(window_count(windows), r.window_table.rows());
  for (int32_t i = std::max(first, 1); i <= n; ++i)
    lines.push_back(avg_frequency_line(r, windows, i, csem));
  return lines;
}

void write_zonge_avg_line(ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  const processing::TimeWindowSet& windows = processing::current_window_set();
  const ExchangeChannels& ch = line.channels;
  const int32_t type = run.survey_type;
  const bool first = run.lines_written == 1;
  const std::string title = exchange_title_line(line);
  // A gradient or CSEM survey's all-lines file carries the title once.
  OutputFile* all = first || (type != SurveyType::GradientArray && type != SurveyType::Csem)
                        ? ch.all_lines
                        : nullptr;
  write_to({ch.line, all}, "\\ " + title);
  write_to({ch.line, ch.all_lines}, avg_spacing_line(line.line_dipole));
  write_to({ch.line, ch.all_lines}, avg_heading_line(run.data_type, type));

  line.at_stage(13);
  const bool frequency = run.data_type == db::DataType::FrequencyDomain;
  const LineDataMatrix& m = line.data();
  for (int32_t p = 1; p <= m.line_entry_count; ++p) {
    const LineEntry& e = entry_at_position(m, p);
    // Without IP a time-domain reading is one line: its resistivity, no decay.
    const std::vector<std::string> lines =
        frequency              ? avg_frequency_lines(e, windows, 1, type == SurveyType::Csem)
        : run.resistivity_only ? std::vector<std::string>{avg_resistivity_line(e)}
                               : avg_time_lines(e, windows);
    for (const std::string& l : lines) write_to({ch.line, ch.all_lines}, l);
  }
}

// ---- The record of the format ----------------------------------------------------------

namespace {
const ExchangeFormat kZongeExchange{.all_lines_ending = "_all.avg",
                                    .write_line = write_zonge_avg_line,
                                    .count_line = count_value_line};
}  // namespace

namespace {

// A frequency-domain line holds no resistivity column: a press for resistivity alone
// would write headers without a datum. It is refused before any file is made.
OutputStatus write_zonge_format(const OutputWriter& writer, const OutputRequest& request) {
  if (request.selection.resistivity_only &&
      request.selection.condition.current_data_type == db::DataType::FrequencyDomain) {
    kestrine::prompt::message_box(std::string(kZongeFrequencyResistivityRefusal));
    return OutputStatus::Stopped;
  }
  return write_exchange_format(writer, request);
}

}  // namespace

extern const OutputWriter zonge_writer{
    .code = OutputFormatCode::Zonge,
    .name = "Zonge",
    .filter = "Zonge AVG Files (*.avg)|*.avg|All files (*.*)|*.*",
    .extension = "avg",
    .options = {OutputOption::LineEntry, OutputOption::SwapElectrodes},
    .write = write_zonge_format,
    .exchange = &kZongeExchange};

}  // namespace orvex::output
