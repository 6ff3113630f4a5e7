// The data-flag buttons of the EM inversion configuration window: the flags stored for
// one station, the global flags of the first receiver, the "Flag Set Options" walk over
// the displayed line with the batch inversion list, and what a failure leaves behind.
#include "eminv_config_window_test_support.h"

#include "eminv/records/em_blobs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvex::eminv::testing {
namespace {

// The observed values and misfits of a stored station's channels; flags start at 1.
struct FlagStation {
  std::string line = "L1";
  double station = 100;
  float misfit = 3;
  std::vector<float> observed{5, 10, 50, 100};
  std::vector<float> misfits{0.5f, -4, 2, 1};
  int32_t control = 1;
  std::vector<float> flags{};
};

class EmFlagTest : public EmConfigTest {
 protected:
  void SetUp() override {
    EmConfigTest::SetUp();
    add_model(5, "five layers", 5, 1);
    view::ViewState& v = view::view_state();
    v.display_plot_points = {0, 100, 200, 300, 400};
    v.plot_point_count = 4;
    redisplays_ = 0;
  }

  int32_t store(const FlagStation& s) {
    const auto n = static_cast<int32_t>(s.observed.size());
    std::vector<float> channels(4 * station_data_values, 0);
    for (int32_t c = 0; c < n; ++c) {
      float* record = channels.data() + static_cast<std::size_t>(c) * station_data_values;
      record[0] = 0.1f * static_cast<float>(c + 1);
      record[2] = s.flags.empty() ? 1 : s.flags[static_cast<std::size_t>(c)];
      record[4] = s.observed[static_cast<std::size_t>(c)];
      record[6] = s.misfits[static_cast<std::size_t>(c)];
      record[7] = 1;
    }
    db().Execute(
        "INSERT INTO [Station Inversions] (Line, Station, ControlID, InitialModelID, "
        "NumIterations, Misfit, NumLayers, MaxChannels, NumChannels, Channels) VALUES (?, ?, ?, "
        "3, 4, ?, 2, 4, ?, ?)",
        {Value(s.line), Value(s.station), Value(s.control), Value(s.misfit),
         Value(em_counts_blob({n})), Value(em_blob(channels))});
    return db()
        .OpenRecordset("SELECT MAX(ID) FROM [Station Inversions]")
        .Fields(0)
        .value()
        .as_long();
  }
  // The use flags stored for the row's first n channels.
  std::vector<float> stored_flags(int32_t id, std::size_t n = 4) {
    auto rs =
        db().OpenRecordset("SELECT Channels FROM [Station Inversions] WHERE ID = ?", {Value(id)});
    std::vector<float> table(n * station_data_values);
    EXPECT_TRUE(decode_singles(rs.Fields(0).value(), table));
    std::vector<float> flags;
    for (std::size_t c = 0; c < n; ++c) flags.push_back(table[c * station_data_values + 2]);
    return flags;
  }
  int32_t stored_model(int32_t id) {
    return db()
        .OpenRecordset("SELECT InitialModelID FROM [Station Inversions] WHERE ID = ?", {Value(id)})
        .Fields(0)
        .value()
        .as_long();
  }
  // Presses button `index` for the displayed station `id` with the window's flags.
  void press(int32_t index, int32_t id, int32_t model = -1) {
    em_result_display_state().current_result_id = id;
    save_em_flags(index, FlagSource{use_, current_, model, [this] { ++redisplays_; }});
  }
  // The prompt answers with `answers` (entry number from 1 to value), or cancels.
  void answer_prompt(std::vector<std::pair<int, float>> answers, bool cancel = false) {
    em_flag_services().edit_data_prompt =
        [this, answers, cancel](const std::string& title, std::vector<EditPromptEntry>& entries) {
          prompt_title_ = title;
          asked_ = entries;
          for (auto [entry, value] : answers)
            entries.at(static_cast<std::size_t>(entry - 1)).value = value;
          return !cancel;
        };
  }
  std::vector<std::vector<std::string>> list_rows() {
    std::vector<std::vector<std::string>> rows;
    auto rs = db().OpenRecordset(
        "SELECT Line, Station, TimeOffset, AmplitudeScale, RejectMisfitIncrease, ControlID, "
        "InitialModelID FROM [Process Control Table] ORDER BY Station");
    for (; !rs.IsEOF(); rs.MoveNext()) {
      std::vector<std::string> row;
      for (int f = 0; f < 7; ++f) row.push_back(rs.Fields(f).value().as_text());
      rows.push_back(row);
    }
    return rows;
  }

