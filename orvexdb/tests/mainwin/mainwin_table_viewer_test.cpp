// The table viewer over survey databases the program makes: the statement of each menu
// item, the check queries' rows, which cells open the edit box, what an edit stores (in
// the clicked row's record only), load failures, the debug-log notes and rows read only
// as they are asked for.
#include "../support/survey_db_test_support.h"

#include "dao/layer_state.h"
#include "debuglog/debug_log_state.h"
#include "mainwin/database/table_viewer.h"
#include "db/em_control_cache.h"
#include "mainwin/database/view_table_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvex::mainwin {
namespace {

using kestrine::dao::Value;
using kestrine::prompt::Answer;

constexpr int kEnter = 13;

class TableViewerTest : public db::testing::SurveyDbTest {
 protected:
  // Columns: 0 ID (counter), 1 Small (Integer), 2 Count (Long), 3 Ratio (Single),
  // 4 Amount (Double), 5 Label (Text 10), 6 Note (memo), 7 Flag (yes/no), 8 Stamp (date).
  void make_field_kinds_table() {
    db().Execute(
        "CREATE TABLE [Field Kinds] (ID COUNTER, Small SHORT, [Count] LONG, Ratio SINGLE, "
        "Amount DOUBLE, Label TEXT(10), Note MEMO, Flag BIT, Stamp DATETIME)");
    for (int i = 1; i <= 2; ++i)
      db().Execute(
          "INSERT INTO [Field Kinds] (Small, [Count], Ratio, Amount, Label, Note, Flag, Stamp) "
          "VALUES (?, ?, ?, ?, ?, 'memo', -1, #2024-12-16#)",
          {Value(i), Value(10 * i), Value(0.5f * static_cast<float>(i)), Value(1.25 * i),
           Value("L" + std::to_string(i))});
  }
  // The stored value of a field of the [Field Kinds] row with that ID, as text.
  std::string stored(int id, const std::string& field) {
    auto rs =
        db().OpenRecordset("SELECT [" + field + "] FROM [Field Kinds] WHERE ID = ?", {Value(id)});
    const Value v = rs.Fields(0).value();
    return v.is_null() ? "<null>" : v.as_text();
  }
  // A viewer loaded on the name with every row read.
  std::unique_ptr<TableViewer> loaded(const std::string& name) {
    auto viewer = std::make_unique<TableViewer>(name);
    viewer->load();
    viewer->fetch_through(1000000);
    return viewer;
  }
  std::vector<std::string> column_texts(const TableViewer& v, int column) {
    std::vector<std::string> texts;
    for (int64_t r = 1; r <= v.loaded_count(); ++r) texts.push_back(v.cell_text(r, column));
    return texts;
  }
  int column_of(const TableViewer& v, const std::string& field) {
    const auto& names = v.field_names();
    return static_cast<int>(std::find(names.begin(), names.end(), field) - names.begin());
  }
};

TEST_F(TableViewerTest, EachMenuItemOpensItsStatementWithItsCaptionAndEditing) {
  struct Case {
    const char* name;
    const char* statement;
    bool editing_offered;
  };
  const Case cases[] = {
      {"Stations Table", "SELECT * FROM [Stations Table] ORDER BY SurveyLine,Station", true},
      {"Missing Location Lookups", "SELECT * FROM [Location Lookup Table] WHERE MatchType <> 0;",
       false},
      {"Orphaned Readings",
       "SELECT * FROM [Readings Data Table] WHERE [Readings Data Table].Owner NOT IN (SELECT ID "
       "FROM [Survey Structure]);",
       false},
      {"Survey Structure", "SELECT * FROM [Survey Structure]", true},
      {"Output Time Windows", "SELECT * FROM [Output Time Windows]", true},
      {"Audit Table", "SELECT * FROM [Audit Table]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TableViewSource source = table_view_source(c.name);
    EXPECT_EQ(source.statement, c.statement);
    EXPECT_EQ(source.editing_offered, c.editing_offered);
    kestrine::dao::reset_layer_state();
    TableViewer viewer(c.name);
    viewer.load();
    EXPECT_EQ(kestrine::dao::layer_state().current_sql, c.statement);
    EXPECT_EQ(viewer.caption(), std::string("Database Table : ") + c.name);
    EXPECT_EQ(viewer.allow_edit_shown(), c.editing_offered);
    EXPECT_GT(viewer.column_count(), 0);
    // The check queries cannot be switched to editing.
    viewer.toggle_editing();
    EXPECT_EQ(viewer.editing_enabled(), c.editing_offered);
  }
  // Every item of the menu has a statement over a bracketed name.
  for (const char* item : kViewTableItems)
    EXPECT_NE(table_view_source(item).statement.find("SELECT * FROM ["), std::string::npos);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(TableViewerTest, OrphanedReadingsListExactlyTheReadingsWithoutTheirNode) {
  const int32_t line = add_node("Line 100", 2);
  const int32_t gone = add_node("Line 200", 2);
  add_reading(line, 1.0);
  const int32_t orphan_a = add_reading(gone, 2.0);
  add_reading(1, 3.0);
  const int32_t orphan_b = add_reading(9999, 4.0);
  db().Execute("DELETE FROM [Survey Structure] WHERE ID = ?", {Value(gone)});

  auto viewer = loaded("Orphaned Readings");
  const int id_column = column_of(*viewer, "ReadingID");
  ASSERT_LT(id_column, viewer->column_count());
  std::set<std::string> listed;
  for (const std::string& t : column_texts(*viewer, id_column)) listed.insert(t);
  EXPECT_EQ(listed, (std::set<std::string>{std::to_string(orphan_a), std::to_string(orphan_b)}));
}

TEST_F(TableViewerTest, MissingLocationLookupsListOnlyUnmatchedLookups) {
  const int match_types[] = {0, 1, 2, 0, -1};
  for (int i = 0; i < 5; ++i)
    db().Execute(
        "INSERT INTO [Location Lookup Table] (ID, MatchType, SurveyLine, Station) "
        "VALUES (?, ?, '100N', ?)",
        {Value(i + 1), Value(match_types[i]), Value(10.0 * i)});
  auto viewer = loaded("Missing Location Lookups");
  EXPECT_EQ(column_texts(*viewer, column_of(*viewer, "ID")),
            (std::vector<std::string>{"2", "3", "5"}));
  EXPECT_FALSE(viewer->allow_edit_shown());
}

TEST_F(TableViewerTest, OnlyCellsOfEditableTypesOutsideRowAndColumnZeroOpenTheEditor) {
  make_field_kinds_table();
  TableViewer viewer("Field Kinds");
  viewer.load();
  viewer.fetch_through(2);
  ASSERT_EQ(viewer.column_count(), 9);
  // Editing is off at load: no cell opens.
  EXPECT_FALSE(viewer.open_editor(1, 2));
  viewer.toggle_editing();
  EXPECT_EQ(viewer.allow_edit_caption(), "Stop Editing");
  struct Case {
    int64_t row;
    int column;
    bool opens;
  };
  const Case cases[] = {
      {0, 2, false},  // header row
      {1, 0, false},  // first column
      {0, 0, false}, {1, 1, true}, {1, 2, true},  {2, 3, true},
      {2, 4, true},  {1, 5, true}, {1, 6, false},  // memo
      {1, 7, false},                               // yes/no
      {1, 8, false},                               // date
      {3, 2, false},                               // below the last record
      {1, 9, false},                               // beyond the last field
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " column " + std::to_string(c.column));
    EXPECT_EQ(viewer.open_editor(c.row, c.column), c.opens);
    EXPECT_EQ(viewer.editor().shown, c.opens);
    if (c.opens) {
      EXPECT_EQ(viewer.editor().text, viewer.cell_text(c.row, c.column));
      EXPECT_EQ(viewer.editor().row, c.row);
      EXPECT_EQ(viewer.editor().column, c.column);
    }
    viewer.reset_cell_editor();
  }
  // Switching editing off closes an open box.
  ASSERT_TRUE(viewer.open_editor(1, 1));
  viewer.toggle_editing();
  EXPECT_FALSE(viewer.editor().shown);
  EXPECT_EQ(viewer.allow_edit_caption(), "Start Editing");
  EXPECT_FALSE(viewer.open_editor(1, 1));
}

TEST_F(TableViewerTest, AnEditStoresWhatWasTypedOrSaysWhyNot) {
  make_field_kinds_table();
  struct Case {
    int column;
    const char* field;
    const char* typed;          // nullptr: Enter without typing
    const char* message_start;  // nullptr: no message
    const char* stored;         // the record's value afterwards
    const char* shown;          // the grid cell afterwards
  };
  const Case cases[] = {
      {5, "Label", "O'Brien", nullptr, "O'Brien", "O'Brien"},
      {5, "Label", "say \"hi\"", nullptr, "say \"hi\"", "say \"hi\""},
      {5, "Label", "far too long text", "The update failed: ", "L1", "L1"},
      {4, "Amount", "abc", "The new value is not valid", "1.25", "1.25"},
      {4, "Amount", "2,5", "The new value is not valid", "1.25", "1.25"},
      {4, "Amount", "-3.75e2", nullptr, "-375", "-375"},
      {3, "Ratio", "0.1", nullptr, "0.1", "0.1"},
      {2, "Count", "41", nullptr, "41", "41"},
      {2, "Count", "1e12", "The update failed: ", "10", "10"},
      {1, "Small", "7", nullptr, "7", "7"},
      {1, "Small", "70000", "The update failed: ", "1", "1"},
      {4, "Amount", nullptr, nullptr, "1.25", "1.25"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.field) + " <- " + (c.typed ? c.typed : "(nothing typed)"));
    db().Execute(
        "UPDATE [Field Kinds] SET Small = 1, [Count] = 10, Ratio = 0.5, Amount = 1.25, "
        "Label = 'L1' WHERE ID = 1");
    prompt_->clear();
    if (c.message_start) prompt_->queue_answer(Answer::Ok);
    TableViewer viewer("Field Kinds");
    viewer.load();
    viewer.fetch_through(2);
    viewer.toggle_editing();
    ASSERT_TRUE(viewer.open_editor(1, c.column));
    if (c.typed) viewer.editor_text_changed(c.typed);
    const auto changed = viewer.editor_key(kEnter);
    EXPECT_EQ(changed.has_value(), c.typed && !c.message_start);
    // Enter without typing leaves the box open and stores nothing.
    EXPECT_EQ(viewer.editor().shown, c.typed == nullptr);
    EXPECT_EQ(stored(1, c.field), c.stored);
    EXPECT_EQ(viewer.cell_text(1, c.column), c.shown);
    if (c.message_start) {
      ASSERT_EQ(prompt_->texts().size(), 1u);
      EXPECT_EQ(prompt_->texts()[0].rfind(c.message_start, 0), 0u) << prompt_->texts()[0];
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
    }
    // The other record is never touched.
    EXPECT_EQ(stored(2, "Label"), "L2");
    EXPECT_EQ(stored(2, "Amount"), "2.5");
  }
}

TEST_F(TableViewerTest, AnEditOfAnEmTableMakesTheEmRecordsReadAgain) {
  make_field_kinds_table();
  db().Execute(
      "INSERT INTO [EM Receivers] (ID, RxDomain, RxType, RxOrientation, RxArea, RxOffsetX, "
      "RxOffsetY, RxOffsetZ, ErrorFloor, NumChannels) VALUES (1, 1, 1, 1, 1, 0, 0, 0, 0.5, 0)");
  struct Case {
    const char* table;
    const char* field;
    bool dropped;
  };
  for (const Case c :
       {Case{"EM Receivers", "ErrorFloor", true}, Case{"Field Kinds", "Amount", false}}) {
    SCOPED_TRACE(c.table);
    db::remember_em_control(file_, 1);
    TableViewer viewer(c.table);
    viewer.load();
    viewer.fetch_through(2);
    viewer.toggle_editing();
    ASSERT_TRUE(viewer.open_editor(1, column_of(viewer, c.field)));
    viewer.editor_text_changed("0.25");
    ASSERT_TRUE(viewer.editor_key(kEnter).has_value());
    EXPECT_EQ(db::em_control_cached(file_, 1), !c.dropped);
  }
}

TEST_F(TableViewerTest, OnlyEnterStoresAndTheBoxClosesOnScrollAndMoves) {
  make_field_kinds_table();
  TableViewer viewer("Field Kinds");
  viewer.load();
  viewer.fetch_through(2);
  viewer.toggle_editing();
  ASSERT_TRUE(viewer.open_editor(2, 5));
  viewer.editor_text_changed("Typed");
  EXPECT_FALSE(viewer.editor_key(9).has_value());  // a tab is no Enter
  EXPECT_EQ(stored(2, "Label"), "L2");
  viewer.scrolled();
  EXPECT_FALSE(viewer.editor().shown);
  EXPECT_FALSE(viewer.editor_key(kEnter).has_value());
  EXPECT_EQ(stored(2, "Label"), "L2");
  ASSERT_TRUE(viewer.open_editor(2, 5));
  viewer.editor_text_changed("Typed");
  EXPECT_EQ(viewer.move_first(), 1);
  EXPECT_FALSE(viewer.editor_key(kEnter).has_value());
  EXPECT_EQ(stored(2, "Label"), "L2");
}

TEST_F(TableViewerTest, AFailedUpdateLeavesRecordAndGridAsTheyWere) {
  make_field_kinds_table();
  TableViewer viewer("Field Kinds");
  viewer.load();
  viewer.fetch_through(2);
  viewer.toggle_editing();
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER refuse_edits BEFORE UPDATE ON [Field Kinds] "
                           "BEGIN SELECT RAISE(ABORT, 'row is locked'); END;");
  prompt_->queue_answer(Answer::Ok);
  ASSERT_TRUE(viewer.open_editor(1, 4));
  viewer.editor_text_changed("99");
  EXPECT_FALSE(viewer.editor_key(kEnter).has_value());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("The update failed: ", 0), 0u);
  EXPECT_NE(prompt_->texts()[0].find("row is locked"), std::string::npos) << prompt_->texts()[0];
  EXPECT_EQ(stored(1, "Amount"), "1.25");
  EXPECT_EQ(viewer.cell_text(1, 4), "1.25");
  // The recordset is not left in edit mode: a later edit after the lock is lifted works.
  db::testing::run_on_file(file_, "DROP TRIGGER refuse_edits;");
  ASSERT_TRUE(viewer.open_editor(1, 4));
  viewer.editor_text_changed("99");
  EXPECT_TRUE(viewer.editor_key(kEnter).has_value());
  EXPECT_EQ(stored(1, "Amount"), "99");
}

