// Filling the EPSG definition tables from a small dataset in the dataset's Access table
// layout: the file choice, each table's values and units, the datum chains, the
// parameter sets, the transformations, the datum index and what a failure leaves.
#include "qelgrid/projections/epsg_dataset/epsg_dataset_import.h"

#include "epsg_dataset_fixture.h"
#include "epsg_tables_builder.h"
#include "qelgrid/projections/epsg_tables/epsg_definitions_file.h"
#include "qelgrid/projections/epsg_dataset/epsg_position_lookups.h"
#include "qelgrid/projections/projection_data_files.h"
#include "qelgrid/runtime/viewer_event_pump.h"

#include "desktop/desktop.h"
#include "prompt/scripted_prompt.h"
#include "settings/settings_store.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "support/scripted_file_dialogs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>

namespace {

namespace fs = std::filesystem;
using namespace qelgrid::projections;
using kestrine::testing::ScratchFolder;

constexpr const char* kEpsgDatasetErrorPrefix =
    "There was an error opening the projection database: ";

class EpsgDatasetImport : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* old = std::getenv("XDG_CONFIG_HOME")) old_config_ = old;
    ::setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    fs::create_directories(folder_ / "data");
    prompt_ = std::make_shared<kestrine::prompt::ScriptedPrompt>();
    kestrine::prompt::install_prompt(prompt_);
    dialogs_ = std::make_shared<kestrine::testing::ScriptedFileDialogs>();
    kestrine::desktop::install_file_dialogs(dialogs_);
  }
  void TearDown() override {
    if (old_config_)
      ::setenv("XDG_CONFIG_HOME", old_config_->c_str(), 1);
    else
      ::unsetenv("XDG_CONFIG_HOME");
  }

  fs::path dataset(const std::string& name, const std::vector<std::string>& changes = {}) {
    const fs::path path = folder_ / name;
    qelgrid::testing::write_small_epsg_dataset(path, changes);
    return path;
  }
  fs::path default_dataset_path() const {
    return folder_.path() / "data" / std::string(kEpsgDatasetDefaultName);
  }

  static void keep_path(const std::string& path) {
    int32_t status = 0;
    kestrine::settings::SaveSetting(1, "Vantorel", kEpsgDatasetSection, kEpsgDatasetKey, path,
                                    status);
  }
  static std::string kept_path() {
    return kestrine::settings::GetSetting(1, "Vantorel", kEpsgDatasetSection, kEpsgDatasetKey,
                                          "<no value>");
  }

  // Imports the kept dataset without asking.
  int32_t import(int32_t mode = 0, int32_t status = 0) {
    import_epsg_dataset(mode, tables_, status, folder_.path() / "data");
    return status;
  }
  void import_small(const std::vector<std::string>& changes = {}) {
    keep_path(dataset("epsg.mdb", changes).string());
    ASSERT_EQ(import(), 0) << ::testing::PrintToString(prompt_->texts());
  }

  const EpsgProjectedCrs& system(int32_t code) const {
    for (int32_t i = 1; i <= tables_.projected_crss.count; ++i)
      if (tables_.projected_crss.records[static_cast<size_t>(i)].coord_ref_sys_code == code)
        return tables_.projected_crss.records[static_cast<size_t>(i)];
    throw std::runtime_error("no system " + std::to_string(code));
  }

  ScratchFolder folder_;
  std::optional<std::string> old_config_;
  std::shared_ptr<kestrine::prompt::ScriptedPrompt> prompt_;
  std::shared_ptr<kestrine::testing::ScriptedFileDialogs> dialogs_;
  EpsgDefinitionTables tables_;
};

enum class EpsgKeptFile { None, Present, Gone };

struct EpsgFileChoiceCase {
  const char* name;
  EpsgKeptFile kept;
  bool default_present;
  int32_t mode;
  int32_t status_in;
  std::optional<const char*> dialog_file;  // the name the dialog starts on; none: no dialog
  bool user_picks;                         // else the dialog is cancelled
  int32_t status;
  const char* kept_after;  // file name kept in the settings afterwards ("" for none)
};

