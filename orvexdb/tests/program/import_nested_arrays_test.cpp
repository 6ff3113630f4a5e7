// Real files whose readings nest one electrode pair inside the other: the Wenner
// layouts of ResIPy's syscal file and their reciprocals (current electrodes inside the
// potential electrodes), and IRIS's multi-gradient line. Every record carries array code
// 10, which the instrument's own exports name "Mixed / non conventional": no array the
// import can take from the file, so the readings are stored as dipole-dipole, placed by
// the general rule inside the receiver dipole, never at a negative depth.
#include "../support/real_import_test_support.h"

#include "commands/plot_point_upkeep.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::import::testing {
namespace {

class NestedArrayImportTest : public RealImportTest {
 protected:
  double least(const std::string& column) {
    auto rs = db().OpenRecordset("SELECT MIN(" + column + ") FROM [Readings Data Table]");
    return rs.Fields(0).value().as_double();
  }
  long rows_where(const std::string& condition) {
    auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table] WHERE " + condition);
    return rs.Fields(0).value().as_long();
  }
};

TEST_F(NestedArrayImportTest, NestedReadingsHaveNoNegativeDepth) {
  const struct {
    const char* file;
    long readings;
    bool new_windows;  // asks for a name for its window set
  } files[] = {{"resipy-examples/syscal-bin.bin", 68, true},
               {"iris-prosys/ip_l1_1_mg.bin", 2720, false}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.file);
    db().Execute("DELETE FROM [Readings Data Table]");
    if (f.new_windows) prompt_->queue_input("Syscal windows");
    import_file(f.file);
    ASSERT_EQ(readings(), f.readings);
    EXPECT_EQ(rows_where("SurveyType <> 1"), 0);
    // Every reading nests its pairs: the straddling sense, a depth above 0.
    EXPECT_EQ(rows_where("ReadingSense <> 0"), 0);
    EXPECT_GT(least("PseudoDepth"), 0);
    // The import leaves what the upkeep gives (the family's n-levels, which may be
    // negative where the receiver straddles the transmitter; the depth never is).
    const double least_level = least("NLevel");
    commands::Update_plot_points();
    EXPECT_GT(least("PseudoDepth"), 0);
    EXPECT_EQ(least("NLevel"), least_level);
  }
}

TEST_F(NestedArrayImportTest, AWennerReadingSitsInsideItsReceiver) {
  // Row 1 of the syscal export: A 0, B 3, M 1, N 2, a Wenner layout of 1 m.
  prompt_->queue_input("Syscal windows");
  import_file("resipy-examples/syscal-bin.bin");
  auto rs = db().OpenRecordset(
      "SELECT C1, C2, P1, P2, PlotPoint, PseudoDepth, NLevel FROM [Readings Data Table] ORDER "
      "BY ReadingID");
  ASSERT_FALSE(rs.IsEOF());
  std::vector<double> got;
  for (int i = 0; i < 7; ++i) got.push_back(rs.Fields(i).value().as_double());
  // The middle of the receiver, placed as an open and "Fix depths" place it.
  EXPECT_EQ(got, (std::vector<double>{0, 3, 1, 2, 1.5, 1, 1}));
}

}  // namespace
}  // namespace orvex::import::testing
