// The window-set table of a new database and its default sets.
#include "../support/decay_test_support.h"

#include "db/db_helpers.h"
#include "db/schema/default_window_sets_hook.h"

namespace orvex::processing::testing {
namespace {

class DefaultSetsTest : public DecayTest {
 protected:
  void SetUp() override {
    DecayTest::SetUp();
    fresh_ = kestrine::dao::Database::Create(path("new.mdb"));
  }
  void TearDown() override {
    if (fresh_.IsOpen()) fresh_.Close();
    DecayTest::TearDown();
  }
  long stored_rows() {
    auto rs = fresh_.OpenRecordset("SELECT COUNT(*) FROM [Output Time Windows]");
    return rs.Fields(0).value().as_long();
  }
  kestrine::dao::Database fresh_;
};

TEST_F(DefaultSetsTest, OnlyModeZeroReceivesTheDefaultSets) {
  for (int16_t mode : {int16_t(1), int16_t(2), int16_t(-1), int16_t(0)}) {
    if (db::has_table(fresh_, "Output Time Windows"))
      fresh_.Execute("DROP TABLE [Output Time Windows]");
    create_output_time_windows_table(fresh_, mode);
    EXPECT_EQ(stored_rows(), mode == 0 ? 16 : 0) << mode;
  }
  // The loader installed for the table creation of the database core gives the same.
  fresh_.Execute("DELETE FROM [Output Time Windows]");
  install_default_window_sets();
  db::add_default_window_sets(fresh_, db::default_window_sets_loader());
  EXPECT_EQ(stored_rows(), 16);
}

TEST_F(DefaultSetsTest, FailureLeavesNoTable) {
  // A default set whose name the column cannot hold makes the loading fail.
  write_file("install/TimeWindows.dat", "Time window list\r\n" + std::string(40, 'n') +
                                            "\r\n1\r\n1  ! n\r\n50\r\n100 900\r\n60 20\r\n");
  EXPECT_THROW(create_output_time_windows_table(fresh_, 0), kestrine::dao::Error);
  fresh_.GetTableDefs().Refresh();
  EXPECT_FALSE(db::has_table(fresh_, "Output Time Windows"));
  // Another mode creates the table all the same.
  create_output_time_windows_table(fresh_, 1);
  EXPECT_TRUE(db::has_table(fresh_, "Output Time Windows"));
}

}  // namespace
}  // namespace orvex::processing::testing
