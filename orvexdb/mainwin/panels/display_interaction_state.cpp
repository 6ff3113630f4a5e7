#include "mainwin/panels/display_interaction_state.h"

namespace orvex::mainwin {

DisplayInteractionState& display_interaction_state() {
  static DisplayInteractionState state;
  return state;
}

void reset_display_interaction_state() {
  DisplayInteractionState& s = display_interaction_state();
  // The tree belongs to the window and outlives a reset of what the handlers keep.
  commands::SurveyTreeView* tree = s.tree;
  s = DisplayInteractionState{};
  s.tree = tree;
}

}  // namespace orvex::mainwin
