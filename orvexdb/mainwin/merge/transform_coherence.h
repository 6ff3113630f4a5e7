// Whether the incoming database's local-to-map transform agrees with the open one's,
// and, when it does not, how the user chooses to reconcile the two.
#pragma once

#include "mainwin/merge/merge_run.h"

#include "geometry/transforms/point_transform.h"

namespace orvex::mainwin {

// Rotation, x, y and elevation scales and elevation shift each differ by 0.1 at most.
bool transforms_coherent(const geometry::PointTransform& open,
                         const geometry::PointTransform& incoming);

// The shift between the two local grids: (local origin - map origin) of the open
// transform less that of the incoming one, per axis.
void local_shift(const geometry::PointTransform& open, const geometry::PointTransform& incoming,
                 double& dx, double& dy);

// Reads the incoming transform, compares it with the survey transform and asks the
// user where they differ. Sets the run's flags and shift; false when the user cancelled
// the merge. Writes nothing to either database. An older-format incoming database has
// no transform: nothing is asked.
bool check_transform_coherence(MergeRun& run, bool open_has_readings);

}  // namespace orvex::mainwin
