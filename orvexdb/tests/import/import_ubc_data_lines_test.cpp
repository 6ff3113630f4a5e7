// The lines of UBC observed and predicted data files: fields, layouts, the header lines,
// electrodes and values of transmitter and receiver lines, companion lines and the
// location-table search.
#include "../support/util_test_support.h"

#include "db/readings/reading_records_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/readers/inversion/ubc_data_lines.h"
#include "import/readers/inversion/ubc_data_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>

namespace orvex::import::testing {
namespace {

TEST(UbcDataLines, FieldsAndLayouts) {
  const UbcFields f = ubc_fields("  0.0, 50.0, 12   ! first block");
  EXPECT_EQ(f.text, "0.0, 50.0, 12");
  ASSERT_EQ(f.count(), 3);
  EXPECT_EQ(f.value(1), 0);
  EXPECT_EQ(f.value(2), 50);
  EXPECT_EQ(f.value(3), 12);
  EXPECT_TRUE(f.numeric(2));
  EXPECT_EQ(f.value(4), 0);
  EXPECT_EQ(ubc_fields("! only a comment").count(), 0);

  EXPECT_EQ(ubc_2d_layout("0.0, 50.0, 12"), Ubc2dLayout::Blocked);
  EXPECT_EQ(ubc_2d_layout("dipole-dipole"), Ubc2dLayout::NamedArray);
  EXPECT_EQ(ubc_2d_layout("Pole-Dipole"), Ubc2dLayout::NamedArray);
  EXPECT_EQ(ubc_2d_layout("0 0 10 20 0.5 0.01"), Ubc2dLayout::Flat);
}

TEST(UbcDataLines, LinesPassedOverAndPoleFlags) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"", true},
      {"! comment", true},
      {"IPTYPE=1", true},
      {"0 0 1 ! IP data", true},
      {"PREDICTED DATA", true},
      {"Title line", true},
      {"10 abc 3", true},
      {"0.0, 50.0, 12", false},
      {"0 0 10 20 0.5", false},
  };
  for (const auto& [line, passed] : cases) EXPECT_EQ(passed_over_as_header(line), passed) << line;
  EXPECT_TRUE(is_pole_flags_line(ubc_fields("24, 1, 1")));
  EXPECT_TRUE(is_pole_flags_line(ubc_fields("24 0.4 -1.2")));
  EXPECT_FALSE(is_pole_flags_line(ubc_fields("24 2 1")));
  EXPECT_FALSE(is_pole_flags_line(ubc_fields("0.0, 50.0, 12")));
}

TEST(UbcDataLines, EveryHeaderLineIsChecked) {
  struct Case {
    std::string text;
    bool ip, common_current;
  };
  const std::vector<Case> cases{
      {"IPTYPE=1\n0 0 10 20 0.1\n", true, false},
      // The chargeability file of the 2-D program's example: IPTYPE on line 2.
      {"APPARENT CHARGEABILITIES\nIPTYPE=1\n0 0 10 20 0.1\n", true, false},
      {"APPARENT RESISTIVITIES\n0 0 10 20 0.1\n! IPTYPE=1 after the data\n", false, false},
      {"COMMON_CURRENT\n-100 -100 6\n", false, true},
  };
  for (const Case& c : cases) {
    std::istringstream in(c.text);
    const UbcHeader h = read_ubc_header(in);
    EXPECT_EQ(h.ip_file, c.ip) << c.text;
    EXPECT_EQ(h.common_current, c.common_current) << c.text;
  }
}

class UbcDatumTest : public util::testing::UtilTest {
 protected:
  ImportElectrode& c1() { return import_state().import_tx_dipole.ElectrodeA; }
  ImportElectrode& c2() { return import_state().import_tx_dipole.ElectrodeB; }
  ImportElectrode& p1() { return import_state().import_rx_dipole.ElectrodeA; }
  ImportElectrode& p2() { return import_state().import_rx_dipole.ElectrodeB; }
};

