// Linking the decays of an older file to window sets while it is upgraded, the Widths
// column of an older window-set table, and the temporary copy a merge upgrades.
#include "upgrade_test_support.h"

#include "dbmaint/merge_source_copy.h"
#include "dbmaint/upgrade/window_widths_column.h"
#include "../support/temp_folder_override.h"

#include "base/temp_names.h"
#include "support/engine_locks.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

namespace orvex::dbmaint::testing {
namespace {

namespace prompt = kestrine::prompt;

const char* const kNotRead =
    "The time windows have not been read from the file. You need to select the windows to use "
    "before importing the data.";

class RelinkingTest : public UpgradeTest {
 protected:
  void SetUp() override {
    UpgradeTest::SetUp();
    make_other_tables();
    make_readings_table({"TimeWindows"}, {"MapPlotPointZ DOUBLE", "DecayEdited BIT"});
  }
  int32_t store_set(const std::string& name, const std::vector<float>& centres,
                    const std::vector<float>& widths, float first_delay) {
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, FirstDelay, "
        "NumWindows, Windows, Widths) VALUES (?, 0, 0, ?, ?, ?, ?)",
        {Value(name), Value(first_delay), Value(static_cast<int>(centres.size())),
         Value(floats_blob(centres)), Value(floats_blob(widths))});
    return value_of("SELECT MAX(ID) FROM [Output Time Windows]").as_long();
  }
  // A reading with an old three-block decay: centres, values, widths.
  int32_t add_decay(Value rate, Value samples, const std::vector<float>& blob) {
    db().Execute(
        "INSERT INTO [Readings Data Table] (SamplesPerSecond, NumSamples, ReadingData, "
        "Tx2Line, Rx2Line) VALUES (?, ?, ?, 'A', 'A')",
        {rate, samples, Value(floats_blob(blob))});
    return value_of("SELECT MAX(ReadingID) FROM [Readings Data Table]").as_long();
  }
  int32_t decay(const std::vector<float>& centres, const std::vector<float>& widths) {
    std::vector<float> blob = centres;
    for (size_t i = 0; i < centres.size(); ++i) blob.push_back(5.0f);
    blob.insert(blob.end(), widths.begin(), widths.end());
    return add_decay(Value(0.0f), Value(static_cast<int>(centres.size())), blob);
  }
  int32_t link_of(int32_t reading) {
    return value_of("SELECT TimeWindows FROM [Readings Data Table] WHERE ReadingID = ?",
                    {Value(reading)})
        .as_long();
  }
};

TEST_F(RelinkingTest, ReadingsAreLinkedWithOneQuestionPerNewSet) {
  const int32_t stored = store_set("Stored", {20, 60}, {10, 40}, 15);
  const int32_t series = add_decay(Value(100.0f), Value(3), {1, 2, 3});
  const int32_t no_windows = add_decay(Value(0.0f), Value(0), {});
  const int32_t no_rate = add_decay(Value(), Value(2), {20, 60, 5, 5, 10, 40});
  const int32_t within = decay({20, 60.1f}, {10, 40.1f});  // 0.1 itself still matches
  const int32_t new_a = decay({10, 20}, {4, 16});
  const int32_t new_b = decay({10, 20}, {4, 16});
  const int32_t equal_a = decay({30, 30}, {20, 20});
  const int32_t equal_b = decay({30, 30}, {20, 20});
  const int32_t declined_a = decay({100, 200}, {50, 150});
  const int32_t declined_b = decay({100, 200}, {50, 150});
  const int32_t short_blob = add_decay(Value(0.0f), Value(2), {20, 60, 5, 5, 10});
  const int32_t after = decay({20, 60}, {10, 40});
  prompt_->queue_input("Short gates");
  prompt_->queue_input(std::string());

  EXPECT_EQ(run_upgrade(), 0);
  const long sets = row_count("Output Time Windows");
  EXPECT_EQ(sets, 2);
  const int32_t added = value_of(
                            "SELECT ID FROM [Output Time Windows] WHERE Name = 'Short "
                            "gates'")
                            .as_long();
  const struct {
    const char* name;
    int32_t reading;
    int32_t link;
  } links[] = {
      {"time series", series, 0},      {"no windows", no_windows, -1},
      {"no rate", no_rate, -1},        {"within tolerance", within, stored},
      {"new set", new_a, added},       {"same new set", new_b, added},
      {"equal centres", equal_a, -1},  {"equal centres again", equal_b, -1},
      {"declined", declined_a, -1},    {"declined again", declined_b, -1},
      {"short decay", short_blob, -1}, {"after them", after, stored},
  };
  for (const auto& l : links) EXPECT_EQ(link_of(l.reading), l.link) << l.name;
  EXPECT_FLOAT_EQ(
      value_of("SELECT FirstDelay FROM [Output Time Windows] WHERE ID = ?", {Value(added)})
          .as_single(),
      8.0f);

  std::vector<prompt::PromptRecord::Kind> kinds;
  for (const auto& shown : prompt_->shown()) kinds.push_back(shown.kind);
  using Kind = prompt::PromptRecord::Kind;
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Input, Kind::Message, Kind::Input, Kind::Message}));
  const auto texts = prompt_->texts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_EQ(texts[1], kNotRead);
  EXPECT_EQ(texts[3], "5 readings could not be linked to a set of time windows and refer to none.");
  // The default window file is the open database's, which an upgrade does not touch.
  EXPECT_FALSE(std::filesystem::exists(path("install/TimeWindows.dat")));
}

