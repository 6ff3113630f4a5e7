// Saved flag sets: the exact blob, words restored, a short blob, and the save and
// restore dialogues with their messages, the chooser and the "Pre-threshold" undo.
#include "../support/thresholds_test_support.h"

#include "commands/edit_field_table.h"
#include "commands/shell_services.h"
#include "thresholds/flag_set_blob.h"
#include "thresholds/saved_flag_sets.h"
#include "util/util_state.h"

#include <gtest/gtest.h>

namespace orvex::thresholds::testing {
namespace {

using kestrine::dao::Bytes;
using kestrine::prompt::Answer;

TEST(FlagSetBlob, WordsAndRecords) {
  const Value on(true), off(false), null;
  EXPECT_EQ(flag_word(on, on, on, Value(0)), 112);
  EXPECT_EQ(flag_word(off, off, on, Value(1)), 17);
  EXPECT_EQ(flag_word(null, on, null, null), 32);  // Null counts as off, a Null mask as 0
  struct Case {
    int32_t word;
    bool use_reading, use_res, use_ip;
    int32_t mask;
  } cases[] = {
      {113, true, true, true, 1}, {16, false, false, true, 0}, {64 + 2, true, false, false, 2}};
  for (const Case& c : cases) {
    const RestoredFlags r = restored_flags(c.word);
    EXPECT_EQ(r.use_reading, c.use_reading) << c.word;
    EXPECT_EQ(r.use_res, c.use_res) << c.word;
    EXPECT_EQ(r.use_ip, c.use_ip) << c.word;
    EXPECT_EQ(r.data_mask, c.mask) << c.word;
  }
  const Bytes blob = encode_flag_set({{7, 112}, {9, 17}, {-2, 0}});
  EXPECT_EQ(blob, (Bytes{7,    0, 0, 0, 0x70, 0,    0,    0,    9, 0, 0, 0,
                         0x11, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff, 0, 0, 0, 0}));
  // Never read past the blob, nor beyond the count.
  const Bytes short_blob(blob.begin(), blob.begin() + 20);
  EXPECT_EQ(decode_flag_set(short_blob, 3).size(), 2u);
  EXPECT_EQ(decode_flag_set(blob, 1).size(), 1u);
  EXPECT_TRUE(decode_flag_set(blob, -1).empty());
  EXPECT_EQ(decode_flag_set(blob, 3)[2].reading_id, -2);
}

class FlagSetsTest : public ThresholdTest {
 protected:
  void SetUp() override {
    ThresholdTest::SetUp();
    commands::reset_edit_field_table();
    commands::reset_shell_state();
    util::util_state().user_name = "tester";
  }
  void TearDown() override {
    commands::reset_shell_state();
    commands::reset_edit_field_table();
    ThresholdTest::TearDown();
  }
  // A reading with a ReadingID of our choosing.
  void reading_with_id(int32_t id, bool use_reading, bool use_res, bool use_ip, Value mask) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (ReadingID, Owner, UseReading, UseRes, UseIP, "
        "DataMask) VALUES (?, ?, ?, ?, ?, ?)",
        {Value(id), Value(id_of(line_a)), Value(use_reading), Value(use_res), Value(use_ip), mask});
  }
  long sets() { return row_count("Saved Data Flags"); }
  // (Name, NumFlags, DataFlags) of the set found by name.
  struct SetRow {
    std::string name;
    int32_t count = -1;
    Bytes blob;
    std::string created_by;
  };
  SetRow set_named(const std::string& name) {
    auto rs = db().OpenRecordset("SELECT * FROM [Saved Data Flags] WHERE Name = ?", {Value(name)});
    if (rs.IsEOF()) return {};
    return {rs.Fields("Name").value().as_text(), rs.Fields("NumFlags").value().as_long(),
            rs.Fields("DataFlags").value().as_bytes(), rs.Fields("CreatedBy").value().as_text()};
  }
  void save_named(const std::string& typed) {
    prompt_->queue_input(typed);
    store_database_flags(flag_set_mode::SaveNamed);
  }
  // The chooser answers with entry `choice` (from 0) through "Done"; -1 closes it.
  void chooser(int32_t choice) {
    commands::shell_services().show_edit_data = [this, choice] {
      const commands::EditFieldTable& t = commands::edit_field_table();
      chooser_seen.push_back(t.edit_dialog_title + "|" + t.edit_field_label[0] + "|" +
                             t.edit_field_text[0]);
      if (choice < 0) return;
      commands::edit_field_table().edit_field_value[0] = static_cast<float>(choice);
      util::util_state().dialog_cancelled = 0;
    };
  }
  std::vector<std::string> chooser_seen;
};

TEST_F(FlagSetsTest, SavedSetHoldsTheExactBlob) {
  reading_with_id(7, true, true, true, Value(0));
  reading_with_id(9, false, false, true, Value(1));
  store_database_flags(flag_set_mode::SavePreThreshold);
  const SetRow row = set_named("Pre-threshold");
  EXPECT_EQ(row.count, 2);
  EXPECT_EQ(row.blob, (Bytes{0x07, 0, 0, 0, 0x70, 0, 0, 0, 0x09, 0, 0, 0, 0x11, 0, 0, 0}));
  EXPECT_EQ(row.created_by, "tester");
  EXPECT_TRUE(prompt_->texts().empty());
  // A Null mask counts as 0 and does not stop the save.
  reading_with_id(11, true, false, true, Value());
  store_database_flags(flag_set_mode::SavePreThreshold);  // replaced without a question
  EXPECT_EQ(sets(), 1);
  EXPECT_EQ(set_named("Pre-threshold").count, 3);
  EXPECT_EQ(set_named("Pre-threshold").blob.back(), 0);
  EXPECT_EQ(set_named("Pre-threshold").blob[20], 64 + 16);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(FlagSetsTest, NamedSaveTrimsFindsRegardlessOfCaseAndAsksBeforeReplacing) {
  const int32_t r = add(line_a);
  save_named("  O'Brien's set  ");
  EXPECT_EQ(set_named("O'Brien's set").name, "O'Brien's set");
  ASSERT_EQ(prompt_->shown().size(), 2u);
  EXPECT_EQ(prompt_->shown()[0].text, "Enter the name to identify this set of data flags");
  EXPECT_EQ(prompt_->shown()[0].title, "Save Data Flags");
  EXPECT_EQ(prompt_->shown()[0].default_value.rfind("Flags saved ", 0), 0u);
  EXPECT_EQ(prompt_->shown()[1].text, "The fags have been saved");

  db().Execute("UPDATE [Readings Data Table] SET UseIP = No");
  prompt_->clear();
  prompt_->queue_answer(Answer::No);
  save_named("o'brien's SET");
  EXPECT_EQ(prompt_->texts(), (std::vector<std::string>{
                                  "Enter the name to identify this set of data flags",
                                  "That set of flags already exists. Do you wish to replace it?"}));
  EXPECT_EQ(set_named("O'Brien's set").blob[4], 112);  // untouched

  prompt_->queue_answer(Answer::Yes);
  save_named("o'brien's SET");
  EXPECT_EQ(sets(), 1);
  EXPECT_EQ(set_named("O'Brien's set").name, "o'brien's SET");
  EXPECT_EQ(set_named("O'Brien's set").blob[4], 96);
  EXPECT_GT(r, 0);
}

TEST_F(FlagSetsTest, NamesThatWouldUpsetTheChooserAndEmptyAnswersSaveNothing) {
  add(line_a);
  for (const char* typed : {"A & B", "*starred", "  *starred"}) {
    prompt_->clear();
    save_named(typed);
    EXPECT_EQ(prompt_->texts().size(), 2u) << typed;
  }
  prompt_->queue_input(std::nullopt);
  store_database_flags(flag_set_mode::SaveNamed);
  save_named("   ");
  EXPECT_EQ(sets(), 0);
}

TEST_F(FlagSetsTest, NothingHappensWithoutReadings) {
  for (int16_t mode : {0, -1, 1, 2}) store_database_flags(mode);
  EXPECT_EQ(sets(), 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(FlagSetsTest, RestoreAfterDeletionsAsksAboutTheCountAndReportsTheMissing) {
  const int32_t kept = add(line_a, {{"DataMask", Value(1)}});
  const int32_t gone1 = add(line_a), gone2 = add(line_b);
  save_named("before");
  db().Execute("DELETE FROM [Readings Data Table] WHERE ReadingID IN (?, ?)",
               {Value(gone1), Value(gone2)});
  db().Execute("UPDATE [Readings Data Table] SET UseReading = No, UseIP = No, DataMask = 0");
  const int32_t added = add(line_a, {{"UseRes", Value(false)}});

  prompt_->clear();
  prompt_->queue_answer(Answer::No);
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(kept), "0100");  // "No" restores nothing
  prompt_->queue_answer(Answer::Yes);
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(kept), "1111");
  EXPECT_EQ(flags(added), "1010");  // not in the set: kept as it is
  EXPECT_EQ(prompt_->texts().back(), "The fags have been restored. Number not found: 2");
  EXPECT_EQ(prompt_->texts().front(),
            "The number of saved flags is different to the number of data in the database. Do "
            "you wish to proceed with restoring the flag values?");
}

TEST_F(FlagSetsTest, UndoRestoresPreThresholdOnceThenFindsNone) {
  const int32_t r = add(line_a);
  store_database_flags(flag_set_mode::SavePreThreshold);
  db().Execute("UPDATE [Readings Data Table] SET UseRes = No, DataMask = 1");
  store_database_flags(flag_set_mode::RestorePreThreshold);
  EXPECT_EQ(flags(r), "1110");
  EXPECT_EQ(sets(), 0);
  store_database_flags(flag_set_mode::RestorePreThreshold);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"The fags have been restored",
                                      "There were no pre-threshold flags located"}));
  prompt_->clear();
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"There are no saved flags"});
}

