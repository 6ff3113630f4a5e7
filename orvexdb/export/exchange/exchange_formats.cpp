#include "export/exchange/exchange_formats.h"

#include "export/exchange/exchange_export.h"
#include "export/exchange/rip_station_lines.h"
#include "export/exchange/tem_text_files.h"
#include "export/output_writer_table.h"

#include "db/readings/survey_types.h"

namespace orvex::output {

namespace {

ExchangeWriterTable build_table() {
  ExchangeWriterTable t;
  for (const OutputWriter* w : output_writers()) {
    if (w->exchange == nullptr) continue;
    ExchangeFormat f = *w->exchange;
    f.code = w->code;
    f.name = w->name;
    f.extension = w->extension;
    t.formats.push_back(std::move(f));
  }
  t.tem_lines = write_tem_line;
  t.rip_lines = write_rip_line;
  return t;
}

}  // namespace

const ExchangeWriterTable& exchange_writer_table() {
  static const ExchangeWriterTable table = build_table();
  return table;
}

OutputStatus write_exchange_format(const OutputWriter& /*writer*/, const OutputRequest& request) {
  return output_geosoft(request);
}

const ExchangeFormat* find_exchange_format(const ExchangeWriterTable& table,
                                           OutputFormatCode code) {
  for (const ExchangeFormat& f : table.formats)
    if (f.code == code) return &f;
  return nullptr;
}

const ExchangeLineWriter& line_writer_for(const ExchangeWriterTable& table,
                                          const ExchangeFormat& format, int32_t survey_type) {
  if (survey_type == db::SurveyType::Tem) return table.tem_lines;
  if (survey_type == db::SurveyType::Rip) return table.rip_lines;
  return format.write_line;
}

const ExchangeLineCount& line_count_for(const ExchangeWriterTable& table,
                                        const ExchangeFormat& format, int32_t survey_type) {
  if (survey_type == db::SurveyType::Rip) return table.count_rip_line;
  return format.count_line;
}

std::string exchange_format_refusal(const ExchangeFormat& format, int32_t survey_type,
                                    int32_t window_count) {
  if (survey_type == db::SurveyType::Tem || !format.refusal) return {};
  return format.refusal(survey_type, window_count);
}

}  // namespace orvex::output
