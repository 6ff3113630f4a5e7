// Shared set-up of the threshold and flag tests: a survey node with two line nodes
// below it on the in-memory tree, readings that start with every flag on and no mask,
// and short reads of their flags back.
#pragma once

#include "node_commands_test_support.h"

#include "dao/dao.h"

#include <string>

namespace orvex::thresholds::testing {

using kestrine::dao::Value;
using mainwin::testing::Columns;

class ThresholdTest : public mainwin::testing::NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    survey_node = node(0, "Survey");
    line_a = node(survey_node, "Line A", false);  // unchecked leaves are handled too
    line_b = node(survey_node, "Line B");
  }
  // A reading with UseReading, UseRes and UseIP on and DataMask 0, then the columns.
  int32_t add(int32_t owner_handle, Columns columns = {}) {
    Columns all{{"UseReading", Value(true)},
                {"UseRes", Value(true)},
                {"UseIP", Value(true)},
                {"DataMask", Value(0)}};
    all.insert(all.end(), columns.begin(), columns.end());
    return reading(owner_handle, all);
  }
  // The four flags as "RSIM" digits: 1 on, 0 off for the three use flags, then DataMask.
  std::string flags(int32_t reading_id) {
    std::string text;
    for (const char* column : {"UseReading", "UseRes", "UseIP"}) {
      const Value v = value(reading_id, column);
      text += !v.is_null() && v.as_bool() ? '1' : '0';
    }
    const Value mask = value(reading_id, "DataMask");
    return text + (mask.is_null() ? std::string("N") : std::to_string(mask.as_long()));
  }
  std::string sql() const { return kestrine::dao::layer_state().current_sql; }

  int32_t survey_node = 0, line_a = 0, line_b = 0;
};

}  // namespace orvex::thresholds::testing
