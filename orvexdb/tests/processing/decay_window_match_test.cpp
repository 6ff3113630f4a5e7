// Matching the current window set against the stored sets, and storing it by name.
#include "../support/decay_test_support.h"

#include "processing/window_sets/window_match.h"

namespace orvex::processing::testing {
namespace {

namespace prompt = kestrine::prompt;

class WindowMatchTest : public DecayTest {
 protected:
  int32_t match(int16_t interactive, int32_t& status) {
    auto table = windows_table();
    const int32_t id = match_time_windows(interactive, table, status);
    if (id > 0) {
      EXPECT_EQ(table.Fields("ID").value().as_long(), id);
    }
    return id;
  }
};

TEST_F(WindowMatchTest, TolerancesOfDelayWidthsAndCentres) {
  const int32_t stored = store_set(window_set("Stored", {60, 90, 130}, {20, 40, 40}, 50));
  const struct {
    float delay;
    std::vector<float> centres;
    std::vector<float> widths;
    bool matches;
  } cases[] = {
      {50.0f, {60, 90, 130}, {20, 40, 40}, true},
      {50.009f, {60, 90, 130}, {20, 40, 40}, true},
      {50.02f, {60, 90, 130}, {20, 40, 40}, false},
      {50.0f, {60.1f, 90, 130}, {20, 40, 40.1f}, true},  // 0.1 itself matches
      {50.0f, {60, 90.2f, 130}, {20, 40, 40}, false},
      {50.0f, {60, 90, 130}, {20, 40.2f, 40}, false},
  };
  for (const auto& c : cases) {
    current_window_set() = window_set("", c.centres, c.widths, c.delay);
    const int32_t n = static_cast<int32_t>(stored_sets().size());
    EXPECT_EQ(windows_match(50, std::vector<float>{60, 90, 130}.data(),
                            std::vector<float>{20, 40, 40}.data(), c.delay, c.centres.data(),
                            c.widths.data(), 3),
              c.matches)
        << c.delay;
    if (c.matches) {
      int32_t status = -5;
      EXPECT_EQ(match(0, status), stored);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(static_cast<int32_t>(stored_sets().size()), n);
    }
  }
}

TEST_F(WindowMatchTest, NarrowGatesCompareRelativeToTheirWidth) {
  // Two microsecond gate sets 0.05 ms apart are different sets.
  const std::vector<float> centres{0.1f, 0.13f};
  const std::vector<float> widths{0.025f, 0.031f};
  const std::vector<float> shifted{0.15f, 0.18f};
  EXPECT_FALSE(windows_match(0.0875f, centres.data(), widths.data(), 0.0875f, shifted.data(),
                             widths.data(), 2));
  const std::vector<float> close{0.10002f, 0.13002f};
  EXPECT_TRUE(windows_match(0.0875f, centres.data(), widths.data(), 0.0875f, close.data(),
                            widths.data(), 2));
}

TEST_F(WindowMatchTest, SmallerIdWinsAndShortBlobsDoNotMatch) {
  TimeWindowSet set = window_set("A", {60, 90}, {20, 40}, 50);
  const int32_t broken = store_set(set);
  db_.Execute("UPDATE [Output Time Windows] SET Widths = ? WHERE ID = ?",
              {kestrine::dao::Value(kestrine::dao::Bytes(4, 0)), kestrine::dao::Value(broken)});
  set.Name = "B";
  const int32_t first = store_set(set);
  set.Name = "C";
  store_set(set);
  current_window_set() = window_set("", {60, 90}, {20, 40}, 50);
  int32_t status = -5;
  EXPECT_EQ(match(0, status), first);
  EXPECT_EQ(status, 0);
}

TEST_F(WindowMatchTest, CentresMustRise) {
  for (int16_t interactive : {int16_t(-1), int16_t(0)}) {
    prompt_->clear();
    if (interactive) prompt_->queue_answer(prompt::Answer::Ok);
    current_window_set() = window_set("X", {60, 60}, {20, 40}, 50);
    int32_t status = 0;
    EXPECT_EQ(match(interactive, status), -1);
    EXPECT_EQ(status, -1);
    if (interactive)
      EXPECT_EQ(prompt_->texts(),
                (std::vector<std::string>{
                    "The time windows have not been read from the file. You need to "
                    "select the windows to use before importing the data."}));
    else
      EXPECT_TRUE(prompt_->shown().empty());
  }
  EXPECT_TRUE(stored_sets().empty());
}

TEST_F(WindowMatchTest, NoWindowsIsNoSet) {
  store_set(window_set("A", {60, 90}, {20, 40}, 50));
  current_window_set() = window_set("A", {}, {}, 50);
  current_window_set().NumWindows = -1;
  int32_t status = -5;
  EXPECT_EQ(match(-1, status), -1);  // the reading refers to no set
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stored_sets().size(), 1u);
}

TEST_F(WindowMatchTest, NonInteractiveAddsAndRewritesTheDefaultFile) {
  store_set(window_set("A", {60, 90}, {20, 40}, 50));
  current_window_set() = window_set("New set", {70, 100}, {20, 40}, 60);
  current_window_set().MxStart = 80;
  current_window_set().MxEnd = 110;
  int32_t status = -5;
  const int32_t id = match(0, status);
  EXPECT_EQ(status, 0);
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 2u);
  EXPECT_EQ(sets[1].ID, id);
  EXPECT_EQ(sets[1].Name, "New set");
  EXPECT_EQ(sets[1].MxEnd, 110);
  const std::string file = read_file("install/TimeWindows.dat");
  EXPECT_NE(file.find("A\r\n"), std::string::npos);
  EXPECT_NE(file.find("New set\r\n"), std::string::npos);
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(WindowMatchTest, NonInteractiveNameCollisionAndEmptyName) {
  const int32_t a = store_set(window_set("Set", {60, 90}, {20, 40}, 50));
  // Same name, other windows: stored beside it, never filed under the other set.
  current_window_set() = window_set("Set", {70, 100}, {20, 40}, 60);
  int32_t status = -5;
  const int32_t id = match(0, status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(id, a);
  EXPECT_EQ(stored_sets().back().Name, "Set (2)");
  // No name: a batch run names the set itself instead of asking.
  current_window_set() = window_set("", {80, 110}, {20, 40}, 70);
  EXPECT_GT(match(0, status), id);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stored_sets().back().Name, "Time windows (2)");
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(WindowMatchTest, InteractiveNamingLoop) {
  store_set(window_set("Used name", {60, 90}, {20, 40}, 50));
  current_window_set() = window_set("Ignored", {70, 100}, {20, 40}, 60);
  prompt_->queue_input("Used name");
  prompt_->queue_answer(prompt::Answer::Ok);
  prompt_->queue_input("It's new");
  int32_t status = -5;
  const int32_t id = match(-1, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(prompt_->texts()[1], "The specified name is already in use");
  EXPECT_EQ(prompt_->shown()[0].title, "Name the new time windows");
  const auto sets = stored_sets();
  EXPECT_EQ(sets.back().ID, id);
  EXPECT_EQ(sets.back().Name, "It's new");  // the apostrophe is matched as a value

  // The same windows again now match the row of that name.
  EXPECT_EQ(match(-1, status), id);
  // Cancelling the name gives -1 and stores nothing.
  current_window_set() = window_set("", {75, 100}, {30, 20}, 60);
  prompt_->queue_input(std::nullopt);
  EXPECT_EQ(match(-1, status), -1);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(stored_sets().size(), 2u);
}

TEST_F(WindowMatchTest, DatabaseFailureIsReported) {
  current_window_set() = window_set(std::string(40, 'n'), {70, 100}, {20, 40}, 60);
  prompt_->queue_answer(prompt::Answer::Ok);
  int32_t status = 0;
  EXPECT_EQ(match(0, status), -1);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while setting up the time windows: ", 0),
            0u);
}

}  // namespace
}  // namespace orvex::processing::testing

