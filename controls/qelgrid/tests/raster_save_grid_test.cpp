// The raster formats of the Save Grid command on a viewer that rendered a real grid: the
// rendered picture as GDAL reads it, registered as every grid export of the same grid,
// the projection dialogs the command shows (pressed as a user would), and what it asks
// and refuses before anything is written.
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/save_grid_command.h"
#include "qelgrid/export/save_grid_menu.h"
#include "qelgrid/projections/epsg_codes/epsg_codes_form.h"
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_form.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "epsg_dialog_fixture.h"
#include "grid_export_support.h"
#include "save_grid_fixture.h"
#include "save_grid_gdal_support.h"

#include "dao/database.h"
#include "paths/system_folders.h"
#include "support/file_bytes.h"

#include <FreeImage.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QAction>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::prompt::Answer;
using kestrine::testing::file_bytes;

int16_t item_of(int32_t code) { return find_grid_output_format(code)->menu_index; }

// The red samples of the viewer's rendered picture, rows from the north.
std::vector<double> rendered_reds(const viewer::GridViewer& v) {
  std::vector<double> reds;
  FIBITMAP* dib = FreeImage_Load(FIF_BMP, v.state().bitmap_file.c_str(), 0);
  EXPECT_NE(dib, nullptr);
  if (dib == nullptr) return reds;
  const unsigned w = FreeImage_GetWidth(dib), h = FreeImage_GetHeight(dib);
  for (unsigned r = 0; r < h; ++r)
    for (unsigned c = 0; c < w; ++c) {
      RGBQUAD q;
      FreeImage_GetPixelColor(dib, c, h - 1 - r, &q);
      reds.push_back(q.rgbRed);
    }
  FreeImage_Unload(dib);
  return reds;
}

// Presses a button of the modal form of type Form once it is shown, after `set_up`.
template <typename Form, typename SetUp>
void press_when_shown(const char* button, SetUp set_up) {
  QTimer::singleShot(0, [button, set_up] {
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* form = qobject_cast<Form*>(w); form && form->isVisible()) {
        set_up(*form);
        form->button(button)->click();
      }
  });
}

class RasterSaveGridTest : public qelgrid::testing::SaveGridCommandTest {
 protected:
  // Saves under the chosen name; the MapInfo format's dialog answers at once, after the
  // projection file asked for by the first one is cancelled (the built-in list).
  void save_raster(viewer::GridViewer& v, int32_t code, const std::string& chosen) {
    if (code == kBmpJpgRasterFormat) {
      v.save_grid_services().choose_mapinfo_coordsys = [] { return true; };
      if (projections::mapinfo_projection_list().mapinfo_group_count < 1)
        dialogs_->answer(std::nullopt);
    }
    save(v, item_of(code), out(chosen));
  }
};

// Every export of one grid, grid values and rendered pictures alike, has the geotransform
// of the grid it came from, and GDAL finds each image's own side files.
TEST_F(RasterSaveGridTest, EveryExportOfOneGridHasOneGeotransform) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  struct Case {
    int32_t code;
    std::string chosen, read;
  };
  // The shared grid, and a larger one GDAL makes from it for the JPEG 2000 coder.
  const std::string shared = kestrine::testing::testdata("gdal-grids/surfer6.grd").string();
  const std::string larger = (home() / "larger.grd").string();
  ASSERT_EQ(kestrine::testing::gdal_translate("-of GS7BG -outsize 40 32", shared, larger), "");
  struct Source {
    std::string grid;
    std::vector<Case> cases;
  };
  const std::vector<Source> sources = {
      {shared,
       {{kGeosoftGxfFormat, "g.gxf", "g.gxf"},
        {kGeoTiffFloat32Format, "f.tif", "f.tif"},
        {kBilRasterFormat, "b.img", "b.bil"},
        {kGeoTiffRasterFormat, "r.tiff", "r.tif"},
        {kBmpJpgRasterFormat, "m.png", "m.bmp"},
        {kBmpJpgRasterFormat, "p.jpeg", "p.jpg"}}},
      {larger,
       {{kSurferV7Format, "s.grd", "s.grd"},
        {kBmpJpgRasterFormat, "k.j2k", "k.j2k"},
        {kGeoTiffRasterFormat, "r.tif", "r.tif"}}},
  };
  for (const Source& s : sources) {
    fs::remove_all(home() / "out");
    fs::create_directories(home() / "out");
    const auto source = qelgrid::testing::read_with_gdal(s.grid);
    ASSERT_TRUE(source) << s.grid;
    auto v = loaded(s.grid);
    const std::vector<double> reds = rendered_reds(*v);
    for (const Case& c : s.cases) {
      prompt_->clear();
      save_raster(*v, c.code, c.chosen);
      ASSERT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"}) << c.chosen;
      // A table names the image; GDAL reads the world file with the table put aside.
      const fs::path table = fs::path(out(c.read)).replace_extension(".tab");
      const bool has_table = fs::exists(table) && c.code == kBmpJpgRasterFormat;
      if (has_table) fs::rename(table, home() / "aside.tab");
      const auto written = qelgrid::testing::read_with_gdal(out(c.read));
      if (has_table) fs::rename(home() / "aside.tab", table);
      ASSERT_TRUE(written) << c.read;
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(written->geotransform[i], source->geotransform[i], 1e-6)
            << c.read << " geotransform " << i << "\n"
            << written->info;
      EXPECT_EQ(written->columns, source->columns) << c.read;
      EXPECT_EQ(written->rows, source->rows) << c.read;
      // The pictures written without loss hold the rendered colours.
      if (c.code == kBilRasterFormat || c.code == kGeoTiffRasterFormat ||
          c.read.ends_with(".bmp")) {
        EXPECT_EQ(written->values, reds) << c.read;
      }
    }
    // The JPEG reader takes the table alone to the same registration.
    if (fs::exists(out("p.jpgw"))) {
      fs::remove(out("p.jpgw"));
      const auto from_table = qelgrid::testing::read_with_gdal(out("p.jpg"));
      ASSERT_TRUE(from_table);
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(from_table->geotransform[i], source->geotransform[i], 1e-6) << from_table->info;
    }
  }
}

