// The Fraser-filter files: side means per station with every group weighing the same,
// their plotting positions, the number form, and the n-level question.
#include "location_export_test_support.h"

#include "mainwin/exports/fraser_filter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

class FraserFilterTest : public LocationExportTest {
 protected:
  void fraser_reading(const std::string& rx_line, double p1, double p2, double c1, double level,
                      Value res, Value mx, bool use_res = true, bool use_ip = true,
                      Columns extra = {}) {
    Columns c = {{"RxLine", Value(rx_line)},
                 {"P1", Value(p1)},
                 {"P2", Value(p2)},
                 {"C1", Value(c1)},
                 {"NLevel", Value(level)},
                 {"UseRes", Value(use_res)},
                 {"UseIP", Value(use_ip)},
                 {"ApparentResistivity", res},
                 {"Mx", mx}};
    c.insert(c.end(), extra.begin(), extra.end());
    reading(1, c);
  }
  // A receiver line with known groups, and a line whose label holds an apostrophe.
  void receiver_fixture() {
    // Station P1 = 10 (x 15, a 10). Side A: ten readings at C1 30 and one at C1 40, each
    // group counting once; side B: P1 = C1 and a group beyond the n level.
    for (int i = 0; i < 10; ++i) fraser_reading("100N", 10, 20, 30, 1, Value(100.0), Value(10.0));
    fraser_reading("100N", 10, 20, 40, 2, Value(400.0), Value(0.25));
    fraser_reading("100N", 10, 20, 10, 1, Value(50.0), Value(0.0));
    fraser_reading("100N", 10, 20, 5, 3, Value(70.0), Value(7.0));
    fraser_reading("100N", 10, 20, 5, 1, Value(-9999.0), Value(-9999.0));
    fraser_reading("100N", 10, 20, 5, 1, Value(60.0), Value(6.0), true, true,
                   {{"UseReading", Value(false)}});
    // Station P1 = 20 (x 25, a 10): side B only.
    fraser_reading("100N", 20, 30, 0, 1, Value(1.0), Value(0.5));
    // A label the statement must take as a value.
    fraser_reading("O'HARE", 0, 5, 10, 1, Value(2.0), Value(1.0), true, false);
  }
  std::string text(std::initializer_list<const char*> lines) {
    std::string out;
    for (const char* l : lines) out += std::string(l) + "\r\n";
    return out;
  }
};

TEST_F(FraserFilterTest, ReceiverFilesHoldTheSideMeansAtTheirShiftedPositions) {
  receiver_fixture();
  prompt_->queue_input("2.5");
  EXPECT_EQ(run_fraser_filter(true), FraserRun::calculated);
  EXPECT_EQ(read_file("fraser_Rx_all.dat"),
            text({" 100  35  250  5.125 ", " 100 -5  50 -9999 ", " 100  45 -9999 -9999 ",
                  " 100  5  1  .5 ", " 0  12.5  2 -9999 ", " 0 -7.5 -9999 -9999 "}));
  EXPECT_EQ(read_file("fraser_Rx_back.dat"),
            text({" 100  35  250  5.125 ", " 100  45 -9999 -9999 ", " 0  12.5  2 -9999 "}));
  EXPECT_EQ(read_file("fraser_Rx_fwd.dat"),
            text({" 100 -5  50 -9999 ", " 100  5  1  .5 ", " 0 -7.5 -9999 -9999 "}));
  EXPECT_EQ(shown(), (std::vector<std::string>{"Enter the maximum n level to use",
                                               "The filtered data has been calculated"}));
  ASSERT_EQ(prompt_->shown().size(), 2u);
  EXPECT_EQ(prompt_->shown()[0].text, "Enter the maximum n level to use");
  EXPECT_EQ(prompt_->shown()[0].title, "Max filter depth");
  EXPECT_EQ(prompt_->shown()[0].default_value, "1");
}

