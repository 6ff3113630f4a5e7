// The scratch files of the spline gridding: unnamed work files in the temporary folder,
// as the minimum-curvature gridding makes them.
#include "numerics/min_curvature/min_curvature.h"
#include "numerics/spline_grid/spline_grid.h"

namespace qel::spline {

bool open_scratch_file(ByteFile& file) { return minc::open_scratch(file); }

}  // namespace qel::spline
