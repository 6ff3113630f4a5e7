// The viewer's histogram: the synthetic shapes and the cumulative table built from counts,
// the plot steps, the histogram graph and its read-out, and the members that hand the
// histogram to hosts or read it from a file the user picks.
#include "qelgrid/viewer/grid_viewer.h"

#include "qelgrid/viewer/histogram/histogram_model.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "viewer_library_fixture.h"

#include "desktop/desktop.h"
#include "qelplot/grapher.h"
#include "support/file_bytes.h"

#include <QLineEdit>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

std::vector<int32_t> rising_table() {
  std::vector<int32_t> t(4096);
  std::iota(t.begin(), t.end(), 1);
  return t;
}

struct ShapeCase {
  HistogramStyle style;
  std::vector<int32_t> entries;  // at i = 1, 512, 1024, 2048, 3072, 3584, 4096
};

class ViewerHistogramShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ViewerHistogramShapes, TellingEntries) {
  const ShapeCase& c = GetParam();
  std::vector<int32_t> counts, table;
  fill_synthetic_histogram(c.style, counts, table);
  ASSERT_EQ(table.size(), 4096u);
  std::vector<int32_t> got;
  for (int i : {1, 512, 1024, 2048, 3072, 3584, 4096})
    got.push_back(table[static_cast<size_t>(i - 1)]);
  EXPECT_EQ(got, c.entries);
  EXPECT_TRUE(std::is_sorted(table.begin(), table.end()));
  for (int i : {1, 2048, 4096})
    EXPECT_EQ(counts[static_cast<size_t>(i - 1)], synthetic_shape_value(c.style, i));
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ViewerHistogramShapes,
    ::testing::Values(ShapeCase{HistogramStyle::Gaussian, {1, 65, 316, 2050, 3782, 4032, 4096}},
                      ShapeCase{HistogramStyle::Log, {1, 1631, 2621, 3582, 3953, 4031, 4096}},
                      ShapeCase{HistogramStyle::ReverseLog, {1, 66, 144, 514, 1475, 2465, 4096}},
                      ShapeCase{HistogramStyle::Uniform, {1, 512, 1024, 2048, 3072, 3584, 4096}}));

TEST(ViewerHistogramCounts, UniformIsTheIdentityAndTheFirstBinIsLeftOut) {
  std::vector<int32_t> counts, table;
  fill_synthetic_histogram(HistogramStyle::Uniform, counts, table);
  EXPECT_EQ(table, rising_table());
  EXPECT_EQ(counts, std::vector<int32_t>(4096, 1));
  // Shape values at their halves: 100 exp(-(2048 - i)^2 / 1024^2) is 50 near i = 1195.
  EXPECT_EQ(synthetic_shape_value(HistogramStyle::Gaussian, 2048), 100);
  EXPECT_EQ(synthetic_shape_value(HistogramStyle::Log, 4096), 2);
  EXPECT_EQ(synthetic_shape_value(HistogramStyle::ReverseLog, 4096), 100);

  // Every cell in the first bin counts for nothing: the table stays flat until the last
  // bin holds the only cell counted.
  std::vector<int32_t> few(4096, 0);
  few[0] = 1000;
  few[4095] = 1;
  const std::vector<int32_t> t = cumulative_from_counts(few);
  EXPECT_EQ(t[0], 1);
  EXPECT_EQ(t[4094], 1);
  EXPECT_EQ(t[4095], 4096);
  // Nothing counted at all keeps each bin's own position.
  EXPECT_EQ(cumulative_from_counts(std::vector<int32_t>(4096, 0)), rising_table());
}

struct StepCase {
  float datamin, datamax;
  int32_t nlmax;
  float zstep, zmin, zmax;
};

class ViewerPlotSteps : public qelgrid::testing::ViewerHomeTest,
                        public ::testing::WithParamInterface<StepCase> {};

