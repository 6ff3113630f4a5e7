// The data-mask window over a shown node: the checks of its boxes, which readings a rule
// chooses, and the masks reaching the working copy and, once the display is reloaded,
// the stored readings.
#include "../support/node_display_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "display/statistics/data_mask.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace orvex::display::testing {
namespace {

class DataMaskTest : public NodeDisplayTest {
 protected:
  // Line 100N: readings at depths 25, 50 and 75 of dipole 25, one at 75 of dipole 50.
  void SetUp() override {
    NodeDisplayTest::SetUp();
    struct Row {
      double depth;
      float dipole;
      double vp, sd;
      int32_t mask;
    };
    for (const Row& r : {Row{25, 25, 0.5, 1, 0}, Row{50, 25, 5, 1, 0}, Row{75, 25, 5, 9, 2},
                         Row{75, 50, 0.2, 1, 0}, Row{100, 25, 5, 1, 1}})
      ids_.push_back(display_reading(lines_[0], {{"PseudoDepth", Value(r.depth)},
                                                 {"RxDipole", Value(r.dipole)},
                                                 {"PrimaryVoltage", Value(r.vp)},
                                                 {"SD", Value(r.sd)},
                                                 {"DataMask", Value(r.mask)},
                                                 {"UseRes", Value(-1)},
                                                 {"UseIP", Value(-1)}}));
    show(3);
    // As the menu that opens the window: the working copy is ended, then made again.
    db::close_current_reading_dataset();
    db().Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = ?",
                 {Value(lines_[0])});
    db::current_reading_dataset().node_id = lines_[0];
    refreshes_.clear();
  }
  // DataMask by ReadingID, from a table.
  std::map<int32_t, int32_t> masks(const std::string& table) {
    std::map<int32_t, int32_t> out;
    auto rs = db().OpenRecordset("SELECT ReadingID, DataMask FROM [" + table + "]");
    for (; !rs.IsEOF(); rs.MoveNext())
      out[rs.Fields(0).value().as_long()] = rs.Fields(1).value().as_long();
    return out;
  }
  std::vector<int32_t> stored_masks() {
    std::vector<int32_t> out;
    const auto m = masks("Readings Data Table");
    for (int32_t id : ids_) out.push_back(m.at(id));
    return out;
  }
  bool apply(int32_t n, DataMaskBoxes boxes) {
    window_.boxes() = boxes;
    return window_.apply(n);
  }

  std::vector<int32_t> ids_;
  DataMaskWindow window_{redraw_};
};

TEST_F(DataMaskTest, BoxesAreCheckedInOrder) {
  struct Case {
    int32_t n;
    DataMaskBoxes boxes;
    const char* message;
  };
  const Case cases[] = {
      {1, {"", "10"}, "The dipole size is not valid"},
      {0, {"abc"}, "The dipole size is not valid"},
      {1, {"25", "x"}, "The min depth is not valid"},
      {1, {"25", "-1"}, "The min depth cannot be negative"},
      {1, {"25", "", "-5"}, "The max depth cannot be negative"},
      {1, {"25", "10", "", "0"}, "The min Vp must be positive"},
      {1, {"25", "10", "", "q"}, "The min Vp is not valid"},
      {1, {"25", "10", "", "", "-1"}, "The max SD must be positive"},
      {1, {"25"}, "You must specify either a minimum or maximum depth to use for masking"},
      {1, {"25", "60", "40"}, "The selected depth range is not valid"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    prompt_->clear();
    EXPECT_FALSE(apply(c.n, c.boxes));
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  }
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 2, 0, 1}));
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(DataMaskTest, AppliedMasksReachTheWorkingCopyAndTheStoredReadings) {
  // Deeper than 50 of dipole 25: the reading at exactly 50 is left, the one in another
  // mask state too, and the one at 100 was masked already.
  ASSERT_TRUE(apply(1, {"25", "50"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 2, 0, 1}));
  // The window has the copy written back and the display redrawn with a new grid.
  ASSERT_FALSE(refreshes_.empty());
  EXPECT_TRUE(refreshes_.back());
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
  ASSERT_TRUE(apply(1, {"-1", "20"}));
  // Every dipole deeper than 20, states 0 and 1 only.
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{1, 1, 2, 1, 1}));
  EXPECT_EQ(masks("CurReading").at(ids_[0]), 1);
}

TEST_F(DataMaskTest, ThresholdsInsideTheDepthWindowAreOred) {
  // Within 20..80: Vp below 1 or SD above 5.
  ASSERT_TRUE(apply(1, {"0", "20", "80", "1", "5"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{1, 0, 2, 1, 1}));
  // Max depth 0 masks nothing at depth 0 or more.
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  ASSERT_TRUE(apply(0, {"-1"}));
  ASSERT_TRUE(apply(1, {"-1", "", "0"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 2, 0, 0}));
}

TEST_F(DataMaskTest, ClearingKeepsToTheDipoleAndAsksBeforeOtherMaskStates) {
  ASSERT_TRUE(apply(1, {"-1", "10"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{1, 1, 2, 1, 1}));
  // Clearing with a depth: shallower than 60, states 0 and 1 of dipole 25.
  ASSERT_TRUE(apply(0, {"25", "", "60"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 2, 1, 1}));
  // Clearing with only a dipole: the other dipole keeps its mask; the reading editor's
  // state is cleared only when the user agrees.
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  ASSERT_TRUE(apply(0, {"25"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 2, 1, 0}));
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);
  ASSERT_TRUE(apply(0, {"-1"}));
  EXPECT_EQ(stored_masks(), (std::vector<int32_t>{0, 0, 0, 0, 0}));
}

}  // namespace
}  // namespace orvex::display::testing
