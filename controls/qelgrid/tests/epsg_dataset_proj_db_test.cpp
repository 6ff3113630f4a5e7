// The import over the whole EPSG dataset, built from the EPSG part of Debian's proj-data
// (proj.db) by the mapping script kept with these tests. Runs only where proj-data is
// installed.
#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"

#include "epsg_dataset_fixture.h"
#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"
#include "qelgrid/runtime/viewer_event_pump.h"

#include "prompt/scripted_prompt.h"
#include "settings/settings_store.h"
#include "support/scratch_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using namespace qelgrid::projections;

const fs::path kProjDatabase = "/usr/share/proj/proj.db";

const EpsgProjectedCrs* proj_db_system(const EpsgDefinitionTables& t, int32_t code) {
  for (int32_t i = 1; i <= t.projected_crss.count; ++i)
    if (t.projected_crss.records[static_cast<size_t>(i)].coord_ref_sys_code == code)
      return &t.projected_crss.records[static_cast<size_t>(i)];
  return nullptr;
}

const EpsgTransformation* proj_db_transformation(const EpsgDefinitionTables& t, int32_t code) {
  for (int32_t i = 1; i <= t.transformations.count; ++i)
    if (t.transformations.records[static_cast<size_t>(i)].coord_op_code == code)
      return &t.transformations.records[static_cast<size_t>(i)];
  return nullptr;
}

TEST(EpsgDatasetFromProjDb, WholeDatasetImportsWithConvertedUnits) {
  if (!fs::exists(kProjDatabase)) GTEST_SKIP() << "proj-data is not installed";
  kestrine::testing::ScratchFolder folder;
  const std::string old_config =
      std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  ::setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  auto prompt = std::make_shared<kestrine::prompt::ScriptedPrompt>();
  kestrine::prompt::install_prompt(prompt);

  const fs::path dataset = folder / "epsg.mdb";
  qelgrid::testing::write_sqlite_dataset(
      dataset, {"ATTACH '" + kProjDatabase.string() + "' AS proj",
                qelgrid::testing::qelgrid_test_data_text("proj_db_to_epsg_dataset.sql")});
  int32_t saved = 0;
  kestrine::settings::SaveSetting(1, "Vantorel", kEpsgDatasetSection, kEpsgDatasetKey,
                                  dataset.string(), saved);
  int yields = 0;
  qelgrid::runtime::install_viewer_event_pump([&yields] { ++yields; });
  EpsgDefinitionTables t;
  int32_t status = 0;
  import_epsg_dataset(0, t, status, folder / "data");
  if (old_config.empty())
    ::unsetenv("XDG_CONFIG_HOME");
  else
    ::setenv("XDG_CONFIG_HOME", old_config.c_str(), 1);

  ASSERT_EQ(status, 0) << ::testing::PrintToString(prompt->texts());
  EXPECT_EQ(t.projected_crss.count, 5500);
  EXPECT_EQ(t.datum_index_rows, 406);
  EXPECT_EQ(t.transformations.count, 1531);
  EXPECT_EQ(yields, 13 + 5500 / 32);  // after each query, and every 32 systems

  const EpsgProjectedCrs* lambert93 = proj_db_system(t, 2154);
  ASSERT_NE(lambert93, nullptr);
  EXPECT_EQ(lambert93->supported, -1);
  EXPECT_NEAR(lambert93->latitude_of_origin, 46.5, 1e-12);
  EXPECT_NEAR(lambert93->standard_parallel_1, 49, 1e-12);

  const EpsgProjectedCrs* grid = proj_db_system(t, 27700);
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->supported, -1);
  EXPECT_NEAR(grid->latitude_of_origin, 49, 1e-12);
  EXPECT_NEAR(grid->longitude_of_origin, -2, 1e-12);
  EXPECT_EQ(t.datums.records[static_cast<size_t>(grid->datum)].datum_code, 6277);

  const EpsgProjectedCrs* utm = proj_db_system(t, 32631);
  ASSERT_NE(utm, nullptr);
  EXPECT_EQ(utm->datum_code, 1152);  // WGS 84 through its base system

  // Paris is 2.5969213 grads east of Greenwich.
  const int32_t paris = find_prime_meridian_by_code(t, 8903);
  ASSERT_GT(paris, 0);
  EXPECT_NEAR(t.prime_meridians.records[static_cast<size_t>(paris)].greenwich_longitude, 2.33722917,
              1e-9);

  // OSGB36 to WGS 84 (6) is a position-vector transformation: its rotations turn.
  const EpsgTransformation* osgb = proj_db_transformation(t, 1314);
  ASSERT_NE(osgb, nullptr);
  EXPECT_NEAR(osgb->x_rotation, -0.15, 1e-12);
  EXPECT_NEAR(osgb->z_rotation, -0.842, 1e-12);
  EXPECT_NEAR(osgb->scale_difference, -20.489, 1e-12);
}

}  // namespace
