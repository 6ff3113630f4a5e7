// The EPSG codes dialog without a display: opening, the group and system walk over the
// datum index, the three searches, the system shown, its MapInfo text, adding it to the
// user's projections (with the panel seam), loading the dataset again and closing.
#include "qelgrid/projections/epsg_codes/epsg_codes_dialog.h"

#include "epsg_dataset_fixture.h"
#include "epsg_dialog_fixture.h"
#include "qelgrid/projections/coordinate_systems/coordinate_system_import.h"
#include "qelgrid/projections/coordinate_systems/coordinate_system_loading.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/projections/projection_dialog_state.h"
#include "qelgrid/projections/projection_lists.h"
#include "qelgrid/projections/projection_settings.h"
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "prompt/scripted_prompt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace qelgrid::projections;
using qelgrid::testing::EpsgDialogTest;
using Answer = kestrine::prompt::Answer;
using Strings = std::vector<std::string>;

class EpsgCodesDialogTest : public EpsgDialogTest {
 protected:
  // A dialog whose panel records what projection_dialog_state() held when it was set.
  EpsgCodesDialog make_dialog() {
    return EpsgCodesDialog(
        [this] { panel_records_.push_back(projection_dialog_state().current_coordinate_system); },
        data_folder(), folder_.path() / "user");
  }
  static std::vector<std::string> system_names(const EpsgCodesDialog& d) {
    std::vector<std::string> names;
    for (const EpsgSystemItem& item : d.view().systems) names.push_back(item.name);
    return names;
  }
  static int32_t& selected_system() { return projection_dialog_state().selected_epsg_system; }
  static int32_t& selected_group() { return projection_dialog_state().selected_epsg_group; }
  std::vector<kestrine::coordinates::CoordinateSystemRecord> panel_records_;
};

TEST_F(EpsgCodesDialogTest, WithoutGroupsTheDialogSaysHowToLoadThemAndDoneKeepsTheCode) {
  epsg_definitions() = qelgrid::testing::empty_epsg_tables();
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 28354;
  EpsgCodesDialog d = make_dialog();
  d.open();
  EXPECT_EQ(prompt_->texts(),
            Strings{"There are no EPSG definitions defined. Use the Load EPS Database menu item to "
                    "import the definitions from the EPSG database file."});
  EXPECT_TRUE(d.view().groups.empty());
  // The searches and commands do nothing without groups.
  d.view().lookup_epsg_code = "28354";
  d.find_code();
  d.view().epsg_name = "MGA";
  d.find_name();
  d.show_mapinfo();
  d.view_datum_transforms();
  EXPECT_EQ(prompt_->texts().size(), 1u);
  projection_dialog_state().epsg_dialog_cancelled = -1;
  d.done();
  EXPECT_EQ(qelgrid::viewer::viewer_wide_settings().current_epsg_code, 28354);
  EXPECT_EQ(projection_dialog_state().epsg_dialog_cancelled, 0);
  d.cancel();
  EXPECT_EQ(projection_dialog_state().epsg_dialog_cancelled, -1);
}

