// File dialogs (requests and results through a scripted double) and screen metrics.
#include "../support/scripted_file_dialogs.h"
#include "../support/util_test_support.h"

#include "desktop/desktop.h"
#include "util/runtime/file_dialogs.h"
#include "util/runtime/screen_metrics.h"

namespace orvex::util::testing {
namespace {

namespace desktop = kestrine::desktop;

class DialogsTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    previous_ = desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    desktop::install_file_dialogs(previous_);
    UtilTest::TearDown();
  }
  std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();
  std::shared_ptr<desktop::FileDialogs> previous_;
};

TEST_F(DialogsTest, FilterPairsAndPreselection) {
  struct Case {
    std::string list;
    int32_t pairs;
  };
  for (const Case& c : {Case{"PRE Files (*.pre)|*.pre|All Files|*.*", 2}, Case{"a|b|c", 2},
                        Case{"a|b|c|d|e", 2}, Case{"a", 0}, Case{"a|b|c|d|e|f|g", 4}})
    EXPECT_EQ(filter_pair_count(c.list), c.pairs) << c.list;

  const std::string list = "PRE Files (*.pre)|*.pre|All Files|*.*";
  for (auto [index, selected] : {std::pair{0, 0}, {-1, 0}, {3, 0}, {1, 0}, {2, 1}})
    EXPECT_EQ(open_dialog_request("", list, "t", false, index).selected_filter, selected) << index;
  const auto filters = parse_filter_list("Name Definition Files|*.nam;*.nam|All files (*.*)|*.*");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].description, "Name Definition Files");
  EXPECT_EQ(filters[0].pattern, "*.nam;*.nam");
}

TEST_F(DialogsTest, PathPresetsFolderAndName) {
  auto r = open_dialog_request("/data/line1.dat", "a|*.a", "Open data", false, 1);
  EXPECT_EQ(r.folder, "/data/");
  EXPECT_EQ(r.file_name, "line1.dat");
  EXPECT_TRUE(r.path_must_exist);
  EXPECT_FALSE(r.save);
  r = open_dialog_request("", "a|*.a", "Open", false, 1);
  EXPECT_EQ(r.folder, ".");
  EXPECT_EQ(r.file_name, "");
  r = save_dialog_request("plain.mdb", "a|*.a", "Save", 1);
  EXPECT_EQ(r.folder, ".");
  EXPECT_EQ(r.file_name, "plain.mdb");
  EXPECT_TRUE(r.save);
  EXPECT_TRUE(r.confirm_overwrite);
}

TEST_F(DialogsTest, ResultsAndCancel) {
  std::string path = "/data/old.dat";
  int32_t status = 2;
  dialogs_->answers.push_back(std::nullopt);
  show_open_file_dialog(path, "a|*.a", "Open", 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(path, "/data/old.dat");

  status = 0;
  dialogs_->answers.push_back(std::vector<std::string>{"/data/new.dat"});
  show_open_file_dialog(path, "a|*.a", "Open", 0, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(path, "/data/new.dat");

  status = 0;
  dialogs_->answers.push_back(std::vector<std::string>{"/data/a.dat", "/data/b.dat"});
  show_open_file_dialog(path, "a|*.a", "Open", -1, status);
  EXPECT_TRUE(dialogs_->requests.back().multiple);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(path, std::string("/data\0a.dat\0b.dat", 17));

  path = "/db/survey";
  status = 1;
  dialogs_->answers.push_back(std::vector<std::string>{"/db/survey2"});
  show_save_file_dialog(path, " mdb ", "Access (*.mdb)|*.mdb", "Save", status);
  EXPECT_EQ(path, "/db/survey2.mdb");
  EXPECT_EQ(status, 0);
  // The dialog gets the extension too, so that it asks about the file written.
  EXPECT_EQ(dialogs_->requests.back().default_suffix, "mdb");
  EXPECT_TRUE(dialogs_->requests.back().confirm_overwrite);
  dialogs_->answers.push_back(std::vector<std::string>{"/db/s.mdb"});
  show_save_file_dialog(path, "mdb", "Access (*.mdb)|*.mdb", "Save", status);
  EXPECT_EQ(path, "/db/s.mdb");
  dialogs_->answers.push_back(std::nullopt);
  show_save_file_dialog(path, "mdb", "Access (*.mdb)|*.mdb", "Save", status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(path, "/db/s.mdb");
}

TEST_F(DialogsTest, NoDisplayMeansCancel) {
  desktop::install_file_dialogs(nullptr);
  std::string path = "/x/y.dat";
  int32_t status = 1;
  show_open_file_dialog(path, "a|*.a", "Open", 0, status);
  EXPECT_EQ(status, -1);
  EXPECT_EQ(path, "/x/y.dat");
}

class FixedScreen : public desktop::Screen {
 public:
  desktop::ScreenInfo given;
  desktop::ScreenInfo info() override { return given; }
};

TEST_F(DialogsTest, ScreenMetricsInTwips) {
  auto screen = std::make_shared<FixedScreen>();
  auto previous = desktop::install_screen(screen);
  screen->given.dpi_x = 96;
  screen->given.dpi_y = 120;
  screen->given.width = 1920;
  screen->given.height = 1081;
  screen->given.caption_height = 23;
  EXPECT_EQ(twips_per_pixel_x(), 15.0f);
  EXPECT_EQ(twips_per_pixel_y(), 12.0f);
  init_screen_metrics();
  const ScreenMetrics& m = util_state().screen_metrics;
  EXPECT_EQ(m.twips_per_pixel_x, 15.0f);
  EXPECT_FLOAT_EQ(m.pixels_per_cm_x, 566.9291f / 15);
  EXPECT_FLOAT_EQ(m.pixels_per_cm_y, 566.9291f / 12);
  EXPECT_EQ(m.screen_width, 28800);
  EXPECT_EQ(m.screen_height, 12972);
  EXPECT_EQ(m.caption_height, 276);
  EXPECT_EQ(m.vscroll_width, 255);

  // 288 dpi: 5 twips a pixel.
  screen->given.dpi_x = 288;
  screen->given.frame_width = 3;
  init_screen_metrics();
  EXPECT_EQ(util_state().screen_metrics.frame_width, 15);
  desktop::install_screen(previous);
}

}  // namespace
}  // namespace orvex::util::testing
