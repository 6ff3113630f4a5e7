// The station-location dialog without widgets: what loading restores from the saved
// choices, the text and Geosoft previews, column choice by number or by name, the layout
// after the source kind and style, and the listing line of a point.
#include "location_import_test_support.h"

#include "dbmaint/locations/location_state.h"
#include "dbmaint/locations/station_list.h"
#include "import/locations/location_import_settings.h"
#include "../support/scripted_file_dialogs.h"

#include "desktop/desktop.h"
#include "gx/gx_session.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"

#include <cmath>

namespace orvex::import {
namespace {

using testing::LocationImportTest;
using Double = orvex::testing::GxDatabaseDouble;

void save_location_values(const std::string& import_value, const std::string& defs_value) {
  int32_t status = 0;
  if (!import_value.empty())
    kestrine::settings::SaveSetting(0, kestrine::settings::company_application, "Orvexbase",
                                    "XYZimport", import_value, status);
  if (!defs_value.empty())
    kestrine::settings::SaveSetting(0, kestrine::settings::company_application, "Orvexbase",
                                    "XYZdefs", defs_value, status);
}

TEST_F(LocationImportTest, LocationDialogLoadRestoresSavedChoices) {
  struct Case {
    std::string import_value, defs_value;
    int32_t first, names, line, station, x, y, z, option;
    bool geosoft, topography;
  };
  const Case cases[] = {
      // Nothing saved: the defaults.
      {"", "", 1, 0, 1, 2, 3, 4, 5, 0, false, false},
      {"2;1;1;2;3;4;5;2;1;0", "", 2, 1, 1, 2, 3, 4, 5, 3, true, false},
      {"1;0;1;2;3;4;5;3;0;1", "", 1, 0, 1, 2, 3, 4, 5, 2, false, true},
      {"1;0;1;2;3;4;5;1", "", 1, 0, 1, 2, 3, 4, 5, 1, false, false},
      // Fewer fields: only those present.
      {"4;2;7", "", 4, 2, 7, 2, 3, 4, 5, 0, false, false},
      // An unknown direction code changes nothing.
      {"1;0;1;2;3;4;5;9;0;0", "", 1, 0, 1, 2, 3, 4, 5, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.import_value);
    std::filesystem::remove_all(path("config"));
    save_location_values(c.import_value, c.defs_value);
    dbmaint::location_state().stored_location_count = 9;
    dbmaint::station_list().added_count = 4;
    LocationImportDialog d;
    d.load();
    EXPECT_EQ(d.first_data_line, c.first);
    EXPECT_EQ(d.name_line, c.names);
    EXPECT_EQ(d.line_column, c.line);
    EXPECT_EQ(d.station_column, c.station);
    EXPECT_EQ(d.map_x_column, c.x);
    EXPECT_EQ(d.map_y_column, c.y);
    EXPECT_EQ(d.elevation_column, c.z);
    EXPECT_EQ(d.line_direction_option, c.option);
    EXPECT_EQ(d.geosoft_line, c.geosoft);
    EXPECT_EQ(d.display_topography, c.topography);
    EXPECT_EQ(d.nhead_box, std::to_string(c.first));
    EXPECT_EQ(dbmaint::location_state().stored_location_count, 0);
    EXPECT_EQ(dbmaint::station_list().added_count, 0);
  }
}

TEST_F(LocationImportTest, LocationDialogRestoresAdjustmentTextsAsStored) {
  save_location_values("", "1000;1.5;-1E+32;250.5;0;-1;10;20;3.25;2");
  LocationImportDialog d;
  d.load();
  const std::array<std::string, 5> x{"3", "1000", "1.5", "-1E+32", "250.5"};
  const std::array<std::string, 5> y{"4", "0", "-1", "10", "20"};
  EXPECT_EQ(d.map_x_boxes, x);
  EXPECT_EQ(d.map_y_boxes, y);
  EXPECT_EQ(d.zpos_boxes[1], "3.25");
  EXPECT_EQ(d.zpos_boxes[2], "2");
  EXPECT_DOUBLE_EQ(d.coordinate_adjustments[0], 1000);
  EXPECT_DOUBLE_EQ(d.coordinate_adjustments[2], -1e32);
  EXPECT_DOUBLE_EQ(d.coordinate_adjustments[5], -1);
  EXPECT_DOUBLE_EQ(d.coordinate_adjustments[8], 3.25);
}

// What an import saves comes back whole at the next load, the map-coordinate check too.
TEST_F(LocationImportTest, LocationSettingsWrittenComeBackOnLoad) {
  LocationImportDialog saved;
  saved.first_data_line = 3;
  saved.name_line = 2;
  saved.line_column = 0;
  saved.station_column = 6;
  saved.line_direction_code = 2;
  saved.geosoft_line = true;
  saved.display_topography = true;
  saved.coordinate_adjustments = {1000.5, -1, -1e32, 99.25, 0, 1, 5, 6, 0, 0.5};
  EXPECT_EQ(xyz_import_text(saved), "3;2;0;6;3;4;5;2;1;1");
  ASSERT_TRUE(save_location_settings(saved));
  LocationImportDialog d;
  d.load();
  EXPECT_EQ(d.first_data_line, 3);
  EXPECT_EQ(d.line_column, 0);
  EXPECT_EQ(d.line_direction_option, 3);
  EXPECT_TRUE(d.geosoft_line);
  EXPECT_TRUE(d.display_topography);
  EXPECT_EQ(d.coordinate_adjustments, saved.coordinate_adjustments);
}

TEST_F(LocationImportTest, LocationTextPreviewKeepsSixtyFourLinesAndStopsNear32000) {
  std::string lf_file, cr_file;
  for (int i = 1; i <= 400; ++i) {
    const std::string line = "line " + std::to_string(i) + " " + std::string(95, 'x');
    lf_file += line + "\n";
    cr_file += line + "\r\n";
  }
  for (const std::string& bytes : {lf_file, cr_file}) {
    LocationImportDialog& d = dialog_on("long.dat", bytes);
    d.load_text_file();
    ASSERT_EQ(d.preview_lines.size(), 64u);
    EXPECT_EQ(d.preview_lines[0], "line 1 " + std::string(95, 'x'));
    EXPECT_EQ(d.preview_lines[63].substr(0, 8), "line 64 ");
    // The line that takes the text to 32000 characters is the last one shown.
    std::size_t expected = 0;
    int last = 0;
    while (expected < 32000) expected += ("line " + std::to_string(++last) + " ").size() + 97;
    EXPECT_EQ(d.listing_text.size(), expected);
    EXPECT_EQ(d.listing_text.substr(d.listing_text.size() - 106, 9),
              "line " + std::to_string(last) + " ");
    EXPECT_FALSE(d.grid_visible);
    EXPECT_EQ(d.source_is_gdb, 0);
  }
}

TEST_F(LocationImportTest, LocationFileChoiceTakesThePickedFileOnly) {
  auto dialogs = std::make_shared<util::testing::ScriptedDialogs>();
  auto previous = kestrine::desktop::install_file_dialogs(dialogs);
  write_file("picked.xyz", "A B\n");
  dialog_.load();
  dialog_.data_locations_box = path("typed.dat");
  dialogs->answer(std::nullopt);
  dialog_.choose_file();
  // A typed name is taken when the dialog opens; a cancel keeps it and previews nothing.
  EXPECT_EQ(dialog_.location_file_name, path("typed.dat"));
  EXPECT_EQ(dialog_.listing_text, "");
  dialogs->answer(path("picked.xyz"));
  dialog_.choose_file();
  EXPECT_EQ(dialog_.location_file_name, path("picked.xyz"));
  EXPECT_EQ(dialog_.data_locations_box, path("picked.xyz"));
  EXPECT_EQ(dialog_.listing_text, "A B\r\n");
  ASSERT_EQ(dialogs->requests.size(), 2u);
  EXPECT_EQ(dialogs->requests[0].title, "Enter Name of Location Data File");
  EXPECT_EQ(dialogs->requests[0].file_name, "typed.dat");
  EXPECT_EQ(dialogs->requests[0].selected_filter, 0);
  ASSERT_EQ(dialogs->requests[0].filters.size(), 2u);
  EXPECT_FALSE(dialogs->requests[0].multiple);
  kestrine::desktop::install_file_dialogs(previous);
}

TEST_F(LocationImportTest, LocationPreviewOfMissingFileSaysSo) {
  dialog_.load();
  dialog_.location_file_name = path("gone.dat");
  dialog_.load_text_file();
  EXPECT_EQ(shown(), std::vector<std::string>{"The specified data file does not exist"});
  dialog_.location_file_name.clear();
  dialog_.load_text_file();
  EXPECT_EQ(shown().size(), 1u);
}

TEST_F(LocationImportTest, LocationNamesLineGivesColumnNames) {
  struct Case {
    std::string names_line_text;
    std::string file;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"1", "# A B C\n1 2 3\n", {"N/A", "A", "B", "C"}},
      {"1", ";,X,Y\n1,2\n", {"N/A", "X", "Y"}},
      {"2", "header\n\"Map X\" Y Z\n", {"N/A", "Map X", "Y", "Z"}},
      {"0", "A B C\n", {}},
      {" ", "A B C\n", {}},
      // Past the 64 kept lines there is no line to read.
      {"70", std::string(80 * 2, '\n'), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names_line_text);
    LocationImportDialog& d = dialog_on("names.dat", c.file);
    d.name_line_box = c.names_line_text;
    d.load_text_file();
    EXPECT_EQ(d.names, c.names);
  }
}

TEST_F(LocationImportTest, LocationColumnBoxesFollowNamesOrTypedNumbers) {
  LocationImportDialog& d = dialog_on("cols.dat", "A B C\n1 2 3\n");
  d.name_line_box = "0";
  d.load_text_file();
  ASSERT_TRUE(d.names.empty());
  // Typed numbers are taken while no names are known.
  struct Typed {
    std::string text;
    int32_t column;
  };
  const Typed typed[] = {{"7", 7}, {"2.6", 3}, {"abc", 3}, {" ", 0}, {"-2", 0}, {"4", 4}};
  for (const Typed& t : typed) {
    d.type_column(kPickMapX, t.text);
    EXPECT_EQ(d.map_x_column, t.column) << t.text;
  }
  // The names line: boxes show the names, a column past them is emptied and reset.
  d.change_name_line("1");
  ASSERT_EQ(d.names, (std::vector<std::string>{"N/A", "A", "B", "C"}));
  EXPECT_EQ(d.line_box, "A");
  EXPECT_EQ(d.station_box, "B");
  EXPECT_EQ(d.map_x_boxes[0], "");
  EXPECT_EQ(d.map_x_column, 0);
  EXPECT_EQ(d.map_y_column, 0);
  EXPECT_EQ(d.elevation_column, 0);
  // With names loaded, typing changes nothing.
  d.type_column(kPickStation, "3");
  EXPECT_EQ(d.station_column, 2);
  EXPECT_EQ(d.station_box, "B");
  // The picker: opening preselects the box's column without choosing, a choice sets it,
  // "N/A" empties the box.
  d.click_column_box(kPickStation);
  EXPECT_TRUE(d.picker_visible);
  EXPECT_EQ(d.picker_position, 2);
  EXPECT_EQ(d.station_column, 2);
  d.choose_name(3);
  EXPECT_FALSE(d.picker_visible);
  EXPECT_EQ(d.station_column, 3);
  EXPECT_EQ(d.station_box, "C");
  d.click_column_box(kPickElevation);
  EXPECT_EQ(d.picker_position, 0);
  d.choose_name(1);
  EXPECT_EQ(d.elevation_column, 1);
  d.click_column_box(kPickElevation);
  d.choose_name(0);
  EXPECT_EQ(d.elevation_column, 0);
  EXPECT_EQ(d.zpos_boxes[0], "");
  // While the picker is being opened its change counts as no choice.
  d.name_picker_busy = true;
  d.choose_name(2);
  EXPECT_EQ(d.elevation_column, 0);
  d.name_picker_busy = false;
  // A names line that is not a number is ignored.
  d.change_name_line("x");
  EXPECT_EQ(d.name_line, 1);
  EXPECT_EQ(d.names.size(), 4u);
  // Back to no names: boxes show the numbers again.
  d.change_name_line("0");
  EXPECT_TRUE(d.names.empty());
  EXPECT_EQ(d.station_box, "3");
  EXPECT_EQ(d.zpos_boxes[0], "");
}

TEST_F(LocationImportTest, LocationLayoutStacksFramesBySourceAndStyle) {
  using L = LocationImportLayout;
  struct Case {
    int32_t gdb, style;
    bool format, line_frame, topography;
    int32_t line_top, map_top;
  };
  const int32_t f = L::kFormatTop;
  const int32_t line_after_format = f + L::kFormatHeight - 15;
  const Case cases[] = {
      {0, 0, true, true, false, line_after_format,
       line_after_format + L::kLineDefinitionHeight - 15},
      {0, 1, true, false, true, line_after_format, line_after_format},
      {1, 0, false, true, false, f, f + L::kLineDefinitionHeight - 15},
      {1, 1, false, false, true, f, f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.gdb) + "/" + std::to_string(c.style));
    LocationImportDialog d;
    d.source_is_gdb = c.gdb;
    d.import_style = c.style;
    d.fix_display();
    EXPECT_EQ(d.layout.format_visible, c.format);
    EXPECT_EQ(d.layout.line_definition_visible, c.line_frame);
    EXPECT_EQ(d.layout.topography_check_visible, c.topography);
    EXPECT_EQ(d.layout.line_definition_top, c.line_top);
    EXPECT_EQ(d.layout.map_coords_top, c.map_top);
    EXPECT_EQ(d.layout.preview_top, c.map_top + L::kMapCoordsHeight);
    EXPECT_EQ(d.layout.preview_height, 7800 - d.layout.preview_top);
  }
}