TEST_F(EpsgCodesDialogTest, GroupsWalkTheDatumIndexAndRememberTheSystem) {
  selected_group() = 1;
  selected_system() = qelgrid::testing::kGdaLambert;
  EpsgCodesDialog d = make_dialog();
  d.open();
  EXPECT_TRUE(prompt_->texts().empty()) << ::testing::PrintToString(prompt_->texts());
  EXPECT_EQ(d.view().groups, (Strings{"Geocentric Datum of Australia 1994", "OSGB 1936",
                                      "World Geodetic System 1984"}));
  EXPECT_EQ(d.view().group_index, 0);
  EXPECT_EQ(system_names(d),
            (Strings{"GDA94 / MGA zone 54", "GDA94 / MGA zone 55", "GDA94 / Hotine zone",
                     "GDA94 / Geoscience Australia Lambert", "GDA94 / MGA zone 56 unconverted"}));
  EXPECT_EQ(d.view().system_index, 3);
  EXPECT_EQ(d.view().epsg_code, "3112");

  // Another group whose systems do not hold the remembered one shows its first.
  d.choose_group(1);
  EXPECT_EQ(selected_group(), 2);
  EXPECT_EQ(system_names(d), Strings{"OSGB 1936 / British National Grid"});
  EXPECT_EQ(selected_system(), qelgrid::testing::kOsgbNationalGrid);
  d.choose_system(0);
  d.done();
  EXPECT_EQ(qelgrid::viewer::viewer_wide_settings().current_epsg_code, 27700);

  // A remembered group beyond the groups starts at the first; the next opening shows
  // the group and system last shown.
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 0;
  selected_group() = 7;
  EpsgCodesDialog again = make_dialog();
  again.open();
  EXPECT_EQ(selected_group(), 1);
  EXPECT_EQ(again.view().system_index, 0);
  again.choose_group(2);
  EpsgCodesDialog third = make_dialog();
  third.open();
  EXPECT_EQ(third.view().group_index, 2);
  EXPECT_EQ(third.view().epsg_code, "32754");
}

TEST_F(EpsgCodesDialogTest, OpeningSearchesForTheCallersCode) {
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 27700;
  EpsgCodesDialog d = make_dialog();
  d.open();
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(d.view().lookup_epsg_code, "27700");
  EXPECT_EQ(d.view().group_index, 1);
  EXPECT_EQ(d.view().epsg_code, "27700");

  // A code no system has: the remembered group is shown, then the message.
  qelgrid::viewer::viewer_wide_settings().current_epsg_code = 4326;
  EpsgCodesDialog unknown = make_dialog();
  unknown.open();
  EXPECT_EQ(prompt_->texts(), Strings{"That code was not located"});
  EXPECT_EQ(unknown.view().group_index, 1);
  EXPECT_EQ(unknown.view().epsg_code, "27700");
}

TEST_F(EpsgCodesDialogTest, FindCodeTakesOnlyCodesAboveZeroOfShownSystems) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  d.choose_group(1);
  for (const char* text : {"abc", "0", "-5", "   ", "", "0.4e0x"}) {
    SCOPED_TRACE(text);
    d.view().lookup_epsg_code = text;
    d.find_code();
    EXPECT_TRUE(prompt_->texts().empty());
    EXPECT_EQ(d.view().epsg_code, "27700");
  }
  // The nearest integer; the group is rebuilt around the system found.
  d.view().lookup_epsg_code = " 28355.4 ";
  d.find_code();
  EXPECT_EQ(d.view().group_index, 0);
  EXPECT_EQ(d.view().system_index, 1);
  EXPECT_EQ(d.view().epsg_code, "28355");
  // A system without a datum is in no group: not located, and the system shown stays the
  // one Done returns.
  d.view().lookup_epsg_code = "99999";
  d.find_code();
  EXPECT_EQ(prompt_->texts(), Strings{"That code was not located"});
  EXPECT_EQ(selected_system(), qelgrid::testing::kMgaZone55);
  d.done();
  EXPECT_EQ(qelgrid::viewer::viewer_wide_settings().current_epsg_code, 28355);
}

TEST_F(EpsgCodesDialogTest, FindPcsCodeFindsNothingWhileEveryPcsCodeIsZero) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  for (const char* text : {"28354", "1", "27700"}) {
    d.view().lookup_pcs_code = text;
    d.find_pcs_code();
  }
  EXPECT_EQ(prompt_->texts(), (Strings(3, "That code was not located")));
  EXPECT_EQ(d.view().pcs_code, "0");
  // With PCS codes set, the search works as the code search does.
  epsg_definitions().projected_crss.records[qelgrid::testing::kOsgbNationalGrid].pcs_code = 1234;
  d.view().lookup_pcs_code = "1234";
  d.find_pcs_code();
  EXPECT_EQ(d.view().epsg_code, "27700");
  EXPECT_EQ(d.view().pcs_code, "1234");
}

