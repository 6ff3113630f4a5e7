// The MapInfo projection dialog without a display: the boxes each projection type
// enables, the definitions shown, the check and its messages, the clause (read back by
// GDAL's MapInfo reader), the two-point transform page, its ".crd" files and the flags
// left for the caller.
#include "qelgrid/projections/mapinfo/mapinfo_projection_dialog.h"

#include "qelgrid/projections/mapinfo/mapinfo_lists.h"
#include "qelgrid/projections/mapinfo/mapinfo_projection_list.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "viewer_test_support.h"

#include "desktop/desktop.h"
#include "point_transforms/transform_files.h"
#include "support/file_bytes.h"
#include "support/gdal_test_tools.h"
#include "support/scripted_file_dialogs.h"
#include "support/test_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qelgrid::projections;
using Strings = std::vector<std::string>;
using Id = MapInfoParameterId;

// A projection file of two groups: the second's header opens with "<".
constexpr const char* kProjectionFile =
    "\"--- Test group A ---\"\r\n"
    "\"UTM Zone 54 (WGS 84)\", 8, 104, 7, 141, 0, 0.9996, 500000.4, 10000000\r\n"
    "\"Longitude / Latitude (WGS 84)\", 1, 104\r\n"
    "\"Shift datum TM\", 8, 999, 0, 1.5, -2.25, 3, 7, 147.25, 0, 0.9996, 500000, 10000000\r\n"
    "\"Parameter datum TM\", 8, 9999, 0, 1, 2, 3, -0.5, 0.25, 0.125, 1.5, 0, 7, 141, 0, 0.9996, "
    "500000, 10000000\r\n"
    "\"<Test group B>\"\r\n"
    "\"Non-Earth metres\", 0, 7\r\n"
    "\"Albers test\", 9, 104, 7, 132, 0, -18, -36, 0, 0\r\n"
    "\"Polar test\", 29, 104, 7, 10, 52, 90\r\n";

class MapInfoDialogTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  void SetUp() override {
    build_mapinfo_lists();
    const fs::path file = home() / "mapinfow.prj";
    std::ofstream(file, std::ios::binary) << kProjectionFile;
    int32_t status = -1;
    read_mapinfo_definitions(file.string(), kCountDefinitions, status);
    ASSERT_EQ(status, 0);
    read_mapinfo_definitions(file.string(), kLoadDefinitions, status);
    ASSERT_EQ(status, 0);
    mapinfo_projection_list().selected_mapinfo_group = -1;
    mapinfo_projection_list().selected_mapinfo_system = -1;
    kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override { kestrine::desktop::install_file_dialogs(nullptr); }

  MapInfoDialogView& opened() {
    dialog_.open();
    return dialog_.view();
  }
  // Shows the system at that place (groups and systems from 0).
  MapInfoDialogView& showing(int32_t group, int32_t system) {
    dialog_.choose_group(group);
    dialog_.choose_system(system);
    return dialog_.view();
  }
  static const MapInfoLists& lists() { return mapinfo_lists(); }
  static int32_t projection_item(int32_t type) {
    return mapinfo_projection_type_position(lists(), type) - 1;
  }

  MapInfoProjectionDialog dialog_;
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_ =
      std::make_shared<kestrine::testing::ScriptedFileDialogs>();
};

