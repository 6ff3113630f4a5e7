// The Save Grid command on a viewer that loaded a real grid through the numerical
// library: what it refuses before it asks, what it proposes and asks, what it leaves
// on every way out, and the grids it writes as GDAL and the library itself read them.
#include "qelgrid/export/grid_output_formats.h"
#include "qelgrid/export/save_grid_command.h"
#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"
#include "qelgrid/runtime/viewer_event_pump.h"
#include "qelgrid/viewer/grid_viewer.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "save_grid_fixture.h"
#include "save_grid_gdal_support.h"

#include "desktop/desktop.h"
#include "qelmath_calls/qelmath_args.h"
#include "qelmath_calls/qelmath_calls.h"
#include "support/file_bytes.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_data.h"

#include <QFrame>
#include <QProgressBar>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace qelgrid::gridexport {
namespace {

namespace fs = std::filesystem;
using kestrine::prompt::Answer;
using kestrine::testing::file_bytes;
using kestrine::testing::testdata;
using qelgrid::testing::SaveGridCommandTest;
using viewer::GridViewer;

// Menu indexes of the submenu's items.
constexpr int16_t kErMapperItem = 0, kGeosoftBinaryItem = 1, kGxfItem = 2, kFreeFormatItem = 3,
                  kBilItem = 4, kGeoTiffRasterItem = 5, kArcInfoItem = 6, kXyzItem = 7,
                  kBmpItem = 8, kSurferV6Item = 9, kSurferV7Item = 10, kVulcanItem = 11,
                  kGeoTiffFloatItem = 12;

// The shared GDAL grids: 7 x 5 cells, 10 r + c + 0.25 with row 0 the north row, the cell
// at row 2, column 3 missing.
std::vector<double> shared_grid_values() {
  std::vector<double> v;
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 7; ++c) v.push_back(r == 2 && c == 3 ? -9999 : 10 * r + c + 0.25);
  return v;
}

TEST_F(SaveGridCommandTest, WithoutAGridTheItemsOnlyClosePanels) {
  GridViewer v;
  for (const char* name : {"Frame_details", "Frame_colour_table"})
    v.findChild<QFrame*>(QString::fromLatin1(name))->show();
  for (int16_t item = 0; item < save_grid_menu_items(); ++item) v.mnuSaveGrid_Click(item);
  for (const char* name : {"Frame_details", "Frame_colour_table"})
    EXPECT_TRUE(v.findChild<QFrame*>(QString::fromLatin1(name))->isHidden()) << name;
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(SaveGridCommandTest, ARasterPictureTakesOnlyTheRasterFormats) {
  auto v = surfer6_grid();
  // A raster image of integer samples, as the loading keeps its header.
  v->state().IHDR[0] = 15;
  v->state().IHDR[6] = 1;
  for (const int16_t item : {kArcInfoItem, kXyzItem, kErMapperItem, kSurferV7Item}) {
    prompt_->clear();
    v->mnuSaveGrid_Click(item);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{std::string(kRasterFormatRefused)})
        << item;
  }
  EXPECT_TRUE(dialogs_->requests.empty());
  // The raster formats go on to the file dialog.
  for (const int16_t item : {kBilItem, kGeoTiffRasterItem}) save(*v, item, std::nullopt);
  ASSERT_EQ(dialogs_->requests.size(), 2u);
  EXPECT_EQ(dialogs_->requests[0].default_suffix, "bil");
  EXPECT_EQ(dialogs_->requests[1].default_suffix, "tif");
  EXPECT_EQ(out_files(), std::vector<std::string>{});
}

