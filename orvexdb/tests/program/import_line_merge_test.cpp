// Prosys files carry no line name, so every one of them comes in as "Line 0N": a file
// whose readings would join a line that holds another file's readings says so and offers
// a line of its own (the file's name with the line's label), which Cancel declines; an
// unattended import, and a line the user typed, join the line as before, and the file's
// summary names the merge.
#include "../support/real_import_test_support.h"

#include "import/store/line_merge.h"

#include "prompt/prompt.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

constexpr const char* kNegativeNote =
    "\r\n1 reading with a negative apparent resistivity: stored as its absolute value, with the "
    "resistivity off";

class LineMergeTest : public RealImportTest {
 protected:
  // The line nodes under the import's node.
  std::set<std::string> line_nodes() {
    std::set<std::string> names;
    auto rs = db().OpenRecordset("SELECT Name FROM [Survey Structure] WHERE Owner = ?",
                                 {kestrine::dao::Value(node_)});
    for (; !rs.IsEOF(); rs.MoveNext()) names.insert(rs.Fields(0).value().as_text());
    return names;
  }
  // The distinct values of a column over the readings of the file.
  std::set<std::string> values_of(const std::string& column, const std::string& file) {
    std::set<std::string> values;
    auto rs = db().OpenRecordset(
        "SELECT DISTINCT r." + column +
            " FROM [Readings Data Table] r INNER JOIN [Survey Data Files] f ON r.SurveyFileID = "
            "f.ID WHERE f.SurveyFile = ?",
        {kestrine::dao::Value(file)});
    for (; !rs.IsEOF(); rs.MoveNext()) values.insert(rs.Fields(0).value().as_text());
    return values;
  }
  std::string summary_of(const std::vector<std::string>& texts) {
    for (const std::string& t : texts)
      if (t.starts_with("Number of records imported")) return t;
    return {};
  }
};

TEST_F(LineMergeTest, ASecondFileOnTheSameLineIsOfferedALineOfItsOwn) {
  struct Case {
    const char* what;
    std::optional<std::string> answer;  // none: Cancel
    bool unattended;
    const char* line;  // the line of the second file
    bool asked;
  };
  const Case cases[] = {
      {"the offered name", "ip_data_normal_0N", false, "ip_data_normal_0N", true},
      {"a name typed", "5N", false, "5N", true},
      {"cancelled", std::nullopt, false, "0N", true},
      {"unattended", std::nullopt, true, "0N", false},
  };
  const long built_in_sets = row_count("Output Time Windows");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    db().Execute("DELETE FROM [Readings Data Table]");
    db().Execute("DELETE FROM [Survey Data Files]");
    db().Execute("DELETE FROM [Output Time Windows] WHERE ID > ?",
                 {kestrine::dao::Value(static_cast<int32_t>(built_in_sets))});
    db().Execute("DELETE FROM [Survey Structure] WHERE Owner = ?", {kestrine::dao::Value(node_)});
    prompt_->clear();
    import_file("iris-prosys/small_data.bin");
    ASSERT_EQ(readings(), 16);

    prompt_->clear();
    if (c.asked) prompt_->queue_input(c.answer);
    prompt_->queue_input("Prosys windows");
    util::util_state().startup_command_line_running = c.unattended;
    import_file("iris-prosys/ip_data_normal.bin");
    util::util_state().startup_command_line_running = false;
    ASSERT_EQ(readings(), 16 + 1249);

    std::vector<kestrine::prompt::PromptRecord> line_questions;
    for (const auto& shown : prompt_->shown())
      if (shown.title == "Line already holds readings") line_questions.push_back(shown);
    ASSERT_EQ(line_questions.size(), c.asked ? 1u : 0u);
    if (c.asked) {
      EXPECT_EQ(line_questions[0].text,
                "The readings of ip_data_normal.bin would go into Line 0N, which already holds "
                "the readings of small_data.bin.\r\n\r\nEnter the line name for the readings of "
                "this file, or Cancel to add them to Line 0N.");
      EXPECT_EQ(line_questions[0].default_value, "ip_data_normal_0N");
    }
    const bool merged = std::string(c.line) == "0N";
    const std::set<std::string> nodes =
        merged ? std::set<std::string>{"Line 0N"}
               : std::set<std::string>{"Line 0N", "Line " + std::string(c.line)};
    EXPECT_EQ(line_nodes(), nodes);
    for (const char* column : {"TxLine", "Tx2Line", "RxLine", "Rx2Line"})
      EXPECT_EQ(values_of(column, "ip_data_normal.bin"), std::set<std::string>{c.line}) << column;
    EXPECT_EQ(values_of("RxLine", "small_data.bin"), std::set<std::string>{"0N"});
    // The line's label places it: the offered name keeps the direction and the place of
    // "Line 0N", a typed line number moves the line there.
    EXPECT_EQ(values_of("C1Y", "ip_data_normal.bin"),
              std::set<std::string>{std::string(c.line) == "5N" ? "5" : "0"});
    EXPECT_EQ(
        summary_of(prompt_->texts()),
        std::string("Number of records imported: 1249") +
            (merged ? "\r\nAdded to Line 0N, which holds the readings of small_data.bin" : "") +
            kNegativeNote);
  }
}

TEST_F(LineMergeTest, ALineTypedInTheWindowIsJoinedWithoutAQuestion) {
  import_window_state().controls.tx_line_number[0] = "0N";
  import_file("iris-prosys/small_data.bin");
  prompt_->clear();
  prompt_->queue_input("Prosys windows");
  import_file("iris-prosys/ip_data_normal.bin");
  EXPECT_EQ(readings(), 16 + 1249);
  for (const auto& shown : prompt_->shown())
    EXPECT_NE(shown.title, "Line already holds readings") << shown.text;
  EXPECT_EQ(line_nodes(), std::set<std::string>{"Line 0N"});
  EXPECT_EQ(summary_of(prompt_->texts()),
            std::string("Number of records imported: 1249\r\nAdded to Line 0N, which holds the "
                        "readings of small_data.bin") +
                kNegativeNote);
}

TEST(OwnLineLabel, TheFileNameAndTheLabelWithinThirtyTwoCharacters) {
  EXPECT_EQ(own_line_label("ip_data_normal.bin", "0N"), "ip_data_normal_0N");
  EXPECT_EQ(own_line_label("a_very_long_name_of_a_survey_file_from_the_field.bin", "100N"),
            "a_very_long_name_of_a_surve_100N");
  EXPECT_EQ(own_line_label(".bin", "0N"), "0N");
  EXPECT_EQ(own_line_label("O'Brien line 2.bin", "0N"), "O_Brien_line_2_0N");
}

}  // namespace
}  // namespace orvex::import::testing
