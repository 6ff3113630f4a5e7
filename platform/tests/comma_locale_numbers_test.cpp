// Under a comma-decimal locale (what Qt's application object sets for a user in Germany)
// the number texts of the base library and the database layer keep '.': SQL Format(),
// Str(), numbers joined to text, and the stored number texts.
#include "dao_test_support.h"

#include "base/number_format.h"
#include "dao/dao_value.h"
#include "support/comma_locale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using dao_test::SurveyFixture;

TEST(CommaLocale, BaseNumberTextsTakeThePrintfFormsWithAPoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  using namespace kestrine::base;
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {fixed_text(20, 6), "20.000000"},
      {fixed_text(-0.125, 2), "-0.12"},  // the binary value's own half, as printf
      {fixed_text(2.5, 0), "2"},
      {fixed_text(1e20, 1), "100000000000000000000.0"},
      {fixed_text(1.5, -1), "1.500000"},
      {scientific_text(1234.5, 3), "1.234e+03"},
      {scientific_text(-0.000125, 2), "-1.25e-04"},
      {scientific_text(6.02e123, 1), "6.0e+123"},
      {general_text(12.5, 15), "12.5"},
      {general_text(0.1f, 7), "0.1"},
      {general_text(1e-5, 15), "1e-05"},
      {general_text(123456789, 7), "1.234568e+08"},
      {general_text(HUGE_VAL, 6), "inf"},
      {shortest_float_text(0.1f), "0.1"},
      {shortest_float_text(1.0f / 3.0f), "0.33333334"},
      {shortest_float_text(2.5f), "2.5"},
      {shortest_float_text(1.0f), "1"},
      {round_trip_text(0.01), "0.01"},
      {round_trip_text(1.0 / 3.0), "0.3333333333333333"},
      {round_trip_text(1e-10), "1e-10"},
      {round_trip_text(-100.0), "-100"},
      {round_trip_text(250.0f), "250"},
      {round_trip_text(0.00001f), "0.00001"},
      {round_trip_text(0.0000025f), "2.5e-06"},
      {round_trip_text(12345678.0f), "1.2345678e+07"},
      {round_trip_text(0.0f), "0"},
      {round_trip_text(1.0f / 3.0f), "0.33333334"},
      {right_aligned("1.5", 6), "   1.5"},
      {right_aligned("12345.5", 3), "12345.5"},
      {kestrine::dao::format_number(12.5), "12.5"},
      {kestrine::dao::format_number(0.1f, true), "0.1"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

class CommaLocaleSql : public SurveyFixture {};

TEST_F(CommaLocaleSql, FormatStrAndNumbersJoinedToTextKeepThePoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  const auto row = dao_test::rows(
      db_,
      "SELECT Format(PseudoDepth, '0.00'), Format(PseudoDepth * 1000, 'Scientific'), "
      "Format(PseudoDepth, 'Percent'), Format(PseudoDepth * 1000, '#,##0.0'), "
      "Format(PseudoDepth, 'General Number'), Str(PseudoDepth), 'Depth ' & PseudoDepth, "
      "Val('12.5'), PseudoDepth FROM [Readings Data Table] WHERE Owner = 3");
  ASSERT_EQ(row.size(), 1u);
  EXPECT_EQ(row[0], (std::vector<std::string>{"3.25", "3.25E+03", "325.00%", "3,250.0", "3.25",
                                              " 3.25", "Depth 3.25", "12.5", "3.25"}));
}

}  // namespace