TEST_F(RelinkingTest, OldDecaysAreLinkedBeforeTheyAreWidened) {
  db().Execute("UPDATE [Database Settings] SET Version = '1.01'");
  const int32_t stored = store_set("Stored", {20, 60}, {10, 40}, 15);
  const int32_t reading = decay({20, 60}, {10, 40});
  EXPECT_EQ(run_upgrade(), 0);
  EXPECT_EQ(link_of(reading), stored);
  EXPECT_EQ(blob_floats(value_of("SELECT ReadingData FROM [Readings Data Table]")),
            (std::vector<float>{20, 60, 10, 40, 0, 0, 5, 5, 5, 5, 5, 5}));
}

TEST_F(RelinkingTest, WindowTableWithoutWidthsKeepsItsSetsAndComesFirst) {
  db().Execute("DROP TABLE [Output Time Windows]");
  db().Execute(
      "CREATE TABLE [Output Time Windows] (ID COUNTER,Name TEXT(32),MxStart SINGLE,"
      "MxEnd SINGLE,FirstDelay SINGLE,NumWindows LONG,Windows LONGBINARY)");
  for (int i = 0; i < 3; ++i)
    db().Execute(
        "INSERT INTO [Output Time Windows] (Name, MxStart, MxEnd, NumWindows, "
        "FirstDelay, Windows) VALUES (?, 0, 0, 2, 15, ?)",
        {Value("Old " + std::to_string(i)), Value(floats_blob({20, 60}))});
  db().Execute("DELETE FROM [Output Time Windows] WHERE Name = 'Old 0'");
  const int32_t reading = decay({20, 60}, {10, 40});
  prompt_->queue_input("With widths");

  EXPECT_EQ(run_upgrade(), 0);
  // The old sets keep their IDs; without widths they match no decay, so a new one is made.
  EXPECT_EQ(value_of("SELECT ID FROM [Output Time Windows] WHERE Name = 'Old 2'").as_long(), 3);
  EXPECT_TRUE(value_of("SELECT Widths FROM [Output Time Windows] WHERE Name = 'Old 2'").is_null());
  EXPECT_EQ(link_of(reading),
            value_of("SELECT ID FROM [Output Time Windows] WHERE Name = 'With widths'").as_long());
  EXPECT_EQ(field("Output Time Windows", "Widths").type, kestrine::dao::JetType::LongBinary);
}

