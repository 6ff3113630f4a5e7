// Window-definition files: reading and writing sets, the default file and its backup,
// and the default sets stored when there is no valid default file.
#include "../support/decay_test_support.h"

#include "desktop/desktop.h"
#include "processing/window_sets/window_file.h"
#include "processing/window_sets/window_file_format.h"

#include <sstream>

namespace orvex::processing::testing {
namespace {

namespace prompt = kestrine::prompt;

std::string set_text(const std::string& name, int format, const std::string& count,
                     const std::vector<std::string>& lines) {
  std::string text = name + "\r\n" + std::to_string(format) + "  ! format\r\n" + count +
                     "  ! number of windows\r\n50  ! first delay offset\r\n100 900  ! Mx\r\n";
  for (const auto& l : lines) text += l + "\r\n";
  return text;
}

WindowFileReader::Result read_one(const std::string& text, TimeWindowSet& set) {
  std::istringstream in(text);
  WindowFileReader reader(in);
  if (!reader.read_header()) return WindowFileReader::Result::Invalid;
  return reader.next(set);
}

class WindowFileTest : public DecayTest {
 protected:
  // A file dialog that answers with a fixed path.
  struct FixedDialogs : kestrine::desktop::FileDialogs {
    std::string answer;
    std::optional<std::vector<std::string>> run(
        const kestrine::desktop::FileDialogRequest&) override {
      return std::vector<std::string>{answer};
    }
  };
};

TEST_F(WindowFileTest, FormatsAndTheirChecks) {
  const struct {
    int format;
    std::vector<std::string> lines;
    WindowFileReader::Result result;
    std::vector<float> centres;
  } cases[] = {
      {0, {"20", "40", "40"}, WindowFileReader::Result::Set, {60, 90, 130}},
      {1, {"60 20", "90 0", "130 40"}, WindowFileReader::Result::Set, {60, 90, 130}},
      {2, {"50 70", "70 110", "110 150"}, WindowFileReader::Result::Set, {60, 90, 130}},
      {2, {"50 70", "100 100", "110 150"}, WindowFileReader::Result::Invalid, {}},
      {2, {"50 70", "100", "110 150"}, WindowFileReader::Result::Invalid, {}},
      {1, {"60 20", "90", "130 40"}, WindowFileReader::Result::Invalid, {}},
      {0, {"20", "0", "40"}, WindowFileReader::Result::Invalid, {}},
      {0, {"20", "abc", "40"}, WindowFileReader::Result::Invalid, {}},
      {0, {"20", "40"}, WindowFileReader::Result::EndedInWindows, {}},
      // Codes without a defined window line are refused, not stored with centres 0.
      {3, {"20", "40", "40"}, WindowFileReader::Result::Invalid, {}},
  };
  for (const auto& c : cases) {
    TimeWindowSet set;
    const auto result = read_one(
        std::string("Time window list\r\n") + set_text("Set A", c.format, "3", c.lines), set);
    EXPECT_EQ(result, c.result) << c.format << " " << c.lines.size();
    if (result == WindowFileReader::Result::Set) {
      EXPECT_EQ(set.Windows, c.centres) << c.format;
      EXPECT_EQ(set.Name, "Set A");
      EXPECT_EQ(set.FirstDelay, 50);
      EXPECT_EQ(set.MxStart, 100);
      EXPECT_EQ(set.MxEnd, 900);
    }
  }
  TimeWindowSet set;
  EXPECT_EQ(read_one("Time window list\r\n" + set_text("A", 0, "0", {}), set),
            WindowFileReader::Result::Invalid);
}

TEST_F(WindowFileTest, HeaderTakesTheFirstSixteenCharactersInUpperCase) {
  for (const auto& [first_line, accepted] :
       std::vector<std::pair<std::string, bool>>{{"time window list and more", true},
                                                 {"TIME WINDOW LIST", true},
                                                 {"Time window lis", false},
                                                 {"Window list", false}}) {
    std::istringstream in(first_line + "\r\n");
    WindowFileReader reader(in);
    EXPECT_EQ(reader.read_header(), accepted) << first_line;
  }
}

TEST_F(WindowFileTest, WriterLayoutAndReadBack) {
  TimeWindowSet a = window_set("Set A", {60.5f, 90.25f}, {21, 39}, 50);
  a.MxStart = 100;
  a.MxEnd = 900.5f;
  const std::string text = window_file_text({a});
  EXPECT_EQ(text,
            "Time window list\r\nSet A\r\n1  ! format: 0=widths only, 1=centre,width, "
            "2=start,end\r\n2  ! number of windows\r\n50  ! first delay offset\r\n100 900.5  ! Mx "
            "start, Mx end\r\n60.5          21\r\n90.25         39\r\n");

  // Centres as stored, not as the widths would give them; microsecond gates too.
  TimeWindowSet fine = window_set("Fine", {0.099998f, 0.124146f}, {0.025f, 0.031036f}, 0.087498f);
  std::istringstream in(window_file_text({a, fine}));
  WindowFileReader reader(in);
  ASSERT_TRUE(reader.read_header());
  TimeWindowSet back;
  ASSERT_EQ(reader.next(back), WindowFileReader::Result::Set);
  EXPECT_EQ(back.Windows, a.Windows);
  EXPECT_EQ(back.Widths, a.Widths);
  EXPECT_EQ(back.MxEnd, a.MxEnd);
  ASSERT_EQ(reader.next(back), WindowFileReader::Result::Set);
  EXPECT_EQ(back.Windows, fine.Windows);
  EXPECT_EQ(back.Widths, fine.Widths);
  EXPECT_EQ(back.FirstDelay, fine.FirstDelay);
  EXPECT_EQ(reader.next(back), WindowFileReader::Result::End);

  // An empty name is written as a placeholder so the sets after it still read back.
  TimeWindowSet unnamed = window_set("", {60}, {20}, 50);
  std::istringstream again(window_file_text({unnamed, a}));
  WindowFileReader second(again);
  ASSERT_TRUE(second.read_header());
  ASSERT_EQ(second.next(back), WindowFileReader::Result::Set);
  EXPECT_FALSE(back.Name.empty());
  ASSERT_EQ(second.next(back), WindowFileReader::Result::Set);
  EXPECT_EQ(back.Name, "Set A");
}

TEST_F(WindowFileTest, DefaultFileSavedTwiceKeepsBackupAndOtherSets) {
  store_set(window_set("Set A", {60, 90}, {20, 40}, 50));
  auto table = windows_table();
  save_time_window_file(0, table);
  const std::string first = read_file("install/TimeWindows.dat");
  EXPECT_NE(first.find("Set A\r\n"), std::string::npos);

  // A set of another database in the default file stays in it.
  write_file("install/TimeWindows.dat", first + set_text("Other database", 1, "1", {"60 20"}));
  const std::string with_other = read_file("install/TimeWindows.dat");
  store_set(window_set("Set B", {70, 100}, {20, 40}, 60));
  auto again = windows_table();
  save_time_window_file(0, again);
  EXPECT_EQ(read_file("install/TimeWindows.bak"), with_other);
  const std::string now = read_file("install/TimeWindows.dat");
  EXPECT_NE(now.find("Set B\r\n"), std::string::npos);
  EXPECT_NE(now.find("Other database\r\n"), std::string::npos);
  // Nothing but the two files is left in the folder.
  int files = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(path("install")))
    ++files;
  EXPECT_EQ(files, 2);
}

TEST_F(WindowFileTest, ChosenFileWithoutExtensionGetsDat) {
  store_set(window_set("Set A", {60, 90}, {20, 40}, 50));
  auto dialogs = std::make_shared<FixedDialogs>();
  dialogs->answer = path("chosen");
  kestrine::desktop::install_file_dialogs(dialogs);
  prompt_->queue_answer(prompt::Answer::Ok);
  auto table = windows_table();
  save_time_window_file(1, table);
  EXPECT_TRUE(std::filesystem::exists(path("chosen.dat")));
  EXPECT_EQ(prompt_->texts().back(), "The windows have been saved");

  // Reading it back into another database gives the same set.
  db_.Execute("DELETE FROM [Output Time Windows]");
  dialogs->answer = path("chosen.dat");
  prompt_->queue_answer(prompt::Answer::Ok);
  auto target = windows_table();
  read_time_window_file(target, &db_);
  EXPECT_EQ(prompt_->texts().back(),
            "The time window file has been loaded. New windows: 1 Edited windows: 0");
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 1u);
  EXPECT_EQ(sets[0].Name, "Set A");
  EXPECT_EQ(sets[0].Windows, (std::vector<float>{60, 90}));
}