TEST_P(ViewerPlotSteps, SmallestStepOfAtMostSoManyIntervals) {
  const StepCase& c = GetParam();
  GridViewer v;
  float datamin = c.datamin, datamax = c.datamax, zstep = 0, zmin = -7, zmax = -7;
  int32_t nlmax = c.nlmax;
  v.SetPlotSteps(datamin, datamax, nlmax, zstep, zmin, zmax);
  EXPECT_FLOAT_EQ(zstep, c.zstep);
  EXPECT_FLOAT_EQ(zmin, c.zmin);
  EXPECT_FLOAT_EQ(zmax, c.zmax);
}

INSTANTIATE_TEST_SUITE_P(Ranges, ViewerPlotSteps,
                         ::testing::Values(StepCase{0, 100, 6, 20, 0, 100},
                                           StepCase{0, 0.05f, 8, 0.008f, 0, 0.056f},
                                           StepCase{3.7f, 12.2f, 6, 1.5f, 3, 13.5f},
                                           // No range: step 1, the bounds untouched.
                                           StepCase{5, 5, 6, 1, -7, -7},
                                           // No step gives at most 0 intervals.
                                           StepCase{0, 100, 0, 1, -7, -7}));

TEST(ViewerHistogramBins, TheBinsBoxAsksForAtLeast32) {
  const std::vector<std::pair<const char*, int32_t>> cases{
      {"20", 256},    {"letters", 256}, {"", 256},    {"31.9", 256},  {"32", 32},
      {" 100 ", 100}, {"32.5", 32},     {"33.5", 34}, {"8192", 8192}, {"1e12", 65536}};
  for (const auto& [text, bins] : cases) EXPECT_EQ(histogram_graph_bins(text), bins) << text;
  EXPECT_FALSE(histogram_bins_text_redraws("31"));
  EXPECT_TRUE(histogram_bins_text_redraws("32"));
}

TEST(ViewerHistogramGraphData, BarsAreTheSharesBetweenTheirEntries) {
  const HistogramGraphData g = histogram_graph_data(rising_table(), 10, 20, 32);
  ASSERT_EQ(g.data.ubound(1), 1);
  ASSERT_EQ(g.data.ubound(2), 32);
  EXPECT_EQ(g.data(0, 0), 1);
  EXPECT_EQ(g.data(1, 0), 0);
  EXPECT_DOUBLE_EQ(g.data(0, 1), 10);
  EXPECT_DOUBLE_EQ(g.data(0, 32), 20);
  // step 4095 / 32: bar 1 runs from entry 1 to entry round(128.97) = 129.
  EXPECT_DOUBLE_EQ(g.data(1, 1), (129 - 1) * 100.0 / 4096);
  // The last bar ends at entry 4096.
  EXPECT_DOUBLE_EQ(g.data(1, 32), (4096 - 3968) * 100.0 / 4096);
  EXPECT_DOUBLE_EQ(g.ymax, 128 * 100.0 / 4096);
  // More bars than entries: many of them hold nothing.
  const HistogramGraphData many = histogram_graph_data(rising_table(), 0, 1, 8192);
  int empty = 0;
  for (int c = 1; c <= 8192; ++c) empty += many.data(1, c) == 0;
  EXPECT_GT(empty, 4000);
}

class ViewerHistogramGraphTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  // A viewer whose histogram is the rising table over 0 to 100.
  void give_histogram(GridViewer& v) {
    v.state().DHDR[13] = 0;
    v.state().DHDR[14] = 100;
    v.histogram_section().cumulative = rising_table();
    v.histogram_section().bin_width = histogram_bin_width_for(0, 100);
  }
  QLineEdit* box(GridViewer& v, const char* name) {
    return v.findChild<QLineEdit*>(QString::fromLatin1(name));
  }
};

