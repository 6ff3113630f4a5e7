// The export formats of the Save Grid command, checked over the format table so that a
// sound new format passes and a wrong one fails naming itself: every code and item
// unique, every record whole and reaching its submenu item, filter and writer; the codes
// the host stores keep their items, filters and extensions (a subset table); the submenu
// as the popup menu holds it; and the number texts of the text formats.
#include "qelgrid/export/grid_number_texts.h"
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/save_grid_menu.h"
#include "qelgrid/viewer/grid_viewer.h"

#include "support/comma_locale.h"
#include "text/section_text.h"
#include "viewer_test_support.h"

#include <QAction>
#include <QFrame>
#include <QMenu>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

// How a failing check names the record.
std::string format_label(const GridOutputFormatRecord& f) {
  return "format " + std::to_string(f.code) + " (" +
         std::string(f.menu_caption.empty() ? f.extension : f.menu_caption) + ")";
}

// A code no record has: one past the highest.
int32_t code_without_format() {
  int32_t highest = 0;
  for (const GridOutputFormatRecord* f : grid_output_formats())
    highest = std::max<int32_t>(highest, f->code);
  return highest + 1;
}

TEST(GridExportFormats, EveryRecordIsWholeAndItsCodeAndItemUnique) {
  std::set<int32_t> codes;
  std::map<int16_t, int32_t> items;
  std::set<std::string_view> captions;
  for (const GridOutputFormatRecord* f : grid_output_formats()) {
    SCOPED_TRACE(format_label(*f));
    EXPECT_GT(f->code, 0);
    EXPECT_TRUE(codes.insert(f->code).second) << "a second record with this code";
    EXPECT_EQ(find_grid_output_format(f->code), f);
    // A submenu item has a caption of its own; a format no item offers has neither.
    EXPECT_EQ(f->menu_index >= 0, !f->menu_caption.empty());
    if (f->menu_index >= 0) {
      EXPECT_NE(f->menu_index, kNewmontMenuIndex) << "the hidden Newmont item holds this index";
      EXPECT_TRUE(items.emplace(f->menu_index, f->code).second)
          << "a second record at item " << f->menu_index;
      EXPECT_TRUE(captions.insert(f->menu_caption).second) << "a second item " << f->menu_caption;
      EXPECT_NE(f->menu_caption, kNewmontCaption);
    }
    // The filter is description and pattern pairs, one of which takes the extension.
    EXPECT_FALSE(f->extension.empty());
    EXPECT_EQ(f->extension.find('.'), std::string_view::npos);
    const std::vector<std::string> parts = kestrine::text::split_list(std::string(f->filter), '|');
    EXPECT_EQ(parts.size() % 2, 0u) << f->filter;
    bool takes_extension = false;
    for (size_t k = 1; k < parts.size(); k += 2)
      takes_extension |= parts[k].find("*." + std::string(f->extension)) != std::string::npos;
    EXPECT_TRUE(takes_extension) << f->filter;
    // Written by exactly one of the two, and the grid writer with both its parts.
    EXPECT_NE(f->grid_writer == nullptr, f->raster_export == nullptr);
    EXPECT_EQ(f->raster(), f->raster_export != nullptr);
    if (f->grid_writer != nullptr) {
      EXPECT_NE(f->grid_writer->write_header, nullptr);
      EXPECT_NE(f->grid_writer->write_row, nullptr);
    }
    // The proposal of a path: trimmed, with "." and the default extension.
    std::string path = "  /maps/area1 ", extension, filter;
    get_output_file_filter(path, f->code, extension, filter);
    EXPECT_EQ(extension, f->extension);
    EXPECT_EQ(filter, f->filter);
    EXPECT_EQ(path, "/maps/area1." + std::string(f->extension));
  }
  // The submenu has no gap: every item up to the last is a record's or Newmont's, and
  // each gives its record's code.
  ASSERT_EQ(save_grid_menu_items(),
            std::max<int16_t>(kNewmontMenuIndex, items.empty() ? 0 : items.rbegin()->first) + 1);
  for (int16_t index = -1; index <= save_grid_menu_items(); ++index) {
    SCOPED_TRACE(index);
    const auto item = items.find(index);
    if (index >= 0 && index < save_grid_menu_items() && index != kNewmontMenuIndex) {
      EXPECT_NE(item, items.end()) << "no record holds this item";
    }
    EXPECT_EQ(output_format_for_menu_index(index), item != items.end() ? item->second : 0);
  }
  // A code no record has gives nothing and leaves the path trimmed.
  std::string path = "x", extension = "e", filter = "f";
  get_output_file_filter(path, code_without_format(), extension, filter);
  EXPECT_EQ(path, "x");
  EXPECT_EQ(extension, "");
  EXPECT_EQ(filter, "");
  EXPECT_EQ(find_grid_output_format(0), nullptr);
  EXPECT_EQ(find_grid_output_format(code_without_format()), nullptr);
}

