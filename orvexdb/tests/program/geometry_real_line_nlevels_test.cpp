// The n-levels of a real dipole-dipole line with 1 m electrodes (IRIS, ip_data_normal):
// every reading has its full geometry, so every one takes the dipole-dipole family's
// n-level, (P1 - C2) / (P2 - P1), and its pseudodepth |P1 - C2| / 2; the same after the
// import with its upkeep, after the database is opened again from the command line and
// after "Fix depths".
#include "../support/real_import_test_support.h"
#include "../support/shell_window_double.h"

#include "commands/plot_point_upkeep.h"
#include "mainwin/startup/command_line.h"
#include "mainwin/database/database_fixes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace orvex::import::testing {
namespace {

using Levels = std::vector<std::pair<double, double>>;  // n-level, pseudodepth

class RealLineNLevelTest : public RealImportTest {
 protected:
  // The family's values from the stored electrodes.
  Levels family_levels() {
    Levels levels;
    auto rs =
        db().OpenRecordset("SELECT C1, C2, P1, P2 FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      const double c2 = rs.Fields(1).value().as_double();
      const double p1 = rs.Fields(2).value().as_double();
      const double p2 = rs.Fields(3).value().as_double();
      EXPECT_LT(rs.Fields(0).value().as_double(), c2);
      EXPECT_LT(c2, p1);  // a dipole-dipole line: the receiver beyond the transmitter
      levels.emplace_back((p1 - c2) / (p2 - p1), std::abs(p1 - c2) / 2);
    }
    return levels;
  }
  Levels stored_levels() {
    Levels levels;
    auto rs = db().OpenRecordset(
        "SELECT NLevel, PseudoDepth FROM [Readings Data Table] ORDER BY ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext())
      levels.emplace_back(rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double());
    return levels;
  }
};

TEST_F(RealLineNLevelTest, SameOnImportOpenAndFixDepths) {
  import_file("iris-prosys/ip_data_normal.bin");
  const Levels imported = stored_levels();
  ASSERT_EQ(imported.size(), 1249u);
  EXPECT_EQ(imported, family_levels());
  commands::Update_plot_points();  // the upkeep that follows every import
  EXPECT_EQ(stored_levels(), imported);
  std::set<double> distinct;
  for (const auto& l : imported) distinct.insert(l.first);
  EXPECT_GT(distinct.size(), 20u);  // not one level for every reading

  // Opened again as `Orvexdb survey.mdb` opens it.
  const std::string database = file_;
  db::reset_survey_database();
  mainwin::testing::RecordedWindow window;
  std::string line = database;
  bool end_program = false;
  mainwin::run_command_line(window, line, end_program);
  ASSERT_TRUE(db::survey_database().open);
  EXPECT_EQ(stored_levels(), imported);

  mainwin::menu_fix_depths();
  EXPECT_EQ(stored_levels(), imported);
  EXPECT_EQ(prompt_->texts().back(), "The depths have been updated");
}

}  // namespace
}  // namespace orvex::import::testing
