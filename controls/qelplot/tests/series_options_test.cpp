// Series options, per-point markers, the pen palette and the host array functions.
#include "engine_test_support.h"
#include "prompt/scripted_prompt.h"
#include "qelplot/chart_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

using namespace qel;
using namespace qel::chart;
using kestrine::prompt::ScriptedPrompt;
using qel::testing::rows_array;

namespace {

class GraphSeriesOptions : public ::testing::Test {
 protected:
  void SetUp() override {
    prompt_ = std::make_shared<ScriptedPrompt>(ScriptedPrompt::Mode::Strict);
    kestrine::prompt::install_prompt(prompt_);
    register_two_groups();
  }
  void TearDown() override {
    EXPECT_TRUE(prompt_->unscripted().empty());
    kestrine::prompt::install_prompt(nullptr);
  }
  // Group 1: series 1..3; group 2: series 4..6; four points.
  void register_two_groups() {
    e_.RegisterData(rows_array({{0, 1, 2, 3, 4},
                                {-2, 1, 1, 1, 1},
                                {-2, 2, 2, 2, 2},
                                {-2, 3, 3, 3, 3},
                                {1, 1, 2, 3, 4},
                                {-2, 4, 4, 4, 4},
                                {-2, 5, 5, 5, 5},
                                {-2, 6, 6, 6, 6}}));
  }
  std::shared_ptr<ScriptedPrompt> prompt_;
  ChartEngine e_;
};

// M(series, point) = 100 * series + point over the given bounds.
HostArray2D<qint32> marker_array(int series, int points) {
  HostArray2D<qint32> m(1, series, 1, points);
  for (int s = 1; s <= series; ++s)
    for (int p = 1; p <= points; ++p) m(s, p) = 100 * s + p;
  return m;
}

TEST_F(GraphSeriesOptions, InvalidIndexesShowTheirMessageAndChangeNothing) {
  struct Case {
    int group, series;
    const char* message;
  };
  const std::vector<Case> cases = {{0, 1, "The group number is invalid"},
                                   {3, 1, "The group number is invalid"},
                                   {2, 4, "The series index is invalid"},
                                   {2, 0, "The series index is invalid"}};
  for (const Case& c : cases) {
    prompt_->clear();
    e_.SetSeriesOptions(c.group, c.series, 255, "L", 3, 0, 5);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
  }
  for (std::size_t s = 1; s <= 6; ++s) {
    EXPECT_TRUE(e_.series_options()[s].legend.isEmpty());
    EXPECT_EQ(e_.series_options()[s].marker, 0);
    EXPECT_TRUE(e_.series_options()[s].selectable);
    EXPECT_EQ(e_.series_options()[s].line_width, 1);
  }
}

TEST_F(GraphSeriesOptions, OmittedArgumentsSetMarkerAndWidthOnly) {
  e_.SetSeriesOptions(2, 2, 255, "second", 4, 0, 3);
  const SeriesOptions& o = e_.series_options()[5];
  EXPECT_EQ(o.colour, 255u);
  EXPECT_EQ(o.legend, "second");
  EXPECT_EQ(o.marker, 4);
  EXPECT_FALSE(o.selectable);
  EXPECT_EQ(o.line_width, 3);
  e_.SetSeriesOptions(2, 2);
  EXPECT_EQ(o.colour, 255u);
  EXPECT_EQ(o.legend, "second");
  EXPECT_EQ(o.marker, 0);
  EXPECT_FALSE(o.selectable);
  EXPECT_EQ(o.line_width, 1);
  e_.SetSeriesOptions(1, 1);
  EXPECT_EQ(e_.series_options()[1].line_width, 1);
  EXPECT_TRUE(e_.series_options()[1].selectable);
}

TEST_F(GraphSeriesOptions, PenPalette) {
  struct Case {
    int index, status;
    quint32 colour;
  };
  const std::vector<Case> cases = {{17, 0, bgr(255, 0, 0)},
                                   {-16, 0, bgr(0, 127, 255)},
                                   {0, 0, bgr(0, 127, 255)},
                                   {7, 0, bgr(51, 255, 178)},
                                   {15, 0, bgr(255, 127, 0)},
                                   {-3, -1, 12345},
                                   {-1, -1, 12345}};
  for (const Case& c : cases) {
    quint32 colour = 12345;
    EXPECT_EQ(ChartEngine::set_pen_colour(c.index, colour), c.status) << c.index;
    EXPECT_EQ(colour, c.colour) << c.index;
  }
}

TEST_F(GraphSeriesOptions, RegisterMarkerRanges) {
  struct Case {
    const char* name;
    int group, series, point;
    int m_series, m_points;
    std::vector<int> series_written;
    std::vector<int> points_written;
  };
  const std::vector<Case> cases = {
      {"whole group 2", 2, 5, -1, 6, 9, {4, 5, 6}, {1, 2, 3, 4}},
      {"one series of group 2", 2, 2, -1, 6, 3, {5}, {1, 2, 3}},
      {"one point", 1, 0, 2, 6, 4, {1, 2, 3}, {2}},
      {"no group: the whole array", -1, -1, -1, 2, 2, {1, 2}, {1, 2}},
  };
  for (const Case& c : cases) {
    ChartEngine& e = e_;
    register_two_groups();  // fresh markers for each case
    SCOPED_TRACE(c.name);
    EXPECT_EQ(e.RegisterMarker(marker_array(c.m_series, c.m_points), c.group, c.series, c.point),
              0);
    EXPECT_EQ(
        e.RegisterMarkerColour(marker_array(c.m_series, c.m_points), c.group, c.series, c.point),
        0);
    for (int s = 1; s <= 6; ++s) {
      for (int p = 1; p <= 4; ++p) {
        const bool written = std::count(c.series_written.begin(), c.series_written.end(), s) &&
                             std::count(c.points_written.begin(), c.points_written.end(), p);
        EXPECT_EQ(e.point_markers()(s, p), written ? 100 * s + p : 0) << s << "," << p;
        EXPECT_EQ(e.point_marker_colours()(s, p), written ? 100 * s + p : -1) << s << "," << p;
      }
    }
  }
}

TEST_F(GraphSeriesOptions, IndexesOutsideTheArraysGiveAnErrorAndWriteNothingThere) {
  // M covers series 1..4 only: group 2 (series 4..6) runs past it at series 5.
  EXPECT_EQ(e_.RegisterMarker(marker_array(4, 4), 2), -1);
  EXPECT_EQ(e_.point_markers()(4, 4), 404);  // copied before the bad index
  EXPECT_EQ(e_.point_markers()(5, 1), 0);
  // A point beyond the registered points is cut to point_count, not written.
  EXPECT_EQ(e_.RegisterMarker(marker_array(6, 4), 1, 1, 9), 0);
  EXPECT_EQ(e_.RegisterMarker(marker_array(6, 4), 7), -1);  // no such group
  HostArray2D<qint32> offset(3, 6, 1, 4, 1);                // M starting at series 3
  EXPECT_EQ(e_.RegisterMarker(offset, 1), -1);

  int ierr = 0;
  EXPECT_EQ(e_.setPointMarker(2, 1, 3, 7), 0);
  EXPECT_EQ(e_.PointMarker(2, 1, 3, &ierr), 7);
  EXPECT_EQ(ierr, 0);
  EXPECT_EQ(e_.point_markers()(4, 3), 7);
  for (auto [g, s, p] : std::vector<std::tuple<int, int, int>>{
           {3, 1, 1}, {0, 1, 1}, {2, 4, 1}, {1, 1, 5}, {1, 1, 0}}) {
    EXPECT_EQ(e_.setPointMarker(g, s, p, 9), -1) << g << s << p;
    EXPECT_EQ(e_.PointMarker(g, s, p, &ierr), 0);
    EXPECT_EQ(ierr, -1);
  }
}

TEST(GraphArrays, BoundsAndRank) {
  HostArray2D<double> never;
  EXPECT_FALSE(ArrayIsInitialized(never));
  EXPECT_EQ(ArrayRank(never), 0);
  EXPECT_EQ(ArrayUBound(never), -1);
  HostArray2D<double> a(0, 5, 2, 9);
  EXPECT_TRUE(ArrayIsInitialized(a));
  EXPECT_EQ(ArrayRank(a), 2);
  const std::vector<std::pair<int, int>> cases = {{0, 5}, {1, 5}, {2, 9}, {3, -1}};
  for (auto [idim, bound] : cases) EXPECT_EQ(ArrayUBound(a, idim), bound) << idim;
  a.erase();
  EXPECT_FALSE(ArrayIsInitialized(a));
  EXPECT_EQ(ArrayUBound(a, 2), -1);
  EXPECT_THROW(a.at(0, 2), std::out_of_range);
}

}  // namespace