TEST_F(ViewerHistogramGraphTest, TheGraphShowsTheRangeAndTheBinsAsked) {
  GridViewer v;
  const qel::Grapher& graph = *v.histogram_graph();
  EXPECT_EQ(graph.ChartType(), qel::chart::Bar);
  EXPECT_FALSE(graph.ZoomEnabled());
  EXPECT_EQ(graph.DataNull(), -999);
  EXPECT_EQ(graph.XAxisMin(), -99999);
  EXPECT_EQ(graph.Font().family(), "MS Sans Serif");

  // An empty table draws nothing; the boxes still show the range.
  v.state().DHDR[13] = -2.25;
  v.state().DHDR[14] = 7;
  v.display_histogram_graph();
  EXPECT_EQ(box(v, "Text_grid_minimum")->text(), "-2.3");
  EXPECT_EQ(box(v, "Text_grid_maximum")->text(), "7.0");
  EXPECT_EQ(graph.engine().point_count(), 0);

  give_histogram(v);
  QLineEdit* bins = box(v, "Text_num_bins");
  ASSERT_NE(bins, nullptr);
  EXPECT_EQ(bins->text(), "256");
  // Typing redraws for 32 or more; 20 or letters give no new graph.
  for (const auto& [text, points] : std::vector<std::pair<QString, int>>{
           {"32", 32}, {"20", 32}, {"letters", 32}, {"8192", 8192}}) {
    bins->setText(text);
    EXPECT_EQ(graph.engine().point_count(), points) << text.toStdString();
  }
  // Drawn directly, 20 or letters use 256 bars.
  for (const char* text : {"20", "letters"}) {
    bins->setText(QString::fromLatin1(text));
    v.display_histogram_graph();
    EXPECT_EQ(graph.engine().point_count(), 256) << text;
  }
  EXPECT_EQ(graph.XAxisMin(), 0);
  EXPECT_EQ(graph.XAxisMax(), 100);
  EXPECT_EQ(graph.XTickInterval(), 20);
  // 256 bars of about 0.39 per cent: a step of 0.05 up to 0.4.
  EXPECT_EQ(graph.YAxisMin(), 0);
  EXPECT_FLOAT_EQ(static_cast<float>(graph.YTickInterval()), 0.05f);
  EXPECT_FLOAT_EQ(static_cast<float>(graph.YAxisMax()), 0.4f);
  EXPECT_DOUBLE_EQ(graph.engine().x_values()(1, 256), 100);
  // Every cell in the first bin: no bar has a height, and the graph is still drawn.
  v.histogram_section().cumulative.assign(4096, 4096);
  v.display_histogram_graph();
  EXPECT_EQ(graph.engine().point_count(), 256);
  EXPECT_EQ(graph.YAxisMin(), 0);
  EXPECT_EQ(graph.YAxisMax(), 0);
}

TEST_F(ViewerHistogramGraphTest, TheReadOutShowsTheCumulativeShareAtTheCursor) {
  GridViewer v;
  give_histogram(v);
  const auto& panels = v.state().status_panels;
  for (int p = 0; p < 7; ++p) v.set_status_panel(p + 1, "old");

  struct Case {
    double x;
    const char* share;
  };
  // Left of the range: bin 1 (1 x 100 / 4095); right of it: bin 4096; in the middle bin
  // round(50 / (100 / 4095.01) + 1) = 2049.
  for (const Case& c : {Case{-50, "0.02"}, Case{250, "100.02"}, Case{50, "50.04"}}) {
    v.histogram_graph_mouse_move(0, c.x, 12.345);
    EXPECT_EQ(panels[2], c.share) << c.x;
  }
  EXPECT_EQ(panels[0], "50.0");
  EXPECT_EQ(panels[1], "12.3");
  EXPECT_EQ(panels[3], "old");
  EXPECT_EQ(panels[5], "");
  EXPECT_EQ(panels[6], "");

  // Outside the graph's view the cursor shows nothing.
  v.histogram_graph_mouse_move(1, 50, 10);
  EXPECT_EQ(panels[0], "");
  EXPECT_EQ(panels[1], "");
  EXPECT_EQ(panels[2], "");
  // Without a bin width the share is left out.
  v.histogram_section().bin_width = 0;
  v.histogram_graph_mouse_move(0, 50, 10);
  EXPECT_EQ(panels[0], "50.0");
  EXPECT_EQ(panels[2], "");
}