TEST_F(MapInfoDialogTest, OpeningShowsTheFirstSystemFromItsDefinition) {
  const MapInfoDialogView& v = opened();
  EXPECT_EQ(v.groups, (Strings{"--- Test group A ---", "<Test group B>"}));
  EXPECT_EQ(v.systems, (Strings{"UTM Zone 54 (WGS 84)", "Longitude / Latitude (WGS 84)",
                                "Shift datum TM", "Parameter datum TM"}));
  EXPECT_EQ(v.projections.size(), static_cast<size_t>(lists().projection_type_count));
  EXPECT_EQ(v.units.size(), static_cast<size_t>(lists().unit_count));
  EXPECT_EQ(v.projections[static_cast<size_t>(v.projection_index)],
            "Transverse Mercator (also known as Gauss-Kruger)");
  EXPECT_EQ(v.units[static_cast<size_t>(v.units_index)], "Meters");
  EXPECT_EQ(v.datum_name,
            lists().datums[static_cast<size_t>(mapinfo_datum_position(lists(), 104))].name);
  EXPECT_EQ(v.ellipsoid_index,
            lists().datums[static_cast<size_t>(mapinfo_datum_position(lists(), 104))].ellipsoid);
  EXPECT_TRUE(v.datum_enabled);
  EXPECT_EQ(v.definition_line,
            "\"UTM Zone 54 (WGS 84)\", 8, 104, 7, 141, 0, 0.9996, 500000.4, 10000000");
  // A false easting with a fraction is shown whole; angles and the scale as they are.
  EXPECT_EQ(v.parameters, (std::array<std::string, 9>{"141", "0", "NA", "NA", "NA", "0.9996",
                                                      "500000", "10000000", "NA"}));
  EXPECT_EQ(mapinfo_projection_list().selected_mapinfo_group, 1);
  EXPECT_EQ(mapinfo_projection_list().selected_mapinfo_system, 1);
  EXPECT_EQ(projection_dialog_state().events_suppressed, false);
  // The fraction of a longitude stays.
  showing(0, 2);
  EXPECT_EQ(v.parameters[0], "147.25");
}

TEST_F(MapInfoDialogTest, EachTypeEnablesItsParameterBoxes) {
  struct Case {
    int32_t type;
    std::vector<Id> enabled;
    bool units;
  };
  const Case cases[] = {
      {0, {}, true},
      {1, {}, false},
      {2, {Id::longitude_origin, Id::standard_parallel_1}, true},
      {3,
       {Id::longitude_origin, Id::latitude_origin, Id::standard_parallel_1, Id::standard_parallel_2,
        Id::false_easting, Id::false_northing},
       true},
      {5, {Id::longitude_origin, Id::latitude_origin, Id::range}, true},
      {7,
       {Id::longitude_origin, Id::latitude_origin, Id::azimuth, Id::scale_factor, Id::false_easting,
        Id::false_northing},
       true},
      {21,
       {Id::longitude_origin, Id::latitude_origin, Id::scale_factor, Id::false_easting,
        Id::false_northing},
       true},
      {13, {Id::longitude_origin}, true},
      {27,
       {Id::longitude_origin, Id::latitude_origin, Id::false_easting, Id::false_northing},
       true},
      {34, {}, true},
  };
  MapInfoDialogView& v = opened();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    v.units_index = 3;
    dialog_.choose_projection(projection_item(c.type));
    for (size_t k = 0; k < kMapInfoParameterCount; ++k) {
      const bool on =
          std::find(c.enabled.begin(), c.enabled.end(), static_cast<Id>(k)) != c.enabled.end();
      EXPECT_EQ(v.parameter_enabled[k], on) << k;
      EXPECT_EQ(v.parameters[k], on ? "0" : "NA") << k;
    }
    EXPECT_EQ(v.units_enabled, c.units);
    EXPECT_EQ(v.units_index, c.units ? 3 : -1);
  }
}