TEST_F(SaveGridCommandTest, ErMapperNeedsADatumAndAProjectionFitForItsHeader) {
  auto v = surfer6_grid();
  struct Case {
    const char* datum;
    const char* projection;
    const char* message;
  };
  for (const Case& c :
       {Case{"   ", "SUTM54", "You have not specified the Datum to use for this grid"},
        Case{"WGS84", "", "You have not specified the projection for this grid"},
        Case{"WGS\"84", "SUTM54",
             "The datum and projection names cannot hold double quotes or line "
             "breaks"},
        Case{"WGS84", "SUTM\n54",
             "The datum and projection names cannot hold double quotes or line "
             "breaks"}}) {
    prompt_->clear();
    v->save_grid_services().datum_text = [&c] { return std::string(c.datum); };
    v->save_grid_services().projection_text = [&c] { return std::string(c.projection); };
    v->mnuSaveGrid_Click(kErMapperItem);
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{c.message}) << c.message;
  }
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_EQ(viewer::viewer_wide_settings().ermapper_datum, "");

  // Without boxes the stored values are taken; trimmed, they become the viewer's.
  v->save_grid_services() = {};
  viewer::viewer_wide_settings().ermapper_datum = " GDA94 ";
  viewer::viewer_wide_settings().ermapper_projection = "MGA55";
  prompt_->clear();
  save(*v, kErMapperItem, out("survey.ers"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  EXPECT_EQ(viewer::viewer_wide_settings().ermapper_datum, "GDA94");
  EXPECT_EQ(out_files(), (std::vector<std::string>{"survey", "survey.ers", "survey.hst"}));
  const std::string header = file_bytes(out("survey.ers"));
  EXPECT_NE(header.find("Datum          = \"GDA94\"\r\n"), std::string::npos);
}

TEST_F(SaveGridCommandTest, TheProposalAndTheFileWrittenFollowTheFormat) {
  auto v = square_grid();
  v->DefineOutputGridFileName(QString::fromStdString(out("area1.dat")));
  save(*v, kSurferV7Item, std::nullopt);
  save(*v, kGxfItem, std::nullopt);
  ASSERT_EQ(dialogs_->requests.size(), 2u);
  EXPECT_EQ(dialogs_->requests[0].title, "Select Output File");
  EXPECT_EQ(dialogs_->requests[0].folder + dialogs_->requests[0].file_name, out("area1.grd"));
  EXPECT_EQ(dialogs_->requests[0].selected_filter, 0);
  EXPECT_EQ(dialogs_->requests[1].file_name, "area1.gxf");
  // Without a host's name the grid file's folder and name are proposed.
  v->DefineOutputGridFileName({});
  save(*v, kArcInfoItem, std::nullopt);
  EXPECT_EQ(dialogs_->requests[2].folder + dialogs_->requests[2].file_name,
            testdata("gdal-grids/arcinfo.asc").string());

  // A name typed with another extension: the format's own is written, and asked about.
  std::ofstream(out("grid.grd")) << "older grid";
  prompt_->queue_answer(Answer::No);
  save(*v, kSurferV6Item, out("grid.dat"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"That file already, exists, overwrite?"});
  EXPECT_EQ(file_bytes(out("grid.grd")), "older grid");
  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  save(*v, kSurferV6Item, out("grid.dat"));
  EXPECT_EQ(file_bytes(out("grid.grd")).substr(0, 4), "DSBB");
  fs::remove(out("grid.grd"));
  fs::remove(out("grid.hst"));
  prompt_->clear();
  std::ofstream(out("grid.asc")) << "older grid";
  prompt_->queue_answer(Answer::No);
  save(*v, kArcInfoItem, out("grid.dat"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"That file already, exists, overwrite?"});
  EXPECT_EQ(file_bytes(out("grid.asc")), "older grid");
  EXPECT_EQ(out_files(), std::vector<std::string>{"grid.asc"});

  prompt_->clear();
  prompt_->queue_answer(Answer::Yes);
  save(*v, kArcInfoItem, out("grid.dat"));
  EXPECT_EQ(prompt_->texts(),
            (std::vector<std::string>{"That file already, exists, overwrite?", "Output complete"}));
  EXPECT_EQ(file_bytes(out("grid.asc")).substr(0, 10), "ncols  7 \r");
  EXPECT_EQ(out_files(), (std::vector<std::string>{"grid.asc", "grid.hst"}));
  EXPECT_EQ(v->save_grid_state().output_path, out("grid.dat"));
  EXPECT_EQ(v->save_grid_state().output_format, kArcInfoFormat);
}

TEST_F(SaveGridCommandTest, TheOverwriteQuestionCoversEveryFileWritten) {
  auto v = square_grid();
  viewer::viewer_wide_settings().ermapper_datum = "WGS84";
  viewer::viewer_wide_settings().ermapper_projection = "SUTM54";
  struct Case {
    const char* existing;  // the one file there before
    int16_t item;
    const char* chosen;
  };
  for (const Case& c : {Case{"survey", kErMapperItem, "survey.ers"},  // the ER Mapper data file
                        Case{"survey.ers", kErMapperItem, "survey.ers"},
                        Case{"survey.hst", kGxfItem, "survey.gxf"}}) {  // the histogram beside it
    fs::remove_all(home() / "out");
    fs::create_directories(home() / "out");
    std::ofstream(out(c.existing)) << "someone else's";
    prompt_->clear();
    prompt_->queue_answer(Answer::No);
    save(*v, c.item, out(c.chosen));
    EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"That file already, exists, overwrite?"})
        << c.existing;
    EXPECT_EQ(out_files(), std::vector<std::string>{c.existing}) << c.existing;
    EXPECT_EQ(file_bytes(out(c.existing)), "someone else's") << c.existing;
  }

  // A folder named like the data file is refused before anything is asked or written.
  fs::remove_all(home() / "out");
  fs::create_directories(home() / "out" / "survey");
  prompt_->clear();
  save(*v, kErMapperItem, out("survey.ers"));
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0],
            "The file " + out("survey") + " cannot be written: a folder has that name");
  EXPECT_EQ(out_files(), std::vector<std::string>{"survey"});
  EXPECT_TRUE(fs::is_directory(home() / "out" / "survey"));
}

