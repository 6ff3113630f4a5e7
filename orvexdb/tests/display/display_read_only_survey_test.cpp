// A node of a survey opened read-only while the program that holds it has its own working
// copy in the file: the node shows its stored readings (also when they are loaded in
// parts in parallel), the holder's copy is neither read nor dropped, and the file
// stays as it was.
#include "../support/node_display_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "db/survey_recordsets.h"
#include "display/node/node_display_state.h"

#include "support/file_bytes.h"

#include <algorithm>

namespace orvex::display::testing {
namespace {

class ReadOnlyNodeDisplayTest : public NodeDisplayTest {
 protected:
  void SetUp() override {
    NodeDisplayTest::SetUp();
    for (double point : {10.0, 20.0, 30.0, 40.0})
      display_reading(lines_[0], {{"PlotPoint", Value(point)}, {"Mx", Value(point / 10)}});
    // The holder shows the same node and has changed it without storing the change.
    db().Execute("SELECT * INTO [CurReading] FROM [Readings Data Table] WHERE Owner = ?",
                 {Value(lines_[0])});
    db().Execute("UPDATE [CurReading] SET Mx = 99");
    db::close_table_recordset(survey().structure);
    db::close_table_recordset(survey().readings);
    db().Close();
    stored_ = kestrine::testing::file_bytes(file_);
    db() = kestrine::dao::Database::Open(file_, true);
    db::reopen_readings_recordset();
  }
  std::vector<double> shown_mx() {
    std::vector<double> mx;
    for (int32_t i = 1; i <= v().display_reading_count; ++i)
      mx.push_back(v().display_readings.at(static_cast<size_t>(i)).Mx);
    std::sort(mx.begin(), mx.end());
    return mx;
  }
  std::string stored_;
};

TEST_F(ReadOnlyNodeDisplayTest, TheNodeShowsItsStoredReadingsAndTheHoldersCopyStays) {
  ASSERT_TRUE(db().ReadOnly());
  // One pass, and parts of one reading each on a side connection.
  for (const int32_t per_part : {1 << 30, 1}) {
    SCOPED_TRACE(per_part);
    node_display_state().rows_per_load_part = per_part;
    show(3);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(shown_mx(), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(c().Text_num_data, "4");
    show(4);
    EXPECT_EQ(shown(), std::vector<std::string>{});
    EXPECT_EQ(v().display_reading_count, 0);
  }
  db::close_current_reading_dataset();
  EXPECT_EQ(shown(), std::vector<std::string>{});
  auto holders = db().OpenRecordset("SELECT COUNT(*) AS N FROM [CurReading] WHERE Mx = 99");
  EXPECT_EQ(holders.Fields("N").value().as_long(), 4);
  holders.Close();
  db::close_table_recordset(survey().structure);
  db::close_table_recordset(survey().readings);
  db().Close();
  EXPECT_TRUE(kestrine::testing::file_bytes(file_) == stored_);
}

}  // namespace
}  // namespace orvex::display::testing
