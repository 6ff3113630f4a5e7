// "Recalc Res" on the current repeat: the factor and resistivity from the chosen
// positions, the readings it leaves alone, a geometry without a factor, electrodes that
// were never placed, and a failure.
#include "repeat_edit_test_support.h"

#include "mainwin/panels/repeat_resistivity.h"
#include "util/dates/date_text.h"

#include <cmath>

namespace orvex::display::testing {
namespace {

constexpr double kPi = 3.14159265358979;
constexpr double kNull = -99999;

class RepeatResistivityTest : public RepeatEditTest {
 protected:
  // A pole-pole reading, C1 100 m from P2 in local positions (g = 0.01 per m) and 200 m
  // in map positions (g = 0.005 per m), Vp 100 mV, I 1000 mA.
  int32_t pole_pole(const Columns& changes = {}) {
    Columns columns{{"SurveyType", Value(5)},
                    {"DataType", Value(1)},
                    {"PrimaryVoltage", Value(100.0)},
                    {"TransmitterCurrent", Value(1000.0)},
                    {"ApparentResistivity", Value(7.5)},
                    {"GeometricFactor", Value(0.5)},
                    {"C1X", Value(0.0)},
                    {"C1Y", Value(0.0)},
                    {"C2X", Value(kNull)},
                    {"C2Y", Value(kNull)},
                    {"P1X", Value(kNull)},
                    {"P1Y", Value(kNull)},
                    {"P2X", Value(100.0)},
                    {"P2Y", Value(0.0)},
                    {"MapC1X", Value(1000.0)},
                    {"MapC1Y", Value(5000.0)},
                    {"MapC2X", Value(kNull)},
                    {"MapC2Y", Value(kNull)},
                    {"MapP1X", Value(kNull)},
                    {"MapP1Y", Value(kNull)},
                    {"MapP2X", Value(1000.0)},
                    {"MapP2Y", Value(5200.0)}};
    for (const auto& change : changes) columns.push_back(change);
    return display_reading(node_, columns);
  }
  void clear_revised() {
    db().Execute("UPDATE [Survey Structure] SET Revised = NULL WHERE ID = ?", {Value(node_)});
    c().Text_revised.clear();
  }
};

TEST_F(RepeatResistivityTest, FactorAndResistivityFromTheChosenPositions) {
  const double local = 0.01, map = 0.005;
  // Dipole-dipole with P1 beyond P2: g = 1/20 - 1/30 - 1/10 + 1/20 per m.
  const double reversed = 1.0 / 20 - 1.0 / 30 - 1.0 / 10 + 1.0 / 20;
  const Columns dipoles{{"SurveyType", Value(1)}, {"C2X", Value(10.0)}, {"C2Y", Value(0.0)},
                        {"P1X", Value(30.0)},     {"P1Y", Value(0.0)},  {"P2X", Value(20.0)}};
  struct Case {
    const char* name;
    Columns columns;
    int32_t coordinates;
    double factor;    // G
    const char* box;  // rho / K, K = 1 / |G|
  } cases[] = {
      // 0.1 / (0.01 / 2π) = 62.83 ohm-m.
      {"time domain", {}, 0, local / 2 / kPi, "62.83 / 6.2832E+02"},
      // 0.1 / (0.02 / π²) = 49.35 ohm-m.
      {"frequency domain",
       {{"DataType", Value(2)}},
       0,
       2 * local / (kPi * kPi),
       "49.35 / 4.9348E+02"},
      {"negative Vp",
       {{"PrimaryVoltage", Value(-100.0)}},
       0,
       local / 2 / kPi,
       "62.83 / 6.2832E+02"},
      {"negative g", dipoles, 0, reversed / 2 / kPi, "18.85 / 1.8850E+02"},
      {"map coordinates chosen", {}, 1, map / 2 / kPi, "125.66 / 1.2566E+03"},
      {"RIP", {{"SurveyType", Value(9)}}, 0, map / 2 / kPi, "125.66 / 1.2566E+03"},
      {"downhole", {{"DownholeDataType", Value(1)}}, 0, map / 2 / kPi, "125.66 / 1.2566E+03"},
      {"surface downhole type",
       {{"DownholeDataType", Value(0)}},
       0,
       local / 2 / kPi,
       "62.83 / 6.2832E+02"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    end_working_copy();
    clear_revised();
    const int32_t other = pole_pole();
    const int32_t id = pole_pole(k.columns);
    show_cell({other, id}, 2);
    v().display_coordinates = k.coordinates;
    mainwin::Command_recalc_res_Click();

    const double resistivity = 0.1 / std::fabs(k.factor);
    EXPECT_NEAR(copied(id, "GeometricFactor").as_double(), k.factor, 1e-12);
    EXPECT_NEAR(copied(id, "ApparentResistivity").as_double(), resistivity, resistivity * 1e-6);
    EXPECT_EQ(copied(other, "ApparentResistivity").as_double(), 7.5);
    EXPECT_EQ(shown_reading(2).ApparentResistivity, copied(id, "ApparentResistivity").as_double());
    EXPECT_EQ(c().repeat.Text_repeat_AppRes, k.box);
    EXPECT_TRUE(db::current_reading_dataset().is_edited);
    ASSERT_FALSE(revised().is_null());
    EXPECT_EQ(c().Text_revised, util::day_month_year_text(revised().as_double()));
    EXPECT_EQ(audit_actions().back(), "Resistivity recalculated for ID=" + std::to_string(id));
    EXPECT_FALSE(s().display_updating);
  }
  EXPECT_TRUE(shown().empty());
}

// The recalculated resistivity reaches the cell's average, its value range and the
// panels at once, not at a later command's redraw.
TEST_F(RepeatResistivityTest, TheRecalculatedResistivityIsShownInTheWholeDisplay) {
  const int32_t id = pole_pole({{"UseReading", Value(true)}, {"UseRes", Value(true)}});
  show_cell({id});
  v().value_ranges[1] = {};
  refreshes_.clear();
  mainwin::Command_recalc_res_Click(redraw_);
  // 0.1 / (0.01 / 2π) = 62.83 ohm-m.
  EXPECT_NEAR(v().cell_values(1, 1, 1), 62.83, 0.005);
  EXPECT_NEAR(v().value_ranges[1].max, 62.83, 0.005);
  EXPECT_EQ(refreshes_, std::vector<bool>{true});

  // A reading it leaves alone redraws nothing.
  refreshes_.clear();
  end_working_copy();
  show_cell({pole_pole({{"TransmitterCurrent", Value(0.0)}})});
  mainwin::Command_recalc_res_Click(redraw_);
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(RepeatResistivityTest, TheEditReachesTheStoredRowAtTheNextWriteBack) {
  const int32_t id = pole_pole({{"DataType", Value(2)}});
  show_cell({id});
  mainwin::Command_recalc_res_Click();
  EXPECT_EQ(stored(id, "ApparentResistivity").as_double(), 7.5);
  ASSERT_TRUE(db::store_current_reading_dataset());
  EXPECT_NEAR(stored(id, "ApparentResistivity").as_double(), 49.35, 0.005);
  EXPECT_NEAR(stored(id, "GeometricFactor").as_double(), 0.02 / (kPi * kPi), 1e-12);
}

TEST_F(RepeatResistivityTest, ReadingsItLeavesAlone) {
  struct Case {
    const char* name;
    Columns columns;
  } cases[] = {
      {"CSEM", {{"SurveyType", Value(10)}}},
      {"no voltage", {{"PrimaryVoltage", Value()}}},
      {"no current", {{"TransmitterCurrent", Value()}}},
      {"current 0", {{"TransmitterCurrent", Value(0.0)}}},
      {"voltage missing", {{"PrimaryVoltage", Value(-9999.0)}}},
      {"reading gone", {}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    end_working_copy();
    clear_revised();
    const int32_t id = pole_pole(k.columns);
    show_cell({id});
    if (std::string(k.name) == "reading gone") v().repeat_list[1][2] = 987654;
    c().repeat.Text_repeat_AppRes = "before";
    const size_t audits = audit_actions().size();
    mainwin::Command_recalc_res_Click();
    EXPECT_EQ(copied(id, "ApparentResistivity").as_double(), 7.5);
    EXPECT_EQ(copied(id, "GeometricFactor").as_double(), 0.5);
    EXPECT_FALSE(db::current_reading_dataset().is_edited);
    EXPECT_TRUE(revised().is_null());
    EXPECT_EQ(c().repeat.Text_repeat_AppRes, "before");
    EXPECT_EQ(audit_actions().size(), audits);
    EXPECT_FALSE(s().display_updating);
  }
  EXPECT_TRUE(shown().empty());
}

TEST_F(RepeatResistivityTest, AGeometryWithoutFactorOnlyRefreshesTheBox) {
  // C1 on P2: no term.
  const int32_t id = pole_pole({{"P2X", Value(0.0)}});
  show_cell({id});
  shown_reading(1).ApparentResistivity = 1;
  mainwin::Command_recalc_res_Click();
  EXPECT_EQ(copied(id, "ApparentResistivity").as_double(), 7.5);
  EXPECT_EQ(copied(id, "GeometricFactor").as_double(), 0.5);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  EXPECT_EQ(shown_reading(1).ApparentResistivity, 7.5);
  // The stored factor stays, and the box shows its K.
  EXPECT_EQ(c().repeat.Text_repeat_AppRes, "7.50 / 2.0000E+00");
  EXPECT_FALSE(revised().is_null());
  EXPECT_TRUE(audit_actions().empty());
}

TEST_F(RepeatResistivityTest, ElectrodesNeverPlacedAreRefused) {
  struct Case {
    const char* name;
    Columns columns;
    int32_t coordinates;
  } cases[] = {
      {"C1 x Null", {{"C1X", Value()}}, 0},
      {"C1 x null marker", {{"C1X", Value(kNull)}}, 0},
      {"P2 y unset", {{"P2Y", Value(-1e32)}}, 0},
      {"C2 placed along x only", {{"C2X", Value(10.0)}, {"C2Y", Value()}}, 0},
      {"map P2 Null", {{"MapP2X", Value()}}, 1},
      {"RIP without map positions", {{"SurveyType", Value(9)}, {"MapC1Y", Value()}}, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    end_working_copy();
    clear_revised();
    const int32_t id = pole_pole(k.columns);
    show_cell({id});
    v().display_coordinates = k.coordinates;
    const size_t messages = shown().size();
    mainwin::Command_recalc_res_Click();
    ASSERT_EQ(shown().size(), messages + 1);
    EXPECT_EQ(shown().back(),
              "The electrode coordinates of this reading are not all set: its resistivity was "
              "not recalculated");
    EXPECT_EQ(copied(id, "ApparentResistivity").as_double(), 7.5);
    EXPECT_FALSE(db::current_reading_dataset().is_edited);
    EXPECT_TRUE(revised().is_null());
    EXPECT_TRUE(audit_actions().empty());
    EXPECT_FALSE(s().display_updating);
  }
}

TEST_F(RepeatResistivityTest, AFailureIsReportedAndTheUpdatingMarkCleared) {
  const int32_t id = pole_pole();
  show_cell({id});
  db::current_reading_dataset().recordset.Close();
  mainwin::Command_recalc_res_Click();
  ASSERT_EQ(shown().size(), 1u);
  EXPECT_EQ(shown().front().rfind("An error occured while calculating the resistivity: ", 0), 0u)
      << shown().front();
  EXPECT_FALSE(s().display_updating);
  EXPECT_TRUE(revised().is_null());
}

}  // namespace
}  // namespace orvex::display::testing
