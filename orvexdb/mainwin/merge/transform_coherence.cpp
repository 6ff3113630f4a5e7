#include "mainwin/merge/transform_coherence.h"

#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"

#include "prompt/prompt.h"

#include <cmath>

namespace orvex::mainwin {

namespace {

namespace dao = kestrine::dao;
using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;

constexpr double kTolerance = 0.1;

bool differs(double a, double b) { return std::abs(a - b) > kTolerance; }

// Whether the incoming lookup holds positions that are not stations of its own table:
// only those depend on the incoming transform.
bool incoming_lookup_has_derived_rows(dao::Database& incoming) {
  auto rs = incoming.OpenRecordset("SELECT * FROM [Location Lookup Table] WHERE MatchType <> 0",
                                   dao::RecordsetType::Snapshot);
  return !rs.IsEOF();
}

}  // namespace

bool transforms_coherent(const geometry::PointTransform& s, const geometry::PointTransform& t) {
  return !(differs(s.rotation, t.rotation) || differs(s.x_scale, t.x_scale) ||
           differs(s.y_scale, t.y_scale) || differs(s.elevation_scale, t.elevation_scale) ||
           differs(s.elevation_shift, t.elevation_shift));
}

void local_shift(const geometry::PointTransform& s, const geometry::PointTransform& t, double& dx,
                 double& dy) {
  dx = (s.origin_x - s.new_origin_x) - (t.origin_x - t.new_origin_x);
  dy = (s.origin_y - s.new_origin_y) - (t.origin_y - t.new_origin_y);
}

bool check_transform_coherence(MergeRun& run, bool open_has_readings) {
  run.use_electrode_locations = false;
  run.apply_local_shift = false;
  run.store_incoming_transform = false;
  run.shift_x = run.shift_y = 0;
  if (run.older_format) return true;

  const geometry::PointTransform& survey = geometry::geometry_state().survey_transform;
  // An incoming file without a transform row is taken as the identity, not as whatever
  // an earlier merge left behind.
  geometry::reset_point_transform(run.incoming_transform);
  {
    auto rs = run.incoming.OpenRecordset("SELECT * FROM [Transform Table]");
    geometry::read_transform_table(rs, run.incoming_transform);
  }
  run.use_electrode_locations = !transforms_coherent(survey, run.incoming_transform);
  if (run.use_electrode_locations) {
    if (!incoming_lookup_has_derived_rows(run.incoming)) {
      // Every incoming position is a station of its own: the transforms do not matter.
      run.use_electrode_locations = false;
      geometry::PointTransform& t = run.incoming_transform;
      t.rotation = survey.rotation;
      t.x_scale = survey.x_scale;
      t.y_scale = survey.y_scale;
      t.elevation_scale = survey.elevation_scale;
      t.elevation_shift = survey.elevation_shift;
      t.origin_x = survey.origin_x;
      t.origin_y = survey.origin_y;
      t.new_origin_x = survey.new_origin_x;
      t.new_origin_y = survey.new_origin_y;
    }
    geometry::initialise_point_transform(run.incoming_transform);
  }
  if (run.use_electrode_locations) {
    const Answer answer = kestrine::prompt::message_box(
        "The local to map transform in the database to be imported is not consistent with the "
        "existing database.\nDo you want to use the electrode locations to define a station "
        "lookup table in the merged database?",
        {}, Buttons::YesNo);
    return answer == Answer::Yes;
  }
  local_shift(survey, run.incoming_transform, run.shift_x, run.shift_y);
  if (!differs(run.shift_x, 0) && !differs(run.shift_y, 0)) return true;
  if (!open_has_readings) {
    run.store_incoming_transform = true;
    return true;
  }
  const Answer answer = kestrine::prompt::message_box(
      "There is a shift between the local coordinates and the database to be imported.\n"
      "Select Yes to apply this shift to the local coordinates being imported.\n"
      "Select No if you want to use the electrode locations to define a station lookup table "
      "in the merged database,",
      {}, Buttons::YesNoCancel);
  if (answer == Answer::Yes) {
    run.apply_local_shift = true;
  } else if (answer == Answer::No) {
    run.use_electrode_locations = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace orvex::mainwin