TEST_F(WindowFileTest, ReadingAFileAsksBeforeReplacingUnusedSets) {
  const int32_t used = store_set(window_set("Used", {70, 110}, {20, 60}, 60));
  store_set(window_set("Free", {70, 110}, {20, 60}, 60));
  store_set(window_set("Kept", {70, 110}, {20, 60}, 60));
  add_reading(reading_row([&](ReadingRow& r) { r.time_windows = used; }));
  write_file("sets.dat",
             "Time window list\r\n" + set_text("Used", 1, "1", {"60 20"}) +
                 set_text("Free", 1, "1", {"60 20"}) + set_text("Kept", 1, "1", {"60 20"}) +
                 set_text("New", 1, "1", {"60 20"}) + set_text("Cut", 1, "2", {"60 20"}));
  auto dialogs = std::make_shared<FixedDialogs>();
  dialogs->answer = path("sets.dat");
  kestrine::desktop::install_file_dialogs(dialogs);
  prompt_->queue_answer(prompt::Answer::Yes);
  prompt_->queue_answer(prompt::Answer::No);
  prompt_->queue_answer(prompt::Answer::Ok);
  auto table = windows_table();
  read_time_window_file(table, &db_);
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{
                "The database already has windows with the name Free. Do you wish to replace them?",
                "The database already has windows with the name Kept. Do you wish to replace them?",
                "The time window file has been loaded. New windows: 2 Edited windows: 1"}));
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 4u);  // the set cut off by the end of the file is dropped
  EXPECT_EQ(sets[0].Windows, (std::vector<float>{70, 110}));
  EXPECT_EQ(sets[1].Windows, (std::vector<float>{60}));
  EXPECT_EQ(sets[2].Windows, (std::vector<float>{70, 110}));
  EXPECT_EQ(sets[3].Name, "New");
}

