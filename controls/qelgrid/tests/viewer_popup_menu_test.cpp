// The viewer's popup menu: its tree and captions (the Save Grid items from the format
// table), the toggles and display styles that draw the grid again only when one is shown
// and the value changed, the histogram items, Copy and Image Details, and the menu button
// that opens it.
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/viewer/grid_viewer.h"

#include "viewer_library_fixture.h"

#include "desktop/desktop.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;

// The visible captions of a menu, submenus as "caption>" followed by their own.
std::vector<std::string> menu_tree(const QMenu* menu) {
  std::vector<std::string> out;
  for (const QAction* a : menu->actions()) {
    if (!a->isVisible()) continue;
    if (a->isSeparator()) {
      out.push_back("-");
    } else if (a->menu()) {
      out.push_back(a->text().toStdString() + ">");
      for (const std::string& sub : menu_tree(a->menu())) out.push_back("  " + sub);
    } else {
      out.push_back(a->text().toStdString());
    }
  }
  return out;
}

class ViewerPopupMenuTest : public qelgrid::testing::ViewerDialogsTest {
 protected:
  void load(GridViewer& v) {
    load_ascii_grid(
        v, "menu.asc", 50, 40, [](int r, int c) { return r * c; }, 2);
  }
  static QFrame* frame(GridViewer& v, const char* name) { return child<QFrame>(v, name); }
};

TEST_F(ViewerPopupMenuTest, TheTreeAndItsCaptions) {
  GridViewer v;
  // The Save Grid items come from the format table, in index order (their captions are
  // the format tests' to check); the rest of the tree is the viewer's own.
  std::vector<std::string> expected{"Save Grid>"};
  for (int16_t index = 0; index < gridexport::save_grid_menu_items(); ++index)
    if (const auto* f =
            gridexport::find_grid_output_format(gridexport::output_format_for_menu_index(index)))
      expected.push_back("  " + std::string(f->menu_caption));
  ASSERT_GE(expected.size(), 14u);
  EXPECT_EQ(expected[1], "  ERMapper");
  EXPECT_EQ(expected[13], "  GeoTIFF Float32");
  for (const char* item :
       {"Histogram>", "  Apply Histogram", "  -", "  Read Histogram", "  Save Histogram",
        "  Define Histogram", "Display Style>", "  Sun Illuminated", "  Invert Colour", "  -",
        "  Greyscale", "  Rainbow", "  Seismic", "  Elevation", "  User defined", "Copy",
        "Image Details"})
    expected.emplace_back(item);
  const PopupMenu& m = v.popup_menu();
  EXPECT_EQ(m.mnuPopup->objectName(), "mnuPopup");
  EXPECT_EQ(menu_tree(m.mnuPopup), expected);
  // The fourteenth format is there but never shown.
  const auto* newmont = m.mnuPopup->findChild<QAction*>(QStringLiteral("mnuSaveGrid_13"));
  ASSERT_NE(newmont, nullptr);
  EXPECT_EQ(newmont->text(), "Newmont");
  EXPECT_FALSE(newmont->isVisible());
  // The checks at start mirror the members.
  EXPECT_TRUE(m.menu_apply_histogram->isChecked());
  EXPECT_FALSE(m.menu_sun_illuminated->isChecked());
  EXPECT_FALSE(m.menu_invert_colour->isChecked());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.mnuColourMap[i]->isChecked(), i == 1) << i;
  // A host's let moves the checks with it.
  v.setColourMap(elevation);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.mnuColourMap[i]->isChecked(), i == 3) << i;
  v.setInvertColour(true);
  EXPECT_TRUE(m.menu_invert_colour->isChecked());
  // So does a property bag read, which sends no notices.
  ASSERT_TRUE(v.ReadProperties({{"ImageColourStyle", 2}, {"SunIlluminated", true}}));
  EXPECT_TRUE(m.menu_sun_illuminated->isChecked());
  EXPECT_FALSE(m.menu_invert_colour->isChecked());
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.mnuColourMap[i]->isChecked(), i == 2) << i;
}

TEST_F(ViewerPopupMenuTest, TogglesDrawAgainOnlyWithAGridShown) {
  GridViewer v;
  watch(v);
  const PopupMenu& m = v.popup_menu();
  m.menu_apply_histogram->trigger();
  EXPECT_FALSE(v.HistogramEqualise());
  EXPECT_FALSE(m.menu_apply_histogram->isChecked());
  m.menu_sun_illuminated->trigger();
  EXPECT_TRUE(v.SunIlluminated());
  EXPECT_EQ(renders(), 0) << "no grid shown";

  load(v);
  const int loaded = renders();
  m.menu_sun_illuminated->trigger();
  m.menu_invert_colour->trigger();
  m.menu_apply_histogram->trigger();
  EXPECT_FALSE(v.SunIlluminated());
  EXPECT_TRUE(v.InvertColour());
  EXPECT_TRUE(v.HistogramEqualise());
  EXPECT_EQ(renders(), loaded + 3);
  EXPECT_EQ(calls_.render_input.invert_code, 2);
  EXPECT_EQ(calls_.render_input.equalise_code, 2);
  EXPECT_TRUE(m.menu_invert_colour->isChecked());
  EXPECT_TRUE(notices_.empty()) << "the menu sends no property-change notice";
}

