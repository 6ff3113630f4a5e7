// The display's "being updated" mark across the reading editor's routines: each runs
// inside the refresh or inside another routine, and must leave the mark as it found it.
#include "../support/repeat_editor_test_support.h"

#include "display/repeats/repeat_details.h"
#include "display/decay/decay_graph.h"
#include "display/repeats/repeat_points.h"
#include "display/updating_scope.h"

namespace orvex::display::testing {
namespace {

class UpdatingNestingTest : public RepeatEditorTest {};

TEST_F(UpdatingNestingTest, EachRoutineLeavesTheMarkAsItFoundIt) {
  struct Case {
    const char* what;
    std::function<void()> run;
  } cases[] = {
      {"repeat graph",
       [this] {
         v().decay_graph_valid = false;
         display_repeat_graph();
       }},
      {"repeat points", [] { display_repeat_points(); }},
      {"repeat data list", [] { display_repeat_data_list(); }},
      {"repeat averages", [] { display_repeat_averages(); }},
      {"repeat scroll bar", [] { VScroll_repeat_Change(0); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    cell({decay({5, 4, 3}), decay({6, 5, 4})});
    {
      UpdatingScope outer;
      k.run();
      EXPECT_TRUE(s().display_updating) << "still inside the outer update";
    }
    EXPECT_FALSE(s().display_updating);
    k.run();
    EXPECT_FALSE(s().display_updating);
  }
}

TEST_F(UpdatingNestingTest, AFailingRepeatListKeepsTheOuterMark) {
  // A current cell whose reading index lies outside the readings makes the list fail.
  cell({decay({5, 4, 3})});
  v().cell_reading_range(1, 1, 2) = 9;
  {
    UpdatingScope outer;
    int32_t status = 0;
    initialise_repeat_data_list(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(s().display_updating);
  }
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

}  // namespace
}  // namespace orvex::display::testing
