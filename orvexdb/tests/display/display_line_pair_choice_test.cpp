// A node whose readings lie on two line pairs: each Tx and Rx line chosen in the
// display's lists shows that pair's readings, with nothing refused.
#include "../support/node_display_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "display/selection/selection_handlers.h"

#include <set>

namespace orvex::display::testing {
namespace {

class LinePairChoiceTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    // Pair 100N (Tx) / 100N (Rx) at two plot points, pair 200N / 250N at three.
    for (double point : {10.0, 20.0}) display_reading(lines_[0], {{"PlotPoint", Value(point)}});
    for (double point : {10.0, 20.0, 30.0})
      display_reading(
          lines_[0],
          {{"PlotPoint", Value(point)}, {"TxLine", Value("200N")}, {"RxLine", Value("250N")}});
  }
  // The Tx and Rx lines of the readings on display.
  std::set<std::string> shown_lines() {
    std::set<std::string> lines;
    for (int32_t i = 1; i <= v().display_reading_count; ++i) {
      const db::ReadingValues& r = v().display_readings.at(static_cast<size_t>(i));
      lines.insert(r.TxLine + "/" + r.RxLine);
    }
    return lines;
  }
};

TEST_F(LinePairChoiceTest, EachTxAndRxLineChosenShowsItsPairsReadings) {
  // A command that drops the working copy and then shows nothing (an import that stored
  // nothing) leaves the node on display without it.
  for (const bool dropped : {false, true}) {
    SCOPED_TRACE(dropped ? "the copy dropped by a command" : "as shown");
    show(3);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(shown_lines(), std::set<std::string>{"100N/100N"}) << "the first pair at first";
    if (dropped) db::close_current_reading_dataset();
    // The lists narrow together: a Tx line with the other pair's Rx line shows nothing.
    struct Step {
      std::array<ListControl, 2> DisplayControls::*lists;
      const char* line;
      std::set<std::string> shown;
    } steps[] = {
        {&DisplayControls::Combo_Rx_line, "250N", {}},
        {&DisplayControls::Combo_Tx_line, "200N", {"200N/250N"}},
        {&DisplayControls::Combo_Tx_line, "100N", {}},
        {&DisplayControls::Combo_Rx_line, "100N", {"100N/100N"}},
        {&DisplayControls::Combo_Tx_line, "200N", {}},
        {&DisplayControls::Combo_Rx_line, "250N", {"200N/250N"}},
    };
    for (const Step& k : steps) {
      SCOPED_TRACE(std::string(k.lists == &DisplayControls::Combo_Tx_line ? "Tx " : "Rx ") +
                   k.line);
      ListControl& list = (c().*k.lists)[0];
      EXPECT_EQ(texts(list).size(), 2u) << ::testing::PrintToString(texts(list));
      int32_t at = -1;
      for (int32_t i = 0; i < list.count(); ++i)
        if (list.entry(i).text == k.line) at = i;
      ASSERT_GE(at, 0) << ::testing::PrintToString(texts(list));
      list.select(at);
      EXPECT_EQ(shown(), std::vector<std::string>{});
      EXPECT_EQ(shown_lines(), k.shown);
    }
  }
}

}  // namespace
}  // namespace orvex::display::testing
