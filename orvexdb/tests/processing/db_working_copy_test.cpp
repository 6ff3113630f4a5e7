// The working copy of a node's readings: making it, writing it back, ending it, and a
// copy left behind by an earlier run.
#include "../support/survey_db_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_database.h"
#include "db/survey_recordsets.h"
#include "processing/nodes/working_copy.h"

namespace orvex::db::testing {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;
using Rows = std::vector<std::pair<int32_t, double>>;

class WorkingCopyTest : public SurveyDbTest {
 protected:
  void SetUp() override {
    SurveyDbTest::SetUp();
    node_a_ = add_node("100N");
    node_b_ = add_node("200N");
    for (double mx : {1.0, 2.0, 3.0}) add_reading(node_a_, mx);
    add_reading(node_b_, 9);
  }
  CurrentReadingDataset& copy() { return current_reading_dataset(); }
  // What the display loader does: opens the copy.
  void open_copy() {
    copy().recordset = db().OpenRecordset("SELECT * FROM [CurReading] ORDER BY ReadingID",
                                          kestrine::dao::RecordsetType::Dynaset);
    copy().is_open = true;
    copy().is_edited = false;
  }
  // An editor: changes Mx of the first row and removes the last one.
  void edit_copy() {
    auto& rs = copy().recordset;
    rs.MoveFirst();
    rs.Edit();
    rs.Fields("Mx") = Value(42.0);
    rs.Update();
    rs.MoveLast();
    rs.Delete();
    copy().is_edited = true;
  }
  int32_t node_a_ = 0, node_b_ = 0;
};

TEST_F(WorkingCopyTest, AnEditedCopyReplacesTheNodesRowsKeepingReadingIds) {
  const Rows before = stored_rows(node_a_);
  reopen_readings_recordset();
  processing::create_current_reading_table(node_a_);
  EXPECT_EQ(copy().node_id, node_a_);
  EXPECT_EQ(stored_rows(node_a_, "CurReading"), before);
  open_copy();
  edit_copy();
  ASSERT_TRUE(store_current_reading_dataset());
  const Rows expected{{before[0].first, 42.0}, before[1]};
  EXPECT_EQ(stored_rows(node_a_), expected);
  EXPECT_EQ(stored_rows(node_b_).size(), 1u);
  EXPECT_FALSE(copy().is_edited);
  // The shared readings recordset sees the rows written back.
  ASSERT_TRUE(survey().readings.open);
  survey().readings.rs.FindFirst("Mx = 42");
  EXPECT_FALSE(survey().readings.rs.NoMatch());

  // Copying the same node again carries the edits; node 0 ends the copy.
  copy().is_edited = true;
  processing::create_current_reading_table(copy().node_id);
  EXPECT_EQ(stored_rows(node_a_, "CurReading"), expected);
  processing::create_current_reading_table(0);
  EXPECT_EQ(copy().node_id, 0);
  EXPECT_FALSE(file_has_table("CurReading"));
  EXPECT_EQ(cur_reading_table_exists(), 0);
}

// Every field of every row, in ReadingID order.
std::vector<std::string> all_fields(kestrine::dao::Database& db, const std::string& sql) {
  std::vector<std::string> out;
  auto rs = db.OpenRecordset(sql + " ORDER BY ReadingID");
  for (; !rs.IsEOF(); rs.MoveNext())
    for (int i = 0; i < rs.FieldCount(); ++i) {
      const Value v = rs.Fields(i).value();
      out.push_back(rs.Fields(i).name() + "=" + (v.is_null() ? "Null" : v.as_text()));
    }
  return out;
}

// The copy holds the node's rows, field for field, whether the table holds other nodes'
// readings, readings of no node, or the node's alone (then copied as the whole table),
// and an edited copy goes back in each case.
TEST_F(WorkingCopyTest, TheCopyHoldsTheNodesRowsWhateverElseTheTableHolds) {
  enum class Others { OfAnotherNode, OfNoNode, None };
  for (const Others others : {Others::OfAnotherNode, Others::OfNoNode, Others::None}) {
    SCOPED_TRACE(static_cast<int>(others));
    processing::create_current_reading_table(0);
    db().Execute("DELETE FROM [Readings Data Table]");
    for (double mx : {1.0, 2.0, 3.0}) add_reading(node_a_, mx);
    if (others == Others::OfAnotherNode) add_reading(node_b_, 9);
    if (others == Others::OfNoNode)
      db().Execute("INSERT INTO [Readings Data Table] (Owner, Mx) VALUES (Null, 8)");
    db().Execute(
        "UPDATE [Readings Data Table] SET RxLine = 'R2', Gain = 0.1, UseReading = 0 "
        "WHERE Mx = 2");
    const std::vector<std::string> node_rows = all_fields(
        db(), "SELECT * FROM [Readings Data Table] WHERE Owner = " + std::to_string(node_a_));
    const Rows before = stored_rows(node_a_);
    processing::create_current_reading_table(node_a_);
    EXPECT_EQ(all_fields(db(), "SELECT * FROM [CurReading]"), node_rows);
    // Each row is kept under its reading ID: a second copy of the rows is refused.
    EXPECT_THROW(db().Execute("INSERT INTO [CurReading] SELECT * FROM [CurReading]"),
                 kestrine::dao::Error);
    open_copy();
    edit_copy();
    ASSERT_TRUE(store_current_reading_dataset());
    EXPECT_EQ(stored_rows(node_a_), (Rows{{before[0].first, 42.0}, before[1]}));
    EXPECT_EQ(db().OpenRecordset("SELECT Count(*) FROM [Readings Data Table]")
                  .Fields(0)
                  .value()
                  .as_long(),
              others == Others::None ? 2 : 3);
  }
}

TEST_F(WorkingCopyTest, CopiesEndWithoutWriteBackUnlessOpenEditedAndOfANode) {
  struct Case {
    const char* what;
    bool open, edited;
    int32_t node;  // 0: the copy's own node
    bool written;
  };
  for (const Case c :
       {Case{"never opened", false, true, 0, false},
        Case{"opened, not edited", true, false, 0, false}, Case{"node 0", true, true, -1, false},
        Case{"open and edited", true, true, 0, true}}) {
    SCOPED_TRACE(c.what);
    const Rows before = stored_rows(node_a_);
    processing::create_current_reading_table(node_a_);
    open_copy();
    edit_copy();
    copy().is_open = c.open;
    copy().is_edited = c.edited;
    if (c.node < 0) copy().node_id = 0;
    close_current_reading_dataset();
    EXPECT_EQ(stored_rows(node_a_) != before, c.written);
    EXPECT_FALSE(file_has_table("CurReading"));
    EXPECT_FALSE(copy().is_open);
    if (c.open) {
      EXPECT_FALSE(copy().is_edited);
    }
    // Put the node back as it was for the next case.
    db().Execute("DELETE FROM [Readings Data Table] WHERE Owner = ?", {Value(node_a_)});
    for (const auto& [id, mx] : before)
      db().Execute(
          "INSERT INTO [Readings Data Table] (ReadingID, Owner, Mx, SurveyType, Gain, RxLine, "
          "TxLine, PlotPoint) VALUES (?, ?, ?, 1, 1, 'R', 'T', ?)",
          {Value(id), Value(node_a_), Value(mx), Value(mx)});
  }
}

TEST_F(WorkingCopyTest, AnEmptyNodeGivesAnEmptyCopyOfTheSameColumns) {
  const int32_t empty = add_node("300N");
  processing::create_current_reading_table(empty);
  ASSERT_EQ(cur_reading_table_exists(), -1);
  EXPECT_TRUE(stored_rows(empty, "CurReading").empty());
  const kestrine::dao::FieldDefs copy_fields = db().GetTableDefs()("CurReading").Fields();
  const kestrine::dao::FieldDefs table_fields = db().GetTableDefs()("Readings Data Table").Fields();
  ASSERT_EQ(copy_fields.Count(), table_fields.Count());
  for (int i = 0; i < table_fields.Count(); ++i) {
    EXPECT_EQ(copy_fields[i].name, table_fields[i].name);
    EXPECT_EQ(copy_fields[i].type, table_fields[i].type) << table_fields[i].name;
  }
  // Text compares as in the table: letter case aside.
  db().Execute("INSERT INTO [CurReading] (Owner, Component) VALUES (?, 'Ex')", {Value(empty)});
  auto rs = db().OpenRecordset("SELECT COUNT(*) FROM [CurReading] WHERE Component = 'EX'");
  EXPECT_EQ(rs.Fields(0).value().as_long(), 1);
}

TEST_F(WorkingCopyTest, TheTableTestIsExactAboutLetterCase) {
  db().Execute("CREATE TABLE curreading (ID LONG)");
  EXPECT_EQ(cur_reading_table_exists(), 0);
}

TEST_F(WorkingCopyTest, AFailedWriteBackKeepsTheStoredRowsAndTheCopy) {
  const Rows before = stored_rows(node_a_);
  processing::create_current_reading_table(node_a_);
  open_copy();
  edit_copy();
  // A row that collides with node B's stored reading makes the insert fail after the
  // delete has run.
  db().Execute("INSERT INTO [CurReading] SELECT * FROM [Readings Data Table] WHERE Owner = " +
               std::to_string(node_b_));
  close_current_reading_dataset();
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].text.rfind(
                "An error occurred while storing the current reading dataset in the database at "
                "stage 2 : ",
                0),
            0u);
  EXPECT_EQ(stored_rows(node_a_), before);
  EXPECT_TRUE(file_has_table("CurReading"));
  EXPECT_TRUE(copy().is_edited);
  EXPECT_EQ(stored_rows(node_a_, "CurReading").size(), 2u);
}

