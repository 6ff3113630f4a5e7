#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gridio/text/number_editing.h"
#include "gridio/text/text_records.h"

namespace {

using qel::modelling::format_record;
using qel::modelling::free_form_record;
using qel::modelling::RecordValue;
using Lines = std::vector<std::string>;

std::string one_line(const char* layout, std::vector<RecordValue> values) {
  const Lines lines = format_record(layout, values);
  EXPECT_EQ(lines.size(), 1u) << layout;
  return lines.empty() ? std::string() : lines.front();
}

struct RecordRealCase {
  const char* layout;
  double value;
  const char* expected;
};

TEST(ModellingTextRecords, RealFieldsRoundAndScaleAsTheRunTimeDoes) {
  const RecordRealCase cases[] = {
      // General: fixed form in w - 4 columns and four blanks, d significant digits.
      {"(G14.6)", 2.5, "   2.50000    "},
      {"(G14.6)", 0.0, "   0.00000    "},
      {"(G14.6)", 123456.7, "   123457.    "},
      {"(G14.6)", 1234567.0, "  0.123457E+07"},
      {"(G14.6)", 0.05, "  0.500000E-01"},
      {"(G14.6)", 0.1, "  0.100000    "},
      {"(G14.6)", -0.25, " -0.250000    "},
      {"(G14.6)", 999999.5, "  0.100000E+07"},  // rounds up out of the fixed range
      {"(G12.4)", 99999.5, "  0.1000E+06"},
      {"(G12.4)", 0.099996, "  0.1000    "},  // rounds up into the fixed range
      // Exponent form with and without the scale factor.
      {"(1P,E12.4)", 12345.0, "  1.2345E+04"},
      {"(E12.4)", 12345.0, "  0.1234E+05"},  // an exact tie goes to the even digit
      {"(E12.4)", -0.0012346, " -0.1235E-02"},
      {"(E12.4)", 0.0012345, "  0.1234E-02"},  // just below the tie in binary
      {"(E12.4)", 0.0, "  0.0000E+00"},
      {"(E10.3)", 1.0e120, " 0.100+121"},    // three exponent digits replace the letter
      {"(E10.4)", -1.0, "-.1000E+01"},       // no room for the leading zero
      {"(1P,G12.5)", -1.5, " -1.5000    "},  // fixed general form is not scaled
      {"(1P,G12.4)", 1.0e7, "  1.0000E+07"},
      {"(1P,F8.2)", 1.5, "   15.00"},
      {"(F8.3)", 0.0005, "   0.001"},
      {"(F6.2)", -0.001, " -0.00"},
      {"(F4.2)", 0.5, "0.50"},
      {"(F3.2)", 0.5, ".50"},
      {"(F4.2)", 10.0, "****"},
      {"(E8.4)", 1.0, "********"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(one_line(c.layout, {c.value}), c.expected) << c.layout << " of " << c.value;
}

TEST(ModellingTextRecords, SinglePrecisionValuesAreEditedAtTheirOwnValue) {
  EXPECT_EQ(one_line("(F12.9)", {0.2f}), " 0.200000003");
  EXPECT_EQ(one_line("(G14.6)", {0.2f}), "  0.200000    ");
}

TEST(ModellingTextRecords, IntegerAndTextFields) {
  struct Case {
    const char* layout;
    RecordValue value;
    const char* expected;
  };
  const Case cases[] = {
      {"(I3)", int64_t{1000}, "***"},
      {"(I5.3)", int64_t{7}, "  007"},
      {"(I5.3)", int64_t{-7}, " -007"},
      {"(I4)", int64_t{-12}, " -12"},
      {"(I3.0)", int64_t{0}, "   "},
      {"(G6.2)", int64_t{42}, "    42"},  // an integer under G is written as under I
      {"(A)", std::string("free text"), "free text"},
      {"(A6)", std::string("ab"), "    ab"},
      {"(A3)", std::string("abcdef"), "abc"},
  };
  for (const auto& c : cases) EXPECT_EQ(one_line(c.layout, {c.value}), c.expected) << c.layout;
}

TEST(ModellingTextRecords, ScaleFactorHoldsToTheEndOfTheList) {
  EXPECT_EQ(one_line("(I7,1P,G12.4,0P,3F6.2)", {int64_t{12}, 0.123, 0.5, 1.0, 0.25}),
            "     12  0.1230      0.50  1.00  0.25");
  EXPECT_EQ(one_line("(1P,E10.3,E10.3)", {1.0, 2.0}), " 1.000E+00 2.000E+00");
}

TEST(ModellingTextRecords, ListsAreReusedOnNewLinesAndStopAtTheFirstUnfilledField) {
  const std::vector<RecordValue> seven = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0};
  const Lines lines = format_record("(1P,6G12.4)", seven);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].size(), 72u);
  EXPECT_EQ(lines[0].substr(0, 12), "   1.000    ");
  EXPECT_EQ(lines[1], "   7.000    ");  // fixed general form, so not scaled on reuse either

  EXPECT_EQ(format_record("('x=',I2,' y=',I2)", std::vector<RecordValue>{int64_t{1}}),
            (Lines{"x= 1 y="}));  // the text before the unfilled field is written
  EXPECT_EQ(format_record("(2(I2,1X),'|')", std::vector<RecordValue>{int64_t{1}, int64_t{2}}),
            (Lines{" 1  2 |"}));
  EXPECT_EQ(format_record("(I2,/,2X,'it''s')", std::vector<RecordValue>{int64_t{5}}),
            (Lines{" 5", "  it's"}));
  EXPECT_EQ(format_record("(' header')", {}), (Lines{" header"}));
  EXPECT_EQ(format_record("(3I2)",
                          std::vector<RecordValue>{int64_t{1}, int64_t{2}, int64_t{3}, int64_t{4}}),
            (Lines{" 1 2 3", " 4"}));
}

TEST(ModellingTextRecords, BadLayoutsAndMismatchedValuesAreRefused) {
  const std::vector<RecordValue> one_real = {1.0};
  for (const char* layout : {"(F8)", "(Q5)", "(2(I3)", "('open)", "(0I3)", "(I3))", "(-I3)"})
    EXPECT_THROW(format_record(layout, one_real), std::invalid_argument) << layout;
  EXPECT_THROW(format_record("(I5)", one_real), std::invalid_argument);
  EXPECT_THROW(format_record("(F5.1)", std::vector<RecordValue>{std::string("x")}),
               std::invalid_argument);
  EXPECT_THROW(format_record("('no fields')", one_real), std::invalid_argument);
}

TEST(ModellingTextRecords, FreeFormRecordsStartWithOneBlank) {
  EXPECT_EQ(free_form_record(std::vector<RecordValue>{std::string("chiq may be unreliable if "
                                                                  "chisq < nu")}),
            " chiq may be unreliable if chisq < nu");
  EXPECT_EQ(free_form_record(std::vector<RecordValue>{int64_t{-3}, 0.2f, 0.2, 1.0e-30}),
            " -3 0.2 0.2 1e-30");
  EXPECT_EQ(free_form_record({}), " ");
}

}  // namespace
