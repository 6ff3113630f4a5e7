// Default errors: both methods, the settings checks, the audit text, every line node
// under the current one, missing values, and a failure that changes nothing.
#include "../support/node_commands_test_support.h"

#include "mainwin/node_commands/default_errors.h"
#include "util/runtime/program_preferences.h"
#include "view/view_state.h"

#include <gtest/gtest.h>

#include <numbers>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

class DefaultErrorsTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    db::open_audit_recordset(survey());
    root = node(0, "Survey");
    util::ProgramPreferences& p = util::program_preferences();
    p.res_error_method = 1;
    p.res_error_percent = p.vp_error_percent = p.mx_error_percent = 5;
    p.res_error_floor = p.vp_error_floor = p.mx_error_floor = 1;
    view::view_state().current_node = root;
  }
  Columns electrodes(double vp, double current, int32_t data_type = 1) {
    return {{"C1X", Value(-10.0)},
            {"C2X", Value(0.0)},
            {"P1X", Value(10.0)},
            {"P2X", Value(20.0)},
            {"C1Y", Value(0.0)},
            {"C2Y", Value(0.0)},
            {"P1Y", Value(0.0)},
            {"P2Y", Value(0.0)},
            {"PrimaryVoltage", Value(vp)},
            {"TransmitterCurrent", Value(current)},
            {"DataType", Value(data_type)},
            {"SurveyType", Value(1)}};
  }
  int32_t root = 0;
};

TEST_F(DefaultErrorsTest, ResistivityMethodAndMissingValues) {
  const int32_t line = node(root, "Line 1", false);  // unchecked lines are handled too
  const int32_t positive =
      reading(line, {{"ApparentResistivity", Value(200.0)}, {"Mx", Value(-20.0)}});
  const int32_t negative = reading(line, {{"ApparentResistivity", Value(-200.0)}});
  const int32_t missing = reading(line, {{"ApparentResistivity", Value(-9999.0)},
                                         {"Mx", Value(-9999.0)},
                                         {"ApparentResistivityError", Value(3.0)},
                                         {"MxError", Value(4.0)}});
  menu_assign_node_errors(services);
  EXPECT_EQ(number(positive, "ApparentResistivityError"), 11.0);
  EXPECT_EQ(number(negative, "ApparentResistivityError"), 11.0);
  EXPECT_EQ(number(positive, "MxError"), 2.0);
  EXPECT_EQ(number(missing, "ApparentResistivityError"), 3.0);
  EXPECT_EQ(number(missing, "MxError"), 4.0);
  EXPECT_TRUE(revised(line));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The data errors have been assigned"});
  auto audit = db().OpenRecordset("SELECT Action, TableName FROM [Audit Table]");
  ASSERT_FALSE(audit.IsEOF());
  EXPECT_EQ(audit.Fields(0).value().as_text(),
            "Inversion errors assigned: ResMeth 1 Res% 5.0 ResFloor 1.0 VP% 5.0 VPFloor 1.0 "
            "Mx% 5.0 MxFloor 1.0");
  EXPECT_EQ(audit.Fields(1).value().as_text(), "Readings Data Table");
  EXPECT_EQ(shown, (decltype(shown){{"reload", root}}));
}

TEST_F(DefaultErrorsTest, VoltageMethod) {
  util::program_preferences().res_error_method = 0;
  const int32_t line = node(root, "Line 1");
  const int32_t td = reading(line, electrodes(100, 1000));
  const int32_t fd = reading(line, electrodes(100, 1000, 2));
  Columns no_current = electrodes(100, 0);
  no_current.push_back({"ApparentResistivityError", Value(3.0)});
  no_current.push_back({"Mx", Value(10.0)});
  const int32_t kept = reading(line, no_current);
  Columns missing_vp = electrodes(-9999, 1000);
  missing_vp.push_back({"ApparentResistivityError", Value(3.0)});
  const int32_t missing = reading(line, missing_vp);
  int32_t ierr = 5;
  assign_node_errors(tree, root, ierr);
  EXPECT_EQ(ierr, 0);
  // K of the dipole-dipole n = 1 with a = 10.
  const double k = 1.0 / (std::numbers::pi * 10 * 6);
  EXPECT_NEAR(number(td, "ApparentResistivityError"), 6.0 / 1000 / k, 1e-4);
  EXPECT_NEAR(number(fd, "ApparentResistivityError") / number(td, "ApparentResistivityError"),
              std::numbers::pi / 4, 1e-6);
  EXPECT_EQ(number(kept, "ApparentResistivityError"), 3.0);
  EXPECT_EQ(number(kept, "MxError"), 1.5);
  EXPECT_EQ(number(missing, "ApparentResistivityError"), 3.0);
}

TEST_F(DefaultErrorsTest, SettingsChecks) {
  struct Case {
    int32_t method;
    float res, vp, mx;
    const char* message;
  };
  const std::vector<Case> cases = {
      {1, 0, 5, 5, "The resistivity errors have not been specified"},
      {0, 5, 0, 5, "The voltage errors have not been specified"},
      {1, 5, 5, 0, "The Mx errors have not been specified"},
      {1, 0, 0, 0, "The resistivity errors have not been specified"},
  };
  const int32_t line = node(root, "Line 1");
  const int32_t r = reading(line, {{"ApparentResistivity", Value(200.0)}});
  for (const Case& c : cases) {
    util::ProgramPreferences& p = util::program_preferences();
    p.res_error_method = c.method;
    p.res_error_percent = c.res, p.res_error_floor = 0;
    p.vp_error_percent = c.vp, p.vp_error_floor = 0;
    p.mx_error_percent = c.mx, p.mx_error_floor = 0;
    prompt_->clear();
    menu_assign_node_errors(services);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(number(r, "ApparentResistivityError"), -1.0e30);
}

TEST_F(DefaultErrorsTest, AFailureChangesNothingAndIsReported) {
  const int32_t first = node(root, "Line 1");
  const int32_t second = node(root, "Line 2");
  const int32_t r = reading(first, {{"ApparentResistivity", Value(200.0)}});
  reading(second, {{"ApparentResistivity", Value(100.0)}});
  // The walk fails at the second line, after the first was changed.
  tree.failing_node = second;
  menu_assign_node_errors(services);
  EXPECT_EQ(number(r, "ApparentResistivityError"), -1.0e30);
  EXPECT_FALSE(revised(first));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "An error occurred while assigning the data errors: the tree failed");
  auto audit = db().OpenRecordset("SELECT Count(*) FROM [Audit Table]");
  EXPECT_EQ(audit.Fields(0).value().as_long(), 0);
}

}  // namespace
}  // namespace orvex::mainwin::testing