// A copy left by an earlier run, compared with the stored rows at the next open.
TEST_F(WorkingCopyTest, ALeftOverCopyIsAppliedOnlyWhenItDiffersAndTheUserAgrees) {
  struct Case {
    const char* what;
    const char* change;  // statement on [CurReading]
    bool asked;
    Answer answer;
    bool applied;
    std::vector<Value> params = {};
  };
  const Case cases[] = {
      {"a row fewer", "DELETE FROM [CurReading] WHERE Mx = 3", true, Answer::Yes, true},
      {"a row fewer, declined", "DELETE FROM [CurReading] WHERE Mx = 2", true, Answer::No, false},
      {"coordinates only", "UPDATE [CurReading] SET C1X = 5", false, Answer::Ok, false},
      {"Null against a number", "UPDATE [CurReading] SET Mx = NULL", false, Answer::Ok, false},
      {"a mask", "UPDATE [CurReading] SET DataMask = 1 WHERE Mx = 2", true, Answer::Yes, true},
      {"as many rows, one of them not stored",
       "UPDATE [CurReading] SET ReadingID = ReadingID + 1000 WHERE Mx = 2", true, Answer::Yes,
       true},
      {"an edited decay",
       "UPDATE [CurReading] SET ReadingData = ? WHERE Mx = 2",
       true,
       Answer::Yes,
       true,
       {Value(kestrine::dao::Bytes{1, 2})}},
      {"the decay edit flag", "UPDATE [CurReading] SET DecayEdited = -1 WHERE Mx = 2", true,
       Answer::Yes, true},
  };
  // An upgraded file: the decay edit flag is a column too.
  db().Execute("ALTER TABLE [Readings Data Table] ADD COLUMN DecayEdited BIT");
  db().Execute("UPDATE [Readings Data Table] SET DecayEdited = 0, ReadingData = ?",
               {Value(kestrine::dao::Bytes{0, 0})});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    prompt_->clear();
    const Rows before = stored_rows(node_a_);
    db().Execute("SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = " +
                 std::to_string(node_a_) + ";");
    db().Execute(c.change, c.params);
    const Rows left = stored_rows(node_a_, "CurReading");
    if (c.asked) prompt_->queue_answer(c.answer);
    handle_left_over_working_copy();
    ASSERT_EQ(prompt_->shown().size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(prompt_->shown()[0].text,
                "There are unsaved data edits. Do you wish to apply them?");
    }
    EXPECT_EQ(stored_rows(node_a_), c.applied ? left : before);
    EXPECT_FALSE(file_has_table("CurReading"));
    EXPECT_FALSE(copy().is_open);
  }
}