TEST_F(RasterSaveGridTest, TheMapInfoDialogGivesTheTablesCoordinateSystem) {
  auto v = surfer6_grid();
  dialogs_->answer(std::nullopt);  // no MapInfo projection file: the built-in list
  press_when_shown<projections::MapInfoProjectionForm>(
      "Command_save",
      [](projections::MapInfoProjectionForm& f) { f.transparencyCheck()->setChecked(true); });
  save(*v, item_of(kBmpJpgRasterFormat), out("m.bmp"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  const projections::ProjectionDialogState& state = projections::projection_dialog_state();
  ASSERT_FALSE(state.mapinfo.mapinfo_coordsys.empty());
  const std::vector<std::string> table = qelgrid::testing::crlf_lines(out("m.tab"));
  ASSERT_EQ(table.size(), 15u);
  EXPECT_EQ(table[5], "  File \"m.bmp\"");
  EXPECT_EQ(table[11], state.mapinfo.mapinfo_coordsys);
  EXPECT_EQ(table[13], "  RasterStyle 4 1");
  // The grid's extents, from which the dialog's transform page starts.
  const projections::OutputGridExtents& e = state.output_grid_extents;
  EXPECT_EQ(e.west, 500012.5);
  EXPECT_EQ(e.east, 500162.5);
  EXPECT_EQ(e.south, 6999775.0);
  EXPECT_EQ(e.north, 6999975.0);

  // Cancel ends the command before the file is asked for.
  const size_t asked = dialogs_->requests.size();
  press_when_shown<projections::MapInfoProjectionForm>("Command_cancel",
                                                       [](projections::MapInfoProjectionForm&) {});
  prompt_->clear();
  v->mnuSaveGrid_Click(item_of(kBmpJpgRasterFormat));
  EXPECT_EQ(dialogs_->requests.size(), asked);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(RasterSaveGridTest, TheEpsgCodesDialogGivesTheGeoTiffItsCode) {
  fs::create_directories(home() / "data");
  kestrine::paths::system_folders().program_data_folder = (home() / "data").string();
  projections::epsg_definitions() = qelgrid::testing::dialog_epsg_tables();
  viewer::viewer_wide_settings().current_epsg_code = 28354;
  // Square cells: the ArcInfo writer refuses others.
  auto v = square_grid();
  // The details panel's box shows the code chosen.
  auto* box = v->findChild<QLineEdit*>(QStringLiteral("Text_EPSG_code"));
  ASSERT_NE(box, nullptr);
  press_when_shown<projections::EpsgCodesForm>("Command_done", [](projections::EpsgCodesForm& f) {
    f.systemList()->activated(1);  // MGA zone 55
  });
  save(*v, item_of(kGeoTiffRasterFormat), out("r.tif"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  EXPECT_EQ(v->save_grid_state().output_epsg_code, 28355);
  EXPECT_EQ(box->text(), "28355");
  if (kestrine::testing::have_gdal()) {
    const auto g = qelgrid::testing::read_with_gdal(out("r.tif"));
    ASSERT_TRUE(g);
    EXPECT_NE(g->info.find("ID[\\\"EPSG\\\",28355]]"), std::string::npos) << g->info;
  }

  const size_t asked = dialogs_->requests.size();
  press_when_shown<projections::EpsgCodesForm>("Command_cancel",
                                               [](projections::EpsgCodesForm&) {});
  prompt_->clear();
  v->mnuSaveGrid_Click(item_of(kGeoTiffRasterFormat));
  EXPECT_EQ(dialogs_->requests.size(), asked);
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(RasterSaveGridTest, EveryFileWrittenIsAskedAboutAndATiffNameIsRefused) {
  auto v = surfer6_grid();
  // A side file of that name: asked about, and kept on No.
  std::ofstream(out("b.tab")) << "someone else's";
  prompt_->queue_answer(Answer::No);
  save_raster(*v, kBilRasterFormat, "b.bil");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"That file already, exists, overwrite?"});
  EXPECT_EQ(out_files(), std::vector<std::string>{"b.tab"});
  EXPECT_EQ(file_bytes(out("b.tab")), "someone else's");
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  save_raster(*v, kBilRasterFormat, "b.bil");
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"That file already, exists, overwrite?", "Output complete"}));
  EXPECT_EQ(out_files(), (std::vector<std::string>{"b.bil", "b.hdr", "b.tab"}));
  EXPECT_EQ(file_bytes(out("b.bil")).size(), 7u * 3 * 5);

  // A TIFF name for the BMP/JPG format: refused, nothing written, no success reported.
  fs::remove_all(home() / "out");
  fs::create_directories(home() / "out");
  prompt_->clear();
  save_raster(*v, kBmpJpgRasterFormat, "m.tif");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{
                                  "The BMP/JPG format writes BMP, JPEG and JPEG 2000 images: use "
                                  "GeoTIFF Raster to write a TIFF file"});
  EXPECT_EQ(out_files(), std::vector<std::string>{});
}

