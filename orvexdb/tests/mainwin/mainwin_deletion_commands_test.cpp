// The "Database" menu's deletions: which station, topography and inversion rows each
// removes, the questions, audit rows and messages, the busy flag and a failing delete.
#include "import_menu_test_support.h"

#include "mainwin/database/deletion_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace orvex::mainwin::testing {
namespace {

using kestrine::prompt::Answer;
using Audit = std::vector<std::pair<std::string, std::string>>;

class DeletionCommandsTest : public ImportMenuTest {
 protected:
  void stations_at_edges() {
    station("L1", 1, 0, 0, 0, 0, 0);
    station("L1", 2, 0, 0, 0, 5, 0);
    station("L1", 3, 0, 0, 0.001, 0, 0);
  }
  std::vector<double> stored_stations() {
    std::vector<double> stations;
    auto rs = db().OpenRecordset("SELECT Station FROM [Stations Table] ORDER BY Station");
    for (; !rs.IsEOF(); rs.MoveNext()) stations.push_back(rs.Fields(0).value().as_double());
    return stations;
  }
};

TEST_F(DeletionCommandsTest, LocationEntriesDeleteAllOrTheUnplacedStations) {
  const struct {
    int32_t entry;
    const char* question;
    std::vector<double> kept;
    const char* action;
  } cases[] = {
      {1, "Confirm deletion of the bad (0,0) location data", {2, 3}, "Bad Location Data deleted"},
      {0, "Confirm deletion of the location data", {}, "Location Data deleted"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    db().Execute("DELETE * FROM [Stations Table]");
    db().Execute("DELETE * FROM [Audit Table]");
    stations_at_edges();
    prompt_->clear();
    calls_.clear();
    prompt_->queue_answer(Answer::Yes);
    menu_database_delete(c.entry, services_);
    EXPECT_EQ(shown(),
              (std::vector<std::string>{c.question, "The location data has been deleted"}));
    EXPECT_EQ(stored_stations(), c.kept);
    EXPECT_EQ(audit_rows(), (Audit{{"Stations Table", c.action}}));
    EXPECT_EQ(calls_, std::vector<std::string>{"plot points"});
  }
  // The shared recordset is open again and a search finds nothing instead of failing.
  ASSERT_TRUE(survey().stations.open);
  survey().stations.rs.FindFirst("Station = ?", {Value(1.0)});
  EXPECT_TRUE(survey().stations.rs.NoMatch());
}

TEST_F(DeletionCommandsTest, TopoGridsAskOnlyWhenThereAreGrids) {
  make_topography_table();
  open_topography();
  menu_database_delete(2, services_);  // no grids: no question (the strict prompt would fail)
  EXPECT_TRUE(shown().empty());

  add_grid(0, 0, 0, 10, 2, 2, dbmaint::testing::Plane{});
  add_grid(0, 0, 0, 10, 2, 2, dbmaint::testing::Plane{});
  open_topography();
  prompt_->queue_answer(Answer::No);
  menu_database_delete(2, services_);
  EXPECT_EQ(count_rows("Topography Grids"), 2);

  prompt_->queue_answer(Answer::Yes);
  menu_database_delete(2, services_);
  EXPECT_EQ(count_rows("Topography Grids"), 0);
  EXPECT_EQ(dbmaint::topo_grid_list().stored_count, 0);
  EXPECT_EQ(dbmaint::topo_grid_list().loaded_count, 0);
  EXPECT_TRUE(survey().topography_grids.open);
  EXPECT_EQ(audit_rows(), (Audit{{"Topography Table", "Topography Grids deleted"}}));
  EXPECT_EQ(shown().back(), "The topo grids have been deleted");
}

TEST_F(DeletionCommandsTest, InversionDataResetsModelsAndDropsTablesOnYes) {
  const int32_t node = add_node("Line");
  for (Answer lookup : {Answer::No, Answer::Yes}) {
    SCOPED_TRACE(lookup == Answer::Yes ? "drop tables" : "keep tables");
    db().Execute("DELETE * FROM [Audit Table]");
    add_reading(node, 1);
    db().Execute("UPDATE [Readings Data Table] SET ApparentResistivityModel = 12, MxModel = 3");
    for (const char* t : {"UBC3D Locations Table", "RESINV3D Locations Table"})
      if (!file_has_table(t)) db().Execute(std::string("CREATE TABLE [") + t + "] (ID COUNTER)");
    prompt_->clear();
    prompt_->queue_answer(Answer::Yes);
    prompt_->queue_answer(lookup);
    menu_database_delete(3, services_);
    EXPECT_EQ(
        count_rows("Readings Data Table", "ApparentResistivityModel = -99999 AND MxModel = -99999"),
        count_rows("Readings Data Table"));
    const bool kept = lookup == Answer::No;
    EXPECT_EQ(file_has_table("UBC3D Locations Table"), kept);
    EXPECT_EQ(file_has_table("RESINV3D Locations Table"), kept);
    EXPECT_EQ(audit_rows(), (Audit{{"Readings Data Table", "Inversion Data deleted"}}));
    EXPECT_EQ(shown(), (std::vector<std::string>{"Confirm deletion of the inversion data",
                                                 "Delete the location lookup data?",
                                                 "The inverted data has been deleted"}));
  }
}

TEST_F(DeletionCommandsTest, BusyNoAndFailuresChangeNothingSilently) {
  stations_at_edges();
  util::util_state().program_busy = true;
  menu_database_delete(0, services_);
  EXPECT_TRUE(shown().empty());
  util::util_state().program_busy = false;

  prompt_->queue_answer(Answer::No);
  menu_database_delete(0, services_);
  EXPECT_EQ(stored_stations().size(), 3u);
  EXPECT_TRUE(audit_rows().empty());

  db::close_table_recordset(survey().stations);
  db().Execute("DROP TABLE [Stations Table]");
  prompt_->queue_answer(Answer::Yes);
  menu_database_delete(0, services_);
  ASSERT_EQ(shown().size(), 3u);
  EXPECT_EQ(shown().back().rfind("An error occurred while performing the deletion: ", 0), 0u)
      << shown().back();
}

}  // namespace
}  // namespace orvex::mainwin::testing