TEST_F(FraserFilterTest, TheMaximumLevelAnswerDecidesWhatRuns) {
  receiver_fixture();
  struct Case {
    std::optional<std::string> answer;
    FraserRun run;
    std::vector<std::string> messages;
    bool files;
    const char* first_line;  // of fraser_Rx_all.dat when written
  };
  // Only an answer that is not a number beeps.
  const std::vector<Case> cases = {
      {"x", FraserRun::not_a_number, {}, false, ""},
      {"0.5",
       FraserRun::below_one,
       {"The maximum level must be greater than or equal to 1"},
       false,
       ""},
      {"", FraserRun::ended, {}, false, ""},
      {std::nullopt, FraserRun::ended, {}, false, ""},
      // n level 1 only: the C1 40 group (n 2) drops out of side A.
      {"1",
       FraserRun::calculated,
       {"The filtered data has been calculated"},
       true,
       " 100  35  100  10 "},
      {"2",
       FraserRun::calculated,
       {"The filtered data has been calculated"},
       true,
       " 100  35  250  5.125 "},
  };
  for (const Case& c : cases) {
    prompt_->clear();
    prompt_->queue_input(c.answer);
    EXPECT_EQ(run_fraser_filter(true), c.run) << c.answer.value_or("<cancel>");
    EXPECT_EQ(prompt_->beeps(), c.run == FraserRun::not_a_number ? 1 : 0)
        << c.answer.value_or("<cancel>");
    std::vector<std::string> messages = shown();
    messages.erase(messages.begin());  // the question itself
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(std::filesystem::exists(path("fraser_Rx_all.dat")), c.files)
        << c.answer.value_or("<cancel>");
    if (c.files) {
      EXPECT_EQ(lines_of("fraser_Rx_all.dat").front(), c.first_line);
    }
  }
}

TEST_F(FraserFilterTest, AnEmptyTableSaysNoDataThenCompletes) {
  for (bool receiver : {true, false}) {
    prompt_->clear();
    prompt_->queue_input("3");
    EXPECT_EQ(run_fraser_filter(receiver), FraserRun::calculated);
    EXPECT_EQ(shown(), (std::vector<std::string>{"Enter the maximum n level to use", "No data",
                                                 "The filtered data has been calculated"}));
  }
  EXPECT_FALSE(std::filesystem::exists(path("fraser_Rx_all.dat")));
  EXPECT_FALSE(std::filesystem::exists(path("fraser_Tx_all.dat")));
  write_fraser_tx_electrode_output(3);
  EXPECT_FALSE(std::filesystem::exists(path("fraser_Tx.dat")));
}

TEST_F(FraserFilterTest, TransmitterFilesPlaceTheMeansAroundEachC1) {
  const Columns numbers = {
      {"RxLineNumber", Value(100.0)}, {"TxLineNumber", Value(200.0)}, {"TxLine", Value("200E")}};
  // Station C1 50 (a 5 from the first reading): side A one group, side B two groups.
  fraser_reading("T", 40, 45, 50, 1, Value(10.0), Value(1.0), true, true, numbers);
  fraser_reading("T", 60, 65, 50, 1, Value(20.0), Value(2.0), true, true, numbers);
  fraser_reading("T", 70, 75, 50, 1, Value(40.0), Value(4.0), true, true, numbers);
  fraser_reading("T", 70, 75, 50, 1, Value(40.0), Value(4.0), true, true, numbers);
  fraser_reading("T", 70, 75, 50, 1, Value(-99999.0), Value(4.0), true, true, numbers);
  write_fraser_tx_outputs(1);
  EXPECT_EQ(read_file("fraser_Tx_all.dat"), text({" 150  45  10  1 ", " 150  55  30  3 "}));
  EXPECT_EQ(read_file("fraser_Tx_back.dat"), text({" 150  45  10  1 "}));
  EXPECT_EQ(read_file("fraser_Tx_fwd.dat"), text({" 150  55  30  3 "}));
  write_fraser_tx_electrode_output(1);
  EXPECT_EQ(read_file("fraser_Tx.dat"), text({" 200  42.5  10  1 ", " 200  57.5  30  3 "}));
}

TEST_F(FraserFilterTest, RunningAgainReplacesTheFiles) {
  receiver_fixture();
  write_fraser_rx_outputs(2);
  db().Execute("DELETE * FROM [Readings Data Table] WHERE RxLine = 'O''HARE'");
  write_fraser_rx_outputs(2);
  EXPECT_EQ(lines_of("fraser_Rx_all.dat").size(), 4u);
}

}  // namespace
}  // namespace orvex::mainwin::testing
