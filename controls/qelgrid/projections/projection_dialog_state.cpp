#include "qelgrid/projections/projection_dialog_state.h"

namespace qelgrid::projections {

namespace {

ProjectionDialogState make_state() {
  ProjectionDialogState s;
  kestrine::coordinates::clear_Qel_projection(s.current_coordinate_system);
  return s;
}

}  // namespace

ProjectionDialogState& projection_dialog_state() {
  static ProjectionDialogState state = make_state();
  return state;
}

void reset_projection_dialog_state() { projection_dialog_state() = make_state(); }

}  // namespace qelgrid::projections
