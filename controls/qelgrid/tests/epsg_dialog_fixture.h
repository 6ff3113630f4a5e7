// EPSG tables for the tests of the EPSG codes dialog and its datum-transform frames, laid
// out as the import fills them, and a test that installs them as the process's tables
// with the settings store, the per-user data folder, a scripted prompt and file dialogs
// in a scratch folder and the numerical library bound.
#pragma once

#include "projection_lists_fixture.h"

#include "qelgrid/projections/epsg_tables/epsg_definition_tables.h"

#include "support/scripted_file_dialogs.h"

#include <cstdint>
#include <filesystem>
#include <memory>

namespace qelgrid::testing {

// Positions of the systems in projected_crss.
enum DialogSystem : int32_t {
  kOsgbNationalGrid = 1,  // 27700, OSGB 1936, transverse Mercator
  kMgaZone54 = 2,         // 28354, GDA94
  kMgaZone55 = 3,         // 28355, GDA94
  kGdaHotine = 4,         // 28399, GDA94, Hotine (no system projection for it)
  kWgsUtm54 = 5,          // 32754, "World Geodetic System 1984 / G730" datum
  kGdaLambert = 6,        // 3112, GDA94, Lambert two parallels
  kOrphanSystem = 7,      // 99999, no datum
  kGdaNoMethod = 8,       // 28356, GDA94, no conversion method
};

// The datum groups: GDA94 (row 1: MGA 54, MGA 55, Hotine, Lambert, no method), OSGB 1936
// (row 2), World Geodetic System 1984 (row 3, its datum name cut at "/"). Transformations
// of the GDA94 base system 4283: 1150 to WGS 84 (all values 0), 1314 OSGB to WGS 84 (not
// GDA94's), 8048 to GDA2020 (seven values), 1280 AGD66 to GDA94, 1151 to WGS 84 (only a
// scale among the rotations), 9001 to ITRF with origin ordinates.
projections::EpsgDefinitionTables dialog_epsg_tables();

class EpsgDialogTest : public ProjectionListsTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::filesystem::path data_folder() const { return folder_.path() / "data"; }

  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_;
};

}  // namespace qelgrid::testing
