// The checks after the mapping: the user's column definitions put in force, the electrode
// columns an array needs, the dipole-spacing question, and the program's mapping calls.
#include "../support/util_test_support.h"
#include "column_mapping_test_support.h"

#include "db/readings/reading_records_state.h"
#include "db/readings/survey_types.h"
#include "import/import_options.h"
#include "import/readers/columns/mapping/column_mapping_install.h"
#include "import/readers/columns/mapping/column_name_mapping.h"
#include "import/readers/columns/mapping/required_columns_check.h"
#include "import/readers/columns/mapping/user_column_definitions.h"
#include "import/window/import_window.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using db::SurveyType;
using testing::column_of;
using testing::mapped_codes;
using testing::padded;
using testing::set_column_names;
using ColumnChecksTest = util::testing::UtilTest;

void map_names(const std::vector<std::string>& names) {
  set_column_names(names);
  int32_t status = 0;
  ASSERT_EQ(map_column_names(import_options().import_line_direction, true, false, status), "");
}

void set_survey_type(SurveyType type) {
  import_options().import_survey_type = db::code(type);
  db::current_reading().SurveyType = db::code(type);
}

TEST_F(ColumnChecksTest, UserDefinitionsGivingOneCodeTwiceAreRefused) {
  map_names(padded({"C1X", "P1X", "RES"}, 6));
  const std::vector<ColumnFieldCode> before = mapped_codes();
  UserColumnDefinitions& user = import_state().user_columns;
  user.user_field_code[3] = 12;
  user.user_field_code[5] = 12;
  int32_t status = 0;
  check_data_names(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"The column number 5 has been associated with a database "
                                     "name which has already been defined"});
  EXPECT_EQ(mapped_codes(), before);
  EXPECT_EQ(column_of(12), 1);

  prompt_->clear();
  user.user_field_code[3] = user.user_field_code[5] = 0;
  check_data_names(status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"No data names have been defined"});
  EXPECT_EQ(mapped_codes(), before);
}

TEST_F(ColumnChecksTest, UserDefinitionsReplaceTheMappingAsItsExactInverse) {
  map_names(padded({"C1X", "P1X", "RES", "MX", "IP"}, 6));
  UserColumnDefinitions& user = import_state().user_columns;
  const std::vector<ColumnFieldCode> codes = {11, 0, 3, 1, 0, 31};
  for (size_t i = 0; i < codes.size(); ++i) user.user_field_code[i + 1] = codes[i];
  user.user_scale[3] = 0.5f;
  // Definitions left from a file with more columns count for nothing here.
  user.user_field_code[7] = 58;
  int32_t status = 7;
  check_data_names(status);
  EXPECT_EQ(status, 7);
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(mapped_codes(), codes);
  const ColumnMapping& m = import_state().column_mapping;
  EXPECT_FLOAT_EQ(m.column_scale[3], 0.5f);
  for (int32_t i = 1; i <= kColumnSlots; ++i) {
    if (m.column_field_code[i] != 0) {
      EXPECT_EQ(m.field_code_column[m.column_field_code[i]], i);
    }
    if (m.field_code_column[i] != 0) {
      EXPECT_EQ(m.column_field_code[m.field_code_column[i]], i);
    }
  }
  EXPECT_EQ(m.column_field_code[7], 0);
  EXPECT_EQ(m.field_code_column[58], 0);
}

TEST_F(ColumnChecksTest, TheNameListIsPreparedOnceFromTheMapping) {
  map_names(padded({"C1X", "P1X", "RES"}, 6));
  UserColumnDefinitions& user = import_state().user_columns;
  user.user_field_code[9] = 44;
  user.user_scale[9] = 3;
  EXPECT_EQ(named_column_count(), 6);
  seed_user_definitions();
  EXPECT_EQ(user.user_name_count, 6);
  EXPECT_EQ(user.user_field_code[1], 12);
  EXPECT_EQ(user.user_field_code[3], 3);
  EXPECT_EQ(user.user_field_code[9], 0);
  EXPECT_FLOAT_EQ(user.user_scale[9], 1);
  user.user_field_code[1] = 11;
  seed_user_definitions();
  EXPECT_EQ(user.user_field_code[1], 11);
}

// A missing-column message goes on to name the columns no alias knows.
std::string naming_unmatched(const std::string& message, const std::string& columns) {
  return message + "\r\nColumns whose names match no database field: " + columns;
}

struct RequiredCase {
  const char* what;
  std::vector<std::string> names;
  SurveyType array;
  int32_t direction;  // chosen in the import window when above 0
  std::string message;
  std::vector<ColumnFieldCode> codes;  // empty: not checked
};