namespace orvex::processing::testing {
namespace {

// What one file's readings matched is matched again without a walk, with the same ID and
// the same current row as the walk gives; what it no longer holds is walked for again.
TEST_F(WindowMatchTest, AFileMatchesAgainWhatItMatchedBefore) {
  store_set(window_set("A", {60, 90}, {20, 40}, 50));
  const int32_t b = store_set(window_set("B", {70, 100}, {20, 40}, 60));
  auto table = windows_table();
  WindowSetMatches matches;
  const auto match_by = [&](const TimeWindowSet& set) {
    current_window_set() = set;
    int32_t status = -5;
    const int32_t id = matches.match(0, table, status);
    EXPECT_EQ(status, 0);
    if (id > 0) {
      EXPECT_EQ(table.Fields("ID").value().as_long(), id);
    }
    return id;
  };
  const TimeWindowSet near_b = window_set("", {70.05f, 100}, {20, 40}, 60);
  EXPECT_EQ(match_by(near_b), b);
  table.MoveFirst();  // the table elsewhere, as other readers leave it
  EXPECT_EQ(match_by(near_b), b);
  // Not the same in every value: walked for, and matched within the tolerances.
  EXPECT_EQ(match_by(window_set("", {70, 100}, {20, 40}, 60)), b);

  // A set stored by the matching is found by the next walk.
  const TimeWindowSet fresh = window_set("C", {80, 120}, {30, 50}, 65);
  const int32_t c = match_by(fresh);
  EXPECT_GT(c, b);
  EXPECT_EQ(match_by(fresh), c);
  EXPECT_EQ(stored_sets().size(), 3u);

  // A kept set whose row is gone is walked for again: stored anew.
  db_.Execute("DELETE FROM [Output Time Windows] WHERE ID = ?", {kestrine::dao::Value(b)});
  const int32_t again = match_by(near_b);
  EXPECT_GT(again, c);
  EXPECT_EQ(match_by(near_b), again);
}

}  // namespace
}  // namespace orvex::processing::testing