class ViewerHistogramHostTest : public qelgrid::testing::ViewerDialogsTest {
 protected:
  // A small grid of rising values, 0 to 1599.
  void load_ramp(GridViewer& v) {
    load_ascii_grid(v, "ramp.asc", 40, 40, [](int r, int c) { return r * 40 + c; });
  }
};

TEST_F(ViewerHistogramHostTest, GetHistogramHandsOutOnlyAUsableHistogram) {
  GridViewer v;
  float grmin = -1, grmax = -1;
  int32_t ierr = 0;
  HostLongArray table(1, 4096, -5);
  v.GetHistogram(grmin, grmax, table, ierr);
  EXPECT_EQ(ierr, -1) << "no work grid";
  EXPECT_EQ(grmin, -1);

  load_ramp(v);
  v.GetHistogram(grmin, grmax, table, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(grmin, static_cast<float>(v.state().DHDR[13]));
  EXPECT_EQ(grmax, static_cast<float>(v.state().DHDR[14]));
  EXPECT_EQ(table(1), v.histogram_section().cumulative[0]);
  EXPECT_EQ(table(4096), 4096);
  v.DefineHistogram(grmin, grmax, table, ierr);
  EXPECT_EQ(ierr, -1) << "a histogram is never taken from a host";

  // An array numbered from 0 takes entries 1 to 4095, then fails with the range given.
  HostLongArray from_zero(0, 4095);
  grmin = grmax = 0;
  v.GetHistogram(grmin, grmax, from_zero, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(grmin, static_cast<float>(v.state().DHDR[13]));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "An error occurred while copying the histogram data: Subscript out of range");

  prompt_->clear();
  GridViewerState& s = v.state();
  const auto kept = s.DHDR;
  s.DHDR[14] = s.DHDR[13];
  v.GetHistogram(grmin, grmax, table, ierr);
  EXPECT_EQ(ierr, -1) << "empty range";
  s.DHDR = kept;
  v.histogram_section().cumulative[4095] = 0;
  v.GetHistogram(grmin, grmax, table, ierr);
  EXPECT_EQ(ierr, -1) << "empty table";
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(ViewerHistogramHostTest, GetHistogramFileAsksBeforeReplacing) {
  GridViewer v;
  const fs::path file = home() / "host.hst";
  QString name = QString::fromStdString(file.string());
  int32_t ierr = 0;
  v.GetHistogramFile(name, ierr);
  EXPECT_EQ(ierr, -1) << "no work grid";
  EXPECT_FALSE(fs::exists(file));

  load_ramp(v);
  v.GetHistogramFile(name, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(fs::file_size(file), 16402u);
  EXPECT_TRUE(v.histogram_section().last_file.empty()) << "the host's file is not the viewer's";

  std::ofstream(file, std::ios::trunc) << "keep me";
  prompt_->queue_answer(kestrine::prompt::Answer::No);
  v.GetHistogramFile(name, ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(prompt_->texts().back(), "The specified histogram file already exists. Overwrite?");
  EXPECT_EQ(kestrine::testing::file_bytes(file), "keep me");
  prompt_->queue_answer(kestrine::prompt::Answer::Yes);
  v.GetHistogramFile(name, ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(fs::file_size(file), 16402u);
}

TEST_F(ViewerHistogramHostTest, ReadHistogramTakesTheFilePicked) {
  GridViewer v;
  load_ramp(v);
  GridViewerState& s = v.state();
  const fs::path out = home() / "out";
  fs::create_directories(out);
  v.DefineOutputGridFileName(QString::fromStdString((out / "survey.ers").string()));
  const fs::path elsewhere = home() / "elsewhere";
  fs::create_directories(elsewhere);
  dialogs_->moves_to = elsewhere;
  const fs::path before = fs::current_path();

  // Cancelled: -1 and nothing changed; the proposal names the output grid's histogram.
  const auto table = v.histogram_section().cumulative;
  int32_t ierr = 0;
  dialogs_->answer(std::nullopt);
  v.ReadHistogram(ierr);
  EXPECT_EQ(ierr, -1);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  const kestrine::desktop::FileDialogRequest& r = dialogs_->requests[0];
  EXPECT_FALSE(r.save);
  EXPECT_EQ(r.title, "Select Histogram File");
  EXPECT_EQ(r.file_name, "survey.hst");
  EXPECT_EQ(fs::path(r.folder), fs::path(out.string() + "/"));
  ASSERT_EQ(r.filters.size(), 2u);
  EXPECT_EQ(r.filters[0].description, "Histogram Files (*.hst)");
  EXPECT_TRUE(v.histogram_section().last_file.empty());
  EXPECT_EQ(v.histogram_section().cumulative, table);
  EXPECT_EQ(fs::current_path(), before);

  // A file of another version is refused with its message.
  const fs::path picked = out / "survey.hst";
  std::string bytes = viewer_histogram_bytes({-4, 4, rising_table()});
  std::string wrong = bytes;
  wrong[0] = 2;
  std::ofstream(picked, std::ios::binary) << wrong;
  dialogs_->answer(picked.string());
  v.ReadHistogram(ierr);
  EXPECT_EQ(ierr, -1);
  EXPECT_EQ(prompt_->texts().back(),
            "This histogram file is not the correct format for a non-raster file");
  EXPECT_EQ(v.histogram_section().cumulative, table);

  std::ofstream(picked, std::ios::binary | std::ios::trunc) << bytes;
  dialogs_->answer(picked.string());
  v.ReadHistogram(ierr);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(v.histogram_section().last_file, picked.string());
  EXPECT_EQ(s.DHDR[13], -4);
  EXPECT_EQ(s.DHDR[14], 4);
  EXPECT_EQ(v.histogram_section().cumulative, rising_table());
  EXPECT_FLOAT_EQ(v.histogram_section().bin_width, static_cast<float>(8 / 4095.01));
  EXPECT_EQ(fs::current_path(), before);

  // Without an output grid the file last read is proposed.
  v.DefineOutputGridFileName(QString());
  dialogs_->answer(std::nullopt);
  v.ReadHistogram(ierr);
  EXPECT_EQ(dialogs_->requests.back().file_name, "survey.hst");
}

TEST_F(ViewerHistogramHostTest, TablesFromTheGridOrAShape) {
  GridViewer v;
  load_ramp(v);
  GridViewerState& s = v.state();
  // A range of its own: the grid's values 400 to 1199 over it.
  s.DHDR[13] = 400;
  s.DHDR[14] = 1199;
  v.recompute_histogram_from_grid();
  EXPECT_EQ(s.DHDR[13], 400);
  EXPECT_EQ(s.DHDR[14], 1199);
  EXPECT_EQ(v.histogram_section().cumulative[4095], 4096);
  // An empty range is chosen from the grid.
  s.DHDR[13] = s.DHDR[14] = 0;
  v.recompute_histogram_from_grid();
  EXPECT_LT(s.DHDR[13], s.DHDR[14]);
  EXPECT_GE(s.DHDR[13], 0);
  EXPECT_LE(s.DHDR[14], 1599);

  // A grid the library refuses leaves the histogram shown.
  const auto range = s.DHDR;
  const auto table = v.histogram_section().cumulative;
  v.grid_calls().cumulative_histogram = [](auto&&, auto&&, auto& dhdr, auto&&, auto& counts,
                                           auto& cumulative) {
    dhdr[13] = dhdr[14] = 0;
    counts.assign(4096, 0);
    cumulative.assign(4096, 0);
    return -1;
  };
  v.recompute_histogram_from_grid();
  EXPECT_EQ(s.DHDR, range);
  EXPECT_EQ(v.histogram_section().cumulative, table);

  v.apply_synthetic_histogram(HistogramStyle::Uniform);
  EXPECT_EQ(v.histogram_section().cumulative, rising_table());
  EXPECT_EQ(v.histogram_section().counts, std::vector<int32_t>(4096, 1));
}

}  // namespace
}  // namespace qelgrid::viewer
