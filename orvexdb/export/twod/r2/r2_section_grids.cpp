#include "export/twod/r2/r2_section_grids.h"

#include "export/output_file.h"
#include "export/twod/section_geometry.h"

#include "dbmaint/locations/location_state.h"
#include "util/math/angles.h"

#include <stdexcept>
#include <string>

namespace orvex::output {

void write_r2_section_grids(const std::filesystem::path& folder, const R2Section& s) {
  dbmaint::DrillholeList& list = dbmaint::location_state().drillholes;
  const dbmaint::Drillhole& first = list.hole(s.first_hole);
  const dbmaint::Drillhole& second = list.hole(s.second_hole);
  double azimuth = 0;
  try {
    util::segment_azimuth(first.X, first.Y, second.X, second.Y, azimuth);
  } catch (const std::domain_error&) {
    // The data files are complete; only the section has no direction to be placed by.
    throw OutputError("The collars of the drillholes " + s.first_name + " and " + s.second_name +
                      " lie at one position: the crosshole section has no direction");
  }
  LineSectionGeometry section;
  section.start_station = 0;
  section.end_station = static_cast<float>(s.hole_separation);
  section.origin_x = first.X;
  section.origin_y = first.Y;
  section.azimuth = static_cast<float>(azimuth);
  // Top and reference level at the collars, the bottom at the deepest electrode.
  section.reference_elevation = 0;
  section.bottom = -s.deepest;
  section.top = 0;
  section.station_file.clear();

  struct Grid {
    const char* title;
    const char* suffix;
  };
  for (const Grid& grid : {Grid{"Inverted resistivity for ", "_Res"},
                           Grid{"Inverted log resistivity for ", "_LogRes"}}) {
    const std::string base = s.file_name + grid.suffix;
    set_line_section(section);
    write_section_grid((folder / (base + ".sct")).string(), grid.title + s.name,
                       (folder / (base + ".grd")).string());
  }
}

}  // namespace orvex::output