TEST_F(EpsgCodesDialogTest, FindNameContinuesAfterTheLastMatchUntilTheTextIsEdited) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  d.view().epsg_name = "  mga zone ";
  const auto find = [&] {
    d.find_name();
    return d.view().epsg_code;
  };
  EXPECT_EQ(find(), "28354");
  EXPECT_EQ(find(), "28355");
  // "Orphan MGA zone" (no datum) is passed over; "MGA zone 56 unconverted" is next.
  EXPECT_EQ(find(), "28356");
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(find(), "28356");
  EXPECT_EQ(find(), "28356");
  EXPECT_EQ(prompt_->texts(), (Strings(2, "That name was not located")));
  d.name_edited();
  EXPECT_EQ(find(), "28354");
  d.view().epsg_name = "   ";
  d.find_name();
  EXPECT_EQ(prompt_->texts().size(), 2u);
}

TEST_F(EpsgCodesDialogTest, ShownSystemInItsFormats) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  d.choose_group(1);
  const EpsgCodesView& v = d.view();
  EXPECT_EQ(v.area_of_use, "UK - Britain");
  EXPECT_EQ(v.longitude_min, "   9  0  0.000W");
  EXPECT_EQ(v.longitude_max, "   2  0 36.000E");
  EXPECT_EQ(v.latitude_min, "  49 45  0.000N");
  EXPECT_EQ(v.latitude_max, "  61  0 36.000N");
  EXPECT_EQ(v.ellipsoid, "Airy 1830");
  EXPECT_EQ(v.ellipsoid_code, "7001");
  EXPECT_EQ(v.semi_major_axis, "6377563.40");
  EXPECT_EQ(v.semi_minor_axis, "6356256.91");
  EXPECT_EQ(v.inverse_flattening, "299.3249646");
  EXPECT_EQ(v.method, "Transverse Mercator");
  EXPECT_EQ(v.method_code, "6277");  // the system's datum code
  EXPECT_EQ(v.false_easting, "400000.00");
  EXPECT_EQ(v.false_northing, "-100000.00");
  EXPECT_EQ(v.scale_factor, "0.9996");
  EXPECT_EQ(v.units, "metre");
  EXPECT_EQ(v.longitude_origin, "   2  0  0.000W");
  EXPECT_EQ(v.latitude_origin, "  49  0  0.000N");
  EXPECT_EQ(v.standard_parallel_1, "");  // not given
  EXPECT_TRUE(v.projection_supported);
  EXPECT_TRUE(v.add_projection_enabled);

  // A missing bound is an empty box; parallels show when both are given.
  d.choose_group(2);
  EXPECT_EQ(v.latitude_min, "  90  0  0.000S");
  EXPECT_EQ(v.latitude_max, "");
  d.choose_group(0);
  d.choose_system(3);
  EXPECT_EQ(v.standard_parallel_1, "  18  0  0.000S");
  EXPECT_EQ(v.standard_parallel_2, "  36  0  0.000S");
}

TEST_F(EpsgCodesDialogTest, SupportNeedsAProjectionAndAnEllipsoidOfTheSystem) {
  struct Case {
    const char* what;
    int32_t system;
    bool supported;
    const char* method;
    int16_t flag;  // the system's supported flag afterwards
  };
  const Case cases[] = {
      {"transverse Mercator on GRS 1980", qelgrid::testing::kMgaZone54, true, "Transverse Mercator",
       -1},
      {"Lambert", qelgrid::testing::kGdaLambert, true, "Lambert Conic Conformal (2SP)", -1},
      {"Hotine: no projection index", qelgrid::testing::kGdaHotine, false,
       "Hotine Oblique Mercator (variant A)", 0},
      // Nothing is shown, and the import's flag stays.
      {"no conversion method", qelgrid::testing::kGdaNoMethod, false, "", -1},
  };
  EpsgCodesDialog d = make_dialog();
  d.open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (int32_t i = 0; i < static_cast<int32_t>(d.view().systems.size()); ++i)
      if (d.view().systems[static_cast<size_t>(i)].system == c.system) d.choose_system(i);
    EXPECT_EQ(selected_system(), c.system);
    EXPECT_EQ(d.view().projection_supported, c.supported);
    EXPECT_EQ(d.view().add_projection_enabled, c.supported);
    EXPECT_EQ(epsg_definitions().projected_crss.records[static_cast<size_t>(c.system)].supported,
              c.flag);
    EXPECT_EQ(d.view().method, c.method);
  }
  // An ellipsoid the system does not list.
  epsg_definitions().datums.records[2].ellipsoid_code = 7999;
  d.choose_group(1);
  EXPECT_FALSE(d.view().projection_supported);
  EXPECT_EQ(d.view().method, "Transverse Mercator");
}