TEST_F(MapInfoDialogTest, ClausesInTheOrderOfTheTypeTable) {
  struct Case {
    int32_t group, system;
    const char* clause;
  };
  const Case cases[] = {
      {0, 0, "  CoordSys Earth Projection  8,104, 7, 141, 0, 0.9996, 500000, 10000000"},
      {0, 1, "  CoordSys Earth Projection  1,104"},
      {0, 2,
       "  CoordSys Earth Projection  8, 999, 0,  1.5, -2.25,  3, 7, 147.25, 0, 0.9996, 500000, "
       "10000000"},
      {0, 3,
       "  CoordSys Earth Projection  8, 9999, 0,  1,  2,  3, -.5,  .25,  .125,  1.5,  0, 7, 141, "
       "0, 0.9996, 500000, 10000000"},
      {1, 0, " CoordSys NonEarth Units \"m\", 0, 7"},
      {1, 1, "  CoordSys Earth Projection  9,104, 7, 132, 0, -18, -36, 0, 0"},
      {1, 2, "  CoordSys Earth Projection  29,104, 7, 10, 52, 90"},
  };
  opened();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clause);
    showing(c.group, c.system);
    dialog_.display_coordsys();
    EXPECT_EQ(dialog_.view().coordsys, c.clause);
  }
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
  // The boxes as typed go into the clause.
  showing(0, 0);
  dialog_.view().parameters[0] = "142.5";
  dialog_.display_coordsys();
  EXPECT_EQ(dialog_.view().coordsys,
            "  CoordSys Earth Projection  8,104, 7, 142.5, 0, 0.9996, 500000, 10000000");
}

TEST_F(MapInfoDialogTest, GdalReadsTheClausesAsTheirSystems) {
  if (!kestrine::testing::have_gdal()) GTEST_SKIP() << "GDAL's tools are not installed";
  const auto source = kestrine::testing::testdata("gdal-grids/arcinfo.asc");
  struct Case {
    int32_t group, system;
    std::vector<const char*> wkt_parts;
  };
  const Case cases[] = {
      {0, 0, {"Transverse_Mercator", "PARAMETER[\"central_meridian\",141]", "WGS 84"}},
      {0,
       2,
       {"Transverse_Mercator", "PARAMETER[\"central_meridian\",147.25]", "TOWGS84[1.5,-2.25,3,"}},
      {0, 3, {"Transverse_Mercator", "TOWGS84[1,2,3,"}},
      {1, 1, {"Albers_Conic_Equal_Area", "PARAMETER[\"standard_parallel_2\",-36]"}},
  };
  opened();
  for (const Case& c : cases) {
    showing(c.group, c.system);
    dialog_.display_coordsys();
    const std::string wkt =
        kestrine::testing::gdal_mapinfo_coordsys_wkt(home(), source, dialog_.view().coordsys);
    SCOPED_TRACE(dialog_.view().coordsys + "\n" + wkt);
    for (const char* part : c.wkt_parts) EXPECT_NE(wkt.find(part), std::string::npos) << part;
  }
}

TEST_F(MapInfoDialogTest, TheCheckStopsAtTheFirstFaultWithItsMessage) {
  struct Case {
    int32_t box;  // -1: the units list emptied
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {-1, "", "The specified units are invalid"},
      {0, "east", "The specified longitude origin is invalid"},
      {1, "", "The specified latitude origin is invalid"},
      {5, "1,5", "The specified scale is invalid"},
      {6, "x", "The specified false easting is invalid"},
      {7, "NA", "The specified false northing is invalid"},
  };
  MapInfoDialogView& v = opened();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    prompt_->clear();
    mapinfo_projection_list().selected_mapinfo_system = 0;
    showing(0, 0);
    if (c.box < 0)
      v.units_index = -1;
    else
      v.parameters[static_cast<size_t>(c.box)] = c.text;
    v.parameters[4] = "bad";  // the azimuth is not a parameter of type 8
    v.coordsys = "old";
    dialog_.display_coordsys();
    EXPECT_EQ(prompt_->texts(), Strings{c.message});
    EXPECT_EQ(v.coordsys, "old");
  }
  // Both parallels and the range of their types.
  prompt_->clear();
  showing(1, 1);
  v.parameters[3] = "s";
  EXPECT_EQ(dialog_.check_coordinate_projection_definitions(), -1);
  showing(1, 2);
  v.parameters[8] = "";
  EXPECT_EQ(dialog_.check_coordinate_projection_definitions(), -1);
  EXPECT_EQ(prompt_->texts(), (Strings{"The specified standard parallel 2 is invalid",
                                       "The specified range is invalid"}));
  // A projection beyond the list, and an empty list: silent.
  prompt_->clear();
  dialog_.choose_projection(static_cast<int32_t>(v.projections.size()));
  EXPECT_EQ(dialog_.check_coordinate_projection_definitions(), -1);
  EXPECT_EQ(prompt_->texts(), Strings{"The specified projection is invalid"});
  v.projections.clear();
  EXPECT_EQ(dialog_.check_coordinate_projection_definitions(), -1);
  EXPECT_EQ(prompt_->texts().size(), 1u);
}

