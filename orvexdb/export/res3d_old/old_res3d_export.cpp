#include "export/res3d_old/old_res3d_export.h"
#include "export/output_run_stage.h"

#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_progress.h"
#include "export/output_options.h"
#include "export/res3d/res3d_export.h"
#include "export/res3d/res3d_export_scope.h"
#include "export/res3d/res3d_export_state.h"
#include "export/res3d/res3d_topography.h"
#include "export/output_left_out.h"
#include "export/res3d_old/old_res3d_error_write_back.h"
#include "export/res3d_old/old_res3d_reading_table.h"
#include "export/res3d_old/old_res3d_selection.h"
#include "export/res3d_old/old_res3d_writer.h"

#include "base/paths.h"
#include "paths/path_names.h"
#include "prompt/prompt.h"

#include <optional>
#include <system_error>

namespace orvex::output {

namespace {

namespace fs = std::filesystem;

OutputStatus write_old_res3dinv(const OutputRequest& request) {
  const SelectionChoices choices = res3d_selection_choices(request);
  OldRes3dRun run;
  run.res3d.options = request.options;
  if (select_old_res3d_readings(run, choices) == OldRes3dSelection::Ended)
    return OutputStatus::Stopped;
  prepare_res3d_run(run.res3d, choices, run.drillholes_loaded);

  const OutputOptions& o = run.res3d.options;
  const bool vector = o.res3d_vector_data != 0;
  const int32_t data_count =
      vector ? pair_old_res3d_vector_readings(run) : run.table.resistivity_count;
  if (data_count == 0) {
    kestrine::prompt::message_box("There is no valid data satisfying your selection criteria");
    return OutputStatus::Stopped;
  }
  build_old_res3d_mesh_nodes(run);

  const std::optional<std::string> answer = kestrine::prompt::input_box(
      "Enter the name for the output file", "Output File Name", "*.dat");
  if (!answer || answer->empty()) return OutputStatus::Stopped;
  const fs::path& folder = request.output_folder;
  if (const std::string refusal = old_res3d_file_name_refusal(*answer, folder); !refusal.empty()) {
    kestrine::prompt::message_box(refusal);
    return OutputStatus::Stopped;
  }

  OutputProgress busy;
  const fs::path target = folder / *answer;
  // The older file of the name is replaced without a question, but only by a whole new
  // one: the file is put in place when it is finished.
  Res3dExportScope scope(o);
  OutputFile file(target);
  file.write_line(res3d_title_line(request.helpers.now(), o));
  write_old_res3d_header_and_mesh(file, run, data_count);
  write_old_res3d_data(file, run);
  const bool topography = run.res3d.nodes.elevations.count > 1 && o.res3d_trapezoidal_mesh == 0 &&
                          !run.drillholes_loaded;
  const fs::path topo_path = res3d_topography_path(target);
  if (topography) write_res3d_topography(topo_path, file, run.res3d, 1, 1);
  finish_res3d_data_file(file, topography ? &topo_path : nullptr);
  scope.finish();
  // The readings' missing errors are stored only for a file that is complete.
  const int32_t stored_errors =
      write_back_old_res3d_errors(run.table, o.errors.ignore_database_errors != 0);
  show_output_end_message(completion_message("Processing complete", folder) + run.left_out.text() +
                          stored_default_errors_text(stored_errors));
  return OutputStatus::Written;
}

}  // namespace

std::string old_res3d_file_name_refusal(std::string_view answer, const fs::path& folder) {
  const bool plain = kestrine::base::file_name_component(answer).has_value() &&
                     answer.find_first_of("*?") == std::string_view::npos;
  if (!plain)
    return "The file name \"" + std::string(answer) +
           "\" is not valid: give one file name, without a folder, \"..\" or the wildcards * and ?";
  return open_database_refusal((folder / answer).string());
}

OutputStatus output_res3dinv_old(const OutputRequest& request) {
  return reported_res3d_run("An error occurred while exporting the data: ",
                            [&request] { return write_old_res3dinv(request); });
}

}  // namespace orvex::output
