#include "export/twod/r2/r2_export.h"

#include "db/survey_database.h"
#include "export/twod/twod_export_frame.h"
#include "export/output_file.h"
#include "export/output_format_code.h"
#include "export/output_options.h"
#include "export/twod/line_collection.h"
#include "export/twod/line_pair_names.h"
#include "export/twod/r2/r2_files.h"
#include "export/twod/r2/r2_section.h"
#include "export/twod/r2/r2_section_grids.h"
#include "export/twod/r2/resimager2d_file.h"

#include <optional>
#include <string>

namespace orvex::output {

extern const OutputWriter ondrel_r2_writer, resistivity_imager_writer;

void write_r2_pass(TwoDPairContext& p) {
  const OutputOptions& o = p.run->options;
  const int32_t code = o.format_code;
  const bool r2 = code == code_number(OutputFormatCode::OndrelR2);
  if (!r2 && code != code_number(OutputFormatCode::ResistivityImager2d))
    throw OutputError("The R2 writer cannot write output format " + std::to_string(code));
  TwoDRunContext& run = *p.run;
  collect_line_readings(run.selection, run.line, *p.readings, p.pair.tx_line, p.pair.rx_line,
                        p.pair.rx_line_number, run.choices, o, r2_collection);
  const std::optional<R2Section> section =
      plan_r2_section(run.selection, run.line, run.geometry, run.choices.resistivity_only, o);
  // What the files leave out or write as missing is the format's record's to say.
  const FileValues values = (r2 ? ondrel_r2_writer : resistivity_imager_writer).file_values;
  const bool resistivity_only = run.choices.resistivity_only;
  if (section)
    count_pair_left_out(run.left_out, run.selection, run.line, resistivity_only, o, values);
  else if (!line_has_data(run.selection, run.line, resistivity_only))
    count_dropped_pair(run.left_out, run.selection, run.line, resistivity_only, o, values,
                       r2_collection);
  else
    count_passed_rows(run.left_out, run.line, run.selection);
  // A pass without a record to write writes no file at all.
  if (!section || section->written.empty()) return;
  const std::filesystem::path folder =
      p.folders->line_folder(p.folder, section->file_name, o.line_folders == 1);
  if (r2) {
    write_r2_input(run.geometry, folder, *section, run.window_choices.initial_resistivity,
                   run.choices, run.helpers.now());
    write_r2_protocol(run.selection, folder, *section);
  } else {
    write_resimager2d_data(run.selection, folder, *section, o.elevation_rounding, run.choices,
                           run.helpers.now());
  }
  p.wrote = true;
  // The section grid files go beside the data files, in a folder that exists.
  write_r2_section_grids(folder, *section);
}

TwoDWriterBody r2_writer_body() {
  TwoDWriterBody body;
  body.write_pair = write_r2_pass;
  return body;
}

// ---- The records of the formats -------------------------------------------------------

namespace {

OutputStatus write_ondrel_format(const OutputWriter& /*writer*/, const OutputRequest& request) {
  return output_ondrel(request);
}

constexpr std::string_view kOndrelMapRefusal =
    "You can only export Local coordinates to Ondrel 2D/ResistivityImager2D";
constexpr std::string_view kOndrelAllLinesRefusal =
    "You can only export All Lines for Ondrel 2D data output when outputting to a directory";

// The writer sets up a crosshole section whatever the window shows, and only the collars
// place one: without them no pass could be written.
std::string_view refuse_surface_survey() {
  return db::survey_database().drillhole_collars.open ? std::string_view{} : kR2NeedsCollars;
}

}  // namespace

// The window shows "Lateral Weighting" for both formats, and "Mesh definitions" for
// ResistivityImager2D too, although the writer reads neither.
extern const OutputWriter ondrel_r2_writer{
    .code = OutputFormatCode::OndrelR2,
    .name = "Ondrel R2 inversion",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::InversionErrors, OutputOption::NullChi, OutputOption::MeshDefinitions,
                OutputOption::Rounding, OutputOption::CellSplit, OutputOption::CrossholeInversion,
                OutputOption::SwapElectrodes},
    .write = write_ondrel_format,
    .map_coordinates_refusal = kOndrelMapRefusal,
    .all_lines_refusal = kOndrelAllLinesRefusal,
    .survey_refusal = refuse_surface_survey,
    .shown_only = {OutputOption::LateralWeighting},
    // Its files carry no IP.
    .file_values = FileValues::Resistivity};

extern const OutputWriter resistivity_imager_writer{
    .code = OutputFormatCode::ResistivityImager2d,
    .name = "ResistivityImager2D",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType,
                OutputOption::InversionErrors, OutputOption::NullChi, OutputOption::Rounding,
                OutputOption::CellSplit, OutputOption::CrossholeInversion,
                OutputOption::SwapElectrodes},
    .write = write_ondrel_format,
    .map_coordinates_refusal = kOndrelMapRefusal,
    .all_lines_refusal = kOndrelAllLinesRefusal,
    .survey_refusal = refuse_surface_survey,
    .shown_only = {OutputOption::MeshDefinitions, OutputOption::LateralWeighting},
    // A missing IP is written as missing beside the resistivity.
    .file_values = FileValues::ResistivityWithIp};

}  // namespace orvex::output