TEST_F(WindowFileTest, NoDefaultFileStoresTheBuiltInSets) {
  auto table = windows_table();
  load_default_time_windows(table, &db_);
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 16u);
  EXPECT_EQ(sets[0].Name, "Scintrex 32 second windows");
  EXPECT_EQ(sets[6].Name, "ELREC 2 second uniform 160");
  EXPECT_EQ(sets[7].Name, "ELREC 2 second log windows");
  EXPECT_EQ(sets[8].Name, "ELREC 2 second arith windows");  // code 3 re-stored the log set
  EXPECT_EQ(sets[14].Name, "TEM windows");
  EXPECT_EQ(sets[13].Name, "GDP 32 second windows");
  EXPECT_EQ(sets[15].Name, "ELREC 2 second uniform 80");
  EXPECT_EQ(sets[14].Windows[1], 0.124146f);
  EXPECT_EQ(table.Fields("ID").value().as_long(), sets[0].ID);  // on its first row
  EXPECT_EQ(current_window_set().Name, "ELREC 2 second uniform 80");
  EXPECT_TRUE(prompt_->shown().empty());
}

TEST_F(WindowFileTest, DefaultFileFaultsFallBackToBuiltIns) {
  const struct {
    std::string text;
    std::string message;
  } cases[] = {
      {"Time window list\r\n\r\n", "The default time window file is not valid for the set: "},
      {"Time window list\r\nSet\r\n1\r\n", "The default time window file is not valid"},
      {"Not a window file\r\n", "The default time window file is not valid"},
  };
  for (const auto& c : cases) {
    db_.Execute("DELETE FROM [Output Time Windows]");
    prompt_->clear();
    write_file("install/TimeWindows.dat", c.text);
    auto table = windows_table();
    load_default_time_windows(table, &db_);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message}) << c.text;
    EXPECT_EQ(stored_sets().size(), 16u) << c.text;
  }
}

TEST_F(WindowFileTest, DefaultFileSetsAreStoredAndUsedRowsKept) {
  write_file("install/TimeWindows.dat", "Time window list\r\n" +
                                            set_text("Set A", 1, "2", {"60 20", "90 40"}) +
                                            set_text("Used", 1, "2", {"60 20", "90 40"}));
  const int32_t used = store_set(window_set("Used", {70, 110}, {20, 60}, 60));
  add_reading(reading_row([&](ReadingRow& r) { r.time_windows = used; }));
  auto table = windows_table();
  load_default_time_windows(table, &db_);
  const auto sets = stored_sets();
  ASSERT_EQ(sets.size(), 3u);
  EXPECT_EQ(sets[0].Windows, (std::vector<float>{70, 110}));  // readings use it: unchanged
  EXPECT_EQ(sets[1].Name, "Set A");
  EXPECT_EQ(sets[2].Name, "ELREC 2 second uniform 80");
  // The default file took in the added set and kept its own.
  const std::string file = read_file("install/TimeWindows.dat");
  EXPECT_NE(file.find("ELREC 2 second uniform 80"), std::string::npos);
  EXPECT_TRUE(prompt_->shown().empty());
}

}  // namespace
}  // namespace orvex::processing::testing
