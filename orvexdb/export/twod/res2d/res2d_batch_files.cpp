#include "export/twod/res2d/res2d_batch_files.h"

#include "base/pattern_format.h"
#include "export/output_file.h"
#include "export/output_numbers.h"
#include "export/twod/batch_command_names.h"

#include "db/readings/survey_types.h"

#include <cctype>

namespace orvex::output {

namespace {

using kestrine::base::one_decimal;

}  // namespace

Res2dBatchEntry res2d_batch_entry(const std::filesystem::path& data_file,
                                  std::string_view rx_file_form, double rx_line_number,
                                  const OutputReadingRecord& r) {
  using db::SurveyType;
  Res2dBatchEntry e;
  e.path = data_file.string();
  const char last =
      rx_file_form.empty()
          ? '\0'
          : static_cast<char>(std::toupper(static_cast<unsigned char>(rx_file_form.back())));
  e.direction = last == 'N' || last == 'S' ? 0 : 1;
  e.line_number = rx_line_number;
  const double receiver_first = r.P1 >= r.P2 ? r.P2 : r.P1;
  if (r.SurveyType == SurveyType::PolePole || r.SurveyType == SurveyType::Mmr)
    e.first_position = r.C1 >= r.P1 ? r.P1 : r.C1;
  else if (r.SurveyType == SurveyType::PoleDipole)
    e.first_position = r.C1 >= r.P1 ? receiver_first : r.C1;
  else
    e.first_position = r.C1 >= r.P1 ? receiver_first : (r.C1 >= r.C2 ? r.C2 : r.C1);
  return e;
}

void write_res2d_batch_files(const std::filesystem::path& output_folder,
                             const std::vector<Res2dBatchEntry>& files,
                             const std::string& parameter_file) {
  const std::string count = std::to_string(files.size());
  {
    OutputFile batch(output_folder / "res2d_batch.bat");
    batch.write_line("res2dinv " + batch_file_argument((output_folder / "res2d.bth").string()));
    batch.finish();
  }
  {
    OutputFile work(output_folder / "res2d.bth");
    work.write_line(count);
    work.write_line("INVERSION PARAMETERS FILES USED");
    for (std::size_t i = 0; i < files.size(); ++i) {
      const std::string& path = files[i].path;
      work.write_line("DATA FILE " + std::to_string(i + 1));
      work.write_line(path);
      work.write_line(path.substr(0, path.size() >= 3 ? path.size() - 3 : 0) + "inv");
      work.write_line(parameter_file);
    }
    work.finish();
  }
  OutputFile collate(output_folder / "collate_2d_3d.txt");
  collate.write_line(
      "Conversion of several data files in RES2DINV format to one file in RES3DINV format");
  collate.write_line("Number of files to collate");
  collate.write_line(count);
  for (std::size_t i = 0; i < files.size(); ++i) {
    const Res2dBatchEntry& e = files[i];
    collate.write_line("File " + std::to_string(i + 1) + " parameters");
    collate.write_line("Name of data file in RES2DINV format");
    collate.write_line(e.path);
    collate.write_line("X and Y location of first electrode along this line");
    collate.write_line(e.direction == 1
                           ? one_decimal(e.first_position) + " , " + one_decimal(e.line_number)
                           : one_decimal(e.line_number) + " , " + one_decimal(e.first_position));
    collate.write_line("Line direction (0=X,1=Y)");
    collate.write_line(e.direction == 1 ? "0" : "1");
    collate.write_line("Line sign (0=positive,1=negative)");
    collate.write_line("0");
  }
  collate.write_line("Name of Output file in RES3DINV format");
  collate.write_line((output_folder / "res3d.dat").string());
  collate.write_line("End of file");
  collate.finish();
}

}  // namespace orvex::output
