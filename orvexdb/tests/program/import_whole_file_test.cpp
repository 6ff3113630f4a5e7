// One imported file is one transaction: another connection sees none of a file's
// readings, line nodes or audit rows until the whole file is stored, and a file that
// fails midway leaves nothing of itself, says which file it was, and the next import
// goes on from the rows the database holds.
#include "../support/real_import_test_support.h"

#include "dao/dao.h"
#include "prompt/prompt.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

using kestrine::prompt::Answer;
using kestrine::prompt::Buttons;
using kestrine::prompt::Icon;

// The test's prompt, with a check run when the driver reports the count of the readings
// it stored: after the file's last reading and before the file is committed.
class CheckingPrompt : public kestrine::prompt::Prompt {
 public:
  CheckingPrompt(std::shared_ptr<kestrine::prompt::Prompt> inner, std::function<void()> check)
      : inner_(std::move(inner)), check_(std::move(check)) {}
  Answer message_box(std::string_view text, std::string_view title, Buttons buttons,
                     Icon icon) override {
    if (text.starts_with("Number of records imported")) check_();
    return inner_->message_box(text, title, buttons, icon);
  }
  std::optional<std::string> input_box(std::string_view text, std::string_view title,
                                       std::string_view default_value) override {
    return inner_->input_box(text, title, default_value);
  }

 private:
  std::shared_ptr<kestrine::prompt::Prompt> inner_;
  std::function<void()> check_;
};

class WholeFileImportTest : public RealImportTest {
 protected:
  // Rows of the tables an import writes, as another connection to the file sees them.
  std::vector<long> seen_from_another_connection() {
    kestrine::dao::Database other = kestrine::dao::Database::Open(file_, true);
    std::vector<long> counts;
    for (const char* table :
         {"Readings Data Table", "Survey Structure", "Survey Data Files", "Audit Table"}) {
      auto rs = other.OpenRecordset(std::string("SELECT COUNT(*) FROM [") + table + "]");
      counts.push_back(rs.Fields(0).value().as_long());
    }
    return counts;
  }
  std::vector<long> rows_now() {
    return {readings(), row_count("Survey Structure"), row_count("Survey Data Files"),
            row_count("Audit Table")};
  }
};

TEST_F(WholeFileImportTest, AnotherConnectionSeesNothingOfTheFileUntilItIsWhole) {
  const std::vector<long> before = rows_now();
  std::vector<long> during;
  kestrine::prompt::install_prompt(
      std::make_shared<CheckingPrompt>(prompt_, [&] { during = seen_from_another_connection(); }));
  import_file("iris-prosys/ip_l1_1_mg.bin");
  EXPECT_EQ(during, before);
  const std::vector<long> after = rows_now();
  EXPECT_EQ(after[0], 2720);
  EXPECT_GT(after[1], before[1]);  // its line node
  EXPECT_EQ(after[2], before[2] + 1);
  EXPECT_EQ(seen_from_another_connection(), after);
}

TEST_F(WholeFileImportTest, AFileThatFailsMidwayLeavesNothingAndIsNamed) {
  import_file("iris-prosys/small_data.bin");
  ASSERT_EQ(readings(), 16);
  const std::vector<long> before = rows_now();
  // The file refuses a reading halfway through the next file, as a full disk would.
  db::testing::run_on_file(file_,
                           "CREATE TRIGGER full_disk BEFORE INSERT ON [Readings Data Table] "
                           "WHEN (SELECT COUNT(*) FROM [Readings Data Table]) >= 600 "
                           "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
  prompt_->clear();
  // Its readings join the line of the first file, as they did before each was asked.
  prompt_->queue_input(std::nullopt);
  const std::string failing = kestrine::testing::testdata("iris-prosys/ip_data_normal.bin");
  import_file("iris-prosys/ip_data_normal.bin");
  EXPECT_EQ(seen_from_another_connection()[0], 16);
  std::vector<long> expected = before;
  ++expected[3];  // the audit row that says the import failed
  EXPECT_EQ(rows_now(), expected);
  const std::vector<std::string> texts = prompt_->texts();
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts.back(),
            "The import of " + failing + " did not finish: nothing of the file was stored.");
  auto audit = db().OpenRecordset("SELECT Action FROM [Audit Table] ORDER BY ID DESC");
  EXPECT_EQ(audit.Fields(0).value().as_text(), "File Import Failed: " + failing);

  // Once the file takes readings again, the same file imports whole.
  db::testing::run_on_file(file_, "DROP TRIGGER full_disk");
  prompt_->queue_input(std::nullopt);
  import_file("iris-prosys/ip_data_normal.bin");
  EXPECT_EQ(readings(), 16 + 1249);
}

}  // namespace
}  // namespace orvex::import::testing