// The copy's commit leaves the write-back of the journal to the program's idle step, which
// puts the copy into the file itself; nothing is due once it has run.
TEST_F(WorkingCopyTest, TheCopysCheckpointIsLeftToTheIdleStep) {
  checkpoint_survey_when_idle();
  processing::create_current_reading_table(node_a_);
  EXPECT_TRUE(db().CheckpointDue());
  checkpoint_survey_when_idle();
  EXPECT_FALSE(db().CheckpointDue());
  db().AwaitCheckpoint();
  const std::filesystem::path alone = path("alone.mdb");
  std::filesystem::copy_file(file_, alone);  // the file without its journal
  kestrine::dao::Database file = kestrine::dao::Database::Open(alone);
  auto rs = file.OpenRecordset("SELECT COUNT(*) AS N FROM [CurReading]");
  EXPECT_EQ(rs.Fields("N").value().as_long(), 3);
  rs.Close();
  file.Close();
  // The next copy is held again; its idle step comes as before.
  processing::create_current_reading_table(node_b_);
  EXPECT_TRUE(db().CheckpointDue());
}

TEST_F(WorkingCopyTest, ALeftOverCopyOfARemovedNodeIsNotWrittenBack) {
  db().Execute("SELECT * INTO [CurReading] From [Readings Data Table] WHERE Owner = " +
               std::to_string(node_a_) + ";");
  db().Execute("DELETE FROM [Readings Data Table] WHERE Owner = ?", {Value(node_a_)});
  db().Execute("DELETE FROM [Survey Structure] WHERE ID = ?", {Value(node_a_)});
  handle_left_over_working_copy();
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_NE(prompt_->shown()[0].text.find("no longer exists"), std::string::npos);
  EXPECT_TRUE(stored_rows(node_a_).empty());
  EXPECT_FALSE(file_has_table("CurReading"));
}

}  // namespace
}  // namespace orvex::db::testing
