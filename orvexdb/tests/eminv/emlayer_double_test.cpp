// The stand-in EM inversion library that tests install: its size checks, its record of
// what arrived, its default forward calculation and inversion, and its script.
#include "emlayer/emlayer_api.h"
#include "../support/emlayer_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace em = kestrine::emlayer;
using orvex::testing::EmLayerDouble;

// One pair of three channels at 1, 2 and 4 ms over `layers` layers.
em::EmLayerBuffers emlayer_double_call(int32_t iterations, int32_t layers = 1) {
  return orvex::testing::emlayer_station_call(iterations, 1, {1.0F, 2.0F, 4.0F}, layers);
}

TEST(EmLayerDoubleShapes, ShortTablesAndBadCountsAreRefusedAndRecorded) {
  struct Case {
    const char* name;
    std::function<void(em::EmLayerArgs&)> spoil;
  };
  const std::vector<Case> cases = {
      {"layers 8 x 256 - 1", [](em::EmLayerArgs& a) { a.layers = a.layers.first(8 * 256 - 1); }},
      {"layers 8 x 100", [](em::EmLayerArgs& a) { a.layers = a.layers.first(800); }},
      {"iterations 5 x 256 - 1",
       [](em::EmLayerArgs& a) { a.iteration_values = a.iteration_values.first(5 * 256 - 1); }},
      {"station data short",
       [](em::EmLayerArgs& a) { a.station_data = a.station_data.first(8 * 3 - 1); }},
      {"waveforms short", [](em::EmLayerArgs& a) { *a.max_waveform = 2; }},
      {"five pairs", [](em::EmLayerArgs& a) { *a.number_pairs = 5; }},
      {"257 layers in", [](em::EmLayerArgs& a) { *a.layer_count = 257; }},
      {"no status variable", [](em::EmLayerArgs& a) { a.status = nullptr; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmLayerDouble library;
    em::EmLayerBuffers b = emlayer_double_call(10);
    em::EmLayerArgs args = em::args_of(b);
    c.spoil(args);
    EXPECT_THROW(library.invoke(args), em::EmLayerError);
    ASSERT_EQ(library.calls.size(), 1u);
    EXPECT_TRUE(library.calls[0].refused);
    EXPECT_FALSE(library.calls[0].problem.empty());
    EXPECT_FLOAT_EQ(b.layers[2], 100.0F) << "nothing was run";
  }
  // Exactly the documented shapes pass.
  EmLayerDouble library;
  em::EmLayerBuffers b = emlayer_double_call(0);
  em::EmLayerArgs args = em::args_of(b);
  ASSERT_EQ(args.layers.size(), 8u * 256u);
  ASSERT_EQ(args.iteration_values.size(), 5u * 256u);
  library.invoke(args);
  EXPECT_FALSE(library.calls.at(0).refused);
}

TEST(EmLayerDoubleRecord, TheArrivingValuesOfTheOutputsAreKept) {
  EmLayerDouble library;
  em::EmLayerBuffers b = emlayer_double_call(10);
  b.iterations_done = 99;
  b.status = -3;
  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);
  ASSERT_EQ(library.calls.size(), 1u);
  const em::EmLayerBuffers& arrived = library.calls[0].arrived;
  EXPECT_EQ(arrived.iterations_done, 99);
  EXPECT_EQ(arrived.status, -3);
  EXPECT_EQ(arrived.iterations, 10);
  EXPECT_FLOAT_EQ(arrived.layers[2], 100.0F) << "the model before the call";
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.iterations_done, 3);
}

TEST(EmLayerDoubleDefaults, AForwardCallModelsTheChannelsAndLeavesTheModel) {
  EmLayerDouble library;
  em::EmLayerBuffers b = emlayer_double_call(0, 2);
  b.status = 5;
  b.iterations_done = 8;
  const em::EmLayerBuffers before = b;
  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);

  const float modelled[] = {1.0F, std::pow(2.0F, -2.5F), std::pow(4.0F, -2.5F)};
  for (std::size_t c = 0; c < 3; ++c) {
    SCOPED_TRACE(c);
    for (std::size_t e = 0; e < 5; ++e)
      EXPECT_EQ(b.station_data[8 * c + e], before.station_data[8 * c + e]) << "element " << e + 1;
    EXPECT_NEAR(b.station_data[8 * c + 5], modelled[c], 1e-6);
    EXPECT_NEAR(b.station_data[8 * c + 6], 1.0F, 1e-5);  // observed twice the model
    EXPECT_EQ(b.station_data[8 * c + 7], 1.0F);
  }
  EXPECT_EQ(b.iterations_done, 0);
  EXPECT_EQ(b.layer_count, 2);
  EXPECT_EQ(b.layers, before.layers);
  EXPECT_NEAR(b.iteration_values[0], 1.0F, 1e-5);
  for (std::size_t v = 1; v < 5; ++v) EXPECT_EQ(b.iteration_values[v], 0.0F);
  EXPECT_FLOAT_EQ(b.elapsed_time, 0.25F);
  EXPECT_EQ(b.status, 0);
}