TEST_F(LocationImportTest, LocationListingLineIsFixedWidth) {
  struct Case {
    int32_t style, map_x, elevation;
    double elevation_value;
    std::string text;
  };
  const Case cases[] = {
      {0, 3, 5, 12.345, "     100N      250      250      100     1234.5    -5678.9      12.35"},
      {0, 3, 5, -1e32, "     100N      250      250      100     1234.5    -5678.9          *"},
      {0, 0, 5, 7, "     100N      250      250      100       7.00"},
      {1, 3, 0, 7, "     1234.5    -5678.9"},
  };
  for (const Case& c : cases) {
    LocationImportDialog d;
    d.import_style = c.style;
    d.map_x_column = c.map_x;
    d.elevation_column = c.elevation;
    d.line_label = "100N";
    d.station_value = 250.4;
    d.point_local_x = 249.6;
    d.point_local_y = 100;
    d.point_map_x = 1234.46;
    d.point_map_y = -5678.94;
    d.point_elevation = c.elevation_value;
    EXPECT_EQ(d.display_location_line(), c.text);
  }
}

// A database of two lines, the first of `first_rows` points, with a plain channel X, an
// array channel R of two columns and a line named L100.2.
void fill_preview_database(Double& gx, int first_rows) {
  gx.lines = {"L100.2", "L200"};
  gx.add_channel("X");
  gx.add_array_channel("R", 2);
  // Taken after both are added: adding moves the channels.
  Double::Channel& x = gx.channels[gx.channels.size() - 2];
  Double::Channel& r = gx.channels.back();
  std::vector<Double::Value> xs;
  for (int i = 0; i < first_rows; ++i) {
    xs.push_back(1000.0 + i + 0.125);
    r.rows["L100.2"].push_back({double(i), std::nan("")});
  }
  Double::set_column(x, "L100.2", xs);
  Double::set_column(x, "L200", {5.0, 6.0});
}

