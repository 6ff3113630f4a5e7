// The viewer's panels: the rules of the details panel's entries and of the panels' layout,
// the details panel's opening and Done, the histogram panel's buttons and the
// colour-table strip, each on a real viewer with the numerical library.
#include "qelgrid/viewer/grid_viewer.h"

#include "epsg_tables_builder.h"
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/viewer/display/picture_box.h"
#include "qelgrid/viewer/histogram/viewer_histogram_file.h"
#include "qelgrid/viewer/panels/panel_layout.h"
#include "qelgrid/viewer/panels/viewer_panel_rules.h"
#include "qelgrid/viewer/viewer_wide_settings.h"
#include "viewer_library_fixture.h"

#include "base/pattern_format.h"
#include "desktop/desktop.h"
#include "qelplot/grapher.h"

#include <QAction>
#include <QColor>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

TEST(ViewerPanelRules, SunAnglesFromEntriesAndSpins) {
  const std::vector<std::pair<double, float>> inclinations{{100, 9}, {-5, 85}, {90.5, 90},
                                                           {90, 90}, {0, 0},   {45.5, 46}};
  for (const auto& [entry, stored] : inclinations)
    EXPECT_EQ(sun_inclination_from_entry(entry), stored) << entry;
  const std::vector<std::pair<double, float>> azimuths{
      {-30, 330}, {720, 0}, {359.4, 359}, {359.5, 0}, {1e12, 280}};
  for (const auto& [entry, stored] : azimuths)
    EXPECT_EQ(sun_azimuth_from_entry(entry), stored) << entry;

  EXPECT_EQ(sun_azimuth_spin(0, -1), 359);
  EXPECT_EQ(sun_azimuth_spin(359, 1), 0);
  EXPECT_EQ(sun_azimuth_spin(90.4f, -1), 89);
  EXPECT_EQ(sun_inclination_spin(90, 1), 90);
  EXPECT_EQ(sun_inclination_spin(1, -1), 0);
  EXPECT_EQ(sun_inclination_spin(0.3f, -1), 89);
  EXPECT_FALSE(sun_inclination_spin(0, 1));
  EXPECT_FALSE(sun_inclination_spin(0, -1));
}

TEST(ViewerPanelRules, ReadIncrementsAndTheMaxCellsTheyLeave) {
  struct Case {
    double v;
    int32_t current, nx, ny;
    bool accepted;
  };
  for (const Case& c :
       {Case{2, 1, 600, 600, true}, Case{18, 1, 600, 600, true}, Case{19, 1, 600, 600, false},
        Case{0, 1, 600, 600, false}, Case{0.5, 1, 600, 600, false}, Case{4, 2, 100, 64, true},
        Case{5, 2, 100, 64, false}, Case{1, 4, 8, 8, true}})
    EXPECT_EQ(read_increment_accepted(c.v, c.current, c.nx, c.ny), c.accepted)
        << c.v << " at " << c.current << " on " << c.nx << " x " << c.ny;
  EXPECT_EQ(max_cells_after_reload(1000, 800), 895);
  EXPECT_EQ(max_cells_after_reload(300, 300), 301);
  EXPECT_FALSE(max_cells_after_reload(200, 200));
  EXPECT_FALSE(max_cells_after_reload(255, 255));
}

TEST(ViewerPanelRules, DetailsAndHistogramLayouts) {
  EXPECT_EQ(centred_details_form(9000, 7000, 6000, 5000), (TwipRect{1500, 1000, 6000, 5000}));
  EXPECT_EQ(centred_details_form(9000, 4000, 6000, 5000), (TwipRect{1500, 0, 6000, 5000}));
  EXPECT_EQ(centred_details_form(5000, 7000, 6000, 5000), (TwipRect{0, 0, 6000, 5000}));

  const HistogramPanelLayout small = histogram_panel_layout(4000, 8000, 300, 1200, 900);
  EXPECT_EQ(small.frame, (TwipRect{0, 0, 1200, 900}));
  EXPECT_FALSE(small.graph);
  EXPECT_FALSE(small.controls_top);
  EXPECT_FALSE(histogram_panel_layout(8000, 3500, 300, 1, 1).graph);
  const HistogramPanelLayout big = histogram_panel_layout(6000, 4000, 300, 1, 1);
  EXPECT_EQ(big.frame, (TwipRect{0, 0, 6000, 3670}));
  EXPECT_EQ(big.graph, (TwipRect{144, 180, 5640, 2190}));
  EXPECT_EQ(big.controls_top, 2370);
}