TEST_F(FlagSetsTest, WhichSetARestoreTakes) {
  const int32_t r = add(line_a);
  const auto save_with = [&](const std::string& name, const char* assignment) {
    db().Execute(std::string("UPDATE [Readings Data Table] SET ") + assignment);
    if (name == "Pre-threshold")
      store_database_flags(flag_set_mode::SavePreThreshold);
    else
      save_named(name);
  };
  // Only "Pre-threshold": restored and kept.
  save_with("Pre-threshold", "UseRes = No");
  db().Execute("UPDATE [Readings Data Table] SET UseRes = Yes");
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(r), "1010");
  EXPECT_EQ(sets(), 1);
  // "Pre-threshold" and one named set: the named set without the chooser.
  save_with("First", "UseIP = No, UseRes = Yes");
  db().Execute("UPDATE [Readings Data Table] SET UseIP = Yes");
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(r), "1100");
  EXPECT_TRUE(chooser_seen.empty());
  // Two named sets: the chooser lists both, the first preselected; entry 1 is "Sec&ond".
  save_with("Second", "UseIP = Yes, DataMask = 1");
  db().Execute("UPDATE [Saved Data Flags] SET Name = '*Sec&ond' WHERE Name = 'Second'");
  chooser(1);
  db().Execute("UPDATE [Readings Data Table] SET DataMask = 0");
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(r), "1111");
  ASSERT_EQ(chooser_seen.size(), 1u);
  EXPECT_EQ(chooser_seen[0],
            "Select the saved flags that are to be restored|Saved Flags|*First&Sec+ond&");
  // Closing the chooser without "Done" restores nothing.
  chooser(-1);
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(r), "1111");
  // A position beyond the list is not a set.
  chooser(5);
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(prompt_->texts().back(),
            "There was a problem locating that set of saved flags. Check the name and try again.");
}