TEST_F(ViewerPopupMenuTest, ChoosingADisplayStyle) {
  GridViewer v;
  watch(v);
  const PopupMenu& m = v.popup_menu();
  QFrame* strip = frame(v, "Frame_colour_table");
  // No grid: the style and its check change, nothing is drawn.
  m.mnuColourMap[2]->trigger();
  EXPECT_EQ(v.ColourMap(), Seismic);
  EXPECT_EQ(renders(), 0);

  load(v);
  int before = renders();
  m.mnuColourMap[0]->trigger();
  EXPECT_EQ(v.ColourMap(), Greyscale);
  EXPECT_EQ(renders(), before + 1);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.mnuColourMap[i]->isChecked(), i == 0) << i;

  // The style already checked only hides the strip; its check stays.
  before = renders();
  strip->show();
  m.mnuColourMap[0]->trigger();
  EXPECT_FALSE(strip->isVisibleTo(&v));
  EXPECT_EQ(renders(), before);
  EXPECT_TRUE(m.mnuColourMap[0]->isChecked());

  // "User defined" opens the strip, closing the other panels, and draws nothing; again
  // while checked, it opens the strip again.
  v.menu_display_image_details_Click();
  m.mnuColourMap[4]->trigger();
  EXPECT_EQ(v.ColourMap(), UserDefined);
  EXPECT_TRUE(strip->isVisibleTo(&v));
  EXPECT_FALSE(frame(v, "Frame_details")->isVisibleTo(&v));
  v.Command_colour_table_Click();
  m.mnuColourMap[4]->trigger();
  EXPECT_TRUE(strip->isVisibleTo(&v));
  EXPECT_EQ(renders(), before);
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(m.mnuColourMap[i]->isChecked(), i == 4) << i;
  // Another style hides the strip and draws.
  m.mnuColourMap[3]->trigger();
  EXPECT_FALSE(strip->isVisibleTo(&v));
  EXPECT_EQ(renders(), before + 1);
  EXPECT_TRUE(notices_.empty());
}

TEST_F(ViewerPopupMenuTest, HistogramItemsCopyAndImageDetails) {
  GridViewer v;
  watch(v);
  load(v);
  const PopupMenu& m = v.popup_menu();
  const int before = renders();
  // Read Histogram cancelled: nothing changes, nothing is drawn.
  const auto table = v.histogram_section().cumulative;
  dialogs_->answer(std::nullopt);
  m.mnuHistogram[0]->trigger();
  EXPECT_EQ(renders(), before);
  EXPECT_EQ(v.histogram_section().cumulative, table);

  // Read Histogram of a saved file draws the grid with it.
  const fs::path file = home() / "menu.hst";
  int32_t status = -1;
  v.write_viewer_histogram_file(file.string(), status);
  ASSERT_EQ(status, 0);
  dialogs_->answer(file.string());
  m.mnuHistogram[0]->trigger();
  EXPECT_EQ(renders(), before + 1);

  // Save Histogram closes the strip.
  frame(v, "Frame_colour_table")->show();
  dialogs_->answer(std::nullopt);
  m.mnuHistogram[1]->trigger();
  EXPECT_EQ(dialogs_->requests.back().title, "Select Histogram File");
  EXPECT_TRUE(dialogs_->requests.back().save);
  EXPECT_FALSE(frame(v, "Frame_colour_table")->isVisibleTo(&v));

  m.mnuHistogram[2]->trigger();
  EXPECT_TRUE(frame(v, "Frame_histogram")->isVisibleTo(&v));
  v.Command_done_histogram_Click();

  // Copy does nothing at all.
  const auto state_before = v.histogram_section().cumulative;
  m.menu_copy_image->trigger();
  EXPECT_EQ(renders(), before + 1);
  EXPECT_EQ(v.histogram_section().cumulative, state_before);
  EXPECT_TRUE(prompt_->texts().empty());

  m.menu_display_image_details->trigger();
  EXPECT_TRUE(frame(v, "Frame_details")->isVisibleTo(&v));
  m.menu_display_image_details->trigger();
  EXPECT_FALSE(frame(v, "Frame_details")->isVisibleTo(&v));
}

TEST_F(ViewerPopupMenuTest, TheMenuButtonOpensTheMenu) {
  GridViewer v;
  v.show();
  // The user's click checks the menu button, and its trigger opens the menu.
  v.findChild<QAction*>(QStringLiteral("menu"))->trigger();
  EXPECT_TRUE(v.popup_menu().mnuPopup->isVisible());
  EXPECT_EQ(v.cursor_section().mode, CursorModeSelect);
  v.popup_menu().mnuPopup->hide();
  // A replayed menu button shows no menu.
  qint32 ierr = -1;
  v.apply_viewer_settings(ToolbarClick, 1, 1.0, 0, 0, DisplayLimits{}, ierr);
  EXPECT_FALSE(v.popup_menu().mnuPopup->isVisible());
}

}  // namespace
}  // namespace qelgrid::viewer
