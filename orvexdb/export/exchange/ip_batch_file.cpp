#include "export/exchange/ip_batch_file.h"

#include "export/output_file.h"
#include "export/output_numbers.h"

#include "db/readings/survey_types.h"
#include "util/numbers/print_numbers.h"
#include "util/runtime/program_version.h"

namespace orvex::output {

namespace {

using db::SurveyType;

std::string sense_caption(const IPBatchLine& line) {
  if (!line.sense_chosen) return {};
  switch (line.sense_data) {
    case 1:
      return "Current Electrode to Left";
    case -1:
      return "Current Electrode to Right";
    case 0:
      return "Tx and Rx Electrodes overlap";
    default:
      return {};
  }
}

// Numbers as the print statement writes them: " 1 ", and two of them back to back.
std::string printed(double a) { return util::print_number_field(a); }
std::string printed(double a, double b) { return printed(a) + printed(b); }

}  // namespace

IPBatchRecord ip_batch_record(const IPBatchLine& line) {
  const int32_t type = line.survey_type;
  const bool offset = line.Rxch != line.Txch;
  IPBatchRecord r;
  r.data_file = line.data_file;
  r.array_caption = line.array_type_text;
  if (offset && (type == SurveyType::DipoleDipole || type == SurveyType::PoleDipole ||
                 type == SurveyType::DipolePole))
    r.array_caption = "Offset " + r.array_caption;
  r.sense_caption = sense_caption(line);
  const std::string spacing = number_text(line.line_dipole, "0") + "m";
  if (type == SurveyType::DipoleDipole || type == SurveyType::DipolePole) {
    r.spacing_flag = 1;
    r.first_spacing_caption = spacing;
  }
  r.spacing_caption = spacing;
  if (type == SurveyType::PoleDipole) {
    const std::string c2 = number_text(line.first_c2, "0");
    r.remote_caption = !line.TxLine.empty() && line.TxLine.back() == 'E'
                           ? line.Txch + "," + c2 + "N"
                           : c2 + "E," + line.Txch;
  }
  r.version_caption = "Orvexdb V" + std::to_string(util::program_version.major) + "." +
                      number_text(util::program_version.minor, "00");
  r.line_caption = line.Rxch;
  if (offset) {
    r.tx_line_caption = "Tx Line " + line.Txch;
    if (!r.sense_caption.empty()) r.tx_line_caption += " " + r.sense_caption;
  }
  return r;
}

void write_ip_batch_file(const std::filesystem::path& path, const IPBatchList& list) {
  OutputFile f(path);
  f.write_line("[IP batch defintions] Version 4.55");
  f.write_line(printed(static_cast<double>(list.records.size())));
  for (const std::string& text : list.header_texts) f.write_line(text);
  f.write_line(printed(list.header_number));
  for (const IPBatchRecord& r : list.records) {
    f.write_line(r.data_file);
    f.write_line(printed(1, 1));
    f.write_line(printed(1, 0));
    f.write_line(r.array_caption);
    f.write_line(printed(1));
    f.write_line(r.sense_caption);
    f.write_line(printed(r.spacing_flag, 0));
    f.write_line(r.first_spacing_caption);
    f.write_line(printed(1, 0));
    f.write_line(r.spacing_caption);
    f.write_line(printed(1, 0));
    f.write_line(r.remote_caption);
    f.write_line(printed(1));
    f.write_line(printed(1));
    f.write_line(r.version_caption);
    f.write_line(printed(1));
    f.write_line();
    f.write_line(printed(1));
    f.write_line();
    f.write_line("[EOD]");
    f.write_line(printed(1));
    f.write_line(printed(1, 0));
    f.write_line(r.line_caption);
    f.write_line(printed(1));
    f.write_line(r.tx_line_caption);
    for (int i = 0; i < 3; ++i) {
      f.write_line(printed(1));
      f.write_line();
    }
    f.write_line(printed(1));
    for (int i = 0; i < 6; ++i) f.write_line();
  }
  f.finish();
}

}  // namespace orvex::output