// A real viewer with the library's calls counted and the file dialogs scripted.
class ViewerPanelsTest : public qelgrid::testing::ViewerDialogsTest {
 protected:
  // A grid of n x n unit cells, loaded, its calls counted.
  void load_square(GridViewer& v, int n) {
    qelgrid::testing::record_grid_calls(v, calls_);
    load_ascii_grid(v, "square" + std::to_string(n) + ".asc", n, n,
                    [](int r, int c) { return (r + c) % 97; });
  }
  static QLineEdit* box(GridViewer& v, const char* name) { return child<QLineEdit>(v, name); }
  static QFrame* frame(GridViewer& v, const char* name) { return child<QFrame>(v, name); }
};

TEST_F(ViewerPanelsTest, TheDetailsBoxesShowTheStoredDatumAndProjectionFromTheStart) {
  {
    GridViewer fresh;
    EXPECT_EQ(box(fresh, "Text_datum")->text(), "WGS84");
    EXPECT_EQ(box(fresh, "Text_projection")->text(), "SUTM54");
    EXPECT_EQ(fresh.save_grid_services().datum_text(), "WGS84");
    viewer_wide_settings().ermapper_datum = "GDA94";
    viewer_wide_settings().ermapper_projection = "MGA55";
    viewer_wide_settings().current_epsg_code = 28355;
  }  // saved when the viewer ends
  reset_viewer_wide_settings();
  GridViewer v;
  EXPECT_EQ(box(v, "Text_datum")->text(), "GDA94");
  EXPECT_EQ(box(v, "Text_projection")->text(), "MGA55");
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "28355");
  // The exports take the boxes.
  box(v, "Text_projection")->setText("MGA54");
  EXPECT_EQ(v.save_grid_services().projection_text(), "MGA54");
  v.save_grid_services().show_epsg_code("32754");
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "32754");
}

TEST_F(ViewerPanelsTest, OpeningTheDetailsPanelFillsItAndReadsTheDefinitions) {
  GridViewer v;
  v.resize(700, 560);
  load_square(v, 100);
  QFrame* details = frame(v, "Frame_details");
  v.show();
  // With no definitions file anywhere the panel opens all the same.
  v.menu_display_image_details_Click();
  EXPECT_TRUE(details->isVisible());
  EXPECT_EQ(projections::epsg_definitions().projected_crss.count, 0);
  EXPECT_EQ(box(v, "Text_datum")->text(), "WGS84");
  EXPECT_EQ(box(v, "Text_projection")->text(), "SUTM54");
  EXPECT_EQ(viewer_wide_settings().ermapper_projection, "SUTM54");
  EXPECT_EQ(box(v, "Text_sun_azimuth")->text(), "90");
  EXPECT_EQ(box(v, "Text_sun_inclin")->text(), "45");
  EXPECT_EQ(box(v, "Text_sun_contrast")->text(), "1");
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "0");
  EXPECT_EQ(box(v, "Text_num_x")->text().toStdString(), v.display_section().details.num_x);
  EXPECT_EQ(box(v, "Text_grid_read_increment")->text(), "1");
  EXPECT_EQ(details->geometry(), v.rect());
  // The inner frame centred where it fits.
  const QFrame* inner = frame(v, "Frame_details_resize");
  if (inner->width() < v.width()) {
    EXPECT_NEAR(inner->x(), (v.width() - inner->width()) / 2, 1);
  }
  // The menu item closes it again.
  v.menu_display_image_details_Click();
  EXPECT_FALSE(details->isVisible());

  // A definitions file in the user's data folder is read when the panel opens.
  const fs::path user = projections::projection_user_data_folder();
  fs::create_directories(user);
  std::ofstream(user / std::string(projections::kEpsgDefinitionsFileName), std::ios::binary)
      << projections::epsg_definitions_bytes(qelgrid::testing::sample_epsg_tables());
  viewer_wide_settings().ermapper_datum = "GDA94";
  viewer_wide_settings().current_epsg_code = 28354;
  v.menu_display_image_details_Click();
  EXPECT_EQ(projections::epsg_definitions().projected_crss.count, 3);
  EXPECT_EQ(box(v, "Text_datum")->text(), "GDA94");
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "28354");
}