TEST_F(MapInfoDialogTest, ReopeningShowsTheLastSystemReadAgain) {
  opened();
  showing(1, 1);
  dialog_.view().parameters[0] = "99";
  MapInfoProjectionDialog again;
  again.open();
  EXPECT_EQ(again.view().group_index, 1);
  EXPECT_EQ(again.view().system_index, 1);
  EXPECT_EQ(again.view().parameters[0], "132");
  // A remembered system beyond its group shows the group's first.
  mapinfo_projection_list().selected_mapinfo_system = 9;
  MapInfoProjectionDialog third;
  third.open();
  EXPECT_EQ(third.view().group_index, 1);
  EXPECT_EQ(third.view().system_index, 0);
}

TEST_F(MapInfoDialogTest, ContinueAndCancelLeaveTheirFlags) {
  ProjectionDialogState& state = projection_dialog_state();
  MapInfoDialogView& v = opened();
  EXPECT_FALSE(v.transparency);
  v.transparency = true;
  EXPECT_TRUE(dialog_.continue_pressed());
  EXPECT_EQ(state.mapinfo_dialog_cancelled, 0);
  EXPECT_EQ(state.mapinfo.mapinfo_coordsys,
            "  CoordSys Earth Projection  8,104, 7, 141, 0, 0.9996, 500000, 10000000");
  EXPECT_EQ(state.mapinfo.mapinfo_transparency, -1);

  // A refused check keeps the window open and the clause.
  MapInfoProjectionDialog second;
  second.open();
  EXPECT_TRUE(second.view().transparency);
  second.view().parameters[0] = "";
  second.view().transparency = false;
  EXPECT_FALSE(second.continue_pressed());
  EXPECT_EQ(state.mapinfo.mapinfo_transparency, -1);
  second.cancel();
  EXPECT_EQ(state.mapinfo_dialog_cancelled, -1);
  EXPECT_EQ(state.mapinfo.mapinfo_coordsys.substr(0, 30), "  CoordSys Earth Projection  8");

  // Transparency follows the box at the last clause built, "Display coordsys" too.
  second.view().parameters[0] = "141";
  second.display_coordsys();
  EXPECT_EQ(state.mapinfo.mapinfo_transparency, 0);
}

