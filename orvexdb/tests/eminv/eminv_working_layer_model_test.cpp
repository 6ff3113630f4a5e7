// Building a layered start model from the five build texts, the resistivity-bound
// actions and the conversion to and from the stored eight values a layer.
#include "eminv/model_editor/working_layer_model.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace orvex::eminv {
namespace {

std::vector<float> thicknesses_of(const WorkingLayerModel& m) {
  std::vector<float> t;
  for (const ModelLayer& l : m.layers) t.push_back(l.thickness);
  return t;
}

TEST(EmWorkingLayerModel, BuildLaysOutThicknessesFromTheFiveTexts) {
  struct Case {
    const char* name;
    BuildFieldTexts texts;
    std::vector<float> thicknesses;  // empty: nothing is built
  };
  const Case cases[] = {
      {"the start model", {"8", "3", "10", "2", "100"}, {10, 10, 10, 20, 40, 80, 160, 320}},
      {"number constant equal to the count", {"4", "4", "5", "2", "1"}, {5, 5, 5, 5}},
      {"number constant above the count", {"3", "9", "5", "3", "1"}, {5, 5, 5}},
      {"multiplier of exactly 1", {"4", "1", "5", "1", "1"}, {5, 5, 5, 5}},
      {"count halves round to even", {"2.5", "1", "5", "2", "1"}, {5, 10}},
      {"surrounding blanks and an exponent", {" 3 ", "1", "5e0", "2", "1"}, {5, 10, 20}},
      {"256 layers are possible", {"256", "256", "1", "1", "1"}, std::vector<float>(256, 1)},
      {"count of 0.4 rounds to 0", {"0.4", "3", "10", "2", "100"}, {}},
      {"multiplier below 1", {"8", "3", "10", "0.99", "100"}, {}},
      {"count not a number", {"eight", "3", "10", "2", "100"}, {}},
      {"comma as the decimal mark", {"8", "3", "10,5", "2", "100"}, {}},
      {"empty resistivity", {"8", "3", "10", "2", ""}, {}},
      {"resistivity of 0", {"8", "3", "10", "2", "0"}, {}},
      {"number constant of 0", {"8", "0", "10", "2", "100"}, {}},
      {"negative thickness", {"8", "3", "-10", "2", "100"}, {}},
      {"count above 256", {"257", "3", "10", "2", "100"}, {}},
      {"a huge count", {"1e9", "3", "10", "2", "100"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<WorkingLayerModel> m = build_layer_model(c.texts);
    if (c.thicknesses.empty()) {
      EXPECT_FALSE(m.has_value());
      continue;
    }
    ASSERT_TRUE(m.has_value());
    EXPECT_EQ(thicknesses_of(*m), c.thicknesses);
    for (const ModelLayer& l : m->layers) {
      EXPECT_EQ(l.res, m->start_res);
      EXPECT_EQ(l.res_min, 0);
      EXPECT_EQ(l.res_max, 0);
      EXPECT_EQ(l.res_vary, 1);
      EXPECT_EQ(l.thickness_vary, 1);
    }
  }
}

TEST(EmWorkingLayerModel, StoredFormHasDepthsAndReadsBack) {
  const WorkingLayerModel built = *build_layer_model({"8", "3", "10", "2", "100"});
  EXPECT_EQ(layer_depths(built.layers), (std::vector<float>{0, 10, 20, 30, 50, 90, 170, 330}));
  std::vector<ModelLayer> layers = built.layers;
  layers[1] = {50, 45, 55, 0, 12.5f, 0};
  const LayerModel stored = layer_model_of(layers);
  EXPECT_EQ(stored.NumLayers, 8);
  ASSERT_EQ(stored.LayerDefs.size(), 64u);
  EXPECT_EQ(std::vector<float>(stored.LayerDefs.begin() + 8, stored.LayerDefs.begin() + 16),
            (std::vector<float>{10, 12.5f, 50, 1, 45, 55, 0, 0}));
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(stored.LayerDefs[i * 8 + 3], 1.0f);
  EXPECT_EQ(layers_of_definitions(stored.LayerDefs, 8), layers);

  // Stored flags are rounded, halves to the even number; an import's -1 stays -1.
  const std::vector<float> defs{0, 1, 2, 1, 0, 0, 2.5f, -1.0f, 0, 1, 2, 1, 0, 0, 0.5f, 1.5f};
  const std::vector<ModelLayer> read = layers_of_definitions(defs, 2);
  EXPECT_EQ(read[0].res_vary, 2);
  EXPECT_EQ(read[0].thickness_vary, -1);
  EXPECT_EQ(read[1].res_vary, 0);
  EXPECT_EQ(read[1].thickness_vary, 2);
}

TEST(EmWorkingLayerModel, BoundActionsWidenNarrowAndRepairBounds) {
  struct Case {
    const char* name;
    float r, a, b;
    BoundAction action;
    float want_a, want_b;
  };
  const Case cases[] = {
      {"fill", 100, 0, 0, BoundAction::Fill, 90, 110},
      {"clear", 100, 90, 110, BoundAction::Clear, 0, 0},
      {"expand", 100, 90, 110, BoundAction::Expand, 81, 121},
      {"reduce", 100, 90, 110, BoundAction::Reduce, 91, 109},
      {"expand without bounds", 100, 0, 0, BoundAction::Expand, 81, 121},
      {"reduce of bounds not enclosing r", 100, 120, 130, BoundAction::Reduce, 91, 109},
      {"expand on a resistivity of 0", 0, 0, 0, BoundAction::Expand, 0, 0},
      {"reduce on a resistivity of 0", 0, 5, 7, BoundAction::Reduce, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ModelLayer layer{c.r, c.a, c.b, 1, 10, 1};
    apply_bound_action(layer, c.action);
    EXPECT_FLOAT_EQ(layer.res_min, c.want_a);
    EXPECT_FLOAT_EQ(layer.res_max, c.want_b);
    EXPECT_EQ(layer.res, c.r);
  }
}

TEST(EmWorkingLayerModel, FlagClickTurnsOneToZeroAndAnythingElseToOne) {
  EXPECT_EQ(toggled_flag(1), 0);
  EXPECT_EQ(toggled_flag(0), 1);
  EXPECT_EQ(toggled_flag(-1), 1);
  EXPECT_EQ(toggled_flag(2), 1);
}

}  // namespace
}  // namespace orvex::eminv