TEST_F(ViewerPanelsTest, DetailsDoneChecksEveryEntryBeforeApplyingAny) {
  GridViewer v;
  v.menu_display_image_details_Click();
  struct Case {
    const char* inclination;
    const char* azimuth;
    const char* contrast;
    const char* message;  // "" when applied
    float stored_inclination, stored_azimuth;
    const char* contrast_box;
  };
  const std::vector<Case> cases{
      {"100", "-30", "2", "", 9, 330, "2"},
      {"-5", "720", "1.5", "", 85, 0, "1.5"},
      {"90.5", "90", "1", "", 90, 90, "1"},
      {"x", "y", "z", "Sun inclination must be a numeric value", 90, 90, "z"},
      {"45", "y", "z", "Sun azimuth must be a numeric value", 90, 90, "z"},
      {"45", "90", "z", "Sun contrast must be a numeric value", 90, 90, "1"},
      {"45", "90", "0", "Sun contrast must be positive", 90, 90, "1"},
      {"45", "90", "-1", "Sun contrast must be positive", 90, 90, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.inclination) + " " + c.azimuth + " " + c.contrast);
    prompt_->clear();
    if (!frame(v, "Frame_details")->isVisibleTo(&v)) v.menu_display_image_details_Click();
    box(v, "Text_sun_inclin")->setText(c.inclination);
    box(v, "Text_sun_azimuth")->setText(c.azimuth);
    box(v, "Text_sun_contrast")->setText(c.contrast);
    v.Command_done_details_Click();
    EXPECT_EQ(v.display_section().sun_inclination, c.stored_inclination);
    EXPECT_EQ(v.display_section().sun_azimuth, c.stored_azimuth);
    EXPECT_EQ(box(v, "Text_sun_contrast")->text(), c.contrast_box);
    if (*c.message) {
      EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
      EXPECT_TRUE(frame(v, "Frame_details")->isVisibleTo(&v)) << "the panel stays open";
    } else {
      EXPECT_TRUE(prompt_->texts().empty());
      EXPECT_FALSE(frame(v, "Frame_details")->isVisibleTo(&v));
    }
  }
  // A failed check puts the current value back.
  v.menu_display_image_details_Click();
  box(v, "Text_sun_inclin")->setText("steep");
  v.Command_done_details_Click();
  EXPECT_EQ(box(v, "Text_sun_inclin")->text(), "90");
  EXPECT_EQ(v.display_section().sun_contrast, 1.0f);
}

TEST_F(ViewerPanelsTest, DetailsDoneDrawsAgainOnlyForChangedShading) {
  GridViewer v;
  load_square(v, 100);
  struct Case {
    bool shading;
    bool picture;
    const char* inclination;
    int renders;
  };
  for (const Case& c : {Case{true, false, "30", 1}, Case{true, false, "30", 0},
                        Case{false, false, "20", 0}, Case{true, true, "10", 0}}) {
    v.setSunIlluminated(c.shading);
    v.state().is_picture = c.picture;
    v.menu_display_image_details_Click();
    const int before = renders();
    box(v, "Text_sun_inclin")->setText(c.inclination);
    v.Command_done_details_Click();
    EXPECT_EQ(renders() - before, c.renders) << c.shading << c.picture << " " << c.inclination;
  }
  EXPECT_EQ(calls_.count("GRIDSUN_TO_BMP"), 1);
  EXPECT_EQ(v.display_section().sun_inclination, 10);
}