TEST_F(EpsgDatasetImport, FileChoiceFromKeptPathDefaultFileAndDialog) {
  const EpsgFileChoiceCase cases[] = {
      {"kept file, no dialog", EpsgKeptFile::Present, true, 0, 0, std::nullopt, false, 0,
       "kept.mdb"},
      {"kept file gone: the default file", EpsgKeptFile::Gone, true, 0, 0, std::nullopt, false, 0,
       "Qel_EPSG_projections.mdb"},
      {"neither file: nothing to import", EpsgKeptFile::Gone, false, 0, 0, std::nullopt, false, -1,
       "gone.mdb"},
      {"negative status without the dialog is a cancel", EpsgKeptFile::Present, true, 0, -1,
       std::nullopt, false, -1, "kept.mdb"},
      {"mode 1 with neither file starts on *.mdb", EpsgKeptFile::None, false, 1, 0, "*.mdb", true,
       0, "picked.mdb"},
      {"mode 1 starts on the kept file", EpsgKeptFile::Present, false, 1, -1, "kept.mdb", true, 0,
       "picked.mdb"},
      {"mode 1 cancelled", EpsgKeptFile::Present, true, 1, 0, "kept.mdb", false, -1, "kept.mdb"},
  };
  const fs::path kept = dataset("kept.mdb");
  const fs::path picked = dataset("picked.mdb");
  for (const EpsgFileChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(default_dataset_path());
    if (c.default_present) dataset("data/" + std::string(kEpsgDatasetDefaultName));
    keep_path(c.kept == EpsgKeptFile::None      ? "<no value>"
              : c.kept == EpsgKeptFile::Present ? kept.string()
                                                : (folder_ / "gone.mdb").string());
    dialogs_->requests.clear();
    if (c.dialog_file)
      dialogs_->answer(c.user_picks ? std::optional(picked.string()) : std::nullopt);
    tables_ = qelgrid::testing::sample_epsg_tables();
    const EpsgDefinitionTables before = tables_;
    const size_t messages = prompt_->texts().size();

    EXPECT_EQ(import(c.mode, c.status_in), c.status);

    EXPECT_EQ(prompt_->texts().size(), messages);  // no message on any of these paths
    ASSERT_EQ(dialogs_->requests.size(), c.dialog_file ? 1u : 0u);
    if (c.dialog_file) {
      const auto& r = dialogs_->requests.front();
      EXPECT_EQ(r.file_name, *c.dialog_file);
      EXPECT_EQ(r.title, "Select the EPSG definition file");
      ASSERT_EQ(r.filters.size(), 2u);
      EXPECT_EQ(r.filters[0].description, "EPSG Database File(*.mdb)");
      EXPECT_EQ(r.filters[0].pattern, "*.mdb");
      EXPECT_EQ(r.selected_filter, 0);
    }
    const std::string after = kept_path();
    EXPECT_EQ(after.empty() || after == "<no value>" ? "" : fs::path(after).filename().string(),
              c.kept_after);
    if (c.status == 0)
      EXPECT_EQ(tables_.projected_crss.count, 12);
    else
      EXPECT_EQ(tables_, before);
  }
}

TEST_F(EpsgDatasetImport, DatabaseThatDoesNotOpenIsReported) {
  const fs::path broken = folder_ / "broken.mdb";
  std::ofstream(broken) << "not a database";
  keep_path(broken.string());
  EXPECT_EQ(import(), -1);
  ASSERT_FALSE(prompt_->texts().empty());
  EXPECT_EQ(prompt_->texts().back(), "The database could not be opened");
  EXPECT_EQ(kept_path(), broken.string());
}

