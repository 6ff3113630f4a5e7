#include "export/ubc3d/dcip3d/dcip3d_old_export.h"

#include "export/ubc3d/dcip3d/dcip3d_export.h"
#include "export/ubc3d/dcip3d/dcip3d_old_selection.h"

#include "errors/error_report.h"
#include "util/util_state.h"

#include <exception>

namespace orvex::output {

OutputStatus output_dcip3d_old(const OutputRequest& request) {
  // The selection and the write-back yield to window events; no second press may start
  // on the shared records meanwhile.
  const util::ProgramBusyScope busy;
  const SelectionChoices choices = dcip3d_selection_choices(request);
  try {
    Dcip3dRun run;
    run.options = request.options;
    SelectionResult selection;
    if (!select_old_dcip3d_readings(run.selection, choices, run.options, selection))
      return OutputStatus::Stopped;
    return write_dcip3d_file_set(request, run, choices, selection);
  } catch (const std::exception& e) {
    kestrine::errors::show_error("An error occurred while exporting the data: ", e);
    return OutputStatus::Failed;
  }
}

}  // namespace orvex::output
