// The export formats of the Save Grid command: the submenu's index to code rule, each
// format's filter and default extension, the proposal they make of a path, the submenu
// as the popup menu holds it, and the number texts of the text formats.
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/save_grid_menu.h"
#include "qelgrid/viewer/grid_viewer.h"

#include "support/comma_locale.h"
#include "viewer_test_support.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qelgrid::gridexport {
namespace {

TEST(GridExportFormats, MenuIndexGivesTheFormatCode) {
  // 0-5 give index + 1, 6-11 index + 3, 12 gives 16; Newmont and beyond give none.
  const std::vector<std::pair<int16_t, int32_t>> cases = {
      {0, 1},  {1, 2},  {2, 3},   {3, 4},   {4, 5},   {5, 6},  {6, 9},  {7, 10},
      {8, 11}, {9, 12}, {10, 13}, {11, 14}, {12, 16}, {13, 0}, {14, 0}, {-1, 0}};
  for (const auto& [index, code] : cases)
    EXPECT_EQ(output_format_for_menu_index(index), code) << index;
  // Codes 7 and 8 are in the table, but no item reaches them.
  for (const int32_t code : {7, 8}) {
    ASSERT_NE(find_grid_output_format(code), nullptr) << code;
    EXPECT_EQ(find_grid_output_format(code)->menu_index, -1) << code;
  }
  EXPECT_EQ(find_grid_output_format(15), nullptr);
}

TEST(GridExportFormats, FiltersExtensionsAndProposals) {
  struct Case {
    int32_t code;
    const char* extension;
    const char* filter;
    bool raster;
  };
  const std::vector<Case> cases = {
      {1, "ers", "ERMapper files (*.ers)|*.ers|All files (*.*)|*.*", false},
      {2, "grd", "Geosoft binary files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {3, "gxf", "Geosoft exchange files (*.gxf)|*.gxf|All files (*.*)|*.*", false},
      {4, "grd", "Free format grid files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {5, "bil", "BIL raster files (*.bil)|*.bil|All files (*.*)|*.*", true},
      {6, "tif", "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*", true},
      {7, "grd", "$$grid$$ files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {8, "gdd", "$$binary$$ files (*.gdd)|*.gdd|All files (*.*)|*.*", false},
      {9, "asc", "ASC files (*.asc)|*.asc|All files (*.*)|*.*", false},
      {10, "xyz", "XYZ files (*.xyz)|*.xyz|All files (*.*)|*.*", false},
      {11, "bmp",
       "BMP raster files (*.bmp)|*.bmp|JPG raster files (*.jpg)|*.jpg|JPEG2000 files "
       "(*.j2k)|*.j2k|All files (*.*)|*.*",
       true},
      {12, "grd", "Surfer V6 files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {13, "grd", "Surfer V7 files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {14, "grd", "Vulcan/Micromine files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {16, "tif", "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*", false},
  };
  ASSERT_EQ(grid_output_formats().size(), cases.size());
  for (const Case& c : cases) {
    std::string path = "  /maps/area1 ", extension, filter;
    get_output_file_filter(path, c.code, extension, filter);
    EXPECT_EQ(extension, c.extension) << c.code;
    EXPECT_EQ(filter, c.filter) << c.code;
    EXPECT_EQ(path, std::string("/maps/area1.") + c.extension) << c.code;
    EXPECT_EQ(find_grid_output_format(c.code)->raster(), c.raster) << c.code;
  }
  std::string path = "x", extension = "e", filter = "f";
  get_output_file_filter(path, 15, extension, filter);
  EXPECT_EQ(path, "x");
  EXPECT_EQ(extension, "");
  EXPECT_EQ(filter, "");
}

class GridExportMenuTest : public qelgrid::testing::ViewerHomeTest {};

TEST_F(GridExportMenuTest, SubmenuHoldsTheItemsInIndexOrderAndNewmontHidden) {
  viewer::GridViewer v;
  QMenu* menu = build_save_grid_menu(v, &v);
  EXPECT_EQ(menu->title(), "Save Grid");
  const QStringList captions = {"ERMapper",
                                "Geosoft Binary",
                                "Geosoft GXF",
                                "Free Format",
                                "BIL (ArcView)",
                                "GeoTIFF Raster",
                                "ArcInfo",
                                "XYZ",
                                "BMP/JPG for ArcView/MapInfo",
                                "Surfer V6",
                                "Surfer V7",
                                "Vulcan/Micromine",
                                "GeoTIFF Float32",
                                "Newmont"};
  const QList<QAction*> items = menu->actions();
  ASSERT_EQ(items.size(), captions.size());
  for (int i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i]->text(), captions[i]) << i;
    EXPECT_EQ(items[i]->objectName(), QStringLiteral("mnuSaveGrid_%1").arg(i));
    EXPECT_EQ(items[i]->isVisible(), i != 13) << i;
  }
  // With nothing loaded an item only closes the panels: no question, no dialog.
  v.findChild<QFrame*>(QStringLiteral("Frame_details"))->show();
  items[6]->trigger();
  EXPECT_TRUE(v.findChild<QFrame*>(QStringLiteral("Frame_details"))->isHidden());
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(v.save_grid_state().output_format, 0);
}

TEST(GridExportNumberTexts, PatternAndGeneralForms) {
  const std::vector<std::pair<float, std::string>> patterns = {
      {0.25f, "  2.500000E-01"},      {-99999.0f, " -9.999900E+04"}, {-1.0E32f, " -1.000000E+32"},
      {12345.678f, "  1.234568E+04"}, {1.0f, "  1.000000E+00"},      {0.0f, "  0.000000E+00"}};
  for (const auto& [v, text] : patterns) EXPECT_EQ(pattern_text(v), text) << v;

  EXPECT_EQ(general_double_text(499987.5), " 499987.5");
  EXPECT_EQ(general_double_text(25), " 25");
  EXPECT_EQ(general_double_text(-0.5), "-.5");
  EXPECT_EQ(general_double_text(7000062.5), " 7000062.5");
  EXPECT_EQ(general_double_text(1.0E20), " 1E+20");
  EXPECT_EQ(general_single_text(-99999.0f), "-99999");
  EXPECT_EQ(general_single_text(12345678.0f), " 1.234568E+07");
  EXPECT_EQ(general_single_text(0.1f), " .1");
  EXPECT_EQ(double_number_line(7), " 7 ");
  EXPECT_EQ(integer_text(-12), "-12");
}

TEST(CommaLocaleGridExportNumberTexts, KeepThePoint) {
  kestrine::testing::CommaLocale comma;
  if (!comma.active()) GTEST_SKIP() << comma.missing();
  EXPECT_EQ(pattern_text(0.25f), "  2.500000E-01");
  EXPECT_EQ(general_double_text(499987.5), " 499987.5");
  EXPECT_EQ(general_single_text(-2.5f), "-2.5");
}

}  // namespace
}  // namespace qelgrid::gridexport