TEST_F(FlagSetsTest, NameLookupIgnoresCaseWhileTheUndoSetIsKeptOutOnlyByItsExactName) {
  const int32_t r = add(line_a);
  store_database_flags(flag_set_mode::SavePreThreshold);
  save_named("First");
  // A set whose name differs from the undo set's only in letter case is a set like any other.
  db().Execute("INSERT INTO [Saved Data Flags] (Name, NumFlags, DataFlags) VALUES (?, 1, ?)",
               {Value("pre-threshold"), Value(encode_flag_set({{r, 64}}))});
  chooser(1);
  store_database_flags(flag_set_mode::RestoreChosen);
  ASSERT_EQ(chooser_seen.size(), 1u);
  EXPECT_EQ(chooser_seen[0],
            "Select the saved flags that are to be restored|Saved Flags|*First&pre-threshold&");
  EXPECT_EQ(flags(r), "1000");
  // The undo takes the first set of that name in any letter case.
  store_database_flags(flag_set_mode::RestorePreThreshold);
  EXPECT_EQ(flags(r), "1110");
  EXPECT_EQ(sets(), 2);
}

TEST_F(FlagSetsTest, AShortBlobRestoresOnlyItsWholeRecords) {
  const int32_t r1 = add(line_a), r2 = add(line_a);
  Bytes blob = encode_flag_set({{r1, 16}, {r2, 16}});
  blob.resize(12);  // the second record cut short
  db().Execute("INSERT INTO [Saved Data Flags] (Name, NumFlags, DataFlags) VALUES (?, 2, ?)",
               {Value("Cut"), Value(blob)});
  store_database_flags(flag_set_mode::RestoreChosen);
  EXPECT_EQ(flags(r1), "0010");
  EXPECT_EQ(flags(r2), "1110");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The fags have been restored"});
}

TEST_F(FlagSetsTest, AFailureNamesItsStage) {
  add(line_a);
  save_named(std::string(70, 'n'));  // longer than the Name column
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(
      prompt_->texts().back().rfind(
          "An error occurred while performing the flag save/restore operation at stage 6 : ", 0),
      0u);
  EXPECT_EQ(sets(), 0);
  store_database_flags(flag_set_mode::SavePreThreshold);
  db().Execute("UPDATE [Saved Data Flags] SET DataFlags = Null");
  store_database_flags(flag_set_mode::RestorePreThreshold);
  EXPECT_EQ(
      prompt_->texts().back().rfind(
          "An error occurred while performing the flag save/restore operation at stage 16 : ", 0),
      0u);
}

}  // namespace
}  // namespace orvex::thresholds::testing
