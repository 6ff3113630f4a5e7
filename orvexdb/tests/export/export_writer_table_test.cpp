// The output formats as one table: the window's format list and the dispatch read it,
// and the shared parts of every writer (file names, checked files that are never left
// half-written, C-locale numbers, progress) carry a writer end to end. The writers here
// are test doubles registered into a table of the test's own.
#include "../support/util_test_support.h"

#include "export/output_dispatch.h"
#include "export/output_file.h"
#include "export/output_file_names.h"
#include "export/output_numbers.h"
#include "export/output_progress.h"
#include "export/output_writer_table.h"
#include "util/runtime/event_pump.h"
#include "desktop/file_requests.h"
#include "paths/path_names.h"
#include "progress/recording_progress.h"
#include "support/comma_locale.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;

// ---- The test doubles -------------------------------------------------------------

// How the listing double behaves in a test.
struct ListingScript {
  int rows = 3;         // readings written
  int fail_after = -1;  // a reading failure (a database error) after this many rows
};
ListingScript listing_script;

struct Point {
  double x, y, z;
};
constexpr Point kPoints[] = {{1500.04, 250.0, 12.345}, {-0.25, 1.0E6, 0.005}, {2.5, 3.75, -7.0}};

// A line listing: one file per line, named from the line entry by the shared name rule;
// a title, a heading and one row of number cells per reading.
OutputStatus write_listing(const OutputWriter& writer, const OutputRequest& request) {
  OutputProgress progress(listing_script.rows);
  const std::string name =
      output_file_name("Line_" + line_file_form(request.line_entry), writer.extension);
  OutputFile file(request.output_folder / name);
  progress.log("Open the file " + file.path().string());
  file.write_line("Listing of line " + request.line_entry);
  file.write_line("X,Y,Z");
  for (int i = 0; i < listing_script.rows; ++i) {
    if (i == listing_script.fail_after) throw std::runtime_error("the readings could not be read");
    if (progress.cancelled()) return OutputStatus::Stopped;
    const Point& p = kPoints[i % std::size(kPoints)];
    file.write_line(number_cell(p.x, "0.0", 10) + ", " + number_cell(p.y, "0.0", 10) + ", " +
                    number_cell(p.z, "0.00", 10));
    progress.reading_written();
  }
  file.finish();
  progress.log("Data output complete");
  return OutputStatus::Written;
}

// A summary under a name the user gives: the format's extension is added to a name
// without one.
OutputStatus write_summary(const OutputWriter& writer, const OutputRequest& request) {
  const auto answer = kestrine::prompt::input_box("Enter the output file name", "Output File Name",
                                                  output_file_name("summary", writer.extension));
  if (!answer || answer->empty()) return OutputStatus::Stopped;
  OutputFile file(request.output_folder /
                  kestrine::paths::with_default_extension(*answer, writer.extension));
  file.write_line("Readings " + number_cell(3, "0", 6));
  file.finish();
  return OutputStatus::Written;
}

constexpr auto kListingCode = static_cast<OutputFormatCode>(90);
constexpr auto kSummaryCode = static_cast<OutputFormatCode>(91);

const OutputWriter listing_writer{
    .code = kListingCode,
    .name = "Line listing",
    .filter = "Line listings (*.lst)|*.lst|All files (*.*)|*.*",
    .extension = "lst",
    .options = {OutputOption::LineEntry, OutputOption::SpecificArrayType},
    .write = write_listing,
};
const OutputWriter summary_writer{
    .code = kSummaryCode,
    .name = "Summary ",
    .filter = "Summaries (*.sum)|*.sum",
    .extension = "sum",
    .options = {},
    .write = write_summary,
};
constexpr std::array<const OutputWriter*, 2> kTestWriters{&listing_writer, &summary_writer};

// ---- What every table must hold ---------------------------------------------------

// The faults of a table: codes unique and ascending, every record named, with a filter
// of description and pattern pairs, an extension and a writer.
std::vector<std::string> table_faults(OutputWriterTable table) {
  std::vector<std::string> faults;
  std::set<int32_t> codes;
  int32_t previous = -1;
  for (const OutputWriter* w : table) {
    const int32_t code = code_number(w->code);
    const std::string at = "code " + std::to_string(code) + ": ";
    if (!codes.insert(code).second) faults.push_back(at + "listed twice");
    if (code < previous) faults.push_back(at + "out of order");
    previous = code;
    if (w->name.empty()) faults.push_back(at + "no name");
    if (w->extension.empty() || w->extension.front() == '.') faults.push_back(at + "no extension");
    const auto filters = kestrine::desktop::parse_filter_list(w->filter);
    if (filters.empty() || w->filter.find('|') == std::string_view::npos)
      faults.push_back(at + "no filter");
    if (w->write == nullptr) faults.push_back(at + "no writer");
  }
  return faults;
}