TEST_F(SaveGridCommandTest, AWriterRefusalComesBeforeTheFileIsAskedFor) {
  auto v = surfer6_grid();  // cells of 25 by 50
  std::ofstream(out("old.asc")) << "older grid";
  v->mnuSaveGrid_Click(kArcInfoItem);
  EXPECT_EQ(
      prompt_->texts(),
      std::vector<std::string>{"The output cell x and y sizes must be identical for ARC output"});
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_EQ(out_files(), std::vector<std::string>{"old.asc"});
}

TEST_F(SaveGridCommandTest, AnErrorWhileWritingRowsLeavesTheOldFileAndTheViewerAsBefore) {
  auto v = square_grid();
  std::ofstream(out("a.gxf")) << "older grid";
  int rows = 0;
  const GridRowSampler real = library_row_sampler();
  v->save_grid_services().sample_row = [&rows, real](auto&&... a) {
    return ++rows == 3 ? -2 : real(a...);
  };
  dialogs_->moves_to = home() / "out";
  prompt_->queue_answer(Answer::Yes);
  save(*v, kGxfItem, out("a.gxf"));
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[1],
            "An error occurred while writing the grid file: the values of row 3 could not be "
            "read from the work grid (status -2)");
  EXPECT_EQ(file_bytes(out("a.gxf")), "older grid");
  EXPECT_EQ(out_files(), std::vector<std::string>{"a.gxf"});
  EXPECT_TRUE(progress_bar_hidden(*v));
  EXPECT_FALSE(status_bar_hidden(*v));
  EXPECT_EQ(fs::current_path(), start_folder_);
}

TEST_F(SaveGridCommandTest, TheCurrentFolderComesBackOnEveryWayOut) {
  auto v = square_grid();
  dialogs_->moves_to = home() / "out";
  save(*v, kGxfItem, std::nullopt);  // Cancel
  EXPECT_EQ(fs::current_path(), start_folder_);
  save(*v, kGxfItem, out("b.gxf"));  // written
  EXPECT_EQ(fs::current_path(), start_folder_);
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});

  // Cancel in the EPSG codes dialog, once definitions are there to choose from.
  projections::epsg_definitions().projected_crss.count = 1;
  int shown = 0;
  v->save_grid_services().choose_epsg_code = [&shown] { return ++shown, false; };
  v->mnuSaveGrid_Click(kGeoTiffRasterItem);
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(dialogs_->requests.size(), 2u);  // no file dialog after the Cancel
  EXPECT_EQ(fs::current_path(), start_folder_);
}