TEST_F(EpsgDatasetImport, LengthUnitsInCodeOrderWithMapInfoNumbers) {
  import_small();
  const std::vector<std::tuple<int32_t, int32_t, double>> expected{
      {1025, 5, 0.001},       {1033, 6, 0.01}, {9001, 7, 1},        {9002, 3, 0.3048},
      {9003, -1, 12 / 39.37}, {9036, 1, 1000}, {9093, 0, 1609.344}, {9096, 4, 0.9144}};
  ASSERT_EQ(tables_.length_units.count, static_cast<int32_t>(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    const EpsgLengthUnit& u = tables_.length_units.records[i + 1];
    EXPECT_EQ(u.uom_code, std::get<0>(expected[i]));
    EXPECT_EQ(u.mapinfo_unit, std::get<1>(expected[i])) << u.uom_code;
    EXPECT_DOUBLE_EQ(u.metres_per_unit, std::get<2>(expected[i])) << u.uom_code;
  }
  EXPECT_EQ(tables_.length_units.records[0], EpsgLengthUnit{});
  // Angle units: DMS has no factors, so both read as Null.
  ASSERT_EQ(tables_.angle_units.count, 6);
  EXPECT_EQ(tables_.angle_units.records[find_angle_unit_by_code(tables_, 9110)].factor_b, -1e32);
}

TEST_F(EpsgDatasetImport, EllipsoidsCompletedAndInMetres) {
  import_small();
  struct Expected {
    int32_t code;
    double a, b, inverse_flattening;
  };
  const Expected cases[] = {
      {7001, 6377563.396, 6356256.909237, 299.3249646},  // b from 1/f
      {7008, 6378206.4, 6356583.8, 294.978698214},       // 1/f from b
      {7048, 6371007, 6371007, -1e32},                   // a sphere keeps Null 1/f
      {7900, 20925646 * 0.3048, (1 - 1 / 298.3) * 20925646 * 0.3048, 298.3},  // feet
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.code);
    const int32_t p = find_ellipsoid_by_code(tables_, c.code);
    ASSERT_GT(p, 0);
    const EpsgEllipsoid& e = tables_.ellipsoids.records[static_cast<size_t>(p)];
    EXPECT_NEAR(e.semi_major_axis, c.a, 1e-6);
    EXPECT_NEAR(e.semi_minor_axis, c.b, 1e-6);
    EXPECT_NEAR(e.inv_flattening, c.inverse_flattening, 1e-9);
    EXPECT_EQ(e.uom_code, 9001);
  }
  const EpsgEllipsoid& feet = tables_.ellipsoids.records[find_ellipsoid_by_code(tables_, 7900)];
  EXPECT_EQ(feet.length_unit, find_length_unit_by_code(tables_, 9002));
}

TEST_F(EpsgDatasetImport, PrimeMeridiansInDegreesAndDatumsInNameOrder) {
  import_small();
  ASSERT_EQ(tables_.prime_meridians.count, 3);
  EXPECT_EQ(tables_.prime_meridians.records[1].greenwich_longitude, 0);
  EXPECT_NEAR(tables_.prime_meridians.records[2].greenwich_longitude, 2.33722917, 1e-12);  // grads
  EXPECT_NEAR(tables_.prime_meridians.records[3].greenwich_longitude,
              -(74 + 4 / 60.0 + 51.3 / 3600), 1e-12);  // packed DMS

  std::vector<int32_t> codes;
  for (int32_t d = 1; d <= tables_.datums.count; ++d)
    codes.push_back(tables_.datums.records[d].datum_code);
  EXPECT_EQ(codes, (std::vector<int32_t>{6999, 6230, 6267, 6807, 6277, 6171, 6326, 1152}));
  const EpsgDatum& ntf = tables_.datums.records[4];
  EXPECT_EQ(ntf.prime_meridian, 2);  // Paris
  EXPECT_EQ(ntf.ellipsoid, 0);       // not in the dataset
  EXPECT_EQ(tables_.datums.records[5].ellipsoid, find_ellipsoid_by_code(tables_, 7001));
}

