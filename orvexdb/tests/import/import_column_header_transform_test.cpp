// The survey transform a VULCAN header gives: stored in the survey database by an
// import only, and only when the header names its origin or azimuth.
#include "../support/dbmaint_stations_test_support.h"
#include "column_header_test_support.h"

#include "geometry/geometry_state.h"

namespace orvex::import::testing {
namespace {

class VulcanTransformTest : public dbmaint::testing::StationTablesTest {
 protected:
  ReaderCall scan(const std::string& text, int32_t action) {
    return scan_text(stream_, text, action, {}, mapping_);
  }
  std::vector<double> stored() {
    auto rs = db().OpenRecordset(
        "SELECT MapXorigin, MapYorigin, MapRotation FROM [Transform Table] ORDER BY ID");
    if (rs.IsEOF()) return {};
    return {rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double(),
            rs.Fields(2).value().as_double()};
  }

  std::vector<int32_t> flags_;
  ColumnMappingCalls mapping_ = mapping_stand_in(flags_);
  std::istringstream stream_;
};

constexpr const char* kHeader =
    "LINE 100N VULCAN MAPX_GRID_ORIGIN=5000 MAPY_GRID_ORIGIN=7000 MAP_AZIMUTH_GRIDX=30\nX Y\n1 2\n";

TEST_F(VulcanTransformTest, OnlyAnImportStoresIt) {
  const std::vector<double> before = stored();
  for (int32_t action : {kReadNamesOnly, kScan, kExportListing}) {
    ASSERT_EQ(scan(kHeader, action).error_text, "") << action;
    EXPECT_EQ(stored(), before) << action;
  }
  ASSERT_EQ(scan(kHeader, kImport).error_text, "");
  EXPECT_EQ(stored(), (std::vector<double>{5000, 7000, 30}));
  EXPECT_EQ(geometry::geometry_state().survey_transform.new_origin_x, 5000);
}

TEST_F(VulcanTransformTest, MissingKeysLeaveTheStoredTransform) {
  ASSERT_EQ(scan(kHeader, kImport).error_text, "");
  ASSERT_EQ(scan("LINE 100N VULCAN MAPY_GRID_ORIGIN=7500\nX Y\n1 2\n", kImport).error_text, "");
  EXPECT_EQ(stored(), (std::vector<double>{5000, 7500, 30}));
  // Replacing a different transform is said in the pane.
  EXPECT_NE(import_window_state().text_pane.find("replaces"), std::string::npos);
  import_window_state().text_pane.clear();
  ASSERT_EQ(scan("LINE 100N VULCAN\nX Y\n1 2\n", kImport).error_text, "");
  EXPECT_EQ(stored(), (std::vector<double>{5000, 7500, 30}));
  EXPECT_EQ(import_window_state().text_pane, "");
}

}  // namespace
}  // namespace orvex::import::testing
