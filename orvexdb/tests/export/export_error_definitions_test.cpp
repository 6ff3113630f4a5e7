// The default data errors: the checks of the error controls and the terms they give, how
// the controls are filled, and the terms read from and stored in the preferences.
#include "../support/util_test_support.h"

#include "export/error_definitions.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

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

TEST_F(ErrorDefinitionsTest, FirstFailingCheckIsShownAndGivesNoTerms) {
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
    ErrorControls controls = valid();
    c.edit(controls);
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    EXPECT_FALSE(checked_error_terms(controls, nullptr, {})) << c.message;
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  }
}

TEST_F(ErrorDefinitionsTest, AcceptedPairsAreTakenAsAbsoluteValuesForTheChosenMethodOnly) {
  OutputErrorTerms start;
  start.res_error_percent = 9, start.res_error_floor = 9;
  ErrorControls c = valid();
  c.vp_percent = "-5";  // a negative term with a positive partner is accepted
  c.res_percent = "";   // the other method is not checked
  c.mx_percent = "0";   // one term of a pair may be 0
  std::optional<OutputErrorTerms> terms = checked_error_terms(c, nullptr, start);
  ASSERT_TRUE(terms);
  OutputErrorTerms e = *terms;
  EXPECT_EQ(e.res_error_method, 0);
  EXPECT_EQ(e.vp_error_percent, 5);
  EXPECT_EQ(e.vp_error_floor, 0.5f);
  EXPECT_EQ(e.res_error_percent, 9);
  EXPECT_EQ(e.mx_error_percent, 0);
  EXPECT_EQ(e.mx_error_floor, 1);

  c = valid();
  c.resistivity_chosen = true;
  c.res_floor = "-2";
  terms = checked_error_terms(c, nullptr, start);
  ASSERT_TRUE(terms);
  e = *terms;
  EXPECT_EQ(e.res_error_method, 1);
  EXPECT_EQ(e.res_error_percent, 4);
  EXPECT_EQ(e.res_error_floor, 2);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ErrorDefinitionsTest, OutputWindowOptionsAreCheckedAfterTheErrorsAndGiveTheSwitches) {
  ErrorControls c = valid();
  OutputErrorControls out;
  out.ignore_database_errors = 2;  // greyed counts as on
  out.fix_vp_sign = 1;
  out.distance_radius = "-1";
  out.distance_weight = "3";
  prompt_->queue_answer(Answer::Ok);
  EXPECT_FALSE(checked_error_terms(c, &out, {}));
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The specified an IP error scale radius is invalid"});

  out.distance_radius = "0";
  const std::optional<OutputErrorTerms> e = checked_error_terms(c, &out, {});
  ASSERT_TRUE(e);
  EXPECT_EQ(e->vp_error_percent, 6);
  EXPECT_EQ(e->ignore_database_errors, -1);
  EXPECT_EQ(e->fix_vp_sign, -1);
  EXPECT_EQ(e->ubc_swap_electrodes, 0);
  EXPECT_EQ(e->ip_distance_radius, 0);
  EXPECT_EQ(e->ip_distance_weight_scale, 3);
}

// The preferences hold the method and the three pairs: read and stored whole, the
// switches apart.
TEST_F(ErrorDefinitionsTest, TheTermsGoToAndFromThePreferences) {
  util::ProgramPreferences p;
  p.res_error_method = 1;
  p.res_error_percent = 2, p.res_error_floor = 3;
  p.vp_error_percent = 4, p.vp_error_floor = 5;
  p.mx_error_percent = 6, p.mx_error_floor = 7;
  ErrorDefinitions switches;
  switches.fix_vp_sign = -1;
  OutputErrorTerms t = error_terms_of(p, switches);
  EXPECT_EQ(t.res_error_method, 1);
  EXPECT_EQ(t.res_error_floor, 3);
  EXPECT_EQ(t.vp_error_percent, 4);
  EXPECT_EQ(t.mx_error_floor, 7);
  EXPECT_EQ(t.fix_vp_sign, -1);
  t.vp_error_floor = 8;
  util::ProgramPreferences stored;
  keep_error_terms(t, stored);
  EXPECT_EQ(stored.res_error_method, 1);
  EXPECT_EQ(stored.res_error_percent, 2);
  EXPECT_EQ(stored.vp_error_floor, 8);
  EXPECT_EQ(stored.mx_error_percent, 6);
}

TEST_F(ErrorDefinitionsTest, LoadingShowsDefaultsForEmptyPairs) {
  OutputErrorTerms p;
  OutputErrorTerms& e = p;
  p.res_error_method = 7;
  p.res_error_percent = 2.5f, p.res_error_floor = 0.1f;
  e.ip_distance_radius = -4;
  ErrorControls c;
  OutputErrorControls out;
  show_error_terms(p, c, &out);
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
  show_error_terms(p, c);
  EXPECT_TRUE(c.resistivity_chosen);
}

}  // namespace
}  // namespace orvex::output