TEST_F(UbcDatumTest, ThreeDimensionalFieldCounts) {
  UbcDatumContext context;
  context.three_d = true;
  context.observed = true;
  read_ubc_transmitter(ubc_fields("100 200 5 150 200 6 3"), true, true);
  EXPECT_EQ(c1().X, 100);
  EXPECT_EQ(c1().Z, 5);
  EXPECT_EQ(c2().X, 150);
  EXPECT_EQ(c2().Z, 6);

  // After a general transmitter line a 7-field receiver line has elevations.
  context.general_receiver = true;
  const UbcFields general = ubc_fields("110 200 7 120 200 8 0.25");
  read_ubc_receiver(general, context);
  EXPECT_EQ(p1().Z, 7);
  EXPECT_EQ(p2().X, 120);
  EXPECT_EQ(ubc_value(general, context).value, 0.25);
  EXPECT_EQ(ubc_value(general, context).error, -9999);

  // After a surface transmitter line the same count is a surface receiver: value field
  // 5, error field 6; a predicted file's error is field 6 minus field 5.
  read_ubc_transmitter(ubc_fields("100 200 150 200 3"), true, false);
  EXPECT_EQ(c2().X, 150);
  EXPECT_EQ(c2().Z, 0);
  context.general_receiver = false;
  const UbcFields surface = ubc_fields("110 200 120 200 0.25 0.01 0.3");
  read_ubc_receiver(surface, context);
  EXPECT_EQ(p2().X, 120);
  EXPECT_EQ(ubc_value(surface, context).value, 0.25);
  EXPECT_EQ(ubc_value(surface, context).error, 0.01);
  context.observed = false;
  EXPECT_NEAR(ubc_value(surface, context).error, 0.01 - 0.25, 1e-12);
  EXPECT_EQ(ubc_value(ubc_fields("110 200 120 200 0.25 0.01"), context).error, -9999);
}

TEST_F(UbcDatumTest, TwoDimensionalStationsAndFixedElectrodes) {
  UbcDatumContext context;
  context.layout = Ubc2dLayout::Flat;
  db::current_reading().ArrayTypeName = "Pole-Dipole";
  ImportOptions& o = import_options();
  o.import_tx_infinite = -1;
  read_ubc_transmitter(ubc_fields("10 999 30 40 0.5"), false, false);
  EXPECT_EQ(c1().Station, 10);
  EXPECT_EQ(c2().Station, 10);  // a pole transmitter with C2 at infinity
  read_ubc_receiver(ubc_fields("10 999 30 40 0.5"), context);
  EXPECT_EQ(p1().Station, 30);
  EXPECT_EQ(p2().Station, 40);

  db::current_reading().ArrayTypeName = "Dipole-Pole";
  o.import_fixed_rx_electrode = 1;
  context.layout = Ubc2dLayout::Blocked;
  read_ubc_receiver(ubc_fields("30 40 0.5 0.01"), context);
  EXPECT_EQ(p1().Station, 40);
  EXPECT_EQ(p2().Station, 30);
  EXPECT_EQ(ubc_value(ubc_fields("30 40 0.5 0.01"), context).value, 0.5);
}

TEST(UbcCompanionLine, OnlyWholeNumbersNameAReading) {
  const auto c = parse_companion_line("  110 200 120 200 0.25 ! 7 1234 1300");
  ASSERT_TRUE(c);
  EXPECT_EQ(c->running_number, 7);
  EXPECT_EQ(c->reading_id, 1234);
  EXPECT_THAT(c->fields, ::testing::ElementsAre("1234", "1300"));
  EXPECT_TRUE(parse_companion_line("3 42"));
  // Text that would select an unrelated row as a criterion is refused.
  for (const std::string line :
       {"! 7 ReadingID", "! 7 ReadingID = 1", "! 7 12.5", "! x 12", "! 7", "! 7 99999999999"})
    EXPECT_FALSE(parse_companion_line(line)) << line;
}

TEST_F(UbcDatumTest, TwoDimensionalLocationCriteriaAreBoundWithATolerance) {
  c1().Station = 10;
  c2().Station = 20;
  p1().Station = 30;
  p2().Station = 40.125;
  ImportOptions& o = import_options();
  o.import_survey_type = 0;
  BoundCriteria c = ubc_2d_location_criteria();
  EXPECT_EQ(c.text,
            "ABS(C1 - ?) < 0.005 AND ABS(C2 - ?) < 0.005 AND ABS(P1 - ?) < 0.005 AND ABS(P2 - ?) "
            "< 0.005");
  ASSERT_EQ(c.values.size(), 4u);
  EXPECT_EQ(c.values[3].as_double(), 40.125);
  o.import_survey_type = 2;
  import_state().import_tx_dipole.Line = "100N ";
  import_state().import_rx_dipole.Line = "100N";
  c = ubc_2d_location_criteria();
  EXPECT_EQ(c.text,
            "TxLine = ? AND RxLine = ? AND ABS(C2 - ?) < 0.005 AND ABS(P1 - ?) < 0.005 AND "
            "ABS(P2 - ?) < 0.005");
  EXPECT_EQ(c.values[0].as_text(), "100N");
}

}  // namespace
}  // namespace orvex::import::testing