  std::vector<int32_t> use_{1, 2, 0, 1};
  std::vector<int32_t> current_{0, 2, 1, 1};
  int32_t redisplays_ = 0;
  std::string prompt_title_;
  std::vector<EditPromptEntry> asked_;
};

TEST_F(EmFlagTest, StationButtonsStoreUseOrCurrentFlagsAndTheChosenModel) {
  const int32_t id = store({});
  const int32_t other = store({.station = 200});
  press(kSaveStationFlags, id);
  EXPECT_EQ(stored_flags(id), (std::vector<float>{1, 2, 0, 1}));
  press(kCopyCurrentFlags, id, 5);
  EXPECT_EQ(stored_flags(id), (std::vector<float>{0, 2, 1, 1}));
  EXPECT_EQ(stored_model(id), 5);
  // Other stations and a press without a stored inversion change nothing.
  press(kSaveStationFlags, -1, 5);
  press(kCopyCurrentFlags, 0);
  EXPECT_EQ(stored_flags(other), (std::vector<float>(4, 1)));
  EXPECT_EQ(stored_model(other), 3);
  EXPECT_TRUE(messages().empty());
}

TEST_F(EmFlagTest, GlobalFlagsKeepTheReceiversStoredChannelCount) {
  // The receiver holds six channels, the station four.
  db().Execute("UPDATE [EM Receivers] SET NumChannels = 6, Channels = ? WHERE ID = 1",
               {Value(em_blob(em_series(18, 1)))});
  const int32_t id = store({});
  press(kSaveGlobalFlags, id);
  auto rs = db().OpenRecordset("SELECT NumChannels, Channels FROM [EM Receivers] WHERE ID = 1");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 6);
  const Value channels = rs.Fields(1).value();
  const auto& bytes = channels.as_bytes();
  ASSERT_EQ(bytes.size(), 6u * 12u);
  std::vector<float> stored(18);
  ASSERT_TRUE(decode_singles(rs.Fields(1).value(), stored));
  std::vector<float> expected = em_series(18, 1);
  for (int c = 0; c < 4; ++c) expected[static_cast<std::size_t>(c) * 3 + 2] = use_[c] != 0 ? 1 : 0;
  EXPECT_EQ(stored, expected);
  EXPECT_EQ(redisplays_, 1);
  // In memory too; "Force On" is a plain 1.
  EXPECT_EQ(state().receivers.channel(0, 1, 2), 1.0f);
  EXPECT_EQ(state().receivers.channel(0, 2, 2), 0.0f);
}