TEST_F(EpsgDatasetImport, DatumsReachedThroughBaseSystems) {
  import_small();
  struct Expected {
    int32_t code;
    int32_t datum_code;
    int32_t base;
    int32_t datum;
  };
  const Expected cases[] = {
      {32631, 1152, 4326, 8},  // WGS 84 through its base is filed under 1152
      {3395, 6326, 4326, 7},   // its own 6326 stays
      {2004, 1152, 4326, 8},   // two steps of base systems
      {27700, 6277, 4277, 5}, {27572, 6807, 4807, 4},
      {2001, -99999, 0, 0},  // base system not in the dataset
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.code);
    const EpsgProjectedCrs& s = system(c.code);
    EXPECT_EQ(s.datum_code, c.datum_code);
    EXPECT_EQ(s.base_crs_code, c.base);
    EXPECT_EQ(s.datum, c.datum);
  }
  // Systems in code order; the capitalised kind is passed over.
  std::vector<int32_t> codes;
  for (int32_t i = 1; i <= tables_.projected_crss.count; ++i)
    codes.push_back(tables_.projected_crss.records[i].coord_ref_sys_code);
  EXPECT_EQ(codes, (std::vector<int32_t>{2000, 2001, 2002, 2004, 2005, 2154, 3395, 23031, 26741,
                                         27572, 27700, 32631}));
  // Areas of use come from the system's own usage.
  EXPECT_EQ(system(2154).extent_code, 1326);
  EXPECT_EQ(system(2154).extent, 3);
  EXPECT_EQ(system(27700).usage, 2);
  EXPECT_EQ(system(3395).usage, 0);
  EXPECT_EQ(system(3395).extent, 0);
}

TEST_F(EpsgDatasetImport, ParametersInDegreesAndMetresAndWhetherComplete) {
  import_small();
  struct Expected {
    int32_t code;
    int16_t supported;
    int32_t method;
    double latitude, longitude, scale, easting, northing, parallel_1, parallel_2;
  };
  constexpr double kNone = -99999;
  const double us_feet = 12 / 39.37;
  const Expected cases[] = {
      {32631, -1, 9807, 0, 3, 0.9996, 500000, 0, kNone, kNone},
      {27700, -1, 9807, 49, -2, 0.9996012717, 400000, -100000, kNone, kNone},
      {3395, -1, 9804, 0, 0, 1, 0, 0, kNone, kNone},
      {2154, -1, 9802, 46.5, 3, 0, 700000, 6600000, 49, 44},  // 46.3 in DMS is 46.5
      {26741, -1, 9802, 39 + 20 / 60.0, -122, 0, 2000000 * us_feet, 0, 41 + 40 / 60.0, 40},
      {27572, 0, 9801, 46.8, 0, 0.99987742, 600000, 2200000, kNone, kNone},  // 1SP; grads
      {2000, 0, 9807, 0, 9, 0, 500000, 0, kNone, kNone},      // four natural-origin parameters
      {2005, -1, 9807, 0, 9, 1, 500000, 1000, kNone, kNone},  // northing in mm after metres
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.code);
    const EpsgProjectedCrs& s = system(c.code);
    EXPECT_EQ(s.supported, c.supported);
    EXPECT_EQ(s.coord_op_method_code, c.method);
    EXPECT_NEAR(s.latitude_of_origin, c.latitude, 1e-12);
    EXPECT_NEAR(s.longitude_of_origin, c.longitude, 1e-12);
    EXPECT_DOUBLE_EQ(s.scale_factor, c.scale);
    EXPECT_NEAR(s.false_easting, c.easting, 1e-7);
    EXPECT_NEAR(s.false_northing, c.northing, 1e-7);
    EXPECT_NEAR(s.standard_parallel_1, c.parallel_1, 1e-12);
    EXPECT_NEAR(s.standard_parallel_2, c.parallel_2, 1e-12);
    EXPECT_EQ(s.param_unit_code, 9001);
    EXPECT_EQ(s.length_unit, find_length_unit_by_code(tables_, 9001));
  }
  EXPECT_EQ(system(2002).supported, 0);  // a longitude in an unknown unit
  EXPECT_EQ(system(27700).coord_op_method_name, "Transverse Mercator");
}

