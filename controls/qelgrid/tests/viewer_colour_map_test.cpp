// The viewer's user colour table: the members that hand a table in or out or read one
// from a file, the display style's menu checks, choosing a colour-table file with its copy
// into the user's colour-table folder, and the colour bar.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/histogram/colour_table_selection.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "viewer_library_fixture.h"

#include "desktop/desktop.h"
#include "support/file_bytes.h"

#include <QColor>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

// A headed table of red, then blue (bytes).
constexpr const char* kRedBlueTable = "{ red green blue }\n255 0 0\n0 0 255\n";

void write_colour_file(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

class ViewerColourMapTest : public qelgrid::testing::ViewerDialogsTest {
 protected:
  void load_small_grid(GridViewer& v) {
    load_ascii_grid(v, "small.asc", 40, 40, [](int r, int c) { return r + c; });
  }
};

TEST_F(ViewerColourMapTest, DefineColourMapTakesTwoTo4096Colours) {
  GridViewer v;
  const kestrine::qelmath::ColourTable& user = v.histogram_section().user_colour_table;
  HostSingleTable two(1, 2, 1, 3);
  two(1, 1) = 0.5f;
  two(2, 3) = 200;  // host values are kept as given
  int32_t ncol = 2, ierr = 0;
  v.DefineColourMap(ncol, two, ierr);
  EXPECT_EQ(ierr, -1) << "nothing to draw again without a grid";
  ASSERT_EQ(user.count, 2);
  EXPECT_EQ(user.at(0, 0), 0.5f);
  EXPECT_EQ(user.at(1, 2), 200.0f);

  for (int32_t bad : {1, 4097}) {
    HostSingleTable big(1, 4097, 1, 3);
    ncol = bad;
    v.DefineColourMap(ncol, big, ierr);
    EXPECT_EQ(ierr, -1) << bad;
    EXPECT_EQ(user.count, 2) << bad;
    EXPECT_EQ(user.at(0, 0), 0.5f) << bad;
  }
  EXPECT_TRUE(prompt_->texts().empty());

  // An array numbered from 0 fails at the copy and leaves no user table.
  HostSingleTable from_zero(0, 1, 0, 2);
  ncol = 2;
  v.DefineColourMap(ncol, from_zero, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(user.count, 0);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "An error occurred while copying the colour table : Subscript out of range");

  // With a grid shown the status is the re-render's, drawn through the user table.
  load_small_grid(v);
  qelgrid::testing::record_grid_calls(v, calls_);
  v.setColourMap(UserDefined);
  ncol = 2;
  v.DefineColourMap(ncol, two, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(calls_.count("GRIDCOLTAB_TO_BMP"), 1);
  EXPECT_EQ(calls_.colours.colour_table.count, 2);
  EXPECT_EQ(calls_.count("GRDRDGD"), 0) << "drawn again from the work grid";
  EXPECT_EQ(v.ColourMap(), UserDefined);
  EXPECT_TRUE(v.ColourMapFile().isEmpty());
}

TEST_F(ViewerColourMapTest, GetColourMapCopiesTheUserTableOut) {
  GridViewer v;
  HostSingleTable out(1, 4096, 1, 3, -1);
  int32_t ncol = 9, ierr = 0;
  v.GetColourMap(ncol, out, ierr);
  EXPECT_EQ(ncol, 0);
  EXPECT_EQ(ierr, -1);
  EXPECT_TRUE(prompt_->texts().empty());

  kestrine::qelmath::ColourTable& user = v.histogram_section().user_colour_table;
  user.count = 3;
  user.set(0, 1, 0, 0);
  user.set(2, 0, 0.25f, 1);
  v.GetColourMap(ncol, out, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(ncol, 3);
  EXPECT_EQ(out(1, 1), 1);
  EXPECT_EQ(out(3, 2), 0.25f);
  EXPECT_EQ(out(4, 1), -1) << "nothing beyond the count";

  HostSingleTable small(1, 2, 1, 3);
  v.GetColourMap(ncol, small, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(ncol, 0);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while copying the colour table : ", 0),
            0u);
}

TEST_F(ViewerColourMapTest, TheStyleChecksOneMenuItemAndTheFileKeepsOnlyAReadTable) {
  GridViewer v;
  keep_notices(v);
  v.setColourMap(elevation);
  EXPECT_EQ(v.menu_checks().mnuColourMap, (std::array<bool, 5>{false, false, false, true, false}));
  v.setColourMap(elevation);
  EXPECT_EQ(notices_, std::vector<QString>{QStringLiteral("ImageColourStyle")});

  const fs::path good = home() / "tables" / "redblue.tbl";
  write_colour_file(good, kRedBlueTable);
  v.setColourMapFile(QString::fromStdString(good.string()));
  EXPECT_EQ(v.ColourMapFile().toStdString(), good.string());
  EXPECT_EQ(v.histogram_section().user_colour_table.count, 2);
  EXPECT_EQ(v.ColourMap(), elevation);
  EXPECT_EQ(notices_.size(), 1u) << "no notice for the file";

  // A file the reader refuses keeps the name; the table is what the reader left.
  const fs::path bad = home() / "tables" / "bad.tbl";
  write_colour_file(bad, "{ red green blue }\n1 2 3\n");
  v.setColourMapFile(QString::fromStdString(bad.string()));
  EXPECT_EQ(v.ColourMapFile().toStdString(), good.string());
  EXPECT_LE(v.histogram_section().user_colour_table.count, 1);
}

TEST_F(ViewerColourMapTest, PickingAFileCollectsItOnceAndDrawsItsBar) {
  GridViewer v;  // makes the user's colour-table folder
  const fs::path folder = viewer_wide_settings().colour_table_folder;
  ASSERT_TRUE(fs::is_directory(folder));
  const fs::path source = home() / "tables" / "redblue.tbl";
  write_colour_file(source, kRedBlueTable);
  const fs::path elsewhere = home() / "elsewhere";
  fs::create_directories(elsewhere);
  dialogs_->moves_to = elsewhere;
  const fs::path before = fs::current_path();

  kestrine::qelmath::ColourTable table;
  ColourBar bar;
  bar.size = QSize(40, 6);
  std::string current;
  int32_t status = 0;

  // Cancelled: nothing read, copied or drawn.
  dialogs_->answer(std::nullopt);
  select_colour_table_file(0, "", current, "", table, bar, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(current.empty());
  EXPECT_TRUE(bar.image.isNull());
  const kestrine::desktop::FileDialogRequest& r = dialogs_->requests.back();
  EXPECT_EQ(r.title, "Select Colour Table File");
  EXPECT_EQ(r.file_name, "*.*");
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Colour Table Files (*.tbl;*.lut:*.zon;*.awc;*.csv)");
  EXPECT_EQ(r.filters[0].pattern, "*.tbl;*.lut;*.zon;*.awc;*.csv");
  EXPECT_EQ(fs::current_path(), before);

  dialogs_->answer(source.string());
  select_colour_table_file(0, "", current, folder.string(), table, bar, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(current, source.string());
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(kestrine::testing::file_bytes(folder / "redblue.tbl"), kRedBlueTable);
  EXPECT_EQ(bar.tool_tip, "Colour table: redblue.tbl");
  EXPECT_EQ(bar.image.size(), QSize(40, 6));
  EXPECT_EQ(QColor(bar.image.pixel(5, 3)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(bar.image.pixel(35, 3)), QColor(0, 0, 255));
  EXPECT_EQ(fs::current_path(), before);
  // The next dialog starts in the folder given, at the current file's name.
  dialogs_->answer(std::nullopt);
  select_colour_table_file(0, "", current, folder.string() + "/", table, bar, status);
  EXPECT_EQ(dialogs_->requests.back().file_name, "redblue.tbl");
  EXPECT_EQ(fs::path(dialogs_->requests.back().folder), fs::path(folder.string() + "/"));
  EXPECT_EQ(current, source.string());

  // Collected once: a changed source is not copied over the collected table.
  write_colour_file(source, "{ red green blue }\n0 255 0\n0 0 0\n");
  select_colour_table_file(1, source.string(), current, "", table, bar, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(kestrine::testing::file_bytes(folder / "redblue.tbl"), kRedBlueTable);
  EXPECT_EQ(QColor(bar.image.pixel(5, 3)), QColor(0, 255, 0));
}

TEST_F(ViewerColourMapTest, AFailedReadOrCopyKeepsWhatThePickMeans) {
  GridViewer v;
  ColourBar bar;
  bar.size = QSize(20, 4);
  kestrine::qelmath::ColourTable table;
  std::string current;
  int32_t status = 0;

  // A read that fails with no earlier file: nothing collected, a blank bar.
  const fs::path bad = home() / "tables" / "bad.tbl";
  write_colour_file(bad, "not a colour table at all\n");
  select_colour_table_file(1, bad.string(), current, "", table, bar, status);
  EXPECT_EQ(status, -1);
  EXPECT_TRUE(current.empty());
  EXPECT_EQ(bar.tool_tip, "Colour table: ");
  EXPECT_EQ(QColor(bar.image.pixel(10, 2)), QColor(Qt::white));
  EXPECT_FALSE(fs::exists(fs::path(viewer_wide_settings().colour_table_folder) / "bad.tbl"));

  // A colour-table folder that cannot take the copy leaves the pick good.
  const fs::path blocked = home() / "blocked";
  std::ofstream(blocked) << "a file, not a folder";
  viewer_wide_settings().colour_table_folder = blocked.string();
  const fs::path good = home() / "tables" / "redblue.tbl";
  write_colour_file(good, kRedBlueTable);
  prompt_->clear();
  select_colour_table_file(1, good.string(), current, "", table, bar, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(current, good.string());
  EXPECT_EQ(table.count, 2);
  EXPECT_EQ(bar.tool_tip, "Colour table: redblue.tbl");
  // No folder at all: the same.
  viewer_wide_settings().colour_table_folder.clear();
  select_colour_table_file(1, good.string(), current, "", table, bar, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST(ViewerColourBar, EqualSlicesFromLeftToRight) {
  kestrine::qelmath::ColourTable table;
  table.count = 4;
  table.set(0, 1, 0, 0);
  table.set(1, 0, 1, 0);
  table.set(2, 0, 0, 1);
  table.set(3, 0.5f, 0.5f, 0.5f);  // 127.5 rounds to 128, halves to even
  ColourBar bar;
  bar.size = QSize(80, 10);
  draw_colour_bar("/some/where/four.lut", table, bar);
  EXPECT_EQ(bar.tool_tip, "Colour table: four.lut");
  EXPECT_EQ(QColor(bar.image.pixel(10, 5)), QColor(255, 0, 0));
  EXPECT_EQ(QColor(bar.image.pixel(30, 5)), QColor(0, 255, 0));
  EXPECT_EQ(QColor(bar.image.pixel(50, 5)), QColor(0, 0, 255));
  EXPECT_EQ(QColor(bar.image.pixel(70, 0)), QColor(128, 128, 128));
  EXPECT_EQ(QColor(bar.image.pixel(79, 9)), QColor(128, 128, 128));
  table.count = 0;
  draw_colour_bar("", table, bar);
  EXPECT_EQ(bar.tool_tip, "Colour table: ");
  EXPECT_EQ(QColor(bar.image.pixel(70, 5)), QColor(Qt::white));
}

}  // namespace
}  // namespace qelgrid::viewer
