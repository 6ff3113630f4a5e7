// Zonge readings reaching the reading store: time-domain window sets are named by the
// user, frequency-domain sets by their built-in name, and a reading the store refuses
// ends the file instead of being counted as imported.
#include "reading_store_test_support.h"
#include "zonge_reader_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;

class ZongeStoreTest : public ReadingStoreTest {
 protected:
  void SetUp() override {
    ReadingStoreTest::SetUp();
    owner_ = add_node("Survey");
  }
  int32_t stored_readings() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Readings Data Table]");
    return rs.Fields("N").value().as_long();
  }
  bool window_set_stored(const std::string& name) {
    auto rs =
        db().OpenRecordset("SELECT ID FROM [Output Time Windows] WHERE Name = ?", {Value(name)});
    return !rs.IsEOF();
  }
  ReaderCall import_gdp(const std::string& text) {
    import_state().import_file_type = 5;
    return read_text(read_zonge_file, text, kImport, owner_, geometry_);
  }

  GeometryRecorder geometry_;
  int32_t owner_ = 0;
};

const std::string kChannel = channel_line(1, "4 15.2M 12.5 1.5K 3I 0.5 10 2.5K");

TEST_F(ZongeStoreTest, TimeDomainSetsAreNamedByTheUserFrequencyDomainSetsAreNot) {
  // No stored set matches, so each reading brings a new one.
  db().Execute("DELETE FROM [Output Time Windows]");
  prompt_->queue_input("GDP eight second");
  ReaderCall call = import_gdp(
      setup_block({}) + data_block({.channels = {kChannel}, .section = window_section(1, 10)}));
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(stored_readings(), 1);
  EXPECT_TRUE(window_set_stored("GDP eight second"));
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_EQ(prompt_->shown()[0].title, "Name the new time windows");

  call = import_gdp(setup_block({}) +
                    data_block({.keyword = "CR",
                                .channels = {kChannel},
                                .section = {"Harmonics 1 3 5", "1 10M 0 4M 0 2M 0"}}));
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(stored_readings(), 2);
  EXPECT_TRUE(window_set_stored("Zonge_CR_0.125"));
  EXPECT_EQ(prompt_->shown().size(), 1u);
}

TEST_F(ZongeStoreTest, ReadingTheStoreRefusesEndsTheFile) {
  // A base frequency of 0 gives windows that do not rise, which the store refuses.
  const GdpData refused{.keyword = "CR", .frequency = "0", .channels = {kChannel}};
  const ReaderCall gdp =
      import_gdp(setup_block({}) + data_block(refused) +
                 data_block({.id = "0003", .keyword = "CR", .channels = {kChannel}}));
  EXPECT_LT(gdp.status, 0);
  EXPECT_EQ(stored_readings(), 0);
  EXPECT_EQ(geometry_.placed.size(), 1u);
  EXPECT_THAT(import_window_state().text_pane,
              HasSubstr("Error decoding block :  2 at block ID : 0002 at line :  1\r\n"));

  const std::string avg =
      "ARRAY=GRAD\r\nASPACE=25\r\n"
      "1 0 50 0 1 0 0 1.5 120 15 0 0 0.5\r\n"
      "1 0 50 0 1 0 0 1.5 10M 15 0 0 0.5\r\n"
      "1 0 75 0 1 0.125 0 1.5 120 15 0 0 0.5\r\n"
      "1 0 75 0 1 0.125 0 1.5 10M 15 0 0 0.5\r\n";
  import_state().import_file_type = 8;
  const ReaderCall avg_call = read_text(read_zonge_avg_file, avg, kImport, owner_, geometry_);
  EXPECT_LT(avg_call.status, 0);
  EXPECT_EQ(stored_readings(), 0);
  EXPECT_EQ(geometry_.placed.size(), 2u);
}

}  // namespace
}  // namespace orvex::import::testing
