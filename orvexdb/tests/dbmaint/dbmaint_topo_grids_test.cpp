// Elevations from topography grids: the grids sampled from planes, so that the values
// the grid look-up gives are known exactly.
#include "../support/location_test_support.h"

#include "dbmaint/topography/topo_grids.h"
#include "geometry/geometry_state.h"
#include "geometry/transforms/survey_transform_fit.h"

#include <string>
#include <vector>

namespace orvex::dbmaint::testing {
namespace {

constexpr float kTopoUnset = -1e32f;

const Plane kLocalPlane{100, 2, -1};  // grid A and, shifted, grid C: local coordinates
const Plane kOtherLocalPlane{50, 1, 1};
const Plane kMapPlane{-3000, 0.5, 1.25};  // grid B: map coordinates

class TopoGridsTest : public LocationTest {
 protected:
  void SetUp() override {
    LocationTest::SetUp();
    // Scales 2 and an origin shift: local (5, 7) is map (1010, 2014).
    transform(0, 2, 2, 0, 0, 1000, 2000);
    geometry::read_transform_table(survey().transforms.rs,
                                   geometry::geometry_state().survey_transform);
    make_topography_table();
  }
  void add_named_grid(char which) {
    if (which == 'A') add_grid(0, 0, 0, 1, 20, 20, kLocalPlane);
    if (which == 'C') add_grid(0, 0, 0, 1, 20, 20, kOtherLocalPlane);
    if (which == 'B') add_grid(1, 990, 1990, 5, 12, 12, kMapPlane);
  }
  float elevation(double lx, double ly, double mx, double my) {
    float z = 0;
    get_topo_elevation(lx, ly, mx, my, z);
    return z;
  }
};

struct PointCase {
  const char* what;
  std::string grids;  // in list order
  double lx, ly, mx, my;
  float expected;
};

TEST_F(TopoGridsTest, GridsAnswerInListOrderConvertingThroughTheSurveyTransform) {
  const float a = static_cast<float>(kLocalPlane.at(5, 7));
  const float b = static_cast<float>(kMapPlane.at(1010, 2014));
  const float c = static_cast<float>(kOtherLocalPlane.at(5, 7));
  const std::vector<PointCase> cases = {
      {"local point, map grid: converted to map", "B", 5, 7, kTopoUnset, kTopoUnset, b},
      {"map point, local grid: converted back to local", "A", kTopoUnset, kTopoUnset, 1010, 2014,
       a},
      {"first grid holding the point directly wins", "AB", 5, 7, 1010, 2014, a},
      {"first grid holding the point directly wins, other order", "BA", 5, 7, 1010, 2014, b},
      {"a later direct grid beats an earlier conversion", "AB", kTopoUnset, kTopoUnset, 1010, 2014,
       b},
      {"two conversions: the second grid's value", "AC", kTopoUnset, kTopoUnset, 1010, 2014, c},
      {"outside every grid", "AB", 500, 500, 9000, 9000, kTopoUnset},
      {"just beyond half a cell of the map grid", "B", kTopoUnset, kTopoUnset, 990 - 2.6, 2000,
       kTopoUnset},
      {"within half a cell of the map grid", "B", kTopoUnset, kTopoUnset, 990 - 2.4, 2000,
       static_cast<float>(kMapPlane.at(987.6, 2000))},
  };
  for (const PointCase& c0 : cases) {
    SCOPED_TRACE(c0.what);
    db().Execute("DELETE * FROM [Topography Grids]");
    for (char g : c0.grids) add_named_grid(g);
    open_topography();
    const float z = elevation(c0.lx, c0.ly, c0.mx, c0.my);
    if (c0.expected == kTopoUnset)
      EXPECT_EQ(z, kTopoUnset);
    else
      EXPECT_NEAR(z, c0.expected, 1e-3);
  }
  EXPECT_TRUE(prompt_->texts().empty());
}

TEST_F(TopoGridsTest, LoadsOnFirstNeedOnlyAndAgainAfterTheCountIsReset) {
  add_named_grid('B');
  open_topography();
  const float expected = static_cast<float>(kMapPlane.at(1010, 2014));
  EXPECT_NEAR(elevation(kTopoUnset, kTopoUnset, 1010, 2014), expected, 1e-3);
  EXPECT_EQ(topo_grid_list().loaded_count, 1);
  // The grids stay in memory: a changed table is not seen until the count is reset.
  db().Execute("UPDATE [Topography Grids] SET XOrigin = 5000");
  survey().topography_grids.rs.Requery();
  EXPECT_NEAR(elevation(kTopoUnset, kTopoUnset, 1010, 2014), expected, 1e-3);
  topo_grid_list().loaded_count = 0;
  EXPECT_EQ(elevation(kTopoUnset, kTopoUnset, 1010, 2014), kTopoUnset);
  EXPECT_EQ(topo_grid_list().grids.front().XOrigin, 5000);
}

TEST_F(TopoGridsTest, NoGridTableOrAnEmptyOneGivesNoElevationAndLoadsNothing) {
  EXPECT_EQ(elevation(5, 7, 1010, 2014), kTopoUnset);
  open_topography();  // the table exists but holds no grid
  EXPECT_EQ(elevation(5, 7, 1010, 2014), kTopoUnset);
  EXPECT_EQ(topo_grid_list().loaded_count, 0);
  EXPECT_TRUE(topo_grid_list().grids.empty());
}

TEST_F(TopoGridsTest, DummyCellsEqualToTheGridsNullAreNotGround) {
  // A 3 by 3 grid whose middle cell holds the grid's null value 0 (not a -1e32 dummy).
  add_grid(1, 1000, 2000, 10, 3, 3, {}, 0, {5, 5, 5, 5, 0, 5, 5, 5, 5});
  open_topography();
  // A point nearest to that null cell has no ground there; one nearest to a valid cell
  // beside it has, though the interpolation block is centred on the null cell.
  EXPECT_EQ(elevation(kTopoUnset, kTopoUnset, 1012, 2013), kTopoUnset);
  EXPECT_NEAR(elevation(kTopoUnset, kTopoUnset, 1016, 2016), 5, 1e-5);
}

TEST_F(TopoGridsTest, AShortCellBlobIsReportedAndTheGridsBeforeItStayLoaded) {
  add_named_grid('B');
  add_grid(1, 0, 0, 1, 4, 4, kMapPlane, -9999, {}, 4 * 4 * 4 - 1);
  open_topography();
  load_topo_grids();
  ASSERT_EQ(prompt_->texts().size(), 1u);
  EXPECT_EQ(prompt_->texts()[0].rfind(
                "An error occurred while loading the topo grids from the database: ", 0),
            0u);
  EXPECT_EQ(topo_grid_list().loaded_count, 1);
}

class StationElevationsTest : public TopoGridsTest {
 protected:
  double stored_elevation(int32_t id) {
    auto rs =
        db().OpenRecordset("SELECT Elevation FROM [Stations Table] WHERE ID = ?", {Value(id)});
    return rs.Fields(0).value().as_double();
  }
};

TEST_F(StationElevationsTest, StationsTakeTheFirstGridHoldingThemAndKeepTheirValueOtherwise) {
  add_named_grid('B');
  add_grid(1, 990, 1990, 5, 12, 12, Plane{7, 0, 0});  // a second map grid over the first
  add_grid(1, 3000, 3000, 10, 3, 3, {}, -5, {-5, -5, -5, -5, -5, -5, -5, -5, -5});  // all null
  station("L", 1, 5, 7, 1010, 2014, 11);  // both map grids: the first decides
  station("L", 2, 5, 7, 5000, 5000, 22);  // no grid holds it
  db().Execute(
      "INSERT INTO [Stations Table] (ID, SurveyLine, Station, LocalX, LocalY, MapX, MapY, "
      "Elevation) VALUES (3, 'L', 3, 5, 7, NULL, 2014, 33)");  // no map X: not converted
  station_ids_ = 3;
  station("M", 1, 0, 0, 3010, 3010, 44);  // only the all-null grid
  survey().stations.rs.Requery();
  open_topography();
  load_topo_grids();
  set_station_elevations_from_topo();
  EXPECT_NEAR(stored_elevation(1), kMapPlane.at(1010, 2014), 1e-3);
  EXPECT_EQ(stored_elevation(2), 22);
  EXPECT_EQ(stored_elevation(3), 33);
  EXPECT_EQ(stored_elevation(4), 44);
}

}  // namespace
}  // namespace orvex::dbmaint::testing
