// A TEM cell averaged again after an edit: the working copy is stored before the merge
// that reads the stored rows, both in one transaction.
#include "../support/node_display_test_support.h"

#include "display/readings/cell_averages.h"

namespace orvex::display::testing {
namespace {

class TemCellMergeTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    for (double point : {10.0, 20.0})
      display_reading(
          lines_[0], {{"PlotPoint", Value(point)}, {"SurveyType", Value(4)}, {"Gain", Value(1.0)}});
    show(3);
    // The user switches the first reading off in the working copy.
    db().Execute("UPDATE [CurReading] SET UseReading = 0 WHERE PlotPoint = 10");
    db::current_reading_dataset().is_edited = true;
  }
  // UseReading of the stored reading at plot point 10.
  bool stored_in_use() {
    auto rs =
        db().OpenRecordset("SELECT UseReading FROM [Readings Data Table] WHERE PlotPoint = 10");
    return rs.Fields(0).value().as_bool();
  }
};

TEST_F(TemCellMergeTest, TheMergeSeesTheEditsAndSetsTheCellsValue) {
  ASSERT_EQ(v().display_survey_type, 4);
  ASSERT_EQ(v().display_reading_count, 2);
  bool merged_with_edit = false;
  node_display_state().services.average_em_data = [&](int32_t mode, int32_t node,
                                                      const std::string& rx, const std::string&,
                                                      int32_t first, int32_t last) {
    EXPECT_EQ(mode, 1);
    EXPECT_EQ(node, lines_[0]);
    EXPECT_EQ(rx, "100N");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 1);
    merged_with_edit = !stored_in_use();
    v().em_plot_point_values = {{}, {7.5}, {}};
  };
  update_averages(1, 1);
  EXPECT_TRUE(merged_with_edit);
  EXPECT_FLOAT_EQ(v().cell_values(1, 1, 0), 7.5f);
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
}

TEST_F(TemCellMergeTest, AFailedMergeLeavesTheStoredRowsAndTheEditMark) {
  node_display_state().services.average_em_data = [](int32_t, int32_t, const std::string&,
                                                     const std::string&, int32_t, int32_t) {
    throw std::runtime_error("merge failed");
  };
  EXPECT_THROW(update_averages(1, 1), std::runtime_error);
  EXPECT_TRUE(stored_in_use()) << "the write-back was rolled back with the merge";
  EXPECT_TRUE(db::current_reading_dataset().is_edited) << "the edits are still to be stored";
}

}  // namespace
}  // namespace orvex::display::testing