class OutputWriters : public util::testing::UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    previous_progress_ = kestrine::progress::install_progress(progress_);
    listing_script = {};
    // The bar moves at every paced pass, so that a test sees each move.
    util::set_paced_yield_interval(std::chrono::milliseconds(0));
  }
  void TearDown() override {
    util::reset_event_pump();
    kestrine::progress::install_progress(previous_progress_);
    UtilTest::TearDown();
  }

  OutputStatus run(OutputFormatCode code, const std::string& line = "1200.50N") {
    return dispatch_output(code, {dir_, line}, kTestWriters);
  }
  // The names in the output folder: temporary files of a failed write would show here.
  std::vector<std::string> folder_names(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename() != ".filler") names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }

  std::shared_ptr<kestrine::progress::RecordingProgress> progress_ =
      std::make_shared<kestrine::progress::RecordingProgress>();

 private:
  std::shared_ptr<kestrine::progress::Progress> previous_progress_;
};

const std::string kListing =
    "Listing of line 1200.50N\r\n"
    "X,Y,Z\r\n"
    "    1500.0,      250.0,      12.35\r\n"
    "      -0.3,  1000000.0,       0.01\r\n"
    "       2.5,        3.8,      -7.00\r\n";

TEST_F(OutputWriters, EveryTableHoldsUniqueOrderedCompleteRecords) {
  EXPECT_EQ(table_faults(kTestWriters), std::vector<std::string>{});
  // The program's own table, and its codes are the indexes of the window's format list:
  // 0, 1, 2, ... in table order.
  EXPECT_EQ(table_faults(output_writers()), std::vector<std::string>{});
  int32_t index = 0;
  for (const OutputWriter* w : output_writers())
    EXPECT_EQ(code_number(w->code), index++) << w->name;

  // The check finds the faults it is there for.
  const OutputWriter unnamed{
      .code = kListingCode, .name = "", .filter = "x", .extension = ".x", .options = {}};
  const std::array<const OutputWriter*, 3> broken{&summary_writer, &listing_writer, &unnamed};
  EXPECT_EQ(table_faults(broken),
            (std::vector<std::string>{"code 90: out of order", "code 90: listed twice",
                                      "code 90: no name", "code 90: no extension",
                                      "code 90: no filter", "code 90: no writer"}));
}

TEST_F(OutputWriters, FormatListAndDispatchReadTheTable) {
  const auto list = output_format_list(kTestWriters);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].text, "Line listing");
  EXPECT_EQ(list[0].code, kListingCode);
  EXPECT_EQ(list[1].text, "Summary ");  // item texts stand as the record gives them
  EXPECT_EQ(list[1].code, kSummaryCode);
  EXPECT_TRUE(find_output_writer(kListingCode, kTestWriters)->reads(OutputOption::LineEntry));
  EXPECT_FALSE(find_output_writer(kSummaryCode, kTestWriters)->reads(OutputOption::LineEntry));

  // Each code reaches its own writer.
  EXPECT_EQ(run(kListingCode), OutputStatus::Written);
  prompt_->queue_input("north");
  EXPECT_EQ(run(kSummaryCode), OutputStatus::Written);
  EXPECT_EQ(folder_names(dir_), (std::vector<std::string>{"Line_1200.5N.lst", "north.sum"}));
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "north.sum"), "Readings      3\r\n");

  // A code no writer has is refused, and nothing is written.
  EXPECT_EQ(run(static_cast<OutputFormatCode>(92)), OutputStatus::Stopped);
  EXPECT_EQ(prompt_->texts().back(), "You have not selected the output format");
  EXPECT_EQ(folder_names(dir_).size(), 2u);
}

TEST_F(OutputWriters, AWriterRunsEndToEndWithProgress) {
  ASSERT_EQ(run(kListingCode), OutputStatus::Written);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "Line_1200.5N.lst"), kListing);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{});
  EXPECT_EQ(progress_->fractions(), (std::vector<double>{1.0 / 3, 2.0 / 3, 1.0}));
  EXPECT_EQ(progress_->texts(),
            (std::vector<std::string>{"Open the file " + (dir_ / "Line_1200.5N.lst").string(),
                                      "Data output complete"}));
  EXPECT_FALSE(progress_->busy());  // the pointer is back after the run
  ASSERT_FALSE(progress_->records().empty());
  EXPECT_EQ(progress_->records().front().kind, kestrine::progress::ProgressRecord::Kind::Busy);
  EXPECT_TRUE(progress_->records().front().flag);
}