TEST_F(EpsgCodesDialogTest, MapInfoTextOfTheShownSystem) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  d.show_mapinfo();
  EXPECT_EQ(d.view().mapinfo_coordsys,
            "  CoordSys Earth Projection  8,116, 7, 141, 0, 0.9996, 500000, 10000000");
  d.choose_system(3);  // Lambert two parallels: MapInfo has no type for it
  EXPECT_EQ(d.view().mapinfo_coordsys, "");
  d.show_mapinfo();
  EXPECT_EQ(d.view().mapinfo_coordsys, " CoordSys NonEarth Units \"m\", 0, 7");
}

TEST_F(EpsgCodesDialogTest, AddingTheShownSystemToTheUserProjections) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  ASSERT_TRUE(d.record_built());
  d.open_add_projection();
  EXPECT_FALSE(d.view().system_selection_enabled);
  EXPECT_TRUE(d.view().add_projection_frame_visible);
  EXPECT_EQ(d.view().height_twips, 12800);
  ASSERT_EQ(panel_records_.size(), 1u);
  EXPECT_EQ(panel_records_[0].epsg_number, 28354);
  EXPECT_EQ(panel_records_[0].central_meridian.value, 141);

  // Cancel, an empty answer and a name of only an ER Mapper part stop.
  prompt_->queue_input(std::nullopt);
  d.add_projection_to_list();
  prompt_->queue_input("   ");
  d.add_projection_to_list();
  prompt_->queue_input("| SUTM54");
  d.add_projection_to_list();
  // A ";" would split the priority list.
  prompt_->queue_input("MGA;54");
  d.add_projection_to_list();
  EXPECT_EQ(stored("Projection", "MGA;54"), "<none>");
  ASSERT_EQ(prompt_->shown().size(), 5u);
  EXPECT_EQ(prompt_->shown()[0].text, "Enter the name to use for the new projection");
  EXPECT_EQ(prompt_->shown()[0].title, "Projection Name");
  EXPECT_EQ(prompt_->shown()[0].default_value, "GDA94 / MGA zone 54");
  EXPECT_EQ(prompt_->shown()[4].text,
            "A projection name cannot contain \";\": please choose another");
  EXPECT_EQ(coordinate_systems().count, 0);

  prompt_->clear();
  prompt_->queue_input(" MGA 54 | SUTM54");
  d.add_projection_to_list();
  EXPECT_EQ(prompt_->texts(), Strings{"Enter the name to use for the new projection"});
  EXPECT_EQ(stored("Projection", "MGA 54"),
            "12; 2; 2; 141; 0;-99999;-99999; 500000; 10000000; .9996; 0; 0; 28354;");
  ASSERT_EQ(coordinate_systems().count, 1);
  EXPECT_EQ(coordinate_systems().systems[1].name, "MGA 54");
  EXPECT_EQ(stored("ProjectionPriority", "OrderList"), "MGA 54");

  // Once defined, the same system is refused before any question.
  prompt_->clear();
  d.add_projection_to_list();
  EXPECT_EQ(prompt_->texts(), Strings{"That projection is already defined as MGA 54"});
  // The next showing names the user projection.
  d.choose_system(0);
  EXPECT_EQ(d.view().fennick_projection, "MGA 54");

  d.close_add_projection();
  EXPECT_TRUE(d.view().system_selection_enabled);
  EXPECT_FALSE(d.view().add_projection_frame_visible);
  EXPECT_EQ(d.view().height_twips, 8930);
}

