#include "export/res3d/res3d_export_scope.h"

#include "db/survey_database.h"
#include "geometry/geometry_state.h"

#include "debuglog/ignore_failure.h"
#include "dao/file/open_database_files.h"
#include "paths/path_names.h"

#include <exception>

namespace orvex::output {

Res3dExportScope::Res3dExportScope(const OutputOptions& o)
    : rebuild_triangulation_(o.coordinate_mode == 0 &&
                             geometry::geometry_state().elevation.point_count > 0) {}

Res3dExportScope::~Res3dExportScope() {
  if (done_) return;
  try {
    finish();
  } catch (const std::exception& e) {
    // The export's own failure is what the user is told; this one is for the log.
    kestrine::debuglog::note_ignored_failure("a failed Res3dinv export was being put back",
                                             e.what());
  }
}

void Res3dExportScope::finish() {
  done_ = true;
  if (rebuild_triangulation_) {
    geometry::GeometryState& g = geometry::geometry_state();
    geometry::create_elevation_triangulation(1, g.elevation, g.survey_transform);
  }
}

std::string open_database_refusal(std::string_view path) {
  const std::string role = kestrine::dao::open_database_file_role(std::filesystem::path(path));
  if (role.empty()) return {};
  if (role == "the open survey database")
    return "The output file cannot be the open survey database: choose another name";
  return "The output file " + std::string(path) + " is " + role + ": choose another name";
}

}  // namespace orvex::output