TEST_F(SaveGridCommandTest, TheEpsgCodeChosenIsShownAndKeptForTheExport) {
  auto v = square_grid();
  viewer::viewer_wide_settings().current_epsg_code = 28354;
  std::string shown_code;
  v->save_grid_services().show_epsg_code = [&shown_code](const std::string& t) { shown_code = t; };
  v->save_grid_services().choose_epsg_code = [] {
    viewer::viewer_wide_settings().current_epsg_code = 32755;
    return true;
  };
  // No definitions loaded: no dialog, the current code is used.
  save(*v, kGeoTiffRasterItem, std::nullopt);
  EXPECT_EQ(v->save_grid_state().output_epsg_code, 28354);
  EXPECT_EQ(shown_code, "");
  projections::epsg_definitions().projected_crss.count = 1;
  save(*v, kGeoTiffRasterItem, std::nullopt);
  EXPECT_EQ(v->save_grid_state().output_epsg_code, 32755);
  EXPECT_EQ(shown_code, "32755");
}

TEST_F(SaveGridCommandTest, ASuccessfulExportLeavesTheGridAndItsHistogram) {
  auto v = square_grid();
  // While the rows are written: the progress bar instead of the status bar, and a
  // second export asked for meanwhile does not start.
  std::vector<int> percents;
  bool bars_swapped = true;
  const size_t dialogs_before = dialogs_->requests.size() + 1;
  qelgrid::runtime::install_viewer_event_pump([&] {
    percents.push_back(v->findChild<QProgressBar*>(QStringLiteral("ProgressBar"))->value());
    bars_swapped = bars_swapped && !progress_bar_hidden(*v) && status_bar_hidden(*v);
    v->mnuSaveGrid_Click(kArcInfoItem);
  });
  std::string histogram;
  v->save_grid_services().write_histogram_file = [&histogram](const std::string& p) {
    histogram = p;
    return 0;
  };
  save(*v, kGxfItem, out("a.gxf"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  EXPECT_EQ(histogram, out("a.hst"));
  EXPECT_TRUE(progress_bar_hidden(*v));
  EXPECT_FALSE(status_bar_hidden(*v));
  EXPECT_EQ(percents, (std::vector<int>{20, 40, 60, 80, 100}));
  EXPECT_TRUE(bars_swapped);
  EXPECT_EQ(dialogs_->requests.size(), dialogs_before);
  qelgrid::runtime::install_viewer_event_pump(nullptr);

  // A histogram file that cannot be written (its writer has said so) is no complete export.
  v->save_grid_services().write_histogram_file = [](const std::string&) { return -1; };
  prompt_->clear();
  save(*v, kGxfItem, out("c.gxf"));
  EXPECT_TRUE(prompt_->texts().empty()) << prompt_->texts().front();

  // The viewer's own histogram file when no writer is given: the range and the table.
  v->save_grid_services().write_histogram_file = nullptr;
  prompt_->clear();
  save(*v, kGxfItem, out("b.gxf"));
  const std::string hst = file_bytes(out("b.hst"));
  ASSERT_EQ(hst.size(), 16402u);
  EXPECT_EQ(hst.substr(0, 2), std::string("\x01\x00", 2));
  double low = 0, high = 0;
  std::memcpy(&low, hst.data() + 2, 8);
  std::memcpy(&high, hst.data() + 10, 8);
  EXPECT_EQ(low, v->state().DHDR[13]);
  EXPECT_EQ(high, v->state().DHDR[14]);
  int32_t last = 0;
  std::memcpy(&last, hst.data() + 18 + 4095 * 4, 4);
  EXPECT_EQ(last, v->histogram_section().cumulative[4095]);
}

// Every format of one grid that GDAL reads: the same geotransform as the grid it came
// from (the GeoTIFF too), the same values and the missing cell missing.
TEST_F(SaveGridCommandTest, GdalReadsEveryFormatAsTheGridItCameFrom) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  struct Case {
    std::string source;
    int16_t item;
    std::string chosen;
    std::string read;                  // the file GDAL opens
    std::optional<double> null_value;  // the missing cell's value when GDAL knows no no-data
  };
  const std::string surfer6 = testdata("gdal-grids/surfer6.grd").string();
  const std::string square = testdata("gdal-grids/arcinfo.asc").string();
  const std::vector<Case> cases = {
      {surfer6, kErMapperItem, "e.ers", "e.ers", std::nullopt},
      {surfer6, kGxfItem, "g.gxf", "g.gxf", std::nullopt},
      {square, kArcInfoItem, "a.asc", "a.asc", std::nullopt},
      {square, kXyzItem, "x.xyz", "x.xyz", -1.0E32},
      {surfer6, kSurferV6Item, "s6.grd", "s6.grd", std::nullopt},
      {surfer6, kSurferV7Item, "s7.grd", "s7.grd", std::nullopt},
      {surfer6, kGeoTiffFloatItem, "t.tif", "t.tif", std::nullopt},
  };
  const std::vector<double> expected = shared_grid_values();
  for (const Case& c : cases) {
    const auto source = qelgrid::testing::read_with_gdal(c.source);
    ASSERT_TRUE(source) << c.source;
    auto v = loaded(c.source);
    v->save_grid_services().datum_text = [] { return std::string("WGS84"); };
    v->save_grid_services().projection_text = [] { return std::string("SUTM54"); };
    if (c.item == kXyzItem) prompt_->queue_answer(Answer::Yes);  // the null points too
    save(*v, c.item, out(c.chosen));
    const auto written = qelgrid::testing::read_with_gdal(out(c.read));
    ASSERT_TRUE(written) << c.read << "\n" << ::testing::PrintToString(prompt_->texts());
    for (int i = 0; i < 6; ++i)
      EXPECT_NEAR(written->geotransform[i], source->geotransform[i], 1e-6)
          << c.read << " geotransform " << i << "\n"
          << written->info;
    EXPECT_EQ(written->columns, 7) << c.read;
    EXPECT_EQ(written->rows, 5) << c.read;
    ASSERT_EQ(written->values.size(), expected.size()) << c.read;
    for (size_t i = 0; i < expected.size(); ++i) {
      if (expected[i] == -9999) {
        const std::optional<double> null = c.null_value ? c.null_value : written->no_data;
        ASSERT_TRUE(null) << c.read;
        EXPECT_NEAR(written->values[i], *null, std::fabs(*null) * 1e-6) << c.read << " cell " << i;
      } else {
        EXPECT_NEAR(written->values[i], expected[i], 1e-5) << c.read << " cell " << i;
      }
    }
  }
}

// Every row of a viewer's work grid, rows from the north, as the export samples it.
std::vector<float> work_grid_cells(const GridViewer& v) {
  const auto& ih = v.state().IHDR;
  const auto& dh = v.state().DHDR;
  const GridRowSampler sample = library_row_sampler();
  std::vector<float> cells;
  for (int32_t r = 0; r < ih[8]; ++r) {
    std::vector<double> x(static_cast<size_t>(ih[7])), y(x.size(), dh[3] - r * dh[5]);
    for (size_t c = 0; c < x.size(); ++c) x[c] = dh[0] + static_cast<double>(c) * dh[4];
    std::vector<float> row(x.size());
    EXPECT_EQ(sample(v.state().work_grid_file, ih, dh, x, y, row), 0);
    cells.insert(cells.end(), row.begin(), row.end());
  }
  return cells;
}

TEST_F(SaveGridCommandTest, SamplingAtCellCentresKeepsEachCellAsStored) {
  auto v = surfer6_grid();
  const auto& ih = v->state().IHDR;
  const auto& dh = v->state().DHDR;
  const std::vector<float> cells = work_grid_cells(*v);
  const std::vector<double> expected = shared_grid_values();
  ASSERT_EQ(cells.size(), expected.size());
  for (size_t i = 0; i < cells.size(); ++i)
    EXPECT_EQ(cells[i], expected[i] == -9999 ? kSampledDummy : static_cast<float>(expected[i]))
        << i;

  // The library's point values at the same centres agree: the missing cell has no
  // value, and the cell north-east of it keeps its own.
  std::vector<double> x{dh[0] + 3 * dh[4], dh[0] + 4 * dh[4]};
  std::vector<float> values(2);
  const int32_t count = 2, mode = 0;
  int32_t status = -1;
  for (const double y : {dh[3] - 2 * dh[5], dh[3] - 1 * dh[5]}) {
    std::vector<double> ys(2, y);
    const auto name = kestrine::qelmath::text_arg(v->state().work_grid_file);
    kestrine::qelmath::qelmath_calls().GRDVALD(&mode, name.data, name.length, ih.data(), dh.data(),
                                               nullptr, &count, x.data(), ys.data(), values.data(),
                                               &status);
    ASSERT_EQ(status, 0);
    if (y == dh[3] - 2 * dh[5])
      EXPECT_TRUE(is_dummy_value(values[0])) << "the missing cell, row 2 column 3";
    else
      EXPECT_FLOAT_EQ(values[1], 14.25f) << "row 1 column 4";
  }
}

// The program's own readers, as a second reader of what the viewer wrote: each export
// of a format the viewer reads (all grid formats but free format and XYZ) read back
// gives the grid's geometry and every cell as the work grid held it. The $$GRID$$ and
// $$BINARY$$ formats, which no item offers, go through the grid writer itself;
// $$GRID$$ codes each value in 250000 steps of the range.
TEST_F(SaveGridCommandTest, TheLibraryReadsEveryExportBackAsTheWorkGrid) {
  struct Case {
    int16_t item;
    const char* name;
  };
  for (const bool square_cells : {false, true}) {
    auto v = square_cells ? square_grid() : surfer6_grid();
    v->save_grid_services().datum_text = [] { return std::string("WGS84"); };
    v->save_grid_services().projection_text = [] { return std::string("SUTM54"); };
    v->save_grid_services().choose_epsg_code = [] {
      viewer::viewer_wide_settings().current_epsg_code = 32754;
      return true;
    };
    const std::vector<float> cells = work_grid_cells(*v);
    const auto expect_read_back = [&](const std::string& file, float tolerance) {
      SCOPED_TRACE(file);
      auto back = loaded(file);
      for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(back->state().DHDR[i], v->state().DHDR[i], 1e-6) << "DHDR " << i;
      EXPECT_EQ(back->state().IHDR[7], v->state().IHDR[7]);
      EXPECT_EQ(back->state().IHDR[8], v->state().IHDR[8]);
      const std::vector<float> read = work_grid_cells(*back);
      ASSERT_EQ(read.size(), cells.size());
      for (size_t i = 0; i < cells.size(); ++i) {
        if (is_dummy_value(cells[i]))
          EXPECT_TRUE(is_dummy_value(read[i])) << "cell " << i << " " << read[i];
        else if (tolerance == 0)
          EXPECT_FLOAT_EQ(read[i], cells[i]) << "cell " << i;
        else
          EXPECT_NEAR(read[i], cells[i], tolerance) << "cell " << i;
      }
    };
    std::vector<Case> cases = {{kErMapperItem, "e.ers"},      {kGxfItem, "g.gxf"},
                               {kGeosoftBinaryItem, "b.grd"}, {kSurferV6Item, "s6.grd"},
                               {kSurferV7Item, "s7.grd"},     {kVulcanItem, "v.grd"},
                               {kGeoTiffFloatItem, "t.tif"}};
    if (square_cells) cases.push_back({kArcInfoItem, "a.asc"});
    for (const Case& c : cases) {
      prompt_->clear();
      fs::remove_all(home() / "out");
      fs::create_directories(home() / "out");
      save(*v, c.item, out(c.name));
      ASSERT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"}) << c.name;
      expect_read_back(out(c.name), 0);
    }
    for (const int32_t code : {kDollarGridFormat, kDollarBinaryFormat}) {
      OutputGrid grid = output_grid_from_header(v->state().IHDR, v->state().DHDR);
      GridWriteRequest request;
      request.output_path = out("dollar");
      request.format_code = code;
      request.grid = &grid;
      request.work_grid_file = v->state().work_grid_file;
      request.ihdr = &v->state().IHDR;
      request.dhdr = &v->state().DHDR;
      request.sample_row = library_row_sampler();
      ASSERT_EQ(write_output_grid(request), 0) << code;
      EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
      // Half a code step, and the single-precision rounding of the decoded value.
      const float step = (grid.zmax - grid.zmin) / 250000.0f;
      expect_read_back(written_grid_path(request.output_path, code),
                       code == kDollarGridFormat ? step * 0.5f + 1e-5f : 0.0f);
    }
  }
}

TEST_F(SaveGridCommandTest, GeoTiffFloatTakesTheChosenCodeAndRefusesOneBeyondItsKey) {
  auto v = surfer6_grid();
  projections::epsg_definitions().projected_crss.count = 1;
  // Cancel in the EPSG codes dialog: nothing asked or written after it.
  v->save_grid_services().choose_epsg_code = [] { return false; };
  dialogs_->moves_to = home() / "out";
  v->mnuSaveGrid_Click(kGeoTiffFloatItem);
  EXPECT_TRUE(dialogs_->requests.empty());
  EXPECT_EQ(fs::current_path(), start_folder_);

  v->save_grid_services().choose_epsg_code = [] {
    viewer::viewer_wide_settings().current_epsg_code = 40000;
    return true;
  };
  v->mnuSaveGrid_Click(kGeoTiffFloatItem);
  EXPECT_EQ(prompt_->texts(),
            std::vector<std::string>{"An error occurred while writing the GeoTIFF header: the EPSG "
                                     "code 40000 does not fit the GeoTIFF key, which holds at most "
                                     "32767"});
  EXPECT_TRUE(dialogs_->requests.empty());

  v->save_grid_services().choose_epsg_code = [] {
    viewer::viewer_wide_settings().current_epsg_code = 32755;
    return true;
  };
  prompt_->clear();
  save(*v, kGeoTiffFloatItem, out("t.tif"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  EXPECT_EQ(out_files(), (std::vector<std::string>{"t.hst", "t.tif"}));
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto g = qelgrid::testing::read_with_gdal(out("t.tif"));
  ASSERT_TRUE(g);
  EXPECT_EQ(g->no_data, -99999.0);
  EXPECT_NE(g->info.find("ID[\\\"EPSG\\\",32755]]"), std::string::npos) << g->info;
  EXPECT_NE(g->info.find("\"STATISTICS_MAXIMUM\":\"46.25\""), std::string::npos) << g->info;
  EXPECT_NE(g->info.find("\"STATISTICS_MINIMUM\":\".25\""), std::string::npos) << g->info;
}

TEST_F(SaveGridCommandTest, AGeosoftBinaryExportLeavesTheGridAndItsHistogram) {
  auto v = square_grid();
  save(*v, kGeosoftBinaryItem, out("a.grd"));
  EXPECT_EQ(prompt_->texts(), std::vector<std::string>{"Output complete"});
  EXPECT_EQ(out_files(), (std::vector<std::string>{"a.grd", "a.hst"}));
  EXPECT_EQ(file_bytes(out("a.grd")).size(), 512u + 7 * 5 * 4);
  EXPECT_EQ(file_bytes(out("a.hst")).size(), 16402u);
  // The formats no item offers are the writer's all the same.
  for (const int32_t code : {kFreeFormat, kDollarGridFormat, kDollarBinaryFormat})
    EXPECT_NE(find_grid_output_format(code)->grid_writer, nullptr) << code;
  for (const GridOutputFormatRecord* f : grid_output_formats())
    EXPECT_EQ(f->raster(), f->grid_writer == nullptr) << f->code;
}

}  // namespace
}  // namespace qelgrid::gridexport
