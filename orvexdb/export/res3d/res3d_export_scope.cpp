#include "export/res3d/res3d_export_scope.h"

#include "db/survey_database.h"
#include "geometry/geometry_state.h"

#include "debuglog/ignore_failure.h"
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
  const db::SurveyDatabase& survey = db::survey_database();
  if (survey.path.empty() || !kestrine::paths::same_file_path(path, survey.path)) return {};
  return "The output file cannot be the open survey database: choose another name";
}

}  // namespace orvex::output
