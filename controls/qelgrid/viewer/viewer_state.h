// One grid viewer's own state with its initial values (the stored properties are kept by
// ViewerProperties). The display, loading, overlay and histogram code of the control all
// work on this one record.
#pragma once

#include "qelgrid/viewer/histogram/colour_tables.h"
#include "qelgrid/viewer/cursor/coord_display_transform.h"
#include "qelgrid/viewer/cursor/cursor_state.h"
#include "qelgrid/viewer/display/grid_details.h"
#include "qelgrid/viewer/overlay/overlay_display_list.h"
#include "qelgrid/viewer/profile/profile_line.h"
#include "qelgrid/viewer/display/read_increment.h"
#include "qelgrid/viewer/display/shading_tables.h"
#include "qelgrid/viewer/viewer_types.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qelgrid::viewer {

inline constexpr int histogram_size = 4096;

// xmin, xmax, ymin, ymax.
using DisplayLimits = std::array<double, 4>;

struct GridViewerState {
  std::string gridfile;
  GridIntegerHeader IHDR{};
  GridRealHeader DHDR{};
  int32_t header_status = 0;
  bool is_picture = false;
  int32_t read_increment = 0;
  bool grid_loaded = false;
  std::string work_grid_file;
  std::string bitmap_file;
  // The sun-shading derivative of the work grid, one of the viewer's temporary files, and
  // what it was made from: it is reused only for the same source, modification time,
  // read increment and size.
  std::string shading_file;
  ShadingKey shading_key;
  std::string output_grid_name;
  GridDetailsText details;
  std::vector<int32_t> histogram_counts = std::vector<int32_t>(histogram_size, 0);
  std::vector<int32_t> cumulative_histogram = std::vector<int32_t>(histogram_size, 0);
  float histogram_bin_width = 0;
  // The histogram panel changed the histogram: its Done draws the grid again.
  bool histogram_changed = false;
  // The histogram file last saved or read.
  std::string last_histogram_file;
  ColourSources colours;
  kestrine::qelmath::ColourTable user_colour_table;
  float sun_azimuth = 90;
  float sun_inclination = 45;
  float sun_contrast = 1;
  ShadingTables shading = make_shading_tables();
  double zoom_scale = 1.0;
  CoordDisplayTransform coord_display_transform;
  DisplayLimits display_window{};
  // As given by SetDisplayLimits: xmin, xmax, dx, ymin, ymax, dy. Nothing reads them.
  std::array<double, 6> display_limits{};
  // The number format of coordinates in the profile read-outs.
  std::string coordinate_format = "0.000";
  // The whole grid widened to the picture's aspect.
  DisplayLimits full_view_window{};
  // Grid units per picture pixel, one value for both axes.
  double units_per_pixel = 0;
  double view_centre_x = 0, view_centre_y = 0;
  // The picture's size at the last layout, and the size of every off-screen buffer.
  int32_t picture_width_px = 0, picture_height_px = 0;
  float picture_aspect = 0;
  // A profile line's graph is shown; which end of it is being dragged (0 none).
  bool profile_shown = false;
  int32_t profile_drag_end = 0;
  // The rubber band and the profile line in picture pixels; -99999 in an x entry marks
  // an unset point.
  int32_t rubber_band_kind = 0;
  std::array<double, 4> rubber_band{};
  std::array<double, 4> profile_line{};
  bool select_drag = false;
  bool line_in_progress = false;
  // A drag or drawn line in picture pixels (x1, x2, y1, y2: where it started, the last
  // pixel reached) and the same points in grid units; whether the drag has moved; the
  // width of the picture's not-XOR pen.
  std::array<float, 4> drag_box_px{};
  LineEnds drag_box_grid{};
  bool drag_moved = false;
  int32_t picture_pen_width = 1;
  // The profile line, the samples of its last profile and whether a position marker is
  // drawn in the profile strip.
  ProfileLine line;
  ProfileSamples profile_samples;
  bool profile_marker_shown = false;
  // The texts of the status bar's seven panels.
  std::array<std::string, 7> status_panels;
  // The rest of what the cursor modes keep between mouse events.
  CursorState cursor;
  std::array<double, 2> cursor_position{};
  float cursor_value = 0;
  enmCursorMode cursor_mode = CursorModeSelect;
  // Twips: the size for which the picture was laid out.
  int32_t recorded_width = 0;
  int32_t recorded_height = 0;
  bool clearing_viewer = false;
  bool action_in_progress = false;
  bool DoUpdates = true;
  std::string DxfFile;
  std::string ShapeFile;
  // The host's overlay graphics and the point of one of them that is selected.
  OverlayDisplayList overlay;
  OverlaySelection selection;
  std::string ColourMapFile;
};

}  // namespace qelgrid::viewer
