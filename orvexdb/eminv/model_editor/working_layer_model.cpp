#include "eminv/model_editor/working_layer_model.h"

#include "base/numbers.h"
#include "util/numbers/entry_number.h"

namespace orvex::eminv {

namespace {

// The factors of the bound buttons, applied in double precision.
constexpr double kLowerFactor = 0.9;
constexpr double kUpperFactor = 1.1;

// Positions of a layer's values in the stored table (0-based).
enum LayerValue : std::size_t {
  kDepth = 0,
  kThickness = 1,
  kResistivity = 2,
  kFourth = 3,
  kResMin = 4,
  kResMax = 5,
  kResVary = 6,
  kThicknessVary = 7
};

}  // namespace

std::optional<WorkingLayerModel> build_layer_model(const BuildFieldTexts& texts) {
  std::array<double, build_field_count> v{};
  for (std::size_t i = 0; i < build_field_count; ++i) {
    const std::optional<double> number = util::entry_number(texts[i]);
    if (!number) return std::nullopt;
    // The multiplier must be at least 1, every other value above 0.
    const bool valid =
        i == static_cast<std::size_t>(BuildField::ThicknessMult) ? *number >= 1 : *number > 0;
    if (!valid) return std::nullopt;
    v[i] = *number;
  }
  const double count = kestrine::base::round_half_even(v[0]);
  if (count < 1 || count > max_model_layers) return std::nullopt;

  WorkingLayerModel model;
  model.num_constant = kestrine::base::round_half_even_to_int32(v[1]);
  model.top_thickness = static_cast<float>(v[2]);
  model.thickness_mult = static_cast<float>(v[3]);
  model.start_res = static_cast<float>(v[4]);
  model.layers.resize(static_cast<std::size_t>(count));
  float thickness = model.top_thickness;
  for (std::size_t i = 0; i < model.layers.size(); ++i) {
    // Layer i + 1 keeps the thickness above it while within the number constant.
    if (i > 0 && static_cast<int64_t>(i) + 1 > model.num_constant)
      thickness = thickness * model.thickness_mult;
    model.layers[i] = ModelLayer{model.start_res, 0, 0, 1, thickness, 1};
  }
  return model;
}

std::vector<float> layer_depths(std::span<const ModelLayer> layers) {
  std::vector<float> depths(layers.size());
  float depth = 0;
  for (std::size_t i = 0; i < layers.size(); ++i) {
    depths[i] = depth;
    depth += layers[i].thickness;
  }
  return depths;
}

LayerModel layer_model_of(std::span<const ModelLayer> layers) {
  LayerModel model;
  model.NumLayers = static_cast<int32_t>(layers.size());
  model.LayerDefs.assign(layers.size() * layer_values, 0.0f);
  const std::vector<float> depths = layer_depths(layers);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    float* d = model.LayerDefs.data() + i * layer_values;
    const ModelLayer& layer = layers[i];
    d[kDepth] = depths[i];
    d[kThickness] = layer.thickness;
    d[kResistivity] = layer.res;
    d[kFourth] = 1.0f;
    d[kResMin] = layer.res_min;
    d[kResMax] = layer.res_max;
    d[kResVary] = static_cast<float>(layer.res_vary);
    d[kThicknessVary] = static_cast<float>(layer.thickness_vary);
  }
  return model;
}

std::vector<ModelLayer> layers_of_definitions(std::span<const float> defs, int32_t count) {
  std::vector<ModelLayer> layers(count > 0 ? static_cast<std::size_t>(count) : 0);
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const float* d = defs.data() + i * layer_values;
    layers[i] =
        ModelLayer{d[kResistivity], d[kResMin],
                   d[kResMax],      kestrine::base::round_half_even_to_int32(d[kResVary]),
                   d[kThickness],   kestrine::base::round_half_even_to_int32(d[kThicknessVary])};
  }
  return layers;
}

void apply_bound_action(ModelLayer& layer, BoundAction action) {
  const float r = layer.res;
  float& a = layer.res_min;
  float& b = layer.res_max;
  const auto lower = [r] { return static_cast<float>(r * kLowerFactor); };
  const auto upper = [r] { return static_cast<float>(r * kUpperFactor); };
  switch (action) {
    case BoundAction::Fill:
      a = lower();
      b = upper();
      return;
    case BoundAction::Clear:
      a = b = 0;
      return;
    case BoundAction::Expand:
    case BoundAction::Reduce:
      break;
  }
  // Bounds that do not enclose the resistivity are laid out afresh before they move.
  if (!(a < b && a < r && b > r)) {
    a = lower();
    b = upper();
  }
  if (!(a > 0)) a = lower();
  if (!(b > 0)) b = upper();
  if (action == BoundAction::Expand) {
    a = static_cast<float>(a * kLowerFactor);
    b = static_cast<float>(b * kUpperFactor);
  } else {
    a = static_cast<float>(r - (r - a) * kLowerFactor);
    b = static_cast<float>(r + (b - r) * kLowerFactor);
  }
}

int32_t toggled_flag(int32_t flag) { return flag == 1 ? 0 : 1; }

}  // namespace orvex::eminv
