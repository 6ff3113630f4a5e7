// Showing a node: the node frame, its counts and files, the panels, and the guards.
#include "../support/node_display_test_support.h"

#include "base/background_work.h"
#include "dao/file/database_lock.h"
#include "dao/layer_state.h"
#include "db/readings/current_reading_dataset.h"
#include "dbmaint/upgrade/structure_upgrade.h"
#include "display/node/node_subtree.h"

#include <clocale>

namespace orvex::display::testing {
namespace {

class NodeFrameTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    file_a_ = add_file("a.dat");
    file_b_ = add_file("b.dat");
    unused_file_ = add_file("unused.dat");
    display_reading(lines_[0], {{"SurveyFileID", Value(file_a_)}});
    display_reading(lines_[0], {{"SurveyFileID", Value(file_a_)}, {"UseReading", Value(false)}});
    display_reading(lines_[0], {{"SurveyFileID", Value(file_b_)}});
    display_reading(lines_[1], {{"SurveyFileID", Value(file_b_)}, {"UseReading", Value(false)}});
  }
  std::vector<std::string> files() {
    std::vector<std::string> out;
    for (const auto& e : c().TreeView_filelist) out.push_back(e.key + "=" + e.text);
    return out;
  }
  int32_t file_a_ = 0, file_b_ = 0, unused_file_ = 0;
};

TEST_F(NodeFrameTest, CountsAndFilesOfALineASurveyTypeNodeAndTheRoot) {
  const std::string ids = std::to_string(survey_node_) + "," + std::to_string(lines_[0]) + "," +
                          std::to_string(lines_[1]) + "," + std::to_string(lines_[2]);
  struct Case {
    const char* what;
    int32_t index;
    std::string num, skipped;
    std::vector<std::string> files;
    std::string files_sql;
  } cases[] = {
      {"line node",
       3,
       "3",
       "1",
       {"ID_0=a.dat", "ID_1=b.dat"},
       "SELECT DISTINCT SurveyFile FROM [Survey Data Files] INNER JOIN [CurReading] ON [Survey "
       "Data Files].ID = [CurReading].SurveyFileID "},
      {"survey-type node",
       2,
       "4",
       "2",
       {"ID_0=a.dat", "ID_1=b.dat"},
       "SELECT DISTINCT SurveyFile FROM [Survey Data Files] INNER JOIN [Readings Data Table] ON "
       "[Survey Data Files].ID = [Readings Data Table].SurveyFileID  WHERE [Readings Data "
       "Table].Owner IN(" +
           ids + ")"},
      {"root",
       1,
       "4",
       "2",
       {"ID_0=a.dat", "ID_1=b.dat", "ID_2=unused.dat"},
       "SELECT DISTINCT SurveyFile FROM [Survey Data Files]"},
  };
  // Then with the survey held for writing, as the program holds it: the counts and files
  // are read on a side connection while the readings load, and show the same.
  for (const bool held : {false, true}) {
    SCOPED_TRACE(held ? "read aside" : "read by the survey's connection");
    if (held) db().Hold(kestrine::dao::DatabaseLock::for_writing(db().Name()));
    for (const Case& k : cases) {
      SCOPED_TRACE(k.what);
      const long long aside = kestrine::dao::layer_state().side_connection_reads_taken;
      show(k.index);
      EXPECT_EQ(kestrine::dao::layer_state().side_connection_reads_taken - aside,
                held && kestrine::base::usable_threads() > 1 ? 1 : 0);
      EXPECT_EQ(c().Text_num_data, k.num);
      EXPECT_EQ(c().Text_NumSkipped, k.skipped);
      EXPECT_EQ(files(), k.files);
      int32_t count = 0;
      const std::string subtree = collect_child_node_ids(*tree_, k.index, count);
      EXPECT_EQ(node_queries(k.index, subtree, count).files, k.files_sql);
      EXPECT_EQ(v().current_node, k.index);
      EXPECT_FALSE(s().node_display_busy);
      EXPECT_FALSE(s().display_updating);
    }
  }
}