// A file written beside the chosen one never lands on an open survey of that name.
TEST_F(RasterSaveGridTest, NoFileOfTheSaveIsAnOpenSurvey) {
  auto v = surfer6_grid();
  kestrine::dao::Database survey = kestrine::dao::Database::Create(out("b.tab"));
  survey.Execute("CREATE TABLE [Readings Data Table] (ID LONG)");
  const std::string before = file_bytes(out("b.tab"));
  save_raster(*v, kBilRasterFormat, "b.bil");
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"The file " + out("b.tab") +
                                                       " is the open survey database: choose "
                                                       "another name"});
  EXPECT_EQ(file_bytes(out("b.tab")), before);
  survey.Close();
  for (const std::string& name : out_files()) EXPECT_TRUE(name.starts_with("b.tab")) << name;
}

// The format table: every format has one writer, one code and at most one item, and
// every item of the submenu the user sees runs its format's writer to the end and
// leaves the files the command said it would write.
TEST_F(RasterSaveGridTest, EveryMenuItemReachesItsFormatsWriter) {
  std::set<int32_t> codes;
  std::set<int16_t> items;
  for (const GridOutputFormatRecord* f : grid_output_formats()) {
    EXPECT_TRUE(codes.insert(f->code).second) << f->code;
    EXPECT_NE((f->grid_writer == nullptr), (f->raster_export == nullptr)) << f->code;
    EXPECT_FALSE(f->extension.empty()) << f->code;
    EXPECT_NE(f->filter.find(std::string("*.") + std::string(f->extension)), std::string::npos)
        << f->code;
    EXPECT_EQ(f->menu_index >= 0, !f->menu_caption.empty()) << f->code;
    if (f->menu_index >= 0) {
      EXPECT_NE(f->menu_index, kNewmontMenuIndex) << f->code;
      EXPECT_TRUE(items.insert(f->menu_index).second) << f->code;
    }
  }

  viewer::viewer_wide_settings().current_epsg_code = 28354;
  // Square cells: the ArcInfo writer refuses others.
  auto v = square_grid();
  gridexport::SaveGridServices& services = v->save_grid_services();
  services.datum_text = [] { return std::string("WGS84"); };
  services.projection_text = [] { return std::string("GEODETIC"); };
  services.choose_epsg_code = [] { return true; };
  services.choose_mapinfo_coordsys = [] { return true; };
  QMenu* menu = build_save_grid_menu(*v, v.get());
  for (const GridOutputFormatRecord* f : grid_output_formats()) {
    if (f->menu_index < 0) continue;
    fs::remove_all(home() / "out");
    fs::create_directories(home() / "out");
    auto* item = menu->findChild<QAction*>(QStringLiteral("mnuSaveGrid_%1").arg(f->menu_index));
    ASSERT_NE(item, nullptr) << f->code;
    EXPECT_EQ(item->text().toStdString(), f->menu_caption);
    EXPECT_TRUE(item->isVisible()) << f->code;
    prompt_->clear();
    const std::string chosen = out("each." + std::string(f->extension));
    // The first MapInfo format asks for a projection file: cancelled, the built-in list.
    if (f->asks == FormatAsks::MapInfoCoordsys &&
        projections::mapinfo_projection_list().mapinfo_group_count < 1)
      dialogs_->answer(std::nullopt);
    dialogs_->answer(chosen);
    item->trigger();
    // Every answer was taken: the item asked for its file and nothing else.
    EXPECT_TRUE(dialogs_->answers.empty()) << f->menu_caption;
    dialogs_->answers.clear();
    // The XYZ writer asks about null cells first.
    ASSERT_FALSE(prompt_->texts().empty()) << f->menu_caption;
    EXPECT_EQ(prompt_->texts().back(), "Output complete") << f->menu_caption;
    EXPECT_EQ(v->save_grid_state().output_format, f->code);
    const std::vector<fs::path> targets = save_grid_targets(chosen, f->code);
    ASSERT_FALSE(targets.empty()) << f->menu_caption;
    for (const fs::path& t : targets) EXPECT_TRUE(fs::exists(t)) << f->menu_caption << ": " << t;
  }
}

}  // namespace
}  // namespace qelgrid::gridexport