TEST(EmLayerDoubleDefaults, AnInversionDoublesVaryingResistivitiesWithinTheirBounds) {
  EmLayerDouble library;
  em::EmLayerBuffers b = emlayer_double_call(10, 5);
  // layer: vary flag, lower bound, upper bound, resistivity expected afterwards
  struct Layer {
    float vary, lower, upper, expected;
  };
  const Layer layers[] = {
      {1.0F, 0.0F, 0.0F, 200.0F},    // doubled, no bounds
      {1.0F, 0.0F, 150.0F, 150.0F},  // held at the upper bound
      {1.0F, 500.0F, 0.0F, 500.0F},  // raised to the lower bound
      {-1.0F, 0.0F, 0.0F, 100.0F},   // fixed
      {0.0F, 0.0F, 0.0F, 100.0F},    // fixed
  };
  for (std::size_t i = 0; i < 5; ++i) {
    b.layers[8 * i + 6] = layers[i].vary;
    b.layers[8 * i + 4] = layers[i].lower;
    b.layers[8 * i + 5] = layers[i].upper;
  }
  em::EmLayerBuffers forward = emlayer_double_call(0, 5);
  em::EmLayerArgs forward_args = em::args_of(forward);
  const float start_misfit = EmLayerDouble::model_channels(forward_args);
  ASSERT_GT(start_misfit, 0.0F);

  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);
  EXPECT_EQ(b.iterations_done, 3);
  EXPECT_EQ(b.status, 0);
  EXPECT_EQ(b.layer_count, 5);
  for (std::size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(b.layers[8 * i + 2], layers[i].expected);
    EXPECT_FLOAT_EQ(b.layers[8 * i], 10.0F * i) << "depth to the top";
    EXPECT_FLOAT_EQ(b.layers[8 * i + 1], 10.0F) << "thickness kept";
  }
  for (std::size_t k = 1; k <= 3; ++k)
    EXPECT_FLOAT_EQ(b.iteration_values[5 * (k - 1)], start_misfit / std::pow(2.0F, k)) << k;
  EXPECT_EQ(b.iteration_values[5 * 3], 0.0F) << "no fourth iteration";
  // The channels are modelled from the final model (layer 1 at 200 ohm m).
  EXPECT_NEAR(b.station_data[5], std::pow(0.5F, 1.5F), 1e-5);
}

TEST(EmLayerDoubleDefaults, AnInversionOfFewerIterationsStopsThere) {
  EmLayerDouble library;
  em::EmLayerBuffers b = emlayer_double_call(2);
  em::EmLayerArgs args = em::args_of(b);
  library.invoke(args);
  EXPECT_EQ(b.iterations_done, 2);
  EXPECT_EQ(b.iteration_values[5 * 2], 0.0F);
}

TEST(EmLayerDoubleScript, AnEntryReplacesTheDefaultForOneCallOnly) {
  struct Case {
    const char* name;
    EmLayerDouble::Script script;
    std::function<void(const em::EmLayerBuffers&)> check;
  };
  bool hook_ran = false;
  const std::vector<Case> cases = {
      {"status 7",
       {.status = 7},
       [](const em::EmLayerBuffers& b) {
         EXPECT_EQ(b.status, 7);
         EXPECT_FLOAT_EQ(b.layers[2], 100.0F) << "the default did not run";
       }},
      {"257 iterations",
       {.iterations_done = 257},
       [](const em::EmLayerBuffers& b) { EXPECT_EQ(b.iterations_done, 257); }},
      {"300 layers",
       {.layer_count = 300},
       [](const em::EmLayerBuffers& b) { EXPECT_EQ(b.layer_count, 300); }},
      {"hook",
       {.hook =
            [&hook_ran](em::EmLayerArgs& a) {
              hook_ran = true;
              a.layers[2] = 42.0F;
            }},
       [&hook_ran](const em::EmLayerBuffers& b) {
         EXPECT_TRUE(hook_ran);
         EXPECT_FLOAT_EQ(b.layers[2], 42.0F);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EmLayerDouble library;
    library.script.push_back(c.script);
    em::EmLayerBuffers b = emlayer_double_call(10);
    em::EmLayerArgs args = em::args_of(b);
    library.invoke(args);
    c.check(b);
    // The next call is the default inversion again.
    em::EmLayerBuffers next = emlayer_double_call(10);
    em::EmLayerArgs next_args = em::args_of(next);
    library.invoke(next_args);
    EXPECT_EQ(next.iterations_done, 3);
    EXPECT_FLOAT_EQ(next.layers[2], 200.0F);
    EXPECT_EQ(library.calls.size(), 2u);
  }

  EmLayerDouble library;
  library.script.push_back({.throw_message = "library fault"});
  em::EmLayerBuffers b = emlayer_double_call(10);
  em::EmLayerArgs args = em::args_of(b);
  try {
    library.invoke(args);
    ADD_FAILURE() << "the scripted throw did not happen";
  } catch (const em::EmLayerError& e) {
    EXPECT_STREQ(e.what(), "library fault");
  }
  EXPECT_EQ(library.calls.size(), 1u) << "a throwing call is recorded too";
  library.invoke(args);
  EXPECT_EQ(b.iterations_done, 3);
}

TEST(EmLayerDoubleInstall, TheInstalledLibraryServesTheProgramUntilReset) {
  auto library = std::make_shared<EmLayerDouble>();
  em::install_emlayer(library);
  em::EmLayerBuffers b = emlayer_double_call(0);
  em::EmLayerArgs args = em::args_of(b);
  em::current_emlayer().invoke(args);
  EXPECT_EQ(library->calls.size(), 1u);
  em::install_emlayer(nullptr);
  try {
    em::current_emlayer().invoke(args);
    ADD_FAILURE() << "the shipped library answered";
  } catch (const em::EmLayerError& e) {
    EXPECT_STREQ(e.what(), "The EM inversion library (EMlayer) is not installed");
  }
}

}  // namespace