TEST_F(LocationImportTest, LocationGdbPreviewShowsFirstLinesAndReleasesAll) {
  fill_preview_database(*gx_, 3);
  LocationImportDialog& d = dialog_on("survey.gdb", "not read");
  d.load_text_file();
  EXPECT_TRUE(d.grid_visible);
  EXPECT_EQ(d.source_is_gdb, 1);
  EXPECT_FALSE(d.layout.format_visible);
  // The array channel's entries end in their element number, as the field list names them.
  EXPECT_EQ(d.grid_table,
            "\tLineNumber\tX\tR1\tR2\r"
            "1\t100\t1000.13\t0.00\t*\r"
            "2\t100\t1001.13\t1.00\t*\r"
            "3\t100\t1002.13\t2.00\t*\r"
            "4\t200\t5.00\t*\t*\r"
            "5\t200\t6.00\t*\t*\r");
  EXPECT_EQ(d.grid_columns, 5);
  EXPECT_EQ(d.grid_rows, 6);
  EXPECT_EQ(d.names, (std::vector<std::string>{"N/A", "LineNumber", "X", "R1", "R2"}));
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(gx_->live(Double::Kind::database), 0);
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
  EXPECT_EQ(gx_->opened.size(), 1u);
}

TEST_F(LocationImportTest, LocationGdbPreviewShowsWholeFirstLineOnly) {
  struct Case {
    int rows;
    int shown;      // data rows of the first line shown
    bool note_row;  // a "…" row says the line goes on
  };
  const Case cases[] = {{300, 300, false}, {20000, 4096, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rows);
    gx_->channels.clear();
    fill_preview_database(*gx_, c.rows);
    LocationImportDialog& d = dialog_on("big.gdb", "x");
    d.load_text_file();
    EXPECT_EQ(d.grid_table.find("\t200\t"), std::string::npos);  // no second line
    EXPECT_EQ(d.grid_rows, 1 + c.shown + (c.note_row ? 1 : 0));
    EXPECT_EQ(d.grid_table.find("\u2026\t100\r") != std::string::npos, c.note_row);
    EXPECT_EQ(gx_->live_excluding_database(), 0);
  }
}

