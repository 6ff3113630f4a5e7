#include "export/exchange/exchange_formats.h"

#include "export/exchange/aseg_gdf_definition.h"
#include "export/exchange/column_text_files.h"
#include "export/exchange/e3d_csem_files.h"
#include "export/exchange/elrec_binary_files.h"
#include "export/exchange/gpx_files.h"
#include "export/exchange/rip_station_lines.h"
#include "export/exchange/tem_text_files.h"
#include "export/exchange/zonge_avg_files.h"

#include "db/readings/survey_types.h"

namespace orvex::output {

namespace {

using Code = OutputFormatCode;

// One line per format; an empty writer is one this build does not have yet.
ExchangeWriterTable build_table() {
  ExchangeWriterTable t;
  t.formats = {
      {.code = Code::GeosoftAmira,
       .name = "Geosoft/AMIRA",
       .extension = "dat",
       .all_lines_ending = "_all.dat",
       .write_line = write_column_text_line},
      {.code = Code::Zonge,
       .name = "Zonge AVG",
       .extension = "avg",
       .all_lines_ending = "_all.avg",
       .write_line = write_zonge_avg_line},
      {.code = Code::Gpx,
       .name = "GPX",
       .extension = "tdi",
       .all_lines_ending = "_all.dat",
       .write_line = write_gpx_line,
       .refusal = gpx_refusal},
      {.code = Code::ElrecBinary,
       .name = "Elrec binary",
       .extension = "bin",
       .all_lines_ending = "_all.bin",
       .binary = true,
       .write_line = write_elrec_line,
       .write_file_header = write_elrec_file_header,
       .refusal = elrec_refusal},
      {.code = Code::AsegGdf,
       .name = "ASEG GDF",
       .extension = "dat",
       .all_lines_ending = "_all.dat",
       .asks_all_lines_name = false,
       .null_text = kNumberNullText,
       .definition_file = true,
       .write_line = write_column_text_line,
       .write_definition = write_gdf_definition},
      {.code = Code::E3dCsem,
       .name = "E3D CSEM",
       .extension = "dat",
       .all_lines_ending = "_all.dat",
       .own_file_set = true,
       .write_line = write_e3d_csem_line,
       .open_line_files = open_CSEM_files,
       .close_line_files = close_e3d_line_files,
       .refusal = e3d_refusal},
      {.code = Code::AsegEsf,
       .name = "ASEG ESF",
       .extension = "esf",
       .all_lines_ending = "_all.esf",
       .asks_all_lines_name = false,
       .null_text = kNumberNullText,
       .write_line = write_column_text_line},
  };
  t.tem_lines = write_tem_line;
  t.rip_lines = write_rip_line;
  return t;
}

}  // namespace

const ExchangeWriterTable& exchange_writer_table() {
  static const ExchangeWriterTable table = build_table();
  return table;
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

std::string missing_exchange_writer(const ExchangeWriterTable& table, const ExchangeFormat& format,
                                    int32_t survey_type) {
  const std::string name(format.name);
  if (survey_type == db::SurveyType::Tem) {
    if (!table.tem_lines) return "TEM text files";
  } else if (survey_type == db::SurveyType::Rip) {
    if (!table.rip_lines) return "RIP station lines";
  } else if (!format.write_line) {
    return name + " files";
  }
  if (format.binary && !format.write_file_header) return name + " file headers";
  if (format.definition_file && !format.write_definition) return name + " definition files";
  if (format.own_file_set && survey_type != db::SurveyType::Tem &&
      (!format.open_line_files || !format.close_line_files))
    return name + " file sets";
  return {};
}

std::string exchange_format_refusal(const ExchangeFormat& format, int32_t survey_type,
                                    int32_t window_count) {
  if (survey_type == db::SurveyType::Tem || !format.refusal) return {};
  return format.refusal(survey_type, window_count);
}

}  // namespace orvex::output
