#include "export/twod/res2d/res2d_export.h"

#include "export/twod/twod_export_frame.h"
#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_options.h"
#include "export/output_writer_hooks.h"
#include "export/selection/output_geometry_helpers.h"
#include "export/selection/output_selection_state.h"
#include "export/twod/electrode_nodes.h"
#include "export/twod/line_collection.h"
#include "export/twod/res2d/res2d_batch_files.h"
#include "export/twod/res2d/res2d_data_file.h"

#include "db/readings/survey_types.h"
#include "dbmaint/locations/location_state.h"
#include "paths/path_names.h"

#include <optional>
#include <vector>

namespace orvex::output {

extern const OutputWriter res2dinv_writer;

namespace {

bool lines_differ(int32_t survey_type, const LinePair& pair) {
  using db::SurveyType;
  return (survey_type == SurveyType::PoleDipole || survey_type == SurveyType::GradientArray ||
          survey_type == SurveyType::DipolePole) &&
         pair.tx_line_number != pair.rx_line_number;
}

void end_res2d_run(TwoDRunContext& run) {
  const OutputOptions& o = run.options;
  if (o.res2d_batch != 0 && !run.res2d_batch.empty())
    write_res2d_batch_files(run.output_folder, run.res2d_batch, o.res2d_parameter_file);
}

}  // namespace

std::string res2d_data_file_name(const std::string& base_file_name, const OutputOptions& o) {
  return output_file_name(base_file_name, "dat", o.output_emc == 1);
}

void write_res2d_pair(TwoDPairContext& p) {
  const SelectionChoices& choices = p.run->choices;
  const OutputOptions& o = p.run->options;
  TwoDLineState& line = p.run->line;
  Res2dPair pair;
  pair.crosshole = line.downhole_electrodes_in_use;
  pair.lines_differ =
      !pair.crosshole && lines_differ(choices.condition.current_survey_type, p.pair);
  pair.tx_line_number = p.pair.tx_line_number;
  pair.survey_type = choices.condition.current_survey_type;
  pair.resistivity_only = choices.resistivity_only;
  pair.rx_line_number = p.pair.rx_line_number;
  pair.ignore_fixed_electrodes = choices.ignore_fixed_electrodes != 0;
  pair.cell_split = p.run->window_choices.cell_split;

  const std::string name = res2d_data_file_name(p.base_file_name, o);
  std::optional<std::filesystem::path> definitions;
  if (!p.all_lines) {
    // One line: its folder is the output folder.
    const std::optional<std::filesystem::path> chosen = ask_output_folder_file(p.folder, name);
    std::vector<std::filesystem::path> stale;
    if (chosen)
      if (const auto definition = stale_definition_of(*chosen)) stale.push_back(*definition);
    if (!chosen || !confirm_replacing_files(p.folder, {*chosen}, stale)) {
      p.stop_run = true;
      return;
    }
    pair.data_file = *chosen;
    p.run->replaced_data_files.push_back(*chosen);
  } else {
    pair.data_file = p.folder / name;
    // The definitions go beside the data file, never into whatever folder is current.
    definitions =
        p.folder / (kestrine::paths::file_base_name(pair.data_file.string()) + "_output.inp");
  }
  const std::filesystem::path topo = p.folder / (p.base_file_name + "_topo.dat");
  const std::filesystem::path stations = p.folder / (p.base_file_name + ".stn");

  OutputSelectionState& records = p.run->selection;
  collect_line_readings(records, line, *p.readings, p.pair.tx_line, p.pair.rx_line,
                        p.pair.rx_line_number, choices, o, res2d_collection);
  if (!line_has_data(records, line, choices.resistivity_only) ||
      (pair.crosshole && dbmaint::location_state().drillholes.UsedHoleCount < 2)) {
    // An older file of the pair must not pass for this run's; it goes once the run has
    // finished, so a failure later in the run keeps it.
    for (const std::filesystem::path& older : {pair.data_file, topo, stations})
      p.folders->drop_at_finish(older);
    if (definitions) p.folders->drop_at_finish(*definitions);
    if (pair.crosshole && line.res_record_count + line.ip_record_count > 0) {
      count_passed_rows(p.run->left_out, line, records);
      p.run->left_out.left_out(LeftOutItems::Data, "between fewer than two listed drillholes",
                               records.output_reading_count);
    } else {
      count_dropped_pair(p.run->left_out, records, line, choices.resistivity_only, o,
                         res2dinv_writer.file_values, res2d_collection);
    }
    return;
  }
  average_line_records(records, line, o, res2d_collection);
  count_pair_left_out(p.run->left_out, records, line, choices.resistivity_only, o,
                      res2dinv_writer.file_values);
  build_electrode_nodes(records, p.run->geometry, o);
  build_sorted_electrode_list(records, 0);

  if (definitions)
    p.run->helpers.save_inversion_parameters(definitions->string(),
                                             p.run->window_choices.definition_values);
  if (!output_electrode_topo(records, p.run->geometry, o, topo)) p.folders->drop_at_finish(topo);
  if (records.sorted_electrodes.count <= 0 ||
      !output_electrode_station_file(records, p.run->geometry, 0, p.folder, p.base_file_name,
                                     p.pair.rx_file_form))
    p.folders->drop_at_finish(stations);
  write_res2d_data_file(records, line, pair, p.run->res2d_electrodes_per_datum, choices, o,
                        p.run->helpers.now());
  p.wrote = true;
  if (o.res2d_batch != 0)
    p.run->res2d_batch.push_back(
        res2d_batch_entry(pair.data_file, p.pair.rx_file_form, p.pair.rx_line_number,
                          output_record(records, line.output_order.at(1))));
}

TwoDWriterBody res2d_writer_body() {
  TwoDWriterBody body;
  body.write_pair = write_res2d_pair;
  body.end_run = end_res2d_run;
  // The exchange formats' line files take the same names.
  body.shared_data_file_name = res2d_data_file_name;
  return body;
}

// ---- The record of the format ----------------------------------------------------------

namespace {
OutputStatus write_res2dinv(const OutputWriter& /*writer*/, const OutputRequest& request) {
  return output_res2d(request);
}
}  // namespace

extern const OutputWriter res2dinv_writer{
    .code = OutputFormatCode::Res2dinv,
    .name = "Brask Res2dInv",
    .filter = kDataFilesFilter,
    .extension = "dat",
    .options = {OutputOption::LineEntry, OutputOption::InversionErrors, OutputOption::Rounding,
                OutputOption::CellSplit, OutputOption::Res2dinvOptions,
                OutputOption::CrossholeInversion, OutputOption::SwapElectrodes},
    .write = write_res2dinv,
    .all_lines_refusal =
        "You can only export All Lines for res2dInv data output when outputting to a directory",
    .secondary_caption = "Output Resistance",
    // A datum's resistivity and IP share its line; a missing IP is written as missing.
    .file_values = FileValues::ResistivityWithIp};

}  // namespace orvex::output
