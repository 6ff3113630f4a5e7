// An electrode's station and local position from its line label and station, for the
// fields no column gives: an N or S line runs along X at Y = its number, an E or W line
// along Y at X = its number; without a letter the chosen line direction decides.
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/columns/geometry/column_geometry_steps.h"
#include "import/readers/columns/data/column_row_state.h"

#include "base/text.h"

namespace orvex::import {

void set_electrode_xy_from_line(int32_t base, const std::string& label, double& line_number,
                                double& station, double& x, double& y, double& map_x,
                                double& map_y) {
  const int32_t direction = import_options().import_line_direction;
  const char suffix = label.empty() ? '\0' : kestrine::base::ascii_upper(label.back());
  const bool letter_rules = direction == 0 || direction == 1;
  const bool ns = letter_rules && (suffix == 'N' || suffix == 'S');
  const bool ew = letter_rules && (suffix == 'E' || suffix == 'W');
  const bool north_south_line = !ns && !ew && direction == 2;

  if (!code_mapped(base + 1)) {
    if (code_mapped(base + 2) && code_mapped(base + 3)) {
      if (ns)
        station = x;
      else if (ew || north_south_line)
        station = y;
    } else if (code_mapped(base + 2)) {
      station = x;
      y = line_number;
    } else if (!import_state().column_mapping.plotpoint_geometry) {
      station = y;
      x = line_number;
    }
  }
  if (!code_mapped(base + 2)) {
    if (ns)
      x = station;
    else if (ew || north_south_line)
      x = line_number;
    else
      x = station;
  }
  if (!code_mapped(base + 3)) {
    if (ns)
      y = line_number;
    else if (ew || north_south_line)
      y = station;
    else
      y = line_number;
  }
  if (!code_mapped(base + 5)) map_x = x;
  if (!code_mapped(base + 6)) map_y = y;
}

}  // namespace orvex::import
