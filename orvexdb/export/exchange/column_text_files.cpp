#include "export/exchange/column_text_files.h"

#include "export/exchange/exchange_formats.h"
#include "export/exchange/column_list.h"
#include "export/exchange/column_text_headers.h"
#include "export/exchange/line_data_matrix.h"
#include "export/output_options.h"

#include "db/readings/survey_types.h"
#include "processing/processing_state.h"
#include "util/runtime/program_version.h"

namespace orvex::output {

namespace {

using db::SurveyType;

}  // namespace

std::string exchange_title_line(const ExchangeLine& line) {
  const ExchangeRunValues& run = *line.run;
  const processing::TimeWindowSet& windows = processing::current_window_set();
  return exchange_title_line(run.database_path, util::program_version, run.today, run.survey_type,
                             code_number(run.code), windows.MxStart, windows.MxEnd,
                             run.chosen_windows);
}

LineHeaderValues line_header_values(const ExchangeLine& line) {
  LineHeaderValues header;
  header.survey_type = line.run->survey_type;
  header.data_type = line.run->data_type;
  header.Rxch = line.Rxch;
  header.Txch = line.Txch;
  header.line_dipole = line.line_dipole;
  header.inversion = line.run->options.output_inversion_results != 0;
  return header;
}

void write_column_text_header(const ExchangeLine& line, const ExchangeColumnList& columns) {
  const ExchangeRunValues& run = *line.run;
  const processing::TimeWindowSet& windows = processing::current_window_set();
  const ExchangeChannels& ch = line.channels;
  const int32_t type = run.survey_type;
  const bool first = run.lines_written == 1;
  const LineHeaderValues header = line_header_values(line);
  const std::string title = exchange_title_line(line);
  if (run.code == OutputFormatCode::GeosoftAmira) {
    // A gradient or CSEM survey's all-lines file carries the title once.
    OutputFile* all = first || (type != SurveyType::GradientArray && type != SurveyType::Csem)
                          ? ch.all_lines
                          : nullptr;
    write_to({ch.line, ch.xy, ch.tot, all}, title);
    write_to({ch.line, ch.xy, ch.tot, ch.all_lines}, exchange_line_header(header, windows));
    write_to({ch.line, ch.xy, ch.tot, ch.all_lines}, name_line(columns));
  } else if (run.code == OutputFormatCode::AsegEsf) {
    OutputFile* all = first || type != SurveyType::GradientArray ? ch.all_lines : nullptr;
    write_to({ch.line, all}, "VER:0001 " + title);
    write_to({ch.line, all}, esf_line_header(header));
    for (const std::string& l : esf_window_lines(run.data_type, windows))
      write_to({ch.line, ch.all_lines}, l);
    write_to({ch.line, ch.all_lines}, name_line(columns));
  }
}

void write_column_text_line(ExchangeLine& line) {
  const OutputOptions& o = line.run->options;
  const ExchangeChannels& ch = line.channels;
  const ExchangeColumnList columns = exchange_columns(column_variant(line));
  write_column_text_header(line, columns);

  line.at_stage(13);
  const LineDataMatrix& m = line.data();
  for (int32_t p = 1; p <= m.line_entry_count; ++p) {
    const LineEntry& e = entry_at_position(m, p);
    if (o.output_average != 0 && e.UseReading == 0) continue;
    write_to({ch.line, ch.all_lines}, data_line(columns, e));
  }
}

// ---- The records of the formats of these files -----------------------------------------

namespace {
const ExchangeFormat kGeosoftExchange{.all_lines_ending = "_all.dat",
                                      .write_line = write_column_text_line,
                                      .count_line = count_column_text_line};
const ExchangeFormat kAsegEsfExchange{.all_lines_ending = "_all.esf",
                                      .asks_all_lines_name = false,
                                      .null_text = kNumberNullText,
                                      .write_line = write_column_text_line,
                                      .count_line = count_column_text_line};
}  // namespace

extern const OutputWriter geosoft_amira_writer{
    .code = OutputFormatCode::GeosoftAmira,
    .name = "Geosoft/AMIRA",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType, OutputOption::FlagValues,
                OutputOption::InversionResults, OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .exchange = &kGeosoftExchange};

extern const OutputWriter aseg_esf_writer{
    .code = OutputFormatCode::AsegEsf,
    .name = "ASEG ESF",
    .filter = "ASEG ESF Files (*.esf)|*.esf|All files (*.*)|*.*",
    .extension = "esf",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::SwapElectrodes},
    .write = write_exchange_format,
    .refused_arrays_name = "ASEG-ESF",
    .exchange = &kAsegEsfExchange};

}  // namespace orvex::output
