#include "eminv/result_display/em_model_strip.h"

#include "display/image/colour_palette.h"
#include "eminv/records/em_blobs.h"
#include "imagefiles/colour_routines.h"
#include "imagefiles/colourtables/colour_table.h"
#include "qcolour/bgr_colour.h"
#include "util/runtime/program_preferences.h"

#include <QColor>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::eminv {

namespace {

// Metres of depth the picture's height stands for at zoom exponent 0.
constexpr float kDepthShown = 200.0f;
constexpr int32_t kRainbowScheme = 2;

}  // namespace

ModelColours model_colours() {
  const util::ProgramPreferences& p = util::program_preferences();
  ModelColours c;
  const auto& range = p.colour_ranges[1];
  if (range.first < range.second) {
    c.lo = static_cast<float>(range.first);
    c.hi = static_cast<float>(range.second);
  }
  c.conductivity = p.DisplayResAsConductivitiy == 1;
  c.logarithmic = p.DisplayLogRes == 1;
  if (c.conductivity) {
    if (c.lo == 0 || c.hi == 0)
      throw std::domain_error("The resistivity colour range includes 0, which has no conductivity");
    const float lo = 1 / c.hi, hi = 1 / c.lo;
    c.lo = lo;
    c.hi = hi;
  }
  if (c.logarithmic) {
    if (!(c.lo > 0 && c.hi > 0))
      throw std::domain_error(
          "The resistivity colour range must be above 0 to be shown as a logarithm");
    c.lo = std::log(c.lo);
    c.hi = std::log(c.hi);
  }
  return c;
}

std::optional<float> displayed_value(float resistivity, const ModelColours& colours) {
  float v = resistivity;
  if (colours.conductivity) {
    if (v == 0) return std::nullopt;
    v = 1 / v;
  }
  if (colours.logarithmic) {
    if (!(v > 0)) return std::nullopt;
    v = std::log(v);
  }
  return v;
}

int32_t model_colour(float value, const ModelColours& colours) {
  float t = 0;
  if (value < colours.lo)
    t = 0;
  else if (value > colours.hi)
    t = 1;
  else
    t = (value - colours.lo) / (colours.hi - colours.lo);
  const imagefiles::RgbFraction f =
      imagefiles::scheme_colour(t, 0.0f, 1.0f, kRainbowScheme, imagefiles::ColourTable{});
  return display::palette_byte(f.r) + 256 * display::palette_byte(f.g) +
         65536 * display::palette_byte(f.b);
}

void load_model_slot(ModelSlot& slot, int32_t layer_count, const kestrine::dao::Value& layer_defs,
                     int32_t row_id) {
  const auto layers = static_cast<std::size_t>(
      std::clamp<int32_t>(layer_count, 0, static_cast<int32_t>(max_result_entries)));
  std::vector<float> values(layers * layer_values);
  if (!decode_singles(layer_defs, values))
    throw std::runtime_error("The LayerDefs data of the row with ID " + std::to_string(row_id) +
                             " in [Station Inversions] is shorter than its layer count requires");
  slot.layer_count = static_cast<int32_t>(layers);
  slot.layers.assign(layers, {});
  for (std::size_t j = 0; j < layers; ++j)
    std::copy_n(values.begin() + static_cast<std::ptrdiff_t>(j * layer_values), layer_values,
                slot.layers[j].begin());
}

void paint_model_strip(QImage& picture, const std::array<ModelSlot, model_strip_slots>& strip,
                       int32_t zoom_exponent, const ModelColours& colours, float& vertical_scale,
                       float& zoom_factor) {
  picture.fill(Qt::white);
  const auto width = static_cast<float>(picture.width());
  const auto height = static_cast<float>(picture.height());
  zoom_factor = std::pow(2.0f, static_cast<float>(zoom_exponent));
  vertical_scale = height / kDepthShown * zoom_factor;
  QPainter painter(&picture);
  painter.setPen(QPen(Qt::black, 0));
  const float column = width / model_strip_slots;
  for (int32_t s = 0; s < model_strip_slots; ++s) {
    const ModelSlot& slot = strip[static_cast<std::size_t>(s)];
    if (slot.layer_count <= 0) continue;
    const float x1 = column * static_cast<float>(s), x2 = x1 + column;
    float top = vertical_scale * slot.layers[0][0];
    for (int32_t j = 0; j < slot.layer_count; ++j) {
      const auto& layer = slot.layers[static_cast<std::size_t>(j)];
      const float bottom = j + 1 < slot.layer_count
                               ? vertical_scale * slot.layers[static_cast<std::size_t>(j) + 1][0]
                               : height;
      if (const auto value = displayed_value(layer[2], colours))
        painter.fillRect(
            QRectF(QPointF(x1, top), QPointF(x2, bottom)),
            kestrine::qcolour::from_bgr(static_cast<uint32_t>(model_colour(*value, colours))));
      painter.drawLine(QPointF(x1, top), QPointF(x2, top));
      top = bottom;
    }
  }
}

}  // namespace orvex::eminv
