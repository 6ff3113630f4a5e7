#include "qelgrid/projections/projection_lists.h"

namespace qelgrid::projections {

namespace {

struct ProjectionLists {
  DatumTransformList datums;
  CoordinateSystemList systems;
};

ProjectionLists& lists() {
  static ProjectionLists state;
  return state;
}

}  // namespace

DatumTransformList& datum_transforms() { return lists().datums; }
CoordinateSystemList& coordinate_systems() { return lists().systems; }
void reset_projection_lists() { lists() = ProjectionLists{}; }

}  // namespace qelgrid::projections
