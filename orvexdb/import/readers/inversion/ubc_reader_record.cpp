#include "import/readers/inversion/ubc_readers.h"

namespace orvex::import {

ReaderRecord ubc_data_reader_record() {
  return {
      .code = "ubc-data",
      .name = "UBC observed or predicted data",
      .file_filter = "OBS Files (*.obs)|*.obs|PRE Files (*.pre)|*.pre",
      .filter_dialog = FilterDialog::InversionCommands,
      // Every code from 100 to 199 but the two inversion results.
      .file_types =
          {{kFileTypeUbc2dObserved, kFileTypeUbc2dObserved, InputOpening::Text, "IP2D OBS File"},
           {kFileTypeUbc2dPredicted, kFileTypeUbc2dPredicted, InputOpening::Text, "IP2D PRE File"},
           {102, 102, InputOpening::Text, "Geosoft File"},
           {kFileTypeUbc3dObserved, kFileTypeUbc3dObserved, InputOpening::Text, "IP3D OBS File"},
           {kFileTypeUbc3dPredicted, kFileTypeUbc3dPredicted, InputOpening::Text, "IP3D PRE File"},
           {105, 105, InputOpening::Text, "Geosoft File"},
           {108, 199, InputOpening::Text, "Geosoft File"}},
      .extensions = {},
      .identify = {},
      .read = import_ubc_predicted_data,
  };
}

}  // namespace orvex::import
