// Program-wide state of the inversion result display: the layered models of the current
// plot point and two on each side (the model strip), the current station's result, the
// tables registered with the misfit and elevation graphs, and the window's parts the
// display draws on (installed by the window, kept across a reset).
#pragma once

#include "display/graph_api.h"
#include "eminv/records/em_records.h"
#include "eminv/result_display/em_config_view.h"

#include <QImage>
#include <QSize>

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace orvex::eminv {

// One slot of the model strip: up to 256 layers of eight values in LayerModel order.
struct ModelSlot {
  int32_t layer_count = 0;
  std::vector<std::array<float, layer_values>> layers;
};

inline constexpr int32_t model_strip_slots = 5;
// Slot 2 is the current plot point's model.
inline constexpr int32_t current_model_slot = 2;

// The window's controls the display draws on; the window installs them.
struct EmResultControls {
  display::GraphApi* qzGraph_inversion_RMS = nullptr;
  display::GraphApi* qzGraph_EM_profile = nullptr;
  // The configuration window, once it exists.
  EmConfigView* config_window = nullptr;
  // Shows Picture_EM_model's image after it changed. Empty while the window's result
  // controls do not exist (they empty it when they go): the image is then only kept.
  std::function<void()> model_picture_changed;
  // The picture's size in pixels.
  QSize model_picture_size{500, 200};
};

struct EmResultDisplayState {
  EmResultControls controls;
  // VScroll_EM_scale: the depth zoom exponent; Check_EM_inversion_config ("Inv conf").
  int32_t VScroll_EM_scale = 0;
  bool Check_EM_inversion_config = false;

  std::array<ModelSlot, model_strip_slots> model_strip;
  float vertical_scale = 0;
  float zoom_factor = 1;
  // Picture_EM_model's image.
  QImage model_picture;

  // The current station's stored result; current_result_id -1 when none is loaded.
  int32_t current_result_id = -1;
  float current_result_misfit = 0;
  int32_t current_result_iterations = 0;
  int32_t current_control_id = 0;

  // Registered with the misfit graph (2 columns) and the elevation graph (4 columns),
  // rows 0 to the plot point count.
  display::GraphTable misfit_graph_data;
  display::GraphTable profile_graph_data;
};

EmResultDisplayState& em_result_display_state();
// A fresh state; the installed controls stay.
void reset_em_result_display_state();

}  // namespace orvex::eminv
