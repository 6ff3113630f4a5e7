// Any file as an elevation grid chosen in "Select elevation grid" (Import Data >
// "Topography Grid"): its header described as the dialog takes it, then "Import Grid"
// converts its cells through a working grid and stores them as a row of [Topography
// Grids]. The first byte picks the name's extension, by which the numerical library
// finds the grid's format where its content does not. The numerical library is bound as
// the program binds it at its start; each input finds the table empty. The work folder
// is never emptied here: it holds the open survey.
#include "reader_fuzz.h"

#include "support/qelmath_binding.h"

#include "db/survey_database.h"
#include "mainwin/topography/select_grid_dialog.h"

#include "dao/dao.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kestrine::testing::bind_qelmath_for_the_process();
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  try {
    orvex::db::survey_database().database.Execute("DELETE FROM [Topography Grids]");
  } catch (const std::exception&) {
    // Not made yet: the first grid stored makes it.
  }
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  static constexpr std::array<const char*, 6> names = {"topo.grd", "topo.gxf", "topo.asc",
                                                       "topo.tif", "topo.ers", "topo.hgt"};
  const std::string path = orvex::fuzz::write_input(names[c.pick % names.size()], c.data, c.size);
  orvex::mainwin::SelectGridDialog dialog;
  dialog.map_coordinates = (c.pick & 0x80) != 0;
  dialog.choose(path);
  dialog.import_grid();
  return 0;
}
