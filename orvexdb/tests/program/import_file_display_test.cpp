// A chosen ELREC binary file is shown in the import window by its first readings, as a
// text file by its first bytes: the whole file is read and counted, the pane lists the
// readings that fill its first 32000 characters and says where the listing stops; Scan
// File still lists every reading.
#include "../support/real_import_test_support.h"

#include "import/window/import_file_display.h"

#include <gtest/gtest.h>

#include <string>

namespace orvex::import::testing {
namespace {

using FileDisplayTest = RealImportTest;

constexpr std::string_view kStop =
    "The listing stops here; Scan File lists every reading of the file.\r\n";

TEST_F(FileDisplayTest, ABinaryFileShowsItsFirstReadingsAndCountsThemAll) {
  const std::string file = kestrine::testing::testdata("iris-prosys/ip_l1_1_mg.bin").string();
  import_state().import_file_type = -1;
  display_ip_file(file);
  const ImportWindowState& window = import_window_state();
  EXPECT_EQ(window.count_box, "2720");
  const std::string& pane = window.text_pane;
  EXPECT_TRUE(pane.starts_with("Scanning : " + file + "\r\n")) << pane.substr(0, 200);
  const std::size_t stop = pane.find(kStop);
  ASSERT_NE(stop, std::string::npos);
  EXPECT_EQ(pane.find(kStop, stop + 1), std::string::npos);
  EXPECT_GE(stop, kShownFileBytes - 200);
  EXPECT_LT(pane.size(), kShownFileBytes + 4200);
  EXPECT_EQ(import_options().reader_choices.shown_listing_characters, 0u);

  // The scan of the run lists them all: its last line is the file's last reading.
  prompt_->clear();
  import_options().import_file_names = {file};
  import_options().import_file_count = 1;
  run_import_command(kCommandScan);
  EXPECT_EQ(window.text_pane.find(kStop), std::string::npos);
  EXPECT_EQ(window.count_box, "2720");
}

}  // namespace
}  // namespace orvex::import::testing