TEST_F(EpsgCodesDialogTest, AnExistingNameIsReplacedOnlyWhenTheUserSaysSo) {
  EpsgCodesDialog d = make_dialog();
  d.open();
  d.choose_group(1);
  d.open_add_projection();
  prompt_->queue_input("National Grid");
  d.add_projection_to_list();
  ASSERT_EQ(coordinate_systems().count, 1);

  d.choose_group(0);  // MGA zone 54 under the same name, any case
  prompt_->queue_input("national grid");
  prompt_->queue_answer(Answer::No);
  d.add_projection_to_list();
  EXPECT_EQ(prompt_->texts().back(),
            "That name is already in use. Replace the existing definition?");
  EXPECT_EQ(coordinate_systems().systems[1].epsg_number, 27700);

  prompt_->queue_input("national grid");
  prompt_->queue_answer(Answer::Yes);
  d.add_projection_to_list();
  ASSERT_EQ(coordinate_systems().count, 1);
  EXPECT_EQ(coordinate_systems().systems[1].name, "national grid");
  EXPECT_EQ(coordinate_systems().systems[1].epsg_number, 28354);
  EXPECT_EQ(stored("Projection", "National Grid").substr(0, 3), "12;");  // names ignore case
  EXPECT_EQ(prompt_->unused_answers(), 0u);
}

TEST_F(EpsgCodesDialogTest, LoadingTheDatasetAgainWritesTheFileOrSaysItCouldNot) {
  const fs::path dataset = folder_.path() / "epsg.mdb";
  qelgrid::testing::write_small_epsg_dataset(dataset);
  const fs::path user = folder_.path() / "user";
  {
    EpsgCodesDialog d = make_dialog();
    d.open();
    dialogs_->answer(std::nullopt);  // cancelled: nothing changes
    d.load_eps_database();
    EXPECT_TRUE(prompt_->texts().empty());
    EXPECT_EQ(d.view().groups.size(), 3u);

    dialogs_->answer(dataset.string());
    d.load_eps_database();
    EXPECT_EQ(prompt_->texts(), Strings{"The EPSG database has been loaded"});
    EXPECT_EQ(epsg_definitions().projected_crss.count, 12);
    EXPECT_EQ(d.view().groups.size(), static_cast<size_t>(epsg_definitions().datum_index_rows));
    EpsgDefinitionTables read_back;
    int32_t status = 0;
    read_epsg_definitions(read_back, user / std::string(kEpsgDefinitionsFileName), status);
    EXPECT_EQ(status, 0);
    // The file holds the imported tables (showing a system since then sets its flag).
    EXPECT_EQ(read_back.projected_crss.count, 12);
    EXPECT_EQ(read_back.datum_crs_index, epsg_definitions().datum_crs_index);
    EXPECT_EQ(read_back.crs_by_datum, epsg_definitions().crs_by_datum);
  }
  // A user folder that cannot be made: the tables still serve this session, and the
  // user is told they were not saved.
  prompt_->clear();
  fs::remove_all(user);
  std::ofstream(user) << "a file where the folder should be";
  epsg_definitions() = qelgrid::testing::dialog_epsg_tables();
  EpsgCodesDialog d = make_dialog();
  d.open();
  dialogs_->answer(dataset.string());
  d.load_eps_database();
  ASSERT_EQ(prompt_->texts().size(), 2u);
  EXPECT_EQ(prompt_->texts()[0].rfind("An error occurred while saving the EPSG definitions : ", 0),
            0u);
  EXPECT_EQ(prompt_->texts()[1],
            "The EPSG database has been loaded for this session only: the definitions file could "
            "not be saved, so the database will have to be loaded again next time");
  EXPECT_EQ(epsg_definitions().projected_crss.count, 12);
  EXPECT_FALSE(d.view().groups.empty());
}

}  // namespace
