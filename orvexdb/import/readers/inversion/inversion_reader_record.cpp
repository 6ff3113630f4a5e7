#include "import/readers/inversion/inversion_readers.h"

namespace orvex::import {

ReaderRecord inversion_result_reader_record() {
  return {
      .code = "inversion-results",
      .name = "Res2dinv or Res3dinv inversion result",
      .file_filter = "Brask Inversion Files (*.inv)|*.inv",
      .filter_dialog = FilterDialog::InversionCommands,
      .file_types = {{kFileTypeRes2dinv, kFileTypeRes2dinv, InputOpening::Text, "RESINV2D File"},
                     {kFileTypeRes3dinv, kFileTypeRes3dinv, InputOpening::Text, "RESINV3D File"}},
      .extensions = {},
      .identify = {},
      .read = import_inversion_results,
  };
}

}  // namespace orvex::import