TEST_F(EpsgDatasetImport, HelmertTransformationsInMetresArcSecondsAndPpm) {
  import_small();
  struct Expected {
    int32_t code;
    const char* source;
    const char* target;
    std::array<double, 7> helmert;
  };
  constexpr double kNull = -1e32;
  const Expected cases[] = {
      {1671, "RGF93", "WGS 84", {0, 0, 0, kNull, kNull, kNull, kNull}},
      {1133, "ED50", "WGS 84", {-87, -98, -121, kNull, kNull, kNull, kNull}},
      // mm, cm, milliarc-seconds and ppb; position-vector rotations change sign
      {7001, "ED50", "RGF93", {0.1, -0.2, 3, -1.5, 0.25, 0, 2}},
      {8004, "NAD27", "", {7, 8, 9, kNull, kNull, kNull, kNull}},  // target not in the dataset
      {1314, "OSGB36", "WGS 84", {446.448, -125.157, 542.06, -0.15, -0.247, -0.842, -20.489}},
      {8002, "NTF (Paris)", "WGS 84", {1, 2, 3, kNull, kNull, kNull, kNull}},  // grid file ends it
  };
  ASSERT_EQ(tables_.transformations.count, static_cast<int32_t>(std::size(cases)));
  ASSERT_EQ(tables_.transformations.records.size(), std::size(cases) + 1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Expected& c = cases[i];
    SCOPED_TRACE(c.code);
    const EpsgTransformation& t = tables_.transformations.records[i + 1];
    EXPECT_EQ(t.coord_op_code, c.code);
    EXPECT_EQ(t.source_crs_name, c.source);
    EXPECT_EQ(t.target_crs_name, c.target);
    EXPECT_EQ(t.usable, -1);
    const double got[] = {t.x_translation, t.y_translation, t.z_translation,   t.x_rotation,
                          t.y_rotation,    t.z_rotation,    t.scale_difference};
    for (size_t k = 0; k < 7; ++k) EXPECT_NEAR(got[k], c.helmert[k], 1e-12) << k;
    EXPECT_EQ(t.ordinate_1, kNull);
  }
  const EpsgTransformation& mixed = tables_.transformations.records[3];
  EXPECT_EQ(mixed.remarks, "mm, cm, mas, ppb.");  // the operation's, not the method's
  EXPECT_EQ(mixed.coord_op_method_name, "Position Vector transformation (geocentric domain)");
  EXPECT_EQ(mixed.reverse_op, -1);
  EXPECT_EQ(tables_.transformations.records[1].reverse_op, -1);
}

TEST_F(EpsgDatasetImport, DatumIndexGroupsSystemsByDatum) {
  import_small();
  EXPECT_EQ(tables_.datum_index_rows, 7);
  const std::vector<DatumCrsRow> rows{{0, 0, 0, 0}, {1, 3, 3, 2}, {4, 4, 1, 3}, {5, 5, 1, 4},
                                      {6, 6, 1, 5}, {7, 7, 1, 6}, {8, 8, 1, 7}, {9, 11, 3, 8}};
  EXPECT_EQ(tables_.datum_crs_index, rows);
  EXPECT_EQ(tables_.crs_by_datum, (std::vector<int32_t>{0, 3, 5, 8, 9, 10, 11, 6, 7, 1, 4, 12, 0}));
  EXPECT_EQ(tables_.datums.records[1].index_row, 0);  // used by none
  EXPECT_EQ(tables_.datums.records[8].crs_count, 3);
  EXPECT_EQ(tables_.projected_system_codes.front(), (std::pair<int32_t, int32_t>{2000, 1}));
}

struct EpsgImportFailureCase {
  const char* name;
  std::vector<std::string> changes;
  const char* message;  // the start of the one message; empty: none
};

