// Loading the initial layer model, and the debug entries of the loaders.
#include "eminv_records_test_support.h"

#include "debuglog/debug_log_state.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace orvex::eminv::testing {
namespace {

class EmInitialModel : public EmRecordsTest {
 protected:
  int32_t load_model(int32_t id) {
    int32_t status = 99;
    read_initial_model(id, model_name, status);
    return status;
  }
  std::string model_name;
};

TEST_F(EmInitialModel, ModelIsReadWholeAndNotReloadedWhileNameAndLayersAgree) {
  add_model(7, "three layers", 3, 100);
  ASSERT_EQ(load_model(7), 0);
  EXPECT_EQ(model_name, "three layers");
  const LayerModel& m = state().layer_model;
  EXPECT_EQ(m.NumLayers, 3);
  ASSERT_EQ(m.LayerDefs.size(), 24u);
  EXPECT_FLOAT_EQ(m.LayerDefs[0], 100);
  EXPECT_FLOAT_EQ(m.LayerDefs[23], 123);

  // Same name and layer count: not read again.
  db().Execute("UPDATE [Initial Inversion Models] SET LayerDefs = ? WHERE ID = 7",
               {Value(em_blob(em_series(24, 500)))});
  ASSERT_EQ(load_model(7), 0);
  EXPECT_FLOAT_EQ(state().layer_model.LayerDefs[0], 100);

  // Same name, another layer count: read again.
  db().Execute("UPDATE [Initial Inversion Models] SET NumLayers = 2 WHERE ID = 7");
  ASSERT_EQ(load_model(7), 0);
  EXPECT_EQ(state().layer_model.NumLayers, 2);
  ASSERT_EQ(state().layer_model.LayerDefs.size(), 16u);
  EXPECT_FLOAT_EQ(state().layer_model.LayerDefs[15], 515);
}

TEST_F(EmInitialModel, MissingOrShortModelLeavesTheModelAlone) {
  struct Case {
    const char* name;
    int32_t id;
    const char* message;  // empty: status -1 without a message
  };
  const Case cases[] = {
      {"no row with that ID", 9, ""},
      {"layer table shorter than its count", 8,
       "The LayerDefs data of the row with ID 8 in [Initial Inversion Models] is shorter than "
       "its count requires"},
  };
  add_model(7, "good", 2, 1);
  add_model(8, "short", 4, 1, 3);
  ASSERT_EQ(load_model(7), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t shown = prompt_->texts().size();
    EXPECT_EQ(load_model(c.id), -1);
    EXPECT_EQ(model_name, "good");
    EXPECT_EQ(state().layer_model.NumLayers, 2);
    EXPECT_EQ(state().layer_model.LayerDefs.size(), 16u);
    if (*c.message) {
      ASSERT_EQ(prompt_->texts().size(), shown + 1);
      EXPECT_EQ(prompt_->texts().back(), c.message);
    } else {
      EXPECT_EQ(prompt_->texts().size(), shown);
    }
  }
}

TEST_F(EmInitialModel, LoadersWriteTheirDebugEntries) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_level = 1;
  log.debug_log_path = path("orvexdb.debug");
  add_model(7, "m", 1, 1);
  add_control(1, "c", 1, 1, 1, "1,1");
  add_transmitter(1, 1);
  add_receiver(1, 1);
  ASSERT_EQ(load_model(7), 0);
  state().control.ControlName = "before";
  ASSERT_EQ(load_control(1), 0);
  log.debug_level = 0;
  std::ifstream in(path("orvexdb.debug"));
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find(": ModelID: 7"), std::string::npos) << text.str();
  EXPECT_NE(text.str().find(": ControlName: before"), std::string::npos) << text.str();
}

}  // namespace
}  // namespace orvex::eminv::testing
