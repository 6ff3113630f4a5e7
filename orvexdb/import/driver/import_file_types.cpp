#include "import/driver/import_file_types.h"

#include "import/driver/reader_record.h"
#include "import/driver/reader_table.h"

namespace orvex::import {

FileTypeRoute file_type_route(int32_t code) {
  for (const bool gap : {false, true})
    for (const ReaderRecord& record : reader_table())
      for (const FileTypeBand& band : record.file_types)
        if (band.fills_gaps == gap && code >= band.first && code <= band.last)
          return {&record,          band.opening,     band.instrument,
                  band.names_lines, band.fixes_units, band.window};
  return {};
}

bool is_preset_inversion_type(int32_t code) { return kPresetInversionCodes.holds(code); }

bool is_inversion_program_type(int32_t code) { return kInversionProgramCodes.holds(code); }

}  // namespace orvex::import
