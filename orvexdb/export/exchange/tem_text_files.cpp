#include "export/exchange/tem_text_files.h"

#include "export/exchange/column_cells.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_numbers.h"

#include "db/db_helpers.h"

#include "base/text.h"
#include "paths/path_names.h"
#include "processing/processing_state.h"
#include "util/dates/date_text.h"
#include "util/parsing/text_fields.h"
#include "util/runtime/program_version.h"

#include <algorithm>

namespace orvex::output {

namespace {

// The TEM files mark a missing value with a star.
constexpr std::string_view kStar = "*";
// The fixed columns of a data line and the time lines before their first window.
constexpr std::size_t kFixedColumns = 113;

// A value in a column that follows another without a separator.
std::string column(double value, std::string_view pattern, int32_t width) {
  return value_cell(value, pattern, width, CellForm::Led, kStar);
}

std::string frequency_pattern(float frequency) {
  if (frequency < 1) return "0.00000";
  if (frequency < 100) return "0.000";
  return "0.00";
}

int32_t window_count(const processing::TimeWindowSet& w) {
  return std::min({w.NumWindows, static_cast<int32_t>(w.Windows.size()),
                   static_cast<int32_t>(w.Widths.size())});
}

}  // namespace

std::string tem_source_line(std::string_view database_path, double date) {
  return "EM DATA FROM : " +
         std::string(
             kestrine::base::trim_blanks(kestrine::paths::file_name_of_path(database_path))) +
         " (TOrvexdb  V" + std::to_string(util::program_version.major) + "." +
         number_text(util::program_version.minor, "00") + ") " + util::numeric_date_text(date);
}

std::string tem_config_line(const TemHeaderValues& v) {
  return "CONFIG:FIXEDLOOP DATATYPE:TEM UNITS:(" + v.units + ") LINE:" + v.rx_line +
         " INITDELAY:" + number_text(v.ramp_width, "0.000") +
         " RXAREA:" + number_text(v.rx_area, "0");
}

std::vector<std::string> tem_window_lines(const processing::TimeWindowSet& windows) {
  const int32_t n = window_count(windows);
  auto times = [&](std::string head, auto time_of) {
    head += std::string(kFixedColumns - head.size(), ' ');
    for (int32_t i = 1; i <= n; ++i) {
      const float centre = windows.Windows[static_cast<std::size_t>(i - 1)];
      const float half = windows.Widths[static_cast<std::size_t>(i - 1)] / 2;
      head += value_cell(time_of(centre, half), "0.000", 11, CellForm::Bare, kStar) +
              (i < n ? "," : "");
    }
    return head;
  };
  std::string heading =
      "LOOP COMP      LINE       STN     EAST     NORTH       RL      CURR      RAMP        FREQ   "
      "   GAIN "
      "NSTACKS   NCH";
  for (int32_t i = 1; i <= n; ++i) heading += util::pad_left("CH" + std::to_string(i), 12);
  return {times("/TIMESSTART(ms)=", [](float c, float h) { return c - h; }),
          times("/TIMESEND(ms)=", [](float c, float h) { return c + h; }),
          times("/TIMESCENTRE(ms)=", [](float c, float) { return c; }), heading};
}

std::string tem_data_line(const LineEntry& r, std::string_view rx_line, int32_t channels,
                          std::string_view null_text) {
  std::string line = "1   " + util::pad_left(kestrine::base::trim_blanks(r.Component), 5) +
                     util::pad_left(rx_line, 10);
  // The columns keep their widths; a position's decimals go only where the width ends.
  line += column(r.PlotPoint, kStoredPosition, 10) + column(r.C1X, kStoredPosition, 9) +
          column(r.C1Y, kStoredPosition, 10);
  // Not above -99990: the unset marker and the null value alike.
  line += r.C1Z > -99990 ? column(r.C1Z, kStoredPosition, 9) : null_cell(kStar, 9);
  line += column(r.TransmitterCurrent, "0.000", 10) + column(r.RampWidth, "0.000000", 10) +
          column(r.TxFreq, frequency_pattern(r.TxFreq), 12) + column(r.Gain, "0.000", 10) +
          column(r.RepeatCount, "0", 8) + column(channels, "0", 6);
  for (int32_t i = 1; i <= channels; ++i) {
    const float value = i <= r.window_table.rows() ? r.window_table(i, 1) : 0.0f;
    line += value > -1.0e32f ? value_cell(value, "0.0000E+00", 12, CellForm::Led, null_text)
                             : null_cell(null_text, 12);
  }
  return line;
}

void ensure_tem_line_index(kestrine::dao::Database& db) {
  db::ensure_readings_index(db, "TEM Line Index", "SurveyType, TxLine, RxLine");
}

void write_tem_line(ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  const ExchangeChannels& ch = line.channels;
  const bool first = run.lines_written == 1;
  OutputFile* all_first = first ? ch.all_lines : nullptr;
  const processing::TimeWindowSet& windows = processing::current_window_set();

  TemHeaderValues values{run.database_path, run.today,       line.units,
                         line.RxLine,       line.ramp_width, line.rx_area};
  write_to({ch.line, all_first}, tem_source_line(run.database_path, run.today));
  write_to({ch.line}, tem_config_line(values));
  values.rx_line = "MULTI";
  write_to({all_first}, tem_config_line(values));
  for (const std::string& l : tem_window_lines(windows)) write_to({ch.line, all_first}, l);
  const int32_t channels = window_count(windows);
  write_to({ch.all_lines}, "LINE:" + line.RxLine);

  line.at_stage(13);
  const LineDataMatrix& m = line.data();
  for (int32_t p = 1; p <= m.line_entry_count; ++p)
    write_to({ch.line, ch.all_lines},
             tem_data_line(entry_at_position(m, p), line.RxLine, channels, run.null_text));
}

}  // namespace orvex::output
