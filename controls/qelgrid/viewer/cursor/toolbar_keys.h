// The buttons of the viewer's tool bar by key, each with the code it hands to the cursor
// modes: "menu" 1, "select" 3, "zoomin" 4, "zoomout" 5, "pan" 6, "measure" 7, "profile"
// 8, "digitise" 9; the code is also the button's position.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace qelgrid::viewer {

struct ToolbarButton {
  const char* key;
  const char* tip;
  int32_t code;
};

inline constexpr std::array<ToolbarButton, 8> toolbar_buttons{{
    {"menu", "", 1},
    {"select", "Select", 3},
    {"zoomin", "Zoom in", 4},
    {"zoomout", "Zoom out", 5},
    {"pan", "Pan", 6},
    {"measure", "Measure distance", 7},
    {"profile", "", 8},
    {"digitise", "Enter Digitise Mode", 9},
}};

// The code of a button's key; 0 for a key the tool bar does not hold.
inline int32_t toolbar_code_of_key(std::string_view key) {
  for (const ToolbarButton& b : toolbar_buttons)
    if (key == b.key) return b.code;
  return 0;
}

}  // namespace qelgrid::viewer
