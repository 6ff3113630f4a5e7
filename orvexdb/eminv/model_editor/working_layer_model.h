// The layered start model the model editor works on: a stack of layers, each with a
// resistivity, its bounds, a thickness and the two vary flags the inversion reads, built
// from five typed numbers and converted to and from the program-wide LayerModel and its
// stored table of eight singles a layer.
#pragma once

#include "eminv/records/em_records.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace orvex::eminv {

// The inversion takes at most this many layers; a model above it makes every run fail.
inline constexpr int32_t max_model_layers = static_cast<int32_t>(max_result_entries);

struct ModelLayer {
  float res = 0;
  // 0 and 0 mean no bounds.
  float res_min = 0;
  float res_max = 0;
  // Above 0: the inversion may change the value; 0 or below (an import's -1): fixed.
  int32_t res_vary = 0;
  // The last layer's thickness is kept and stored but never used: it is the half-space.
  float thickness = 0;
  int32_t thickness_vary = 0;
  bool operator==(const ModelLayer&) const = default;
};

struct WorkingLayerModel {
  // The build parameters the layers came from.
  int32_t num_constant = 0;
  float top_thickness = 0;
  float thickness_mult = 0;
  float start_res = 0;
  std::vector<ModelLayer> layers;

  int32_t num_layers() const { return static_cast<int32_t>(layers.size()); }
};

// The five build fields, in the order the dialog, the settings and the layer
// definition file give them.
enum class BuildField { NumLayers, NumConstant, LayerThickness, ThicknessMult, LayerRes };
inline constexpr std::size_t build_field_count = 5;
using BuildFieldTexts = std::array<std::string, build_field_count>;

// The model the five texts describe, or nothing when a text is not a number, the layer
// count, the number constant, the top thickness or the resistivity is not above 0, the
// multiplier is below 1, or the count rounds (halves to even) to 0 or above
// max_model_layers. Layers up to the number constant keep the top thickness, each later
// one is the one above times the multiplier; every flag is 1 and no layer has bounds.
std::optional<WorkingLayerModel> build_layer_model(const BuildFieldTexts& texts);

// Depth to the top of each layer: the running sum of the thicknesses above it, kept as
// a single, as the grid and the stored table show it.
std::vector<float> layer_depths(std::span<const ModelLayer> layers);

// The program-wide form: eight singles a layer (depth to top, thickness, resistivity,
// 1.0, bounds, flags as singles).
LayerModel layer_model_of(std::span<const ModelLayer> layers);
// The layers of stored definitions (values 1 and 4 are not read); flags are rounded to
// whole numbers, halves to even. defs holds at least count x 8 values.
std::vector<ModelLayer> layers_of_definitions(std::span<const float> defs, int32_t count);

// The resistivity-bound actions of the editor's bound buttons.
enum class BoundAction { Fill, Clear, Expand, Reduce };
void apply_bound_action(ModelLayer& layer, BoundAction action);

// A flag after a click on its cell: 1 becomes 0, any other value 1.
int32_t toggled_flag(int32_t flag);

}  // namespace orvex::eminv