TEST_F(ColumnChecksTest, RequiredElectrodeColumns) {
  const std::vector<std::string> eight = {"C1X", "C1Y", "C2X", "C2Y", "P1X", "P1Y", "P2X", "P2Y"};
  const std::vector<RequiredCase> cases = {
      {"dipole-dipole, X and Y, no direction",
       eight,
       SurveyType::DipoleDipole,
       0,
       "",
       {12, 13, 22, 23, 32, 33, 42, 43}},
      {"direction 1: the X columns are the stations",
       eight,
       SurveyType::DipoleDipole,
       1,
       "",
       {11, 13, 21, 23, 31, 33, 41, 43}},
      {"direction 2: the Y columns are the stations",
       eight,
       SurveyType::DipoleDipole,
       2,
       "",
       {12, 11, 22, 21, 32, 31, 42, 41}},
      {"X columns only are the stations",
       padded({"C1X", "C2X", "P1X", "P2X"}),
       SurveyType::DipoleDipole,
       0,
       "",
       {11, 21, 31, 41, 0}},
      {"pole-dipole without C2",
       padded({"C1", "P1", "P2", "RES"}),
       SurveyType::PoleDipole,
       0,
       "",
       {}},
      {"pole-pole without C2 and P2", padded({"C1", "P1", "RES"}), SurveyType::PolePole, 0, "", {}},
      {"dipole-pole without P2", padded({"C1", "C2", "P1"}), SurveyType::DipolePole, 0, "", {}},
      {"dipole-dipole without C2",
       padded({"C1", "P1", "P2"}),
       SurveyType::DipoleDipole,
       0,
       naming_unmatched("No C2 column has been located", "4 \"FILL4\", 5 \"FILL5\""),
       {}},
      {"a missing P1",
       padded({"C1", "C2", "P2", "RES"}),
       SurveyType::DipoleDipole,
       0,
       naming_unmatched("No P1 column has been located", "5 \"FILL5\""),
       {}},
      {"a missing P2",
       padded({"C1", "C2", "P1", "RES"}),
       SurveyType::PoleDipole,
       0,
       naming_unmatched("No P2 column has been located", "5 \"FILL5\""),
       {}},
      {"a missing C1",
       padded({"C2", "P1", "P2", "RES"}),
       SurveyType::DipoleDipole,
       0,
       naming_unmatched("No C1 column has been located", "5 \"FILL5\""),
       {}},
      {"a plot point without an n-level",
       padded({"STATION", "RES"}),
       SurveyType::DipoleDipole,
       0,
       naming_unmatched("Plotpoint has been defined, but there is no n-level",
                        "3 \"FILL3\", 4 \"FILL4\", 5 \"FILL5\""),
       {}},
      {"direction 3 without P1 and P2 coordinates",
       padded({"RES", "MX"}),
       SurveyType::DipoleDipole,
       3,
       naming_unmatched(
           "All of P1X,P1Y,P2X and P2Y need to be defined to use this line direction option",
           "3 \"FILL3\", 4 \"FILL4\", 5 \"FILL5\""),
       {}},
      {"direction 3 with P1 and P2 coordinates",
       padded({"P1X", "P1Y", "P2X", "P2Y"}),
       SurveyType::DipoleDipole,
       3,
       "",
       {32, 33, 42, 43, 0}},
      {"CSEM is exempt", padded({"RES", "MX"}), SurveyType::Csem, 0, "", {}},
  };
  for (const RequiredCase& c : cases) {
    import_options().import_line_direction = c.direction;
    import_options().import_line_direction_given = c.direction > 0 ? -1 : 0;
    set_survey_type(c.array);
    map_names(c.names);
    int32_t status = 99;
    EXPECT_EQ(check_required_columns(status), c.message) << c.what;
    EXPECT_EQ(status, c.message.empty() ? 0 : -1) << c.what;
    if (!c.codes.empty()) {
      EXPECT_EQ(mapped_codes(), c.codes) << c.what;
    }
    if (c.what == std::string("direction 1: the X columns are the stations")) {
      EXPECT_EQ(column_of(12), 0);
      EXPECT_EQ(column_of(11), 1);
      EXPECT_EQ(column_of(41), 7);
    }
  }
}

