// The model strip of the inversion result display: the layered models of the current
// plot point and two on each side, painted as five coloured columns of depth, each layer
// coloured by its resistivity (or conductivity, optionally logarithmic) on the rainbow
// scheme over the resistivity colour range.
#pragma once

#include "dao/dao_value.h"
#include "eminv/result_display/em_result_display_state.h"

#include <QImage>

#include <cstdint>
#include <optional>

namespace orvex::eminv {

// The display options the strip is coloured by.
struct ModelColours {
  float lo = 1, hi = 100;
  bool conductivity = false;
  bool logarithmic = false;
};

// The range from the resistivity colour range (1 to 100 when its minimum is not below
// its maximum), inverted for conductivity and logarithmic when asked. A range that has
// no such form (a bound of 0) raises std::domain_error.
ModelColours model_colours();

// The value a layer's resistivity is coloured by; none when it has no such form (0 as a
// conductivity, 0 or less as a logarithm): that layer's band is left unpainted.
std::optional<float> displayed_value(float resistivity, const ModelColours& colours);

// The rainbow colour (0x00BBGGRR) of a displayed value, its place in the range clamped
// to 0..1.
int32_t model_colour(float value, const ModelColours& colours);

// Sets the slot from a stored layer count and LayerDefs column: at most 256 layers; a
// column shorter than the count requires raises std::runtime_error naming the row.
void load_model_slot(ModelSlot& slot, int32_t layer_count, const kestrine::dao::Value& layer_defs,
                     int32_t row_id);

// Clears the picture and paints the five slots; the picture's height stands for 200 m
// of depth at zoom exponent 0, halved or doubled for each step up or down. Returns the
// vertical scale (picture units per metre) and the zoom factor through the state.
void paint_model_strip(QImage& picture, const std::array<ModelSlot, model_strip_slots>& strip,
                       int32_t zoom_exponent, const ModelColours& colours, float& vertical_scale,
                       float& zoom_factor);

}  // namespace orvex::eminv
