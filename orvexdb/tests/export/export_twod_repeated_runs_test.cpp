// A 2-D writer run twice in one process writes the same files: what a run carries from
// pair to pair (the Res2dinv batch, the electrodes of a datum, the line's nodes and
// mesh) starts afresh with every run.
#include "twod_file_export_test_support.h"
#include "twod_r2_test_support.h"
#include "press_options_test_support.h"

#include "support/file_bytes.h"

#include "export/output_format_code.h"
#include "export/output_window_state.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace orvex::output {
namespace {

namespace fs = std::filesystem;
using kestrine::dao::Value;

using OutputFiles = std::map<std::string, std::string>;

// Every file under the folder, relative to it, with its bytes; the folder is emptied for
// the next run.
OutputFiles take_files(const fs::path& folder) {
  OutputFiles files;
  for (const auto& e : fs::recursive_directory_iterator(folder))
    if (e.is_regular_file())
      files[fs::relative(e.path(), folder).generic_string()] =
          kestrine::testing::file_bytes(e.path());
  fs::remove_all(folder);
  fs::create_directories(folder);
  return files;
}

void expect_same_files(const OutputFiles& first, const OutputFiles& second) {
  ASSERT_FALSE(first.empty());
  ASSERT_EQ(second.size(), first.size());
  for (const auto& [name, bytes] : first) {
    const auto found = second.find(name);
    ASSERT_NE(found, second.end()) << name;
    EXPECT_EQ(found->second, bytes) << name;
  }
}

struct RepeatedRunCase {
  const char* name;
  OutputStatus (*write)(const OutputRequest& request);
  OutputFormatCode code;
};

// Runs the writer twice over every line; the files of both runs must be the same.
void expect_repeated_runs_alike(const RepeatedRunCase& c, const fs::path& out,
                                kestrine::prompt::ScriptedPrompt& prompt) {
  SCOPED_TRACE(c.name);
  test_options().format_code = code_number(c.code);
  OutputRequest request;
  request.options = test_options();
  request.selection = test_choices();
  request.output_folder = out;
  request.line_entry = "All Lines";
  request.helpers = twod_testing::fixed_clock_helpers();
  OutputFiles runs[2];
  for (OutputFiles& files : runs) {
    prompt.clear();
    ASSERT_EQ(c.write(request), OutputStatus::Written) << ::testing::PrintToString(prompt.texts());
    files = take_files(out);
  }
  expect_same_files(runs[0], runs[1]);
}

using TwoDRepeatedRunTest = twod_testing::TwoDFileExportTest;
using R2RepeatedRunTest = r2_testing::R2ExportTest;

TEST_F(TwoDRepeatedRunTest, ASecondRunWritesTheSameFiles) {
  // Two lines of different lengths and spacings, so a pair's nodes, mesh or batch entry
  // left over from the other pair or the other run would show.
  for (double c1 : {0.0, 25.0, 50.0}) line_reading(c1);
  for (double c1 : {10.0, 60.0}) line_reading(c1, "200N", 200);
  test_options().line_folders = 1;
  test_options().res2d_batch = -1;
  test_options().use_elevations = 1;
  for (const RepeatedRunCase& c :
       {RepeatedRunCase{"UBC IP2D", output_davo2z, OutputFormatCode::UbcIp2d},
        RepeatedRunCase{"Res2dinv", output_res2d, OutputFormatCode::Res2dinv}})
    expect_repeated_runs_alike(c, out_, *prompt_);
}

TEST_F(R2RepeatedRunTest, ASecondRunWritesTheSameFiles) {
  // Readings both ways between two holes: the section's nodes and mesh are built afresh
  // by every run.
  collars({{1, 0, 0}, {2, 95, 0}});
  hole_reading("1", "2", {10, 20, 10, 40}, {{"ApparentResistivity", Value(30.0)}});
  hole_reading("1", "2", {10, 20, 20, 42}, {{"ApparentResistivity", Value(400.0)}});
  hole_reading("2", "1", {5, 15, 10, 30}, {{"ApparentResistivity", Value(80.0)}});
  test_options().line_folders = 1;
  for (const RepeatedRunCase& c :
       {RepeatedRunCase{"Ondrel R2", output_ondrel, OutputFormatCode::OndrelR2},
        RepeatedRunCase{"ResistivityImager2D", output_ondrel,
                        OutputFormatCode::ResistivityImager2d}})
    expect_repeated_runs_alike(c, out_, *prompt_);
}

}  // namespace
}  // namespace orvex::output
