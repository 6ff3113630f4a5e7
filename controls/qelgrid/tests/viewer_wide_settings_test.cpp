// The settings every grid viewer shares, kept in the per-user program-settings area, and
// the colour tables' own folder.
#include "qelgrid/viewer/viewer_wide_settings.h"

#include "viewer_test_support.h"

#include "paths/system_folders.h"
#include "settings/application_keys.h"
#include "settings/settings_store.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace qelgrid::viewer {
namespace {

namespace fs = std::filesystem;
namespace settings = kestrine::settings;

class ViewerWideSettingsTest : public qelgrid::testing::ViewerHomeTest {
 protected:
  static void store(int32_t use_vba, std::string_view name, std::string_view value) {
    int32_t status = 0;
    ASSERT_EQ(settings::SaveSetting(use_vba, settings::company_application, viewer_settings_section,
                                    name, value, status),
              0);
    ASSERT_EQ(status, 0);
  }
  static std::string stored(int32_t use_vba, std::string_view name) {
    return settings::GetStoreSetting(use_vba, settings::company_application,
                                     viewer_settings_section, name, "<none>");
  }
};

TEST_F(ViewerWideSettingsTest, EpsgCodeCountsOnlyWhenANumberAboveZero) {
  const std::vector<std::pair<std::string, int32_t>> cases = {
      {"abc", 0}, {"0", 0}, {"-3", 0}, {"", 0}, {"4326", 4326}, {"28355.0", 28355}, {"1e3", 1000}};
  for (const auto& [text, code] : cases) {
    store(viewer_settings_store, "EPSG_Code", text);
    viewer_wide_settings().current_epsg_code = 99;
    read_viewer_settings();
    EXPECT_EQ(viewer_wide_settings().current_epsg_code, code) << '"' << text << '"';
  }
}

TEST_F(ViewerWideSettingsTest, TextsReadAsStoredAndOnlyFromThePerUserArea) {
  // The program's own store is the other one: the viewer never looks there, not even
  // while the per-user area holds nothing of its own.
  store(0, "ERMapper_Datum", "GDA94");
  store(0, "ERMapper_Projection", "GEODETIC");
  store(0, "EPSG_Code", "4326");
  read_viewer_settings();
  EXPECT_EQ(viewer_wide_settings().ermapper_datum, "");
  EXPECT_EQ(viewer_wide_settings().current_epsg_code, 0);

  store(viewer_settings_store, "ERMapper_Datum", "WGS84");
  read_viewer_settings();
  EXPECT_EQ(viewer_wide_settings().ermapper_datum, "WGS84");
  EXPECT_EQ(viewer_wide_settings().ermapper_projection, "");
  EXPECT_EQ(viewer_wide_settings().current_epsg_code, 0);
}

TEST_F(ViewerWideSettingsTest, SavingWritesAllThreeAlsoWhenEmpty) {
  store(viewer_settings_store, "ERMapper_Datum", "AGD66");
  save_viewer_settings();
  EXPECT_EQ(stored(viewer_settings_store, "EPSG_Code"), "0");
  EXPECT_EQ(stored(viewer_settings_store, "ERMapper_Datum"), "");
  EXPECT_EQ(stored(viewer_settings_store, "ERMapper_Projection"), "");
  EXPECT_EQ(stored(0, "EPSG_Code"), "<none>");

  viewer_wide_settings() = {28355, "GDA94", "MGA55", ""};
  save_viewer_settings();
  reset_viewer_wide_settings();
  settings::reset_registry();
  read_viewer_settings();
  EXPECT_EQ(viewer_wide_settings().current_epsg_code, 28355);
  EXPECT_EQ(viewer_wide_settings().ermapper_datum, "GDA94");
  EXPECT_EQ(viewer_wide_settings().ermapper_projection, "MGA55");
}

TEST_F(ViewerWideSettingsTest, ColourTablesGetAFolderOfTheirOwnInTheUsersData) {
  kestrine::paths::init_system_folders();
  const fs::path expected = home() / "data" / "kestrine" / "tbl";
  EXPECT_EQ(prepare_colour_table_folder(), expected.string());
  EXPECT_TRUE(fs::is_directory(expected));
  const std::vector<std::string> folders = colour_table_search_folders();
  ASSERT_EQ(folders.size(), kestrine::paths::fixed_install_folders().size() + 1);
  EXPECT_EQ(folders.front(), expected.string());
  EXPECT_EQ(folders.back(), kestrine::paths::fixed_install_folders().back() + "/tbl");
}

// A folder that cannot be made leaves the name empty: colour tables are then read from
// the install folders only, and nothing fails.
TEST_F(ViewerWideSettingsTest, AFolderThatCannotBeMadeIsLeftOut) {
  const fs::path blocked = home() / "blocked";
  std::ofstream(blocked) << "a file where the folder would go";
  kestrine::paths::system_folders().program_data_folder = blocked.string();
  EXPECT_EQ(prepare_colour_table_folder(), "");
  EXPECT_EQ(viewer_wide_settings().colour_table_folder, "");
  EXPECT_EQ(colour_table_search_folders().size(), kestrine::paths::fixed_install_folders().size());

  kestrine::paths::system_folders().program_data_folder.clear();
  EXPECT_EQ(prepare_colour_table_folder(), "");
}

}  // namespace
}  // namespace qelgrid::viewer