TEST_F(ViewerPanelsTest, DetailsDoneReadsTheGridAgainAtANewIncrement) {
  GridViewer v;
  load_square(v, 600);
  keep_notices(v);
  const int reads = calls_.count("GRDRDGD");
  // Put back without a word: too few cells left, 0, letters; the same value is no change.
  for (const char* text : {"19", "0", "many", "1"}) {
    v.menu_display_image_details_Click();
    box(v, "Text_grid_read_increment")->setText(text);
    v.Command_done_details_Click();
    EXPECT_EQ(box(v, "Text_grid_read_increment")->text(), "1") << text;
    EXPECT_EQ(v.state().read_increment, 1) << text;
    EXPECT_FALSE(frame(v, "Frame_details")->isVisibleTo(&v)) << text;
  }
  EXPECT_EQ(calls_.count("GRDRDGD"), reads);
  EXPECT_TRUE(prompt_->texts().empty());

  // 2 reads 300 x 300 cells: MaxCells becomes 301, told to the host, with no second read.
  v.menu_display_image_details_Click();
  box(v, "Text_grid_read_increment")->setText("2");
  v.Command_done_details_Click();
  EXPECT_EQ(v.state().read_increment, 2);
  EXPECT_EQ(v.state().IHDR[7], 300);
  EXPECT_EQ(calls_.count("GRDRDGD"), reads + 1);
  EXPECT_EQ(v.MaxCells(), 301);
  EXPECT_EQ(notices_, std::vector<QString>{QStringLiteral("MaxCells")});

  // 3 reads 200 x 200 cells: MaxCells stays.
  v.menu_display_image_details_Click();
  box(v, "Text_grid_read_increment")->setText("3");
  v.Command_done_details_Click();
  EXPECT_EQ(v.state().read_increment, 3);
  EXPECT_EQ(v.MaxCells(), 301);
  EXPECT_EQ(calls_.count("GRDRDGD"), reads + 2);
}

TEST_F(ViewerPanelsTest, ProjectionButtonsOpenTheirDialogs) {
  GridViewer v;
  int epsg_shown = 0, mapinfo_shown = 0;
  int16_t answer = -1;
  v.panel_dialogs().epsg_codes = [&] {
    ++epsg_shown;
    viewer_wide_settings().current_epsg_code = 32755;
    return answer;
  };
  v.panel_dialogs().mapinfo_projection = [&] { return ++mapinfo_shown, int16_t{0}; };
  v.Command_select_EPSG_code_Click();
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "0") << "cancelled";
  answer = 0;
  v.Command_select_EPSG_code_Click();
  EXPECT_EQ(box(v, "Text_EPSG_code")->text(), "32755");
  v.Command_define_mapinfo_Click();
  EXPECT_EQ(epsg_shown, 2);
  EXPECT_EQ(mapinfo_shown, 1);
}

TEST_F(ViewerPanelsTest, TheSunSpinsStepTheBoxes) {
  GridViewer v;
  const DetailsPanel& p = v.panels().details;
  v.display_section().sun_azimuth = 0;
  p.Spin_sun_azimuth->down()->click();
  EXPECT_EQ(v.display_section().sun_azimuth, 359);
  EXPECT_EQ(p.Text_sun_azimuth->text(), "359");
  p.Spin_sun_azimuth->up()->click();
  EXPECT_EQ(p.Text_sun_azimuth->text(), "0");
  v.display_section().sun_inclination = 1;
  p.Spin_sun_illumination->down()->click();
  EXPECT_EQ(v.display_section().sun_inclination, 0);
  p.Text_sun_inclin->setText("kept");
  p.Spin_sun_illumination->up()->click();
  EXPECT_EQ(v.display_section().sun_inclination, 0);
  EXPECT_EQ(p.Text_sun_inclin->text(), "kept");
}