TEST_F(OutputWriters, TheBarMovesOnTheClockAndAtTheLastReading) {
  // Readings written well within one interval: the bar moves at the first and the last.
  util::set_paced_yield_interval(std::chrono::hours(1));
  ASSERT_EQ(run(kListingCode), OutputStatus::Written);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "Line_1200.5N.lst"), kListing);
  EXPECT_EQ(progress_->fractions(), (std::vector<double>{1.0 / 3, 1.0}));
}

TEST_F(OutputWriters, NumbersKeepThePointUnderACommaLocale) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  ASSERT_EQ(run(kListingCode), OutputStatus::Written);
  EXPECT_EQ(kestrine::testing::file_bytes(dir_ / "Line_1200.5N.lst"), kListing);
}

TEST_F(OutputWriters, AFailureIsReportedAndLeavesNoHalfWrittenFile) {
  struct Case {
    const char* what;
    std::string folder;  // under the scratch folder
    int fail_after;
    const char* description;  // what the message says after the lead
  };
  const Case cases[] = {
      {"no such folder", "missing", -1, "Cannot create the file "},
      {"a file where the folder should be", "plain-file", -1, "Cannot create the file "},
      {"the writer fails halfway", "out", 2, "the readings could not be read"},
  };
  write_file("plain-file", "not a folder");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::create_directories(dir_ / "out");
    // An older listing of the line stays as it was.
    write_file("out/Line_1200.5N.lst", "older listing\r\n");
    listing_script.fail_after = c.fail_after;
    const std::size_t shown = prompt_->texts().size();

    EXPECT_EQ(dispatch_output(kListingCode, {dir_ / c.folder, "1200.50N"}, kTestWriters),
              OutputStatus::Failed);
    ASSERT_EQ(prompt_->texts().size(), shown + 1);
    EXPECT_EQ(prompt_->texts().back().rfind(
                  std::string("An error occurred while outputting the data: ") + c.description, 0),
              0u)
        << prompt_->texts().back();
    EXPECT_EQ(folder_names(dir_ / "out"), std::vector<std::string>{"Line_1200.5N.lst"});
    EXPECT_EQ(read_file("out/Line_1200.5N.lst"), "older listing\r\n");
    EXPECT_FALSE(progress_->busy());
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(OutputWriters, AFullDiskIsReportedAndLeavesNoHalfWrittenFile) {
  kestrine::testing::SmallDisk disk(1 << 20);
  if (!disk.mounted()) GTEST_SKIP() << "no right to mount a small file system";
  ASSERT_TRUE(disk.fill(16 * 1024));
  listing_script.rows = 5000;  // some 180 kB

  EXPECT_EQ(dispatch_output(kListingCode, {disk.path(), "1200.50N"}, kTestWriters),
            OutputStatus::Failed);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(
                "An error occurred while outputting the data: Cannot write the file " +
                    (disk.path() / "Line_1200.5N.lst").string() + ": ",
                0),
            0u)
      << prompt_->texts()[0];
  EXPECT_EQ(folder_names(disk.path()), std::vector<std::string>{});

  // With room again the same export is written whole.
  disk.unfill();
  listing_script.rows = 3;
  EXPECT_EQ(dispatch_output(kListingCode, {disk.path(), "1200.50N"}, kTestWriters),
            OutputStatus::Written);
  EXPECT_EQ(kestrine::testing::file_bytes(disk.path() / "Line_1200.5N.lst"), kListing);
}

TEST_F(OutputWriters, AStoppedRunWritesNothing) {
  progress_->cancel_after(1);
  EXPECT_EQ(run(kListingCode), OutputStatus::Stopped);
  EXPECT_EQ(folder_names(dir_), std::vector<std::string>{});
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{});
}

TEST_F(OutputWriters, AChosenNameGetsTheExtensionOnlyWhenItHasNone) {
  struct Case {
    std::optional<std::string> answer;
    std::vector<std::string> written;
  };
  const Case cases[] = {
      {"north", {"north.sum"}},
      {"north.txt", {"north.txt"}},
      {"line.1200N", {"line.1200N"}},  // any extension stays, even one that is not
      {"", {}},
      {std::nullopt, {}},  // Cancel
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer.value_or("(cancel)"));
    const kestrine::testing::ScratchFolder folder;
    prompt_->queue_input(c.answer);
    EXPECT_EQ(dispatch_output(kSummaryCode, {folder.path(), ""}, kTestWriters),
              c.written.empty() ? OutputStatus::Stopped : OutputStatus::Written);
    EXPECT_EQ(folder_names(folder.path()), c.written);
  }
  // The input box offered the format's default name.
  EXPECT_EQ(prompt_->shown().front().default_value, "summary.sum");
}

}  // namespace
}  // namespace orvex::output