TEST_F(EpsgDatasetImport, FailedImportLeavesTheTablesAndThePathAsTheyWere) {
  const std::string prefix = kEpsgDatasetErrorPrefix;
  const EpsgImportFailureCase cases[] = {
      {"a unit factor of 0",
       {"UPDATE [Unit of Measure] SET FACTOR_C = 0 WHERE UOM_CODE = 9096"},
       "There was an error opening the projection database: SELECT * FROM [Unit of Measure] "
       "WHERE UNIT_OF_MEAS_TYPE = 'length' AND TARGET_UOM_CODE = 9001 ORDER BY UOM_CODE  "
       "Division by zero"},
      {"an ellipsoid in an unknown unit",
       {"UPDATE [Ellipsoid] SET UOM_CODE = 9999 WHERE ELLIPSOID_CODE = 7900"},
       "There was an error opening the projection database: SELECT * FROM [Ellipsoid] ORDER BY "
       "ELLIPSOID_CODE  the length unit 9999 of ellipsoid 7900"},
      {"a datum code too large for its field, met in a search",
       {"UPDATE [Coordinate Reference System] SET DATUM_CODE = 3000000000 "
        "WHERE COORD_REF_SYS_CODE = 4277"},
       "There was an error opening the projection database: COORD_REF_SYS_CODE = 4277  "},
      {"a missing column",
       {"ALTER TABLE [Extent] DROP COLUMN ISO_N_CODE"},
       "There was an error opening the projection database: SELECT * FROM [Extent] ORDER BY "
       "EXTENT_CODE  "},
      {"no projected systems",
       {"DELETE FROM [Coordinate Reference System] WHERE COORD_REF_SYS_KIND = 'projected'"},
       ""},
      {"no transformations",
       {"DELETE FROM [Coordinate_Operation] WHERE COORD_OP_TYPE = 'transformation'"},
       ""},
  };
  int n = 0;
  for (const EpsgImportFailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dataset("failing" + std::to_string(++n) + ".mdb", c.changes);
    keep_path(path.string());
    tables_ = qelgrid::testing::sample_epsg_tables();
    const EpsgDefinitionTables before = tables_;
    prompt_->clear();
    EXPECT_EQ(import(), -1);
    EXPECT_EQ(tables_, before);
    EXPECT_EQ(kept_path(), path.string());
    const auto texts = prompt_->texts();
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(texts.empty()) << ::testing::PrintToString(texts);
    } else {
      ASSERT_EQ(texts.size(), 1u);
      EXPECT_EQ(texts[0].substr(0, std::string(c.message).size()), c.message) << texts[0];
      EXPECT_GT(texts[0].size(), prefix.size());
    }
  }
}

TEST_F(EpsgDatasetImport, NoDatumInUseLeavesTheIndexUnbuiltAndTheFileUnwritten) {
  import_small({"DELETE FROM [Datum] WHERE DATUM_CODE <> 6999"});
  EXPECT_EQ(tables_.projected_crss.count, 12);
  EXPECT_EQ(tables_.datum_index_rows, 0);
  int32_t status = 0;
  const fs::path file = folder_ / "defs.dat";
  write_epsg_definitions(tables_, file, status);
  EXPECT_EQ(status, -1);
  EXPECT_FALSE(fs::exists(file));
}

TEST_F(EpsgDatasetImport, LoadCommandWritesTheDefinitionsFile) {
  const fs::path picked = dataset("picked.mdb");
  const std::string dataset_bytes = kestrine::testing::file_bytes(picked);
  dialogs_->answer(picked.string());
  const fs::path user_data = folder_ / "user";
  int yields = 0;
  qelgrid::runtime::install_viewer_event_pump([&yields] { ++yields; });

  const EpsgDatasetLoad load = load_epsg_dataset(folder_ / "data", user_data);

  qelgrid::runtime::reset_viewer_event_pump();
  EXPECT_EQ(load.status, 0);
  EXPECT_EQ(load.definitions_file, data_file_to_write(user_data, kEpsgDefinitionsFileName));
  EXPECT_EQ(epsg_dataset_loaded_message(load), "The EPSG database has been loaded");
  EXPECT_TRUE(prompt_->texts().empty());
  EXPECT_EQ(kept_path(), picked.string());
  EXPECT_EQ(kestrine::testing::file_bytes(picked), dataset_bytes);  // only read
  // A yield after each of the twelve queries and after the database closes; none inside
  // the parameter pass, which yields every 32 systems.
  EXPECT_EQ(yields, 13);
  EpsgDefinitionTables read_back;
  int32_t status = 0;
  read_epsg_definitions(read_back, data_file_to_write(user_data, kEpsgDefinitionsFileName), status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(read_back, epsg_definitions());
  EXPECT_EQ(epsg_definitions().projected_crss.count, 12);
}

}  // namespace
