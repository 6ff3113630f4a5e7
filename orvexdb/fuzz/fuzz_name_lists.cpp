// Any file as a name definition file (".nam") through the data definitions dialog's
// "Read Name List": the dialog opened on the columns of a names-only scan (the first
// byte gives the data type, low bit, and the column count, the rest), the file chosen
// in the open dialog, its entries applied to the definitions and the grid shown.
#include "reader_fuzz.h"

#include "support/fuzz_services.h"

#include "import/definitions/geosoft_definitions_dialog.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/mapping/user_column_definitions.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  import_options().import_data_type = 1 + (c.pick & 1);
  ColumnMapping& m = import_state().column_mapping;
  m.column_count = 1 + (c.pick >> 1) % 40;
  for (int32_t k = 1; k <= m.column_count; ++k) {
    m.column_names[static_cast<std::size_t>(k)] = "COL" + std::to_string(k);
    m.column_samples[static_cast<std::size_t>(k)] = std::to_string(k * 10);
  }
  seed_user_definitions();
  kestrine::fuzz::chosen_file_dialogs().chosen =
      orvex::fuzz::write_input("names.nam", c.data, c.size);
  GeosoftDefinitionsDialog dialog;
  dialog.read_name_list();
  return 0;
}