TEST_F(ColumnChecksTest, GradientArraysWithAGivenTransmitterNeedNoCurrentElectrodes) {
  set_survey_type(SurveyType::GradientArray);
  map_names(padded({"P1", "P2", "RES"}));
  int32_t status = 0;
  EXPECT_EQ(check_required_columns(status),
            naming_unmatched("No C1 column has been located", "4 \"FILL4\", 5 \"FILL5\""));
  import_options().import_gradient_tx_given = -1;
  EXPECT_EQ(check_required_columns(status), "");
  EXPECT_EQ(status, 0);
  // Map coordinates converted to local ones need no electrode columns at all.
  import_options().import_gradient_tx_given = 0;
  import_options().import_map_to_local = -1;
  EXPECT_EQ(check_required_columns(status), "");
  EXPECT_EQ(status, 0);
}

// Plot point and n-level give the positions; the spacing comes from the answer.
class DipoleSpacingTest : public ColumnChecksTest {
 protected:
  void SetUp() override {
    ColumnChecksTest::SetUp();
    set_survey_type(SurveyType::DipoleDipole);
    map_names(padded({"STATION", "N", "RES", "MX", "I"}));
  }
};

TEST_F(DipoleSpacingTest, ThePositiveAnswerIsTheSpacingTheReaderUses) {
  prompt_->queue_input("100");
  int32_t status = 99;
  EXPECT_EQ(check_required_columns(status), "");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(import_state().column_mapping.plotpoint_geometry);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  const kestrine::prompt::PromptRecord& asked = prompt_->shown().front();
  EXPECT_EQ(asked.kind, kestrine::prompt::PromptRecord::Kind::Input);
  EXPECT_EQ(asked.text, "Enter the dipole spacing");
  EXPECT_EQ(asked.title, "Dipole size");
  EXPECT_EQ(asked.default_value, "100");
  EXPECT_FLOAT_EQ(db::current_reading().Dipole, 100);
  EXPECT_FLOAT_EQ(import_state().survey_a_spacing, 100);
}

TEST_F(DipoleSpacingTest, NoPositiveNumberEndsWithoutAMessage) {
  for (const std::optional<std::string>& answer :
       std::vector<std::optional<std::string>>{std::nullopt, "", "abc", "0", "-5"}) {
    prompt_->clear();
    prompt_->queue_input(answer);
    int32_t status = 99;
    EXPECT_EQ(check_required_columns(status), "") << answer.value_or("(cancel)");
    EXPECT_EQ(status, -1) << answer.value_or("(cancel)");
    EXPECT_EQ(prompt_->shown().size(), 1u);
    EXPECT_FLOAT_EQ(db::current_reading().Dipole, 0);
    EXPECT_FLOAT_EQ(import_state().survey_a_spacing, 0);
  }
}

// The question is about the spacing the reader will use, not what an earlier file left
// in the reading.
TEST_F(DipoleSpacingTest, TheCheckReadsTheImportsSpacing) {
  import_state().survey_a_spacing = 25;
  int32_t status = 99;
  EXPECT_EQ(check_required_columns(status), "");
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(prompt_->shown().empty());
  EXPECT_FLOAT_EQ(db::current_reading().Dipole, 25);

  import_state().survey_a_spacing = 0;
  db::current_reading().Dipole = 7;  // abs(P2 - P1) of an earlier import's reading
  prompt_->queue_input("50");
  EXPECT_EQ(check_required_columns(status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(prompt_->shown().size(), 1u);
  EXPECT_FLOAT_EQ(import_state().survey_a_spacing, 50);
}

TEST_F(ColumnChecksTest, TheProgramsMappingAndNameListCalls) {
  const ColumnMappingCalls readers = column_mapping_calls();
  ASSERT_TRUE(readers.map_column_names && readers.check_data_names &&
              readers.check_required_columns);
  set_survey_type(SurveyType::PolePole);
  set_column_names(padded({"C1", "P1", "RES", "MX"}));
  int32_t status = 99;
  EXPECT_EQ(readers.map_column_names(0, -1, 0, status), "");
  EXPECT_EQ(status, 0);
  EXPECT_EQ(mapped_codes(), (std::vector<ColumnFieldCode>{11, 31, 3, 1, 0}));
  EXPECT_EQ(readers.check_required_columns(status), "");
  EXPECT_EQ(status, 0);
  const ColumnNameCalls names;
  EXPECT_EQ(names.named_column_count(), 5);
  names.seed_name_lookup();
  EXPECT_EQ(import_state().user_columns.user_field_code[2], 31);
  readers.check_data_names(status);
  EXPECT_EQ(status, 0);
  set_column_names({"C1", "P1"});
  EXPECT_EQ(readers.map_column_names(0, -1, 0, status), kTooFewColumnsMessage);
  EXPECT_EQ(status, -1);
}

}  // namespace
}  // namespace orvex::import
