#include "import/driver/import_file_types.h"

#include "import/driver/reader_record.h"
#include "import/driver/reader_table.h"

namespace orvex::import {

FileTypeRoute file_type_route(int32_t code) {
  for (const ReaderRecord& record : reader_table())
    for (const FileTypeBand& band : record.file_types)
      if (code >= band.first && code <= band.last)
        return {&record, band.opening, band.instrument, band.names_lines, band.fixes_units};
  return {};
}

bool is_preset_inversion_type(int32_t code) { return code >= 100 && code <= 107; }

}  // namespace orvex::import