// The codes the host stores, with the submenu item, extension, filter and writer each
// keeps. A subset of the table: a new format adds its own code and leaves these be.
TEST(GridExportFormats, StoredCodesKeepTheirItemsFiltersAndExtensions) {
  struct StoredFormat {
    int32_t code;
    int16_t menu_index;  // -1: no item offers it
    const char* extension;
    const char* filter;
    bool raster;
  };
  const StoredFormat stored[] = {
      {1, 0, "ers", "ERMapper files (*.ers)|*.ers|All files (*.*)|*.*", false},
      {2, 1, "grd", "Geosoft binary files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {3, 2, "gxf", "Geosoft exchange files (*.gxf)|*.gxf|All files (*.*)|*.*", false},
      {4, 3, "grd", "Free format grid files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {5, 4, "bil", "BIL raster files (*.bil)|*.bil|All files (*.*)|*.*", true},
      {6, 5, "tif", "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*", true},
      {7, -1, "grd", "$$grid$$ files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {8, -1, "gdd", "$$binary$$ files (*.gdd)|*.gdd|All files (*.*)|*.*", false},
      {9, 6, "asc", "ASC files (*.asc)|*.asc|All files (*.*)|*.*", false},
      {10, 7, "xyz", "XYZ files (*.xyz)|*.xyz|All files (*.*)|*.*", false},
      {11, 8, "bmp",
       "BMP raster files (*.bmp)|*.bmp|JPG raster files (*.jpg)|*.jpg|JPEG2000 files "
       "(*.j2k)|*.j2k|All files (*.*)|*.*",
       true},
      {12, 9, "grd", "Surfer V6 files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {13, 10, "grd", "Surfer V7 files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {14, 11, "grd", "Vulcan/Micromine files (*.grd)|*.grd|All files (*.*)|*.*", false},
      {16, 12, "tif", "TIFF raster files (*.tif)|*.tif;*.tiff|All files (*.*)|*.*", false},
  };
  for (const StoredFormat& s : stored) {
    SCOPED_TRACE(s.code);
    const GridOutputFormatRecord* f = find_grid_output_format(s.code);
    ASSERT_NE(f, nullptr) << "a stored code lost its format";
    EXPECT_EQ(f->menu_index, s.menu_index);
    if (s.menu_index >= 0) {
      EXPECT_EQ(output_format_for_menu_index(s.menu_index), s.code);
    }
    EXPECT_EQ(f->extension, s.extension);
    EXPECT_EQ(f->filter, s.filter);
    EXPECT_EQ(f->raster(), s.raster);
  }
  EXPECT_EQ(output_format_for_menu_index(kNewmontMenuIndex), 0);
}

class GridExportMenuTest : public qelgrid::testing::ViewerHomeTest {};

TEST_F(GridExportMenuTest, SubmenuHoldsTheItemsInIndexOrderAndNewmontHidden) {
  viewer::GridViewer v;
  QMenu* menu = build_save_grid_menu(v, &v);
  EXPECT_EQ(menu->title(), "Save Grid");
  // The items the host's users know, by index: a subset of the submenu.
  const QStringList stored = {"ERMapper",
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
  ASSERT_EQ(items.size(), save_grid_menu_items());
  ASSERT_GE(items.size(), stored.size());
  for (int i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const auto index = static_cast<int16_t>(i);
    if (i < stored.size()) {
      EXPECT_EQ(items[i]->text(), stored[i]);
    }
    if (const GridOutputFormatRecord* f =
            find_grid_output_format(output_format_for_menu_index(index))) {
      EXPECT_EQ(items[i]->text().toStdString(), f->menu_caption);
    } else {
      EXPECT_EQ(index, kNewmontMenuIndex);
      EXPECT_EQ(items[i]->text().toStdString(), kNewmontCaption);
    }
    EXPECT_EQ(items[i]->objectName(), QStringLiteral("mnuSaveGrid_%1").arg(i));
    EXPECT_EQ(items[i]->isVisible(), index != kNewmontMenuIndex);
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