TEST_F(LocationImportTest, LocationGdbPreviewFailuresReleaseEverything) {
  fill_preview_database(*gx_, 2);
  Double::set_column(gx_->add_channel("Gone"), "L100.2", {1.0, 2.0});
  gx_->hidden = {"Gone"};
  LocationImportDialog& d = dialog_on("gone.gdb", "x");
  d.load_text_file();
  // A channel the database cannot find shows "*" in every row.
  EXPECT_EQ(d.grid_table.substr(0, d.grid_table.find('\r', d.grid_table.find('\r') + 1)),
            "\tLineNumber\tX\tR1\tR2\tGone\r1\t100\t1000.13\t0.00\t*\t*");
  EXPECT_EQ(gx_->live_excluding_database(), 0);

  // A call that fails midway ends the preview; nothing stays held.
  gx_->failing_calls = {"Std_GetChanVA_DB"};
  d.load_text_file();
  EXPECT_EQ(gx_->live_excluding_database(), 0);
  EXPECT_EQ(gx_->live(Double::Kind::database), 0);
  EXPECT_TRUE(shown().empty());

  gx_->failing_calls.clear();
  gx_->database_handle = 0;
  d.load_text_file();
  EXPECT_EQ(shown(), std::vector<std::string>{"The database could not be opened"});
  EXPECT_EQ(kestrine::gx::gx_state().gx_database, 0);
}

}  // namespace
}  // namespace orvex::import