TEST_F(UpgradeTest, AddwidthsStatus) {
  const struct {
    const char* name;
    const char* table;  // nullptr: no window-set table
    int32_t status;
  } cases[] = {
      {"without widths", "CREATE TABLE [Output Time Windows] (ID COUNTER, Name TEXT(32))", 0},
      {"with widths", "CREATE TABLE [Output Time Windows] (ID COUNTER, Widths LONGBINARY)", 0},
      {"no table", nullptr, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_file();
    if (c.table) db().Execute(c.table);
    int32_t status = 0;
    addwidths(db(), status);
    EXPECT_EQ(status, c.status);
    EXPECT_EQ(has_column("Output Time Windows", "Widths"), c.table != nullptr);
  }
}

TEST_F(UpgradeTest, MergeSourceIsUpgradedInACopy) {
  const struct {
    const char* name;
    bool complete;
  } cases[] = {{"accepted", true}, {"refused", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    start_new_file();
    prompt_->clear();
    make_current_tables();
    if (!c.complete) db().Execute("DROP TABLE [Output Time Windows]");
    // Opening a file rewrites its header, so the source is compared by its content.
    const std::string before = dump();
    db().Close();

    std::filesystem::path copy;
    {
      int32_t status = 0;
      UpgradedMergeSource source(file_, status);
      copy = source.copy_path();
      EXPECT_EQ(status, c.complete ? 0 : -1);
      if (c.complete) {
        EXPECT_TRUE(db::has_column(source.database(), "Readings Data Table", "DecayEdited"));
        EXPECT_NE(copy.parent_path(), std::filesystem::path(file_).parent_path());
      }
    }
    EXPECT_FALSE(std::filesystem::exists(copy));
    db() = kestrine::dao::Database::Open(file_);
    EXPECT_EQ(dump(), before);
  }
}

// Copies left by merges that were killed go with the next merge; the open survey merged
// into itself is copied by the engine, which keeps its locks on the file.
TEST_F(UpgradeTest, AMergeClearsCopiesOfKilledMergesAndCopiesTheOpenSurveyByTheEngine) {
  make_current_tables();
  survey().path = file_;
  const orvex::testing::TempFolderOverride temp(path("temp"));
  const std::string tag = kestrine::base::maker_tag();
  const std::string host = kestrine::base::host_name();
  const pid_t ended = fork();
  if (ended == 0) _exit(0);
  waitpid(ended, nullptr, 0);
  const std::filesystem::path killed =
      path("temp") + "/orvex-merge-" + host + "-" + std::to_string(ended) + "-a1b2c3";
  const std::filesystem::path running = path("temp") + "/orvex-merge-" + tag + "d4e5f6";
  for (const auto& folder : {killed, running}) {
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "survey1.mdb") << "copy";
  }
  ASSERT_TRUE(kestrine::testing::shared_memory_marked_in_use(file_));
  ASSERT_TRUE(kestrine::testing::database_marked_in_use(file_));
  std::filesystem::path copy;
  {
    int32_t status = 0;
    UpgradedMergeSource source(file_, status);
    EXPECT_EQ(status, 0);
    copy = source.copy_path();
    EXPECT_EQ(copy.parent_path().filename().string().rfind("orvex-merge-" + tag, 0), 0u) << copy;
    EXPECT_TRUE(db::has_table(source.database(), "Readings Data Table"));
    EXPECT_TRUE(kestrine::testing::shared_memory_marked_in_use(file_));
    EXPECT_TRUE(kestrine::testing::database_marked_in_use(file_));
  }
  EXPECT_FALSE(std::filesystem::exists(copy));
  EXPECT_FALSE(std::filesystem::exists(killed));
  EXPECT_TRUE(std::filesystem::exists(running));
  db().Execute("INSERT INTO [Survey Structure] (Name, Owner) VALUES ('after', 1)");
}

}  // namespace
}  // namespace orvex::dbmaint::testing