TEST_F(ViewerPanelsTest, TheHistogramPanelChangesThePictureOnlyThroughDone) {
  GridViewer v;
  load_square(v, 100);
  GridViewerState& s = v.state();
  const HistogramPanel& h = v.panels().histogram;
  v.open_histogram_panel();
  EXPECT_FALSE(v.findChild<QToolBar*>(QStringLiteral("Toolbar_Fennick"))->isVisibleTo(&v));
  EXPECT_TRUE(frame(v, "Frame_histogram")->isVisibleTo(&v));
  EXPECT_EQ(h.Combo_histogram_distribution->currentIndex(), -1);
  EXPECT_EQ(h.Text_grid_minimum->text().toStdString(),
            kestrine::base::format_pattern(s.DHDR[13], "0.0"));

  // Refused ranges change nothing; the minimum is looked at first.
  const auto range = s.DHDR;
  const auto table = v.histogram_section().cumulative;
  struct Case {
    const char* minimum;
    const char* maximum;
    const char* message;
  };
  for (const Case& c :
       {Case{"low", "high", "The minimum value is not valid"},
        Case{"0", "high", "The maximum value is not valid"},
        Case{"5", "5", "The maximum value must be greater than the minimum value"},
        Case{"9", "5", "The maximum value must be greater than the minimum value"}}) {
    prompt_->clear();
    h.Text_grid_minimum->setText(c.minimum);
    h.Text_grid_maximum->setText(c.maximum);
    h.Command_update_histogram[1]->click();
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message});
    EXPECT_EQ(s.DHDR, range);
    EXPECT_EQ(v.histogram_section().cumulative, table);
    EXPECT_FALSE(v.histogram_section().changed);
  }
  // Done without a change draws nothing.
  int before = renders();
  h.Command_done_histogram->click();
  EXPECT_EQ(renders(), before);
  EXPECT_TRUE(v.findChild<QToolBar*>(QStringLiteral("Toolbar_Fennick"))->isVisibleTo(&v));
  EXPECT_FALSE(frame(v, "Frame_histogram")->isVisibleTo(&v));

  // Uniform over 0 to 100: the identity table, drawn on Done.
  v.open_histogram_panel();
  h.Combo_histogram_distribution->setCurrentIndex(2);
  h.Text_grid_minimum->setText("0");
  h.Text_grid_maximum->setText("100");
  const int reads = calls_.count("GRDCUMHST");
  h.Command_update_histogram[1]->click();
  std::vector<int32_t> identity(4096);
  std::iota(identity.begin(), identity.end(), 1);
  EXPECT_EQ(v.histogram_section().cumulative, identity);
  EXPECT_EQ(s.DHDR[13], 0);
  EXPECT_EQ(s.DHDR[14], 100);
  EXPECT_EQ(calls_.count("GRDCUMHST"), reads) << "a shape reads no grid";
  EXPECT_FLOAT_EQ(v.histogram_section().bin_width, static_cast<float>(100 / 4095.01));
  EXPECT_TRUE(v.histogram_section().changed);
  EXPECT_EQ(renders(), before);
  h.Command_done_histogram->click();
  EXPECT_EQ(renders(), before + 1);
  EXPECT_EQ(calls_.render_input.low, 0.0f);
  EXPECT_EQ(calls_.render_input.high, 100.0f);
  EXPECT_FALSE(v.histogram_section().changed);

  // From Grid over a range of its own, then Reset: always "From Grid", the range the grid's.
  v.open_histogram_panel();
  h.Combo_histogram_distribution->setCurrentIndex(0);
  h.Text_grid_minimum->setText("10");
  h.Text_grid_maximum->setText("50");
  h.Command_update_histogram[1]->click();
  EXPECT_EQ(calls_.count("GRDCUMHST"), reads + 1);
  EXPECT_EQ(s.DHDR[13], 10);
  EXPECT_EQ(s.DHDR[14], 50);
  h.Combo_histogram_distribution->setCurrentIndex(3);
  h.Command_update_histogram[0]->click();
  EXPECT_EQ(h.Combo_histogram_distribution->currentText(), "From Grid");
  EXPECT_EQ(calls_.count("GRDCUMHST"), reads + 2);
  EXPECT_LT(s.DHDR[13], s.DHDR[14]);
  EXPECT_EQ(h.Text_grid_minimum->text().toStdString(),
            kestrine::base::format_pattern(s.DHDR[13], "0.0"));
  EXPECT_TRUE(v.histogram_section().changed);

  // Read: a file picked changes the histogram; the picture waits for Done.
  const fs::path file = home() / "picked.hst";
  int32_t status = -1;
  write_viewer_histogram_file(file.string(), ViewerHistogram{-3, 3, identity}, status);
  ASSERT_EQ(status, 0);
  v.histogram_section().changed = false;
  dialogs_->answer(file.string());
  before = renders();
  h.Command_read_histogram[0]->click();
  EXPECT_TRUE(v.histogram_section().changed);
  EXPECT_EQ(s.DHDR[13], -3);
  EXPECT_FLOAT_EQ(v.histogram_section().bin_width, static_cast<float>(6 / 4095.01));
  EXPECT_EQ(h.Text_grid_maximum->text(), "3.0");
  EXPECT_EQ(renders(), before);
  h.Command_done_histogram->click();
  EXPECT_EQ(renders(), before + 1);
}

