// The EM import dialog without its window: the file list and its pattern, the preview of
// a file with its loop boxes, skip marks and decay, the plan of the reading locations
// with its read-out, the profile-coordinate page, "Done" and the opening command.
#include "em_import_test_support.h"

#include "display/node/node_display_state.h"
#include "import/import_options.h"
#include "import/import_state.h"
#include "import/window/import_window_services.h"

#include <gtest/gtest.h>

namespace orvex::mainwin::testing {
namespace {

using Colour = EmPlanPoint::Colour;

// Counts the decay drawings (ClearAll and RefreshGraph) and keeps the y cut-off.
class EmPreviewGraph final : public display::GraphApi {
 public:
  int32_t clears = 0, refreshes = 0;
  double y_cutoff = 0;
  std::vector<double> ys;
  void ClearAll() override { ++clears; }
  void RegisterData(const display::GraphTable& t) override {
    ys.clear();
    for (int32_t r = 1; r < t.rows(); ++r) ys.push_back(t.at(1, r));
  }
  void RegisterMarker(const display::GraphCodes&) override {}
  void RegisterMarkerColour(const display::GraphCodes&) override {}
  void SetSeriesOptions(int32_t, int32_t, int32_t, const std::string&, int32_t, int32_t,
                        int32_t) override {}
  void DrawLine(double, double, double, double, int32_t, int32_t) override {}
  void DrawRectangle(double, double, double, double, int32_t, int32_t, int32_t) override {}
  void DisplayChart() override {}
  void set_axis(display::GraphAxis a, double v) override {
    if (a == display::GraphAxis::YCutoff) y_cutoff = v;
  }
  double axis(display::GraphAxis) const override { return 0; }
  void set_chart_type(int32_t) override {}
  void set_data_null(double) override {}
  void set_axis_types(int32_t, int32_t) override {}
  void set_enabled(bool) override {}
  void set_display_axes(bool) override {}
  void set_plot_points(bool) override {}
  void RefreshGraph(int32_t) override { ++refreshes; }
  void DrawGraphics() override {}
  void select_point(int32_t, int32_t, int32_t) override {}
  int32_t width_twips() const override { return 100; }
  int32_t height_twips() const override { return 100; }
};

const char* const kPlanColumns = "STATION EAST NORTH RL FLAGS CH1 CH2 CH3";

class EmImportDialogTest : public EmImportTest {
 protected:
  void SetUp() override {
    EmImportTest::SetUp();
    dialog_.decay_graph = &graph_;
  }
  EmPreviewGraph graph_;
};

TEST_F(EmImportDialogTest, FilePatternFromTheExtensionText) {
  for (const char* name : {"a.prc", "b.PRC", "c.prc2", "d.txt", "e.chn"}) write_prc(name, "x");
  struct Case {
    const char* text;
    const char* pattern;
    std::vector<std::string> files;
  } cases[] = {
      {"PRC*", "*.PRC*", {"a.prc", "b.PRC", "c.prc2"}},
      {"*.txt", "*.txt", {"d.txt"}},
      {"chn", "*.chn", {"e.chn"}},
  };
  dialog_.set_folder(path("prc"));
  for (const Case& c : cases) {
    dialog_.set_extension(c.text);
    EXPECT_EQ(dialog_.file_pattern, c.pattern);
    EXPECT_EQ(dialog_.files, c.files) << c.text;
  }
}

TEST_F(EmImportDialogTest, PreviewShowsTheFileAndItsFirstReading) {
  write_prc(
      "a.prc",
      em_file("LSIDE:150 DELAY:0.25 F:COMPOSITE", "STATION EAST NORTH FLAGS FREQ CH1 CH2 CH3",
              {"10 500 700 0000 12.5 1 2 3", "20 510 700 0001 25 4 5 6", "30 520 700 2 25 7 8 9"}));
  dialog_.linear_text = "abc";
  dialog_.set_folder(path("prc"));
  dialog_.choose_file(0);
  const import::TemImportState& s = import::tem_import_state();
  EXPECT_EQ(s.tem_file_path, path("prc/a.prc"));
  EXPECT_EQ(dialog_.file_text.rfind("Gilvane processing file\r\nLSIDE:150", 0), 0u);
  EXPECT_TRUE(dialog_.import_buttons_enabled);
  EXPECT_TRUE(dialog_.slider_visible);
  EXPECT_EQ(dialog_.slider_max, 3);
  EXPECT_EQ(dialog_.slider_value, 1);
  // Flags ending "1" are skipped; other endings are used.
  std::vector<int32_t> flags;
  for (const import::TemReading& r : s.tem_readings) flags.push_back(r.use_flag);
  EXPECT_EQ(flags, (std::vector<int32_t>{1, 0, 1}));
  EXPECT_FALSE(dialog_.skip_this_reading);
  EXPECT_EQ(dialog_.loop.side_x, "150.00");
  EXPECT_EQ(dialog_.loop.side_y, "150.00");
  EXPECT_EQ(dialog_.loop.delay, "0.250");
  EXPECT_EQ(dialog_.loop.frequency, "25");  // the last reading's base frequency
  // The non-numeric cut-off went back to 1 before the decay was drawn.
  EXPECT_EQ(dialog_.linear_text, "1");
  EXPECT_EQ(graph_.y_cutoff, 1);
  EXPECT_EQ(graph_.ys, (std::vector<double>{1, 2, 3}));

  dialog_.slider_changed(2);
  EXPECT_TRUE(dialog_.skip_this_reading);
  EXPECT_EQ(graph_.ys, (std::vector<double>{4, 5, 6}));
  const int32_t refreshes = graph_.refreshes;
  dialog_.slider_changed(4);  // beyond the readings: nothing
  EXPECT_EQ(graph_.refreshes, refreshes);

  // Marking a reading to use; unchecking an already used one changes nothing.
  dialog_.skip_reading_clicked(false);
  EXPECT_EQ(s.tem_readings[1].use_flag, 1);
  dialog_.plan.clear();
  dialog_.skip_reading_clicked(false);
  EXPECT_TRUE(dialog_.plan.empty()) << "no redraw";
  dialog_.skip_reading_clicked(true);
  EXPECT_EQ(s.tem_readings[1].use_flag, 0);
  EXPECT_FALSE(dialog_.plan.empty());
}

TEST_F(EmImportDialogTest, AFileWithoutReadingsLeavesTheButtonsOff) {
  write_prc("a.prc", em_file("LINE:1", "STATION EAST", {"1 2"}));
  dialog_.set_folder(path("prc"));
  dialog_.choose_file(0);
  EXPECT_FALSE(dialog_.import_buttons_enabled);
  EXPECT_FALSE(dialog_.file_text.empty());
  EXPECT_TRUE(dialog_.plan.empty());
  EXPECT_EQ(graph_.refreshes, 0);
}

TEST_F(EmImportDialogTest, PlanRangeAndPoints) {
  dialog_.picture_width = 400;
  dialog_.picture_height = 300;
  write_prc("one.prc", em_file("LINE:1", kPlanColumns, {"1 500 700 7 0000 1 2 3"}));
  preview("one.prc");
  const EmLocationRange& r = dialog_.range;
  EXPECT_DOUBLE_EQ(r.min_easting, 497.5);
  EXPECT_DOUBLE_EQ(r.max_easting, 502.5);
  EXPECT_DOUBLE_EQ(r.min_northing, 697.5);
  EXPECT_DOUBLE_EQ(r.max_northing, 702.5);
  EXPECT_DOUBLE_EQ(r.mean_topography, 7);
  EXPECT_FALSE(dialog_.slider_visible);
  ASSERT_EQ(dialog_.plan.size(), 2u);
  EXPECT_EQ(dialog_.plan[0].colour, Colour::green);
  EXPECT_EQ(dialog_.plan[1].colour, Colour::blue);
  EXPECT_EQ(dialog_.plan[1].width, 5);
  EXPECT_NEAR(dialog_.plan[1].x, 200, 1e-9);
  EXPECT_NEAR(dialog_.plan[1].y, 150, 1e-9);

  // The mouse read-out inverts the plan's placement.
  dialog_.mouse_moved(200, 40);
  EXPECT_EQ(dialog_.status_panels, (std::array<std::string, 3>{"Location", "500.0", "702.5"}));

  // All skipped with "Do not import skipped readings": 0 +- 2.5 and the mean alone.
  write_prc("skipped.prc",
            em_file("LINE:1", kPlanColumns, {"1 500 700 7 0001 1 2 3", "2 600 800 7 0001 1 2 3"}));
  preview("skipped.prc");
  dialog_.skip_flagged_clicked(true);
  EXPECT_DOUBLE_EQ(dialog_.range.min_easting, -2.5);
  EXPECT_DOUBLE_EQ(dialog_.range.max_northing, 2.5);
  ASSERT_EQ(dialog_.plan.size(), 1u);
  EXPECT_EQ(dialog_.plan[0].colour, Colour::green);
}

TEST_F(EmImportDialogTest, PlanColoursFollowTheSliderAndTheSkipMarks) {
  write_prc("a.prc", em_file("LINE:1", kPlanColumns,
                             {"1 500 700 7 0000 1 2 3", "2 600 800 7 0001 1 2 3",
                              "3 700 900 7 0000 1 2 3"}));
  preview("a.prc");
  struct Case {
    int32_t slider;
    bool skip_flagged;
    std::vector<std::pair<Colour, int32_t>> points;  // after the mean
  } cases[] = {
      {1, false, {{Colour::blue, 5}, {Colour::red, 2}, {Colour::black, 2}}},
      {2, false, {{Colour::black, 2}, {Colour::red, 5}, {Colour::black, 2}}},
      {2, true, {{Colour::black, 2}, {Colour::black, 2}}},
  };
  for (const Case& c : cases) {
    dialog_.skip_flagged_clicked(c.skip_flagged);
    dialog_.slider_changed(c.slider);
    ASSERT_EQ(dialog_.plan.size(), c.points.size() + 1);
    EXPECT_EQ(dialog_.plan[0].colour, Colour::green);
    for (std::size_t i = 0; i < c.points.size(); ++i) {
      EXPECT_EQ(dialog_.plan[i + 1].colour, c.points[i].first) << c.slider << " " << i;
      EXPECT_EQ(dialog_.plan[i + 1].width, c.points[i].second) << c.slider << " " << i;
    }
  }
}

TEST_F(EmImportDialogTest, ProfileCoordinateChoicesAreRememberedOnce) {
  write_prc("a.prc", em_file("LINE:1", "POS X Y CH1 CH2 CH3", {"1 500 700 1 2 3"}));
  preview("a.prc");
  dialog_.define_coordinates();
  EXPECT_TRUE(dialog_.profile_page_visible);
  ASSERT_GE(dialog_.profile_columns.size(), 3u);
  EXPECT_EQ(dialog_.profile_columns[0], "POS");
  // "Along Line Coordinate" is box 1, "Easting/Longitude" box 2.
  dialog_.profile_choice[1] = 0;
  dialog_.profile_choice[2] = 1;
  dialog_.coordinates_done();
  const import::TemImportState& s = import::tem_import_state();
  EXPECT_EQ(s.remembered_columns[static_cast<std::size_t>(import::TemRole::station)], 1);
  EXPECT_EQ(s.remembered_columns[static_cast<std::size_t>(import::TemRole::easting)], 2);
  // Read again, the file's readings take the chosen columns.
  preview("a.prc");
  EXPECT_EQ(s.tem_readings[0].station, 1);
  EXPECT_EQ(s.tem_readings[0].easting, 500);

  dialog_.clear_coordinates();
  EXPECT_EQ(s.remembered_columns[static_cast<std::size_t>(import::TemRole::station)], 0);
  EXPECT_FALSE(dialog_.profile_page_visible);
}

TEST_F(EmImportDialogTest, LoadShowsTheLastLoopAndGeographicSetting) {
  import::TemImportState& s = import::tem_import_state();
  s.tem_header.loop_side_x = 100;
  s.tem_header.delay = 0.5f;
  s.tem_header.frequency_text = "25";
  s.tem_loop_turns = 3;
  s.tem_geographic_coords = 1;
  s.tem_components = {"Z"};
  EmImportDialog d;
  d.imported_total = 5;
  d.load();
  EXPECT_TRUE(d.projection_page_visible);
  EXPECT_EQ(d.loop.side_x, "100.00");
  EXPECT_EQ(d.loop.delay, "0.500");
  EXPECT_EQ(d.loop.frequency, "25.00");
  EXPECT_EQ(d.loop.turns, "3");
  EXPECT_TRUE(d.geographic);
  EXPECT_EQ(d.imported_total, 0);
  EXPECT_TRUE(s.tem_components.empty());
  d.apply_projection();
  EXPECT_FALSE(d.projection_page_visible);
}

TEST_F(EmImportDialogTest, DoneClearsNothingImportedOnlyAfterAnImport) {
  std::vector<std::string> captions;
  import::import_window_services().set_main_caption = [&](const std::string& c) {
    captions.push_back(c);
};
struct Case {
  int32_t imported;
  int16_t nothing_stored;
} cases[] = {{0, -1}, {3, 0}};
for (const Case& c : cases) {
  import::import_options().import_nothing_stored = -1;
  EmImportDialog d;
  d.imported_total = c.imported;
  d.done();
  EXPECT_TRUE(d.closed);
  EXPECT_EQ(import::import_options().import_nothing_stored, c.nothing_stored);
}
const std::string caption = "IP DATABASE " + std::filesystem::path(file_).filename().string();
EXPECT_EQ(captions, (std::vector<std::string>{caption, caption}));
}  // namespace

TEST_F(EmImportDialogTest, TheMenuCommandRefreshesOnlyAfterAnImport) {
  int32_t refreshes = 0;
  display::node_display_state().services.update_plot_points = [&] { ++refreshes; };
  write_prc("a.prc", em_file("LINE:1", "STATION CH1 CH2 CH3", {"1 1 2 3"}));
  struct Case {
    const char* what;
    bool import;
    bool press_done;
    int32_t refreshes;
  } cases[] = {
      {"closed with the close box after an import", true, false, 0},
      {"done without an import", false, true, 0},
      {"done after an import", true, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    refreshes = 0;
    em_import_services().show_dialog = [&](EmImportDialog& d) {
      EXPECT_EQ(import::import_state().import_file_type, -1);
      EXPECT_EQ(import::import_options().import_nothing_stored, -1);
      if (c.import) {
        d.set_folder(path("prc"));
        d.choose_file(0);
        d.loop = {"1", "1", "0", "0", "1", "1", "0"};
        d.line_direction = 0;
        d.import_files(EmImportDialog::kImportFile);
      }
      if (c.press_done) d.done();
    };
    menu_import_gilvane();
    EXPECT_EQ(refreshes, c.refreshes);
  }
}

TEST_F(EmImportDialogTest, AnErrorInTheOpeningCommandIsShown) {
  em_import_services().show_dialog = [](EmImportDialog&) { throw std::runtime_error("no window"); };
  menu_import_gilvane();
  EXPECT_EQ(texts().back(), "An error occurred while loading the EM import form: no window");
  // No dialog installed is the same failure, not an import that stored nothing.
  em_import_services().show_dialog = nullptr;
  menu_import_gilvane();
  EXPECT_EQ(texts().back(),
            "An error occurred while loading the EM import form: The EM import dialog is not "
            "installed");
}

}  // namespace orvex::mainwin::testing
}  // namespace orvex::mainwin::testing
