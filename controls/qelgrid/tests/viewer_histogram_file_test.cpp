// The viewer's histogram file: its bytes, the files the reader refuses without touching
// the histogram, saving one under a chosen name and drawing a grid with a given one; and
// the values of the shown grid at points.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "viewer_library_fixture.h"

#include "desktop/desktop.h"
#include "support/file_bytes.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numeric>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
using kestrine::testing::file_bytes;
using kestrine::testing::testdata;

template <typename T>
T bytes_at(const std::string& bytes, size_t offset) {
  T v{};
  std::memcpy(&v, bytes.data() + offset, sizeof v);
  return v;
}

// A table that rises from 1 to 4096 in steps of one.
std::vector<int32_t> identity_table() {
  std::vector<int32_t> t(4096);
  std::iota(t.begin(), t.end(), 1);
  return t;
}

void write_bytes(const fs::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

class ViewerHistogramFileTest : public qelgrid::testing::ViewerHomeTest {};

TEST_F(ViewerHistogramFileTest, FileLayoutReadsBack) {
  ViewerHistogram h{-12.5, 3071.25, identity_table()};
  h.cumulative[100] = 101;
  h.cumulative[4095] = 4096;
  // An older, longer file of that name ends at exactly the new file's size.
  const fs::path path = home() / "survey.hst";
  write_bytes(path, std::string(20000, 'x'));
  int32_t status = 5;
  write_viewer_histogram_file(path.string(), h, status);
  ASSERT_EQ(status, 0);
  const std::string bytes = file_bytes(path);
  ASSERT_EQ(bytes.size(), 16402u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\x01\x00", 2));
  EXPECT_EQ(bytes_at<double>(bytes, 2), -12.5);
  EXPECT_EQ(bytes_at<double>(bytes, 10), 3071.25);
  EXPECT_EQ(bytes_at<int32_t>(bytes, 18), 1);
  EXPECT_EQ(bytes_at<int32_t>(bytes, 18 + 4 * 100), 101);
  EXPECT_EQ(bytes_at<int32_t>(bytes, 18 + 4 * 4095), 4096);

  ViewerHistogram back;
  read_viewer_histogram_file(path.string(), back, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(back.grmin, h.grmin);
  EXPECT_EQ(back.grmax, h.grmax);
  EXPECT_EQ(back.cumulative, h.cumulative);
  // What follows the 16402 bytes is not read.
  write_bytes(path, bytes + "trailing");
  read_viewer_histogram_file(path.string(), back, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(prompt_->texts().empty());

  const fs::path unwritable = home() / "no such folder" / "a.hst";
  write_viewer_histogram_file(unwritable.string(), h, status);
  EXPECT_EQ(status, -1);
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the histogram: ", 0), 0u);
}

TEST_F(ViewerHistogramFileTest, UnsoundFilesLeaveTheHistogramAlone) {
  const std::string good = viewer_histogram_bytes({0, 100, identity_table()});
  const auto with = [&](size_t offset, auto value) {
    std::string b = good;
    std::memcpy(b.data() + offset, &value, sizeof value);
    return b;
  };
  const std::string read_error = "An error occurred while reading the histogram file: ";
  const std::string wrong_format =
      "This histogram file is not the correct format for a non-raster file";
  struct Case {
    const char* name;
    std::optional<std::string> bytes;  // none: no file
    std::string message;               // the start of the message
  };
  const std::vector<Case> cases{
      {"no file", std::nullopt, read_error},
      {"empty", std::string(), read_error},
      {"version 2", with(0, int16_t{2}), wrong_format},
      {"short", good.substr(0, 16401), read_error},
      {"empty range", with(10, 0.0), read_error},
      {"reversed range", with(2, 500.0), read_error},
      {"range not a number", with(2, std::nan("")), read_error},
      {"decreasing table", with(18 + 4 * 2000, int32_t{5}), read_error},
      {"entry beyond 4096", with(18 + 4 * 4095, int32_t{5000}), read_error},
      {"entry 0", with(18, int32_t{0}), read_error},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompt_->clear();
    const fs::path path = home() / "bad.hst";
    fs::remove(path);
    if (c.bytes) write_bytes(path, *c.bytes);
    ViewerHistogram h{7, 8, std::vector<int32_t>(4096, 9)};
    int32_t status = 0;
    read_viewer_histogram_file(path.string(), h, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(h.grmin, 7);
    EXPECT_EQ(h.grmax, 8);
    EXPECT_EQ(h.cumulative, std::vector<int32_t>(4096, 9));
    ASSERT_EQ(prompt_->texts().size(), 1u);
    EXPECT_EQ(prompt_->texts()[0].rfind(c.message, 0), 0u) << prompt_->texts()[0];
  }
}

class ViewerHistogramMembersTest : public qelgrid::testing::ViewerDialogsTest {
 protected:
  void load(GridViewer& v, const std::string& file) {
    v.setGridfile(QString::fromStdString(file));
    bool reload = true;
    ASSERT_EQ(v.LoadGrid(reload), 0);
  }
  std::string om_float() const { return testdata("geosoft-grids/om_float.grd").string(); }
};

TEST_F(ViewerHistogramMembersTest, SaveHistogramAsksForTheFileAndItsReplacing) {
  GridViewer v;
  load(v, om_float());
  const GridViewerState& s = v.state();
  const fs::path out = home() / "out";
  fs::create_directories(out);

  // The name proposed from the output grid, whichever separator it was given with.
  for (const std::string& grid : {(out / "survey.grd").string(), out.string() + "\\survey.grd"}) {
    v.DefineOutputGridFileName(QString::fromStdString(grid));
    dialogs_->answer(std::nullopt);
    v.SaveHistogram();
    const kestrine::desktop::FileDialogRequest& r = dialogs_->requests.back();
    EXPECT_TRUE(r.save);
    EXPECT_FALSE(r.confirm_overwrite) << "the viewer asks once itself";
    EXPECT_EQ(r.title, "Select Histogram File");
    EXPECT_EQ(r.file_name, "survey.hst") << grid;
    EXPECT_EQ(fs::path(r.folder), fs::path(out.string() + "/")) << grid;
    ASSERT_EQ(r.filters.size(), 2u);
    EXPECT_EQ(r.filters[0].pattern, "*.hst");
    EXPECT_EQ(r.default_suffix, "hst");
  }
  EXPECT_TRUE(v.histogram_section().last_file.empty()) << "a cancel writes and keeps nothing";
  EXPECT_TRUE(fs::is_empty(out));

  // A new file, named without its extension.
  dialogs_->answer((out / "first").string());
  v.SaveHistogram();
  const fs::path first = out / "first.hst";
  EXPECT_EQ(v.histogram_section().last_file, first.string());
  const std::string bytes = file_bytes(first);
  ASSERT_EQ(bytes.size(), 16402u);
  EXPECT_EQ(bytes_at<double>(bytes, 2), s.DHDR[13]);
  EXPECT_EQ(bytes_at<int32_t>(bytes, 18 + 4 * 4095), v.histogram_section().cumulative[4095]);

  // An existing longer file: No keeps it and the name; Yes replaces it whole.
  const fs::path old = out / "old.hst";
  write_bytes(old, std::string(30000, 'z'));
  dialogs_->answer(old.string());
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  v.SaveHistogram();
  EXPECT_EQ(prompt_->texts().back(), "That file already, exists, overwrite?");
  EXPECT_EQ(fs::file_size(old), 30000u);
  EXPECT_EQ(v.histogram_section().last_file, first.string());
  dialogs_->answer(old.string());
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);
  v.SaveHistogram();
  EXPECT_EQ(fs::file_size(old), 16402u);
  EXPECT_EQ(v.histogram_section().last_file, old.string());

  // A write that fails still names the file as the last one.
  prompt_->clear();
  const fs::path nowhere = home() / "missing folder" / "h.hst";
  dialogs_->answer(nowhere.string());
  v.SaveHistogram();
  EXPECT_EQ(v.histogram_section().last_file, nowhere.string());
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while writing the histogram: ", 0), 0u);

  // Without an output grid the last file is proposed.
  v.DefineOutputGridFileName(QString());
  dialogs_->answer(std::nullopt);
  v.SaveHistogram();
  EXPECT_EQ(dialogs_->requests.back().file_name, "h.hst");
}

TEST_F(ViewerHistogramMembersTest, DefineHistogramFileDrawsTheGridWithIt) {
  GridViewer v;
  qelgrid::testing::RecordedGridCalls calls;
  record_grid_calls(v, calls);
  const fs::path file = home() / "given.hst";
  ViewerHistogram given{-1, 3, identity_table()};
  int32_t status = -1;
  write_viewer_histogram_file(file.string(), given, status);
  ASSERT_EQ(status, 0);
  QString name = QString::fromStdString(file.string());

  int32_t ierr = 0;
  v.DefineHistogramFile(name, ierr);
  EXPECT_EQ(ierr, -1) << "no grid";
  EXPECT_TRUE(prompt_->texts().empty());

  load(v, om_float());
  const GridViewerState& s = v.state();
  const double grmin = s.DHDR[13];
  QString missing = QString::fromStdString((home() / "none.hst").string());
  v.DefineHistogramFile(missing, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(prompt_->texts().back(), "The specified histogram file does not exist");

  const fs::path other = home() / "other.hst";
  std::string bytes = viewer_histogram_bytes(given);
  bytes[0] = 2;
  write_bytes(other, bytes);
  QString other_name = QString::fromStdString(other.string());
  v.DefineHistogramFile(other_name, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(prompt_->texts().back(),
            "This histogram file is not the correct format for a non-raster file");
  EXPECT_TRUE(v.histogram_section().last_file.empty());
  EXPECT_EQ(s.DHDR[13], grmin);
  // A table that goes down part-way changes nothing of the histogram shown.
  const std::vector<int32_t> table = v.histogram_section().cumulative;
  ViewerHistogram broken{-1, 3, identity_table()};
  broken.cumulative[3000] = 2;
  write_bytes(other, viewer_histogram_bytes(broken));
  v.DefineHistogramFile(other_name, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(s.DHDR[13], grmin);
  EXPECT_EQ(v.histogram_section().cumulative, table);
  EXPECT_TRUE(v.histogram_section().last_file.empty());

  const int reads = calls.count("GRDRDGD");
  int toolbar_clicks = 0;
  QObject::connect(
      &v, &GridViewer::ViewerEventActionD,
      [&](qel::chart::enumViewerEvent e, auto&&...) { toolbar_clicks += e == ToolbarClick; });
  v.DefineHistogramFile(name, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(toolbar_clicks, 1) << "the panels are reset: select is pressed";
  EXPECT_EQ(v.histogram_section().last_file, file.string());
  EXPECT_EQ(s.DHDR[13], -1);
  EXPECT_EQ(s.DHDR[14], 3);
  EXPECT_EQ(v.histogram_section().cumulative, identity_table());
  EXPECT_FLOAT_EQ(v.histogram_section().bin_width, static_cast<float>(4 / 4095.01));
  // Drawn again from the work grid with the histogram read.
  EXPECT_EQ(calls.count("GRDRDGD"), reads);
  EXPECT_EQ(calls.render_input.low, -1.0f);
  EXPECT_EQ(calls.render_input.high, 3.0f);
  EXPECT_EQ(*calls.render_input.cumulative_histogram, identity_table());
}

TEST_F(ViewerHistogramMembersTest, ValuesAtPointsOfTheShownGrid) {
  GridViewer v;
  int32_t nx = 2, ierr = 0;
  std::vector<float> xs{5.5f, 15.5f}, ys{5.5f, 5.5f}, z{7, 7};
  v.GetGridValues(nx, xs, ys, z, ierr);
  EXPECT_EQ(ierr, -1) << "nothing loaded";
  EXPECT_EQ(z, (std::vector<float>{7, 7}));
  EXPECT_EQ(v.LoadDXF(), 0);
  EXPECT_EQ(v.LoadShape(), 0);

  // Columns of 1 and 100 alternating, cells of 10 from (0, 0).
  const fs::path grid = home() / "steps.asc";
  {
    std::ofstream out(grid);
    out << "ncols 4\nnrows 3\nxllcorner 0\nyllcorner 0\ncellsize 10\nNODATA_value -9999\n";
    for (int r = 0; r < 3; ++r) out << "1 100 1 100\n";
  }
  load(v, grid.string());
  // Cell centres, then half-way between a column of 1 and one of 100.
  std::vector<double> x{5, 15, 35, 10}, y{5, 15, 25, 15};
  std::vector<float> values(4, 0);
  nx = 4;
  v.GetGridValueD(nx, x, y, values, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(values[0], 1);
  EXPECT_FLOAT_EQ(values[1], 100);
  EXPECT_FLOAT_EQ(values[2], 100);
  // Between the columns: a weighted mean, whose weight of the cells of 100 is `share`.
  const float linear = values[3];
  ASSERT_GT(linear, 1);
  ASSERT_LT(linear, 100);
  const double share = (linear - 1) / 99;
  // A negative count interpolates the base-10 logarithms with those weights.
  nx = -4;
  v.GetGridValueD(nx, x, y, values, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(values[1], 100);
  EXPECT_NEAR(values[3], std::pow(10.0, 2 * share), 1e-3);

  // Singles are widened: the same values.
  nx = 2;
  std::vector<float> fx{5, 10}, fy{5, 15}, fz(2, 0);
  v.GetGridValues(nx, fx, fy, fz, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_FLOAT_EQ(fz[0], 1);
  EXPECT_FLOAT_EQ(fz[1], linear);

  // Arrays that cannot take |nx| values get none.
  for (int32_t n : {3, -3}) {
    nx = n;
    fz = {42, 42};
    ierr = 0;
    v.GetGridValues(nx, fx, fy, fz, ierr);
    EXPECT_EQ(ierr, -1) << n;
    EXPECT_EQ(fz, (std::vector<float>{42, 42})) << n;
    std::vector<double> dx{5, 10, 15}, dy{5, 5};
    std::vector<float> dz{42, 42, 42};
    v.GetGridValueD(nx, dx, dy, dz, ierr);
    EXPECT_EQ(ierr, -1) << n;
    EXPECT_EQ(dz, (std::vector<float>{42, 42, 42})) << n;
  }
}

}  // namespace
}  // namespace qelgrid::viewer