TEST_F(ViewerPanelsTest, TheHistogramPanelIsLaidOutOnlyInALargeControl) {
  GridViewer v;
  const double dpi = kestrine::desktop::current_screen().info().dpi_x;
  const auto px = [dpi](int twips) { return kestrine::desktop::twips_to_pixels(twips, dpi); };
  QFrame* panel = frame(v, "Frame_histogram");
  qel::Grapher* graph = v.histogram_graph();

  v.resize(px(4000), px(6000));
  const QSize before = panel->size();
  v.open_histogram_panel();
  EXPECT_FALSE(graph->isVisibleTo(&v));
  EXPECT_EQ(panel->size(), before);
  EXPECT_EQ(panel->pos(), QPoint(0, 0));
  v.Command_done_histogram_Click();

  v.resize(px(9000), px(6000));
  v.open_histogram_panel();
  EXPECT_TRUE(graph->isVisibleTo(&v));
  EXPECT_EQ(panel->width(), v.width());
  EXPECT_NEAR(graph->height(), panel->height() - px(1480), 1);
  EXPECT_NEAR(graph->width(), panel->width() - px(360), 1);
  EXPECT_NEAR(graph->x(), px(144), 1);
  EXPECT_NEAR(graph->y(), px(180), 1);
  EXPECT_NEAR(frame(v, "Frame_histo_left")->y(), graph->height() + px(180), 1);
}

TEST_F(ViewerPanelsTest, TheStripPicksAndClearsTheUserTable) {
  GridViewer v;
  keep_notices(v);
  const ColourTableStrip& strip = v.panels().strip;
  QFrame* frame_strip = frame(v, "Frame_colour_table");

  // Clear with no grid: Rainbow, nothing drawn, the strip stays.
  v.setColourMap(UserDefined);
  notices_.clear();
  v.mnuColourMap_Click(4);
  EXPECT_TRUE(frame_strip->isVisibleTo(&v));
  strip.Command_clear_colour_table->click();
  EXPECT_EQ(v.ColourMap(), Rainbow);
  EXPECT_TRUE(notices_.empty());
  EXPECT_TRUE(frame_strip->isVisibleTo(&v));
  EXPECT_EQ(strip.Picture_texture_colour_bar->toolTip(), "Colour table: ");
  EXPECT_TRUE(v.popup_menu().mnuColourMap[1]->isChecked());

  load_square(v, 100);
  const fs::path table = home() / "tables" / "warm.tbl";
  fs::create_directories(table.parent_path());
  std::ofstream(table) << "{ red green blue }\n255 0 0\n255 255 0\n";
  const int before = renders();

  // Cancelled: nothing changes.
  dialogs_->answer(std::nullopt);
  strip.Command_select_colour_table[1]->click();
  EXPECT_EQ(fs::path(dialogs_->requests.back().folder),
            fs::path(viewer_wide_settings().colour_table_folder + "/"));
  EXPECT_EQ(v.ColourMap(), Rainbow);
  EXPECT_EQ(renders(), before);

  dialogs_->answer(table.string());
  strip.Command_select_colour_table[0]->click();
  EXPECT_EQ(v.ColourMapFile().toStdString(), table.string());
  EXPECT_EQ(v.ColourMap(), UserDefined);
  EXPECT_TRUE(notices_.empty()) << "the style is set without a notice";
  EXPECT_EQ(renders(), before + 1);
  EXPECT_EQ(calls_.colours.colour_table.count, 2);
  EXPECT_TRUE(frame_strip->isVisibleTo(&v));
  EXPECT_EQ(strip.Picture_texture_colour_bar->toolTip(), "Colour table: warm.tbl");
  for (size_t i = 0; i < 5; ++i)
    EXPECT_EQ(v.popup_menu().mnuColourMap[i]->isChecked(), i == 4) << i;
  // The next pick at the current table starts there.
  dialogs_->answer(std::nullopt);
  strip.Command_select_colour_table[0]->click();
  EXPECT_EQ(dialogs_->requests.back().file_name, "warm.tbl");

  // A file the reader refuses leaves the file and the style.
  const fs::path bad = home() / "tables" / "one.tbl";
  std::ofstream(bad) << "{ red green blue }\n1 2 3\n";
  dialogs_->answer(bad.string());
  strip.Command_select_colour_table[0]->click();
  EXPECT_EQ(v.ColourMapFile().toStdString(), table.string());
  EXPECT_EQ(v.ColourMap(), UserDefined);

  strip.Command_colour_table->click();
  EXPECT_FALSE(frame_strip->isVisibleTo(&v));
}

}  // namespace
}  // namespace qelgrid::viewer