TEST(NodeQueries, CountsOfOneNodeComeFromTheWorkingCopyOthersFromTheSubtree) {
  const NodeQueries line = node_queries(3, "11", 1);
  EXPECT_EQ(line.count, "Select Count(ReadingID) as Num FROM [CurReading];");
  EXPECT_EQ(line.skipped,
            "Select Count(ReadingID) as Num FROM [CurReading] WHERE UseReading = No;");
  const NodeQueries survey_type = node_queries(2, "3,10,11,12", 4);
  EXPECT_EQ(survey_type.count,
            "Select Count(ReadingID) as Num FROM [Readings Data Table] WHERE Owner IN(3,10,11,12)");
  EXPECT_EQ(survey_type.skipped,
            "Select Count(ReadingID) as Num FROM [Readings Data Table] WHERE UseReading = No AND "
            "Owner IN(3,10,11,12)");
  EXPECT_EQ(survey_type.files,
            "SELECT DISTINCT SurveyFile FROM [Survey Data Files] INNER JOIN [Readings Data Table] "
            "ON [Survey Data Files].ID = [Readings Data Table].SurveyFileID  WHERE [Readings Data "
            "Table].Owner IN(3,10,11,12)");
  const NodeQueries root = node_queries(1, "", 1);
  EXPECT_EQ(root.count, "Select Count(ReadingID) as Num FROM [Readings Data Table]");
  EXPECT_EQ(root.skipped,
            "Select Count(ReadingID) as Num FROM [Readings Data Table] WHERE UseReading = No");
  EXPECT_EQ(root.files, "SELECT DISTINCT SurveyFile FROM [Survey Data Files]");
}

TEST_F(NodeFrameTest, TheSubtreeListsTheNodeThenItsDescendantsInTreeOrder) {
  tree_ = std::make_unique<FakeTree>(std::vector<FakeTree::Node>{
      {1, 0, true}, {3, 1, true}, {10, 2, true}, {20, 1, true}, {11, 2, true}, {12, 5, true}});
  int32_t count = 0;
  EXPECT_EQ(collect_child_node_ids(*tree_, 2, count), "3,10,11,12");
  EXPECT_EQ(count, 4);
  EXPECT_EQ(collect_child_node_ids(*tree_, 3, count), "10");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(owner_filter("10", 1), "Owner = 10");
}

TEST_F(NodeFrameTest, PanelsFollowTheNodesOwnReadingCount) {
  set_node(lines_[0], "NumData", Value(3));
  show(3);
  EXPECT_TRUE(panels_[0].enabled);
  EXPECT_TRUE(panels_[1].enabled);
  c().Combo_view.select(2);
  show(3);
  EXPECT_EQ(c().Combo_view.index(), 2) << "a node with data keeps the data view";
  show(2);
  EXPECT_FALSE(panels_[0].enabled);
  EXPECT_FALSE(panels_[1].enabled);
  EXPECT_EQ(c().Combo_view.index(), 0);
  EXPECT_EQ(c().Combo_view.text(), "Plan");
  EXPECT_EQ(v().display_view, 0);
}

TEST_F(NodeFrameTest, FrameFieldsAreShownAndNothingIsWrittenBack) {
  set_node(lines_[0], "Description", Value("first line"));
  set_node(lines_[0], "UseRes", Value(true));
  set_node(lines_[0], "Validated", Value(1));
  set_node(lines_[0], "Revised", Value::date(kestrine::dao::date_serial(2024, 3, 5, 14, 30)));
  auto dump = [this] {
    std::string out;
    auto rs = db().OpenRecordset("SELECT * FROM [Survey Structure] ORDER BY ID");
    for (; !rs.IsEOF(); rs.MoveNext())
      for (int f = 0; f < rs.FieldCount(); ++f)
        out += (rs.Fields(f).value().is_null() ? "<null>" : rs.Fields(f).value().as_text()) + "|";
    return out;
  };
  const std::string before = dump();
  const long audit_rows = row_count("Audit Table");
  const bool german = std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr;
  show(3);
  std::setlocale(LC_ALL, "C");
  EXPECT_EQ(c().Text_description, "first line");
  EXPECT_EQ(c().Text_revised, "05-Mar-2024") << (german ? "de_DE" : "C");
  // UseData is Null: both of its boxes are clear; UseRes is set.
  EXPECT_EQ(c().Check_use_data, (std::array<bool, 6>{false, true, false, false, true, false}));
  EXPECT_EQ(c().Check_validated, 1);
  EXPECT_EQ(dump(), before);
  EXPECT_EQ(row_count("Audit Table"), audit_rows);
  // The structure recordset stays on the node's row.
  EXPECT_EQ(survey().structure.rs.Fields("ID").value().as_long(), lines_[0]);

  show(4);
  EXPECT_EQ(c().Text_revised, "") << "no revision date";
}