TEST_F(TableViewerTest, AnEditChangesTheClickedRowsRecordWhateverItsFirstField) {
  // Stations sharing one ID, and a table whose first field is a single shown rounded.
  db().Execute("CREATE TABLE [Rounded Keys] (K SINGLE, V DOUBLE)");
  const auto refill = [this] {
    db().Execute("DELETE FROM [Stations Table]");
    const char* const stations[] = {"'200N', 10, 3", "'100N', 20, 2", "'100N', 10, 1"};
    for (const char* s : stations)
      db().Execute(std::string("INSERT INTO [Stations Table] (ID, SurveyLine, Station, "
                               "Elevation) VALUES (5, ") +
                   s + ")");
    db().Execute("DELETE FROM [Rounded Keys]");
    const char* const keys[] = {"0.1, 1", "0.1, 2", "0.2, 3"};
    for (const char* k : keys)
      db().Execute(std::string("INSERT INTO [Rounded Keys] (K, V) VALUES (") + k + ")");
  };
  struct Case {
    const char* table;
    const char* value_field;
    int64_t row;
    std::vector<std::string> values_after;  // in grid order
  };
  const Case cases[] = {
      {"Stations Table", "Elevation", 2, {"1", "77", "3"}},
      {"Stations Table", "Elevation", 3, {"1", "2", "77"}},
      {"Rounded Keys", "V", 2, {"1", "77", "3"}},
      {"Rounded Keys", "V", 1, {"77", "2", "3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.table) + " row " + std::to_string(c.row));
    refill();
    TableViewer viewer(c.table);
    viewer.load();
    viewer.fetch_through(3);
    viewer.toggle_editing();
    const int column = column_of(viewer, c.value_field);
    ASSERT_TRUE(viewer.open_editor(c.row, column));
    viewer.editor_text_changed("77");
    ASSERT_TRUE(viewer.editor_key(kEnter).has_value());
    EXPECT_EQ(column_texts(viewer, column), c.values_after);
    // The file agrees with the grid, row for row.
    TableViewer reread(c.table);
    reread.load();
    reread.fetch_through(3);
    EXPECT_EQ(column_texts(reread, column), c.values_after);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(TableViewerTest, ASourceTheDatabaseCannotWriteOffersNoEditing) {
  db::testing::run_on_file(file_,
                           "CREATE VIEW [Node Readings] AS SELECT s.Name, r.ReadingID FROM "
                           "[Survey Structure] s JOIN [Readings Data Table] r ON r.Owner = s.ID;");
  add_reading(1, 1.0);
  TableViewer viewer("Node Readings");
  viewer.load();
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_FALSE(viewer.allow_edit_shown());
  viewer.toggle_editing();
  EXPECT_FALSE(viewer.editing_enabled());
  viewer.fetch_through(1);
  EXPECT_FALSE(viewer.open_editor(1, 1));
}

TEST_F(TableViewerTest, LoadFailuresAreShownWithTheSourceVersionAndConnection) {
  const std::string version = db().Version();
  ASSERT_FALSE(version.empty());
  struct Case {
    const char* name;
    bool close_database;
    const char* description_part;
  };
  const Case cases[] = {
      {"Nowhere Table", false, "Nowhere Table"},
      {"Survey Structure", true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.close_database) db::reset_survey_database();
    prompt_->clear();
    prompt_->queue_answer(Answer::Ok);
    TableViewer viewer(c.name);
    viewer.load();
    ASSERT_EQ(prompt_->texts().size(), 1u);
    const std::string text = prompt_->texts()[0];
    const std::string lead = "An error occurred while displaying the table: ";
    const std::string tail =
        std::string("\rSet database RecordSource:  lookup_table\ndB version: ") +
        (c.close_database ? "" : version) + "\n Connection: Access";
    EXPECT_EQ(text.rfind(lead, 0), 0u) << text;
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
    EXPECT_NE(text.find(c.description_part), std::string::npos);
    EXPECT_EQ(viewer.column_count(), 0);
    EXPECT_EQ(viewer.loaded_count(), 0);
    EXPECT_FALSE(viewer.can_fetch_more());
    EXPECT_EQ(viewer.move_next(), 0);
  }
}

TEST_F(TableViewerTest, TheDebugLogNotesTheSourceAndItsRecordCount) {
  auto& log = kestrine::debuglog::debug_log_state();
  log.debug_level = 1;
  log.debug_log_path = path("debug.log");
  prompt_->queue_answer(Answer::Ok);  // the log announces its file once
  struct Case {
    const char* name;
    const char* note;
  };
  const Case cases[] = {
      {"Stations Table", "database RecordSource has no records"},
      {"Survey Structure", "database RecordSource records 7"},
  };
  for (const Case& c : cases) {
    TableViewer viewer(c.name);
    viewer.load();
    const std::string written = read_file("debug.log");
    EXPECT_NE(written.find("Set database RecordSource:  lookup_table"), std::string::npos);
    EXPECT_NE(written.find(c.note), std::string::npos) << c.name;
  }
  // A source that cannot be opened is noted with the engine's version.
  prompt_->queue_answer(Answer::Ok);
  TableViewer missing("Nowhere Table");
  missing.load();
  const std::string written = read_file("debug.log");
  const size_t note = written.find("database RecordSource open failed: ");
  ASSERT_NE(note, std::string::npos);
  EXPECT_NE(written.find("dB version: " + db().Version() + "\n Connection: Access", note),
            std::string::npos);
}

TEST_F(TableViewerTest, RowsAreReadOnlyAsAskedAndNavigationSelectsTheirGridRow) {
  db().Execute("CREATE TABLE [Many Rows] (N LONG, T TEXT(20))");
  {
    kestrine::dao::BulkWrite scope(db());
    auto rs = db().OpenRecordset("SELECT * FROM [Many Rows]");
    for (int i = 0; i < 1000; ++i) {
      rs.AddNew();
      rs.Fields("N").set(Value(i));
      rs.Fields("T").set(Value("row " + std::to_string(i)));
      rs.Update();
    }
  }
  TableViewer viewer("Many Rows");
  viewer.load();
  EXPECT_EQ(viewer.loaded_count(), 0);
  EXPECT_TRUE(viewer.can_fetch_more());
  EXPECT_EQ(viewer.current_record(), 0);
  EXPECT_EQ(viewer.fetch_more(100), 100);
  EXPECT_EQ(viewer.loaded_count(), 100);
  EXPECT_EQ(viewer.cell_text(100, 1), "row 99");
  EXPECT_EQ(viewer.cell_text(101, 1), "");
  EXPECT_EQ(viewer.cell_text(0, 1), "T");
  // Rows removed underneath are passed over when met.
  db().Execute("DELETE FROM [Many Rows] WHERE N >= 100 AND N < 110");
  EXPECT_EQ(viewer.fetch_more(5), 5);
  EXPECT_EQ(viewer.cell_text(101, 0), "110");
  EXPECT_EQ(viewer.move_next(), 2);
  EXPECT_EQ(viewer.move_previous(), 1);
  EXPECT_EQ(viewer.move_previous(), 1);
  EXPECT_EQ(viewer.move_last(), 990);
  EXPECT_EQ(viewer.loaded_count(), 990);
  EXPECT_FALSE(viewer.can_fetch_more());
  EXPECT_EQ(viewer.cell_text(990, 0), "999");
  EXPECT_EQ(viewer.move_next(), 0);
  EXPECT_EQ(viewer.current_record(), 989);
  viewer.unload();
  EXPECT_FALSE(viewer.can_fetch_more());
}

}  // namespace
}  // namespace orvex::mainwin