TEST_F(MapInfoDialogTest, TheVerticalPageChecksItsBoxesInOrder) {
  ProjectionDialogState& state = projection_dialog_state();
  state.output_grid_extents = {500000, 501000, 7000000, 7001000};
  MapInfoDialogView& v = opened();
  // The reset points: both at the north-west, then both at the north-east corner.
  EXPECT_EQ(v.depth_scale, "1.0");
  EXPECT_EQ(v.points,
            (std::array<std::string, 8>{"500000.0", "7001000.0", "500000.0", "7001000.0",
                                        "501000.0", "7001000.0", "501000.0", "7001000.0"}));
  struct Case {
    int box;  // -1: the depth stretch
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {-1, "deep", "The depth scale is not valid"},
      {-1, "0", "The depth scale cannot be zero"},
      {0, "x", "The first grid east coordinate is not valid"},
      {1, "", "The first grid northing coordinate is not valid"},
      {2, "?", "The first map easting coordinate is not valid"},
      {3, "1,0", "The first map northing coordinate is not valid"},
      {4, "a", "The second grid east coordinate is not valid"},
      {5, "b", "The second grid northing coordinate is not valid"},
      {6, "c", "The second map easting coordinate is not valid"},
      {7, "d", "The second map northing coordinate is not valid"},
  };
  dialog_.select_page(kVerticalPage);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    dialog_.load_coordinate_transform_onto_form();
    (c.box < 0 ? v.depth_scale : v.points[static_cast<size_t>(c.box)]) = c.text;
    prompt_->clear();
    EXPECT_FALSE(dialog_.continue_pressed());
    EXPECT_EQ(prompt_->texts(), (Strings{c.message, "No coordinate transform has been defined"}));
  }

  // Map points 0.5 apart: accepted, the points kept as they were.
  const auto before = state.mapinfo_transform_points;
  v.depth_scale = "2";
  v.points = {"0", "0", "100", "100", "50", "0", "100.5", "100"};
  prompt_->clear();
  state.mapinfo.mapinfo_coordsys = "kept";
  EXPECT_TRUE(dialog_.continue_pressed());
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(state.mapinfo_transform_points, before);
  EXPECT_EQ(state.mapinfo.mapinfo_coordsys, "kept");  // the Vertical page builds no clause
  // Apart enough: taken, at single precision.
  v.points = {"0", "0", "100", "100", "50", "0", "300", "100.1"};
  EXPECT_EQ(dialog_.unload_coordinate_transform_from_form(), 0);
  EXPECT_EQ(state.mapinfo_transform_points[7], static_cast<double>(100.1f));
  EXPECT_EQ(state.mapinfo_transform_points[8], 2);
}

TEST_F(MapInfoDialogTest, CrdFilesSavedAndLoadedFromThePage) {
  MapInfoDialogView& v = opened();
  dialog_.select_page(kVerticalPage);
  v.depth_scale = "1";
  v.points = {"1000", "-250.5", "512345.5", "7123456.5", "2000", "300", "513000", "7124000"};
  const fs::path crd = home() / "section.crd";
  dialogs_->answer(crd.string());
  const fs::path cwd = fs::current_path();
  dialog_.save_coordinate_file();
  EXPECT_EQ(fs::current_path(), cwd);
  ASSERT_EQ(dialogs_->requests.size(), 1u);
  EXPECT_EQ(dialogs_->requests[0].title, "Specify the name of Coordinate transformation file");
  EXPECT_EQ(dialogs_->requests[0].default_suffix, "crd");
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(kestrine::testing::file_bytes(crd),
            "     Station        Depth      East       North\r\n"
            "1000 -250.5 512345.5 7123456.5\r\n"
            "2000 300 513000 7124000\r\n"
            "0 1\r\n");
  kestrine::transforms::PointTransform read;
  int32_t status = -1;
  kestrine::transforms::read_transform_file(crd.string(), read, status);
  ASSERT_EQ(status, 0);
  EXPECT_EQ(read.origin_x, 1000);
  EXPECT_EQ(read.new_origin_y, 7123456.5);
  EXPECT_EQ(read.second_new_x, 513000);
  EXPECT_EQ(read.elevation_scale, 1);

  // Loaded again into reset points: the points of the file, the stretch 1.
  dialog_.reset_coordinate_transform();
  v.depth_scale = "3";
  dialogs_->answer(crd.string());
  dialog_.load_coordinate_file();
  EXPECT_EQ(v.depth_scale, "1.0");
  EXPECT_EQ(v.points, (std::array<std::string, 8>{"1000.0", "-250.5", "512345.5", "7123456.5",
                                                  "2000.0", "300.0", "513000.0", "7124000.0"}));

  // A file that cannot be written is reported.
  dialogs_->answer((home() / "no such folder" / "x.crd").string());
  dialog_.save_coordinate_file();
  EXPECT_EQ(
      prompt_->texts(),
      Strings{"An error occurred while writing the coordinate transformation file " +
              (home() / "no such folder" / "x.crd").string() + ": the file could not be written"});
  // A cancelled choice writes nothing and says nothing.
  prompt_->clear();
  dialogs_->answer(std::nullopt);
  dialog_.save_coordinate_file();
  EXPECT_TRUE(prompt_->texts().empty());
}

}  // namespace
