// Any file as the MapInfo projection file of the user's data folder ("mapinfow.prj" or,
// by the first byte, "mapinfow.csv"): the coordinate systems set up from it as the
// viewer sets them up, then the "Projection Definitions" dialog opened and walked as a
// user clicks through it (the first groups, their first systems, each one's clause).
#include "projection_fuzz.h"

#include "qelgrid/projections/mapinfo/coordinate_system_initialisation.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_dialog.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  namespace p = qelgrid::projections;
  const kestrine::fuzz::Choice c = kestrine::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  qelgrid::fuzz::start_input();
  qelgrid::fuzz::write_data_file(c.pick % 2 == 0 ? "mapinfow.prj" : "mapinfow.csv", c.data, c.size);
  p::initialise_coordinate_systems();
  p::MapInfoProjectionDialog dialog;
  dialog.open();
  const int32_t groups = static_cast<int32_t>(dialog.view().groups.size());
  for (int32_t g = 0; g < std::min(groups, 6); ++g) {
    dialog.choose_group(g);
    const int32_t systems = static_cast<int32_t>(dialog.view().systems.size());
    for (int32_t s = 0; s < std::min(systems, 4); ++s) {
      dialog.choose_system(s);
      dialog.set_mapinfo_projection_string();
    }
  }
  return 0;
}
