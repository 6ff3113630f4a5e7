// Any file as the EPSG definitions file in the user's data folder: loaded as the viewer's
// commands load it when they need the tables, then the "EPSG Codes" dialog opened on the
// tables and walked as a user clicks through it (every datum group, the systems of the
// first groups, their MapInfo clause and datum transforms), since the positions the file
// holds are only followed there.
#include "projection_fuzz.h"

#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_store.h"
#include "qelgrid/projections/projection_data_files.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace p = qelgrid::projections;
  qelgrid::fuzz::start_input();
  qelgrid::fuzz::write_data_file(p::kEpsgDefinitionsFileName, data, size);
  if (!p::load_epsg_definitions_when_needed(qelgrid::fuzz::user_data_folder())) return 0;
  p::EpsgCodesDialog dialog({}, qelgrid::fuzz::program_data_folder(),
                            qelgrid::fuzz::user_data_folder());
  dialog.open();
  const int32_t groups = static_cast<int32_t>(dialog.view().groups.size());
  for (int32_t g = 0; g < std::min(groups, 8); ++g) {
    dialog.choose_group(g);
    const int32_t systems = static_cast<int32_t>(dialog.view().systems.size());
    for (int32_t s = 0; s < std::min(systems, 4); ++s) {
      dialog.choose_system(s);
      dialog.show_mapinfo();
      dialog.view_datum_transforms();
    }
  }
  dialog.view().lookup_epsg_code = "27700";
  dialog.find_code();
  return 0;
}
