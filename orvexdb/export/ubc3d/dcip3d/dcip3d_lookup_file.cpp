#include "export/ubc3d/dcip3d/dcip3d_lookup_file.h"

#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "export/output_file.h"
#include "export/output_progress.h"
#include "export/ubc3d/dcip3d/dcip3d_fields.h"

#include <string_view>

namespace orvex::output {

namespace {

constexpr std::string_view kLookupHeader =
    "      TxLine      RxLine     Tx2Line     Rx2Line          C1          C2          P1          "
    "P2";

}  // namespace

void write_dcip3d_lookup_file(const std::filesystem::path& path, const std::string& chlkup,
                              bool depth_mode) {
  OutputFile file(path);
  OutputProgress progress;
  file.write_line(std::string(kLookupHeader) + chlkup);
  kestrine::dao::Recordset rs =
      db::open_kept(db::survey_database().database,
                    "SELECT * FROM [UBC3D Locations Table] ORDER BY TxLine,RxLine");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const auto text = [&rs](const char* name) { return rs.Fields(name).value().as_text(); };
    const auto number = [&rs](const std::string& name) {
      return dcip3d_coordinate_field(rs.Fields(name).value().as_double());
    };
    // A long name is cut to its column; a long number is kept whole (dcip3d_fields.h).
    std::string line = dcip3d_name_field(text("TxLine")) + dcip3d_name_field(text("RxLine")) +
                       dcip3d_name_field(text("Tx2Line")) + dcip3d_name_field(text("Rx2Line"));
    for (const char* station : {"C1", "C2", "P1", "P2"}) line += number(station);
    for (const char* electrode : {"C1", "C2", "P1", "P2"})
      for (const char* axis : {"X", "Y", "Z"}) {
        if (*axis == 'Z' && !depth_mode) continue;
        line += number(std::string(electrode) + axis);
      }
    file.write_line(line);
    progress.reading_written();
  }
  rs.Close();
  file.finish();
}

}  // namespace orvex::output