TEST(EmFlagRules, RulesChangeOnlyTheFlagsTheyName) {
  struct Case {
    const char* name;
    FlagSetOptions options;
    std::vector<float> flags_before;
    std::vector<float> expected;
  };
  // Observed 9.99, 10, 100, 100.01; misfits 1, -7, 7, 3; the window's flags 0, 1, 2, 0.
  const std::vector<int32_t> use{0, 1, 2, 0};
  const std::vector<Case> cases{
      {"apply all", {.flag_use = 0}, {1, 1, 1, 1}, {0, 1, 2, 0}},
      {"only off", {.flag_use = 1}, {1, 0, 1, 2}, {0, 0, 1, 0}},
      {"only on", {.flag_use = 2}, {1, 0, 1, 0}, {1, 1, 2, 0}},
      {"min threshold", {.min_data_threshold = 10, .flag_use = 2}, {1, 1, 1, 1}, {0, 1, 2, 1}},
      {"max threshold", {.max_data_threshold = 100, .flag_use = 2}, {1, 1, 1, 1}, {1, 1, 2, 0}},
      {"largest error, first of equals", {.turn_off_largest_error = 1}, {1, 1, 1, 1}, {1, 0, 1, 1}},
      {"largest error among used", {.turn_off_largest_error = 1}, {1, 0, 1, 1}, {1, 0, 0, 1}},
      {"largest error above limit",
       {.max_data_threshold = 7, .turn_off_largest_error = 1},
       {1, 1, 1, 1},
       {1, 1, 1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> table(4 * station_data_values, 0);
    const float observed[] = {9.99f, 10, 100, 100.01f};
    const float misfits[] = {1, -7, 7, 3};
    for (std::size_t k = 0; k < 4; ++k) {
      table[k * station_data_values + 2] = c.flags_before[k];
      table[k * station_data_values + 4] = observed[k];
      table[k * station_data_values + 6] = misfits[k];
      table[k * station_data_values + 7] = 1;
    }
    apply_flag_rules(table, 4, use, c.options);
    std::vector<float> flags;
    for (std::size_t k = 0; k < 4; ++k) flags.push_back(table[k * station_data_values + 2]);
    EXPECT_EQ(flags, c.expected);
  }
}

TEST_F(EmFlagTest, PromptOffersElevenEntriesWithTheLinesStations) {
  store({});
  answer_prompt({}, true);
  press(kSaveRangeFlags, 1);
  EXPECT_EQ(prompt_title_, "Flag Set Options");
  ASSERT_EQ(asked_.size(), 11u);
  const std::vector<std::string> labels{"Start station",
                                        "End station",
                                        "Min data threshold",
                                        "Max data threshold",
                                        "Use of data flags",
                                        "Max Misfit",
                                        "Turn off largest error",
                                        "Reject inversion if misfit increases",
                                        "Time Offset",
                                        "Amplitude Scale",
                                        "Build inversion list"};
  const std::vector<int32_t> types{0, 0, 0, 0, 2, 0, 3, 3, 0, 0, 3};
  const std::vector<float> defaults{100, 400, 0, 0, -1, 0, 0, 0, 0, 1, 0};
  for (std::size_t k = 0; k < 11; ++k) {
    SCOPED_TRACE(labels[k]);
    EXPECT_EQ(asked_[k].label, labels[k]);
    EXPECT_EQ(asked_[k].type, types[k]);
    EXPECT_EQ(asked_[k].value, defaults[k]);
    EXPECT_EQ(asked_[k].min, -99999);
    EXPECT_EQ(asked_[k].max, -99999);
  }
  EXPECT_EQ(asked_[4].text, "*Apply All flags&Only use Off flags&Only use On flags");
  EXPECT_EQ(asked_[4].info, "");
  EXPECT_EQ(asked_[0].info, "Set the first station to apply the flags");
  // Cancelled: nothing written, nothing said.
  EXPECT_EQ(stored_flags(1), (std::vector<float>(4, 1)));
  EXPECT_TRUE(messages().empty());
  // No prompt installed: not a cancel, the press fails and says so.
  em_flag_services().edit_data_prompt = nullptr;
  press(kSaveRangeFlags, 1);
  EXPECT_EQ(stored_flags(1), (std::vector<float>(4, 1)));
  EXPECT_EQ(messages(), (std::vector<std::string>{"An error occurred while saving the flags: "
                                                  "The Edit Data prompt is not installed"}));
}

TEST_F(EmFlagTest, WalkCoversTheDisplayedLineInRangeAndBuildsTheList) {
  const int32_t skipped_misfit = store({.station = 100, .misfit = 1.5f});
  const int32_t a = store({.station = 300, .misfit = 2});
  const int32_t b = store({.station = 200, .misfit = 5});
  const int32_t c = store({.station = 400, .misfit = 2});
  const int32_t beyond = store({.station = 500, .misfit = 9});
  const int32_t other_line = store({.line = "L2", .station = 300, .misfit = 9});
  // An earlier list entry of station 300 is updated, not repeated.
  db().Execute(
      "INSERT INTO [Process Control Table] (Line, Station, TimeOffset, AmplitudeScale, "
      "RejectMisfitIncrease, ControlID, InitialModelID) VALUES ('L1', 300, 9, 9, 0, 1, 3)");
  answer_prompt({{1, 100}, {2, 400}, {5, 1}, {6, 2}, {8, 1}, {9, 0.5f}, {10, 2}, {11, 1}});
  press(kSaveRangeFlags, a, 5);
  EXPECT_EQ(messages(), std::vector<std::string>{"Number of stations added to list: 3"});
  // "Only use Off flags" clears channel 3 only.
  for (int32_t id : {a, b, c}) {
    EXPECT_EQ(stored_flags(id), (std::vector<float>{1, 1, 0, 1})) << id;
    EXPECT_EQ(stored_model(id), 5) << id;
  }
  for (int32_t id : {skipped_misfit, beyond, other_line}) {
    EXPECT_EQ(stored_flags(id), (std::vector<float>(4, 1))) << id;
    EXPECT_EQ(stored_model(id), 3) << id;
  }
  const std::vector<std::vector<std::string>> expected{{"L1", "200", "0.5", "2", "1", "1", "5"},
                                                       {"L1", "300", "0.5", "2", "1", "1", "5"},
                                                       {"L1", "400", "0.5", "2", "1", "1", "5"}};
  EXPECT_EQ(list_rows(), expected);
}

TEST_F(EmFlagTest, ListKeysLinesWithApostrophesAndUnevenStationsByValue) {
  view::view_state().selected_tx_lines[0] = "O'Brien";
  const double station = 0.1 + 0.2;
  const int32_t id = store({.line = "O'Brien", .station = station});
  answer_prompt({{1, 0}, {2, 1}, {11, 1}});
  for (int run = 0; run < 2; ++run) {
    press(kSaveRangeFlags, id);
  }
  EXPECT_EQ(messages(), std::vector<std::string>(2, "Number of stations added to list: 1"));
  auto rs = db().OpenRecordset("SELECT COUNT(*), MIN(Line) FROM [Process Control Table]");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 1);
  EXPECT_EQ(rs.Fields(1).value().as_text(), "O'Brien");
}

TEST_F(EmFlagTest, RowsThatDoNotFitAreReportedAndPassed) {
  // A station of a control with six channels is longer than the four the window shows.
  add_receiver(2, 6, 0.5f);
  add_control(2, "six", 1, 2, 1, "1,2");
  const int32_t a = store({.station = 100});
  FlagStation wide{.station = 200, .control = 2};
  wide.observed = {1, 2, 3, 4, 5, 6};
  wide.misfits = {1, 1, 1, 1, 1, 1};
  const int32_t w = [&] {
    std::vector<float> channels(6 * station_data_values, 0);
    for (int k = 0; k < 6; ++k) channels[static_cast<std::size_t>(k) * station_data_values + 2] = 1;
    db().Execute(
        "INSERT INTO [Station Inversions] (Line, Station, ControlID, InitialModelID, "
        "NumIterations, Misfit, NumLayers, MaxChannels, NumChannels, Channels) VALUES ('L1', "
        "200, 2, 3, 4, 1, 2, 6, ?, ?)",
        {Value(em_counts_blob({6})), Value(em_blob(channels))});
    return db()
        .OpenRecordset("SELECT MAX(ID) FROM [Station Inversions]")
        .Fields(0)
        .value()
        .as_long();
  }();
  const int32_t c = store({.station = 300});
  answer_prompt({{1, 0}, {2, 1000}});
  press(kSaveRangeFlags, a);
  ASSERT_EQ(messages().size(), 1u);
  EXPECT_EQ(messages()[0],
            "These stations were left unchanged:\nStation 200: it has 6 channels, the window "
            "shows 4");
  EXPECT_EQ(stored_flags(a), (std::vector<float>{1, 2, 0, 1}));
  EXPECT_EQ(stored_flags(c), (std::vector<float>{1, 2, 0, 1}));
  EXPECT_EQ(stored_flags(w, 6), (std::vector<float>(6, 1)));
}

TEST_F(EmFlagTest, FailurePartWayLeavesEveryRowAsItWas) {
  const int32_t a = store({.station = 100});
  const int32_t broken = store({.station = 200, .control = 77});
  answer_prompt({{1, 0}, {2, 1000}, {11, 1}});
  press(kSaveRangeFlags, a, 5);
  EXPECT_EQ(messages(), std::vector<std::string>{"An error occurred while saving the flags: The "
                                                 "inversion control 77 of station 200 could not "
                                                 "be loaded"});
  EXPECT_EQ(stored_flags(a), (std::vector<float>(4, 1)));
  EXPECT_EQ(stored_model(a), 3);
  EXPECT_EQ(stored_model(broken), 3);
  EXPECT_TRUE(list_rows().empty());

  // A line without stored inversions fails before asking.
  prompt_->clear();
  view::view_state().selected_tx_lines[0] = "none";
  asked_.clear();
  press(kSaveRangeFlags, a);
  EXPECT_TRUE(asked_.empty());
  EXPECT_EQ(messages(), std::vector<std::string>{"An error occurred while saving the flags: The "
                                                 "line none has no stored station inversions"});
}

}  // namespace
}  // namespace orvex::eminv::testing