TEST_F(NodeFrameTest, GuardsRunNoQueryAndChangeNothing) {
  show(3);
  const std::string last = sql();
  const std::string num = c().Text_num_data;
  struct Case {
    const char* what;
    int32_t index;
    int32_t current;
    bool busy;
  } cases[] = {{"the node on display", 3, 3, false},
               {"no node while none is shown", -1, -1, false},
               {"another node while busy", 4, 3, true}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    v().current_node = k.current;
    s().node_display_busy = k.busy;
    sql() = last;
    int32_t status = 5;
    display_data_for_node_on_form(k.index, true, status);
    EXPECT_EQ(sql(), last);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(v().current_node, k.current);
    EXPECT_EQ(c().Text_num_data, num);
    s().node_display_busy = false;
  }
}

TEST_F(NodeFrameTest, ANodeWithoutARowShowsNothingOfThePreviousNode) {
  show(3);
  tree_ = std::make_unique<FakeTree>(std::vector<FakeTree::Node>{
      {root_, 0, true}, {survey_node_, 1, true}, {lines_[0], 2, true}, {9999, 2, true}});
  node_display_state().tree = tree_.get();
  show(4);
  EXPECT_EQ(v().current_node, 4);
  EXPECT_EQ(c().Text_description, "");
  EXPECT_EQ(c().Check_use_data, (std::array<bool, 6>{true, true, true, true, true, true}));
  EXPECT_EQ(c().Text_num_data, "0");
  EXPECT_EQ(c().Text_NumSkipped, "0");
  EXPECT_TRUE(c().TreeView_filelist.empty());
  EXPECT_EQ(c().Combo_array.count(), 0);
  EXPECT_EQ(status_, 7) << "status untouched";
}

TEST_F(NodeFrameTest, ADatabaseErrorIsShownAndClearsBothFlags) {
  db().Execute("DROP TABLE [Survey Data Files]");
  show(3);
  ASSERT_FALSE(shown().empty());
  EXPECT_EQ(shown().back().rfind(
                "An error occurred while displaying the database information for the current "
                "node: ",
                0),
            0u)
      << shown().back();
  EXPECT_EQ(v().current_node, 3) << "set before anything can fail";
  EXPECT_FALSE(s().node_display_busy);
  EXPECT_FALSE(s().display_updating);
  EXPECT_TRUE(refreshes_.empty());
}

TEST_F(NodeFrameTest, TheDisplayIsRefreshedAfterTheBusyFlagUnlessTheCallerDoesIt) {
  bool busy_during_refresh = true;
  refresh_ = [&](bool grid) {
    if (s().display_updating) return;
    refreshes_.push_back(grid);
    busy_during_refresh = s().node_display_busy;
  };
  show(3, true);
  for (bool grid : refreshes_) EXPECT_FALSE(grid) << "only the busy-guarded view refresh";
  refreshes_.clear();
  show(3, false);
  ASSERT_FALSE(refreshes_.empty());
  EXPECT_TRUE(refreshes_.back());
  EXPECT_FALSE(busy_during_refresh);
}

}  // namespace
}  // namespace orvex::display::testing
