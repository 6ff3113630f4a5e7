// A station-location file through "Import Data Locations" over an open survey database:
// the dialog loaded, the file chosen and previewed with its column names ("View Data
// File"), then "Scan Data File". The first byte sets what the user would set in the
// dialog: the import style (by line and station, or by position), whether the X and Y
// are map coordinates, Geosoft line labels, the line of column names (0 to 3) and the
// first data line (1 to 4).
#include "reader_fuzz.h"

#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "import/locations/location_import_dialog.h"
#include "import/locations/location_import_run.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace orvex::import;
  const orvex::fuzz::Choice c = orvex::fuzz::split_choice(data, size);
  if (c.data == nullptr) return 0;
  orvex::fuzz::start_input();
  orvex::fuzz::open_survey();
  orvex::dbmaint::reset_location_state();
  orvex::dbmaint::reset_station_list();
  const std::string path = orvex::fuzz::write_input("points.dat", c.data, c.size);
  LocationImportDialog dialog;
  dialog.load();
  dialog.location_file_name = dialog.data_locations_box = path;
  dialog.select_style((c.pick & 1) != 0 ? kStylePositionsOnly : kStyleLineStation);
  dialog.display_topography = (c.pick & 2) != 0;
  dialog.geosoft_line = (c.pick & 4) != 0;
  dialog.nhead_box = std::to_string(1 + ((c.pick >> 5) & 3));
  dialog.change_name_line(std::to_string((c.pick >> 3) & 3));
  dialog.load_text_file();
  LocationImportRun(dialog).run(LocationImportRun::kScan);
  return 0;
}
