// The default data errors: the checks of the error controls and what they store, and
// how the controls are filled.
#include "../support/util_test_support.h"

#include "export/error_definitions.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <functional>

namespace orvex::output {
namespace {

using kestrine::prompt::Answer;

class ErrorDefinitionsTest : public util::testing::UtilTest {
 protected:
  ErrorControls valid() {
    ErrorControls c;
    c.res_percent = "4", c.res_floor = "2";
    c.vp_percent = "6", c.vp_floor = "0.5";
    c.mx_percent = "3", c.mx_floor = "1";
    return c;
  }
};

TEST_F(ErrorDefinitionsTest, FirstFailingCheckIsShownAndNothingStored) {
  struct Case {
    const char* message;
    std::function<void(ErrorControls&)> edit;
  };
  const Case cases[] = {
      {"You have not specified a voltage % error", [](ErrorControls& c) { c.vp_percent = ""; }},
      {"You have not specified a voltage error floor", [](ErrorControls& c) { c.vp_floor = "x"; }},
      {"The voltage error terms are not valid",
       [](ErrorControls& c) {
         c.vp_percent = "0";
         c.vp_floor = "-1";
       }},
      {"You have not specified a Resistivity % error",
       [](ErrorControls& c) {
         c.resistivity_chosen = true;
         c.res_percent = " ";
       }},
      {"You have not specified a Resistivity error floor",
       [](ErrorControls& c) {
         c.resistivity_chosen = true;
         c.res_floor = "";
       }},
      {"The resistivity error terms are not valid",
       [](ErrorControls& c) {
         c.resistivity_chosen = true;
         c.res_percent = "0";
         c.res_floor = "0";
       }},
      {"You have not specified an IP % error", [](ErrorControls& c) { c.mx_percent = "5%"; }},
      {"You have not specified an IP error floor", [](ErrorControls& c) { c.mx_floor = ""; }},
      {"The Mx error terms are not valid",
       [](ErrorControls& c) {
         c.mx_percent = "0";
         c.mx_floor = "0";
       }},
  };
  for (const Case& c : cases) {
    reset_error_definitions();
    util::reset_program_preferences();
    ErrorControls controls = valid();
    c.edit(controls);
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    EXPECT_EQ(check_error_definitions(controls), -1) << c.message;
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(util::program_preferences().mx_error_percent, 0) << c.message;
    EXPECT_EQ(util::program_preferences().vp_error_percent, 0) << c.message;
    EXPECT_EQ(util::program_preferences().res_error_percent, 0) << c.message;
  }
}

TEST_F(ErrorDefinitionsTest, AcceptedPairsAreStoredAsAbsoluteValuesForTheChosenMethodOnly) {
  util::ProgramPreferences& e = util::program_preferences();
  e.res_error_percent = 9, e.res_error_floor = 9;
  ErrorControls c = valid();
  c.vp_percent = "-5";  // a negative term with a positive partner is accepted
  c.res_percent = "";   // the other method is not checked
  c.mx_percent = "0";   // one term of a pair may be 0
  EXPECT_EQ(check_error_definitions(c), 0);
  EXPECT_EQ(e.res_error_method, 0);
  EXPECT_EQ(e.vp_error_percent, 5);
  EXPECT_EQ(e.vp_error_floor, 0.5f);
  EXPECT_EQ(e.res_error_percent, 9);
  EXPECT_EQ(e.mx_error_percent, 0);
  EXPECT_EQ(e.mx_error_floor, 1);

  c = valid();
  c.resistivity_chosen = true;
  c.res_floor = "-2";
  EXPECT_EQ(check_error_definitions(c), 0);
  EXPECT_EQ(e.res_error_method, 1);
  EXPECT_EQ(e.res_error_percent, 4);
  EXPECT_EQ(e.res_error_floor, 2);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ErrorDefinitionsTest, OutputWindowOptionsAreCheckedAfterTheErrorsAreStored) {
  ErrorControls c = valid();
  OutputErrorControls out;
  out.ignore_database_errors = 2;  // greyed counts as on
  out.fix_vp_sign = 1;
  out.distance_radius = "-1";
  out.distance_weight = "3";
  prompt_->queue_answer(Answer::Ok);
  EXPECT_EQ(check_error_definitions(c, &out), -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The specified an IP error scale radius is invalid"});
  // The errors and switches are stored already; radius and scale keep their values.
  EXPECT_EQ(util::program_preferences().vp_error_percent, 6);
  EXPECT_EQ(error_definitions().ignore_database_errors, -1);
  EXPECT_EQ(error_definitions().fix_vp_sign, -1);
  EXPECT_EQ(error_definitions().ubc_swap_electrodes, 0);
  EXPECT_EQ(error_definitions().ip_distance_weight_scale, 0);

  out.distance_radius = "0";
  EXPECT_EQ(check_error_definitions(c, &out), 0);
  EXPECT_EQ(error_definitions().ip_distance_weight_scale, 3);
}

TEST_F(ErrorDefinitionsTest, LoadingShowsDefaultsForEmptyPairs) {
  util::ProgramPreferences& p = util::program_preferences();
  ErrorDefinitions& e = error_definitions();
  p.res_error_method = 7;
  p.res_error_percent = 2.5f, p.res_error_floor = 0.1f;
  e.ip_distance_radius = -4;
  ErrorControls c;
  OutputErrorControls out;
  load_error_definitions(c, &out);
  EXPECT_FALSE(c.resistivity_chosen);
  EXPECT_EQ(p.res_error_method, 0);
  EXPECT_EQ(c.res_percent, "2.5");
  EXPECT_EQ(c.res_floor, "0.1");
  EXPECT_EQ(c.vp_percent, "5");
  EXPECT_EQ(c.vp_floor, "1");
  EXPECT_EQ(c.mx_percent, "5");
  EXPECT_EQ(p.mx_error_floor, 1);
  EXPECT_EQ(out.distance_radius, "0.0");
  EXPECT_EQ(out.distance_weight, "0.0");
  EXPECT_EQ(e.ip_distance_radius, 0);

  p.res_error_method = 1;
  load_error_definitions(c);
  EXPECT_TRUE(c.resistivity_chosen);
}

}  // namespace
}  // namespace orvex::output
