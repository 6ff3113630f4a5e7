// "EPSG Codes" (Form_utility_define_EPSG_codes): the grid viewer's dialog for choosing a
// projected coordinate system of the EPSG definitions in memory, by datum group and
// system, or by EPSG code, PCS code or part of its name. It shows the system's area of
// use, ellipsoid, projection parameters and MapInfo text, copies the system into the
// user's projections, imports the EPSG dataset again and opens the datum transforms of
// the system (epsg_datum_transform_frames.h). The chosen code goes back through
// viewer_wide_settings().current_epsg_code and projection_dialog_state(). This class
// holds the boxes as texts and the commands; the form only shows them.
#pragma once

#include "qelgrid/projections/epsg_codes/epsg_datum_transform_frames.h"
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include "qelmath_calls/coordinate_system.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace qelgrid::projections {

// One item of the system list: the system's name and its position in projected_crss.
struct EpsgSystemItem {
  std::string name;
  int32_t system = 0;
  bool operator==(const EpsgSystemItem&) const = default;
};

struct EpsgCodesView {
  std::vector<std::string> groups;  // "Datum"
  int32_t group_index = -1;
  std::vector<EpsgSystemItem> systems;  // "Name"
  int32_t system_index = -1;
  bool system_selection_enabled = true;

  std::string epsg_code, pcs_code;
  std::string area_of_use, longitude_min, latitude_min, longitude_max, latitude_max;
  std::string ellipsoid, ellipsoid_code, semi_major_axis, semi_minor_axis, inverse_flattening;
  std::string method, method_code;  // the code box shows the system's EPSG datum code
  std::string false_easting, false_northing, scale_factor, units;
  std::string longitude_origin, latitude_origin, standard_parallel_1, standard_parallel_2;
  bool projection_supported = false;
  std::string fennick_projection;  // the user projection defining the same system
  std::string mapinfo_coordsys;
  bool add_projection_enabled = false;

  // The search boxes, as typed.
  std::string lookup_epsg_code, lookup_pcs_code, epsg_name;

  bool add_projection_frame_visible = false;
  int32_t height_twips = 8930;
};

class EpsgCodesDialog {
 public:
  // Sets the projection panel's QelCoordinateSystem property (the panel then shows
  // projection_dialog_state().current_coordinate_system).
  using PanelProperty = std::function<void()>;

  // `program_data_folder` is where the EPSG dataset is looked for, `user_data_folder`
  // where the definitions file is written.
  EpsgCodesDialog(PanelProperty panel, std::filesystem::path program_data_folder,
                  std::filesystem::path user_data_folder);

  // The load of the dialog: groups, the remembered group and system, and the search for
  // the caller's EPSG code.
  void open();

  void choose_group(int32_t item);
  void choose_system(int32_t item);

  void find_code();
  void find_pcs_code();
  void find_name();
  // Any edit of the name box: the next name search starts at the first system.
  void name_edited() { last_name_match_ = 0; }

  // "MapInfo".
  void show_mapinfo();

  // "Add this Projection to Preferences", "Add Projection To List" and that frame's Done.
  void open_add_projection();
  void add_projection_to_list();
  void close_add_projection();

  // "Load EPS Database".
  void load_eps_database();

  // "View Datum Transforms" and the frames' commands that change the dialog's height.
  void view_datum_transforms();
  void open_add_datum();
  void close_add_datum();
  DatumTransformFrames& frames() { return frames_; }

  void done();
  void cancel();

  EpsgCodesView& view() { return view_; }
  const EpsgCodesView& view() const { return view_; }
  // The coordinate-system record of the system shown, and whether it was built.
  const kestrine::coordinates::CoordinateSystemRecord& record() const { return record_; }
  bool record_built() const { return record_built_; }

 private:
  bool has_groups() const;
  void show_system();
  void show_group_of_found(int32_t system);
  void find_by_code(const std::string& text, bool pcs);

  PanelProperty panel_;
  std::filesystem::path program_data_folder_;
  std::filesystem::path user_data_folder_;
  EpsgCodesView view_;
  DatumTransformFrames frames_;
  kestrine::coordinates::CoordinateSystemRecord record_;
  bool record_built_ = false;
  int32_t last_name_match_ = 0;
};

}  // namespace qelgrid::projections
