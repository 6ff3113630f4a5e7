// The UBC DCIP3D Options tab of the output window without widgets: its controls as a
// panel state (texts, option groups, lists, check boxes, shown and enabled states,
// frame captions) starting in the states of a new window. The Qt tab mirrors the state.
#pragma once

#include "export/ubc3d/ubc3d_panel_state.h"

namespace orvex::output {

class UBC3DPanel {
 public:
  // The panel as a new window shows it.
  UBC3DPanel();

  UBC3DPanelState state;
};

}  // namespace orvex::output
