// The R2 writer's collection and its crosshole section: holes found by name with the
// electrodes at their collars, repeats always merged with their voltages' signs, the
// rounded separation, depth and mesh, the resistivity bounds and the electrode numbers,
// and the passes it refuses before writing anything.
#include "twod_r2_test_support.h"
#include "press_options_test_support.h"

#include "processing/decay/decay_matrix.h"

#include <functional>

namespace orvex::output {
namespace {

using kestrine::dao::Value;
using r2_testing::R2ExportTest;
using r2_testing::TwoDColumns;

class R2SectionTest : public R2ExportTest {
 protected:
  // The pass as the frame starts it: the holes the readings name, then the collection.
  void collect_pass() {
    dbmaint::load_drillhole_list(0);
    line_.downhole_electrodes_in_use = true;
    collect(r2_collection, " ORDER BY C1, P1");
  }
  std::optional<R2Section> plan() {
    collect_pass();
    return plan_r2_section(records_, line_, geometry_, false, test_options());
  }
  static const dbmaint::DrillholeList& holes() { return dbmaint::location_state().drillholes; }
  static std::string hole_name(int32_t k) {
    return dbmaint::location_state().drillholes.hole(k).HoleNumberText;
  }
};

// ---- Collection ---------------------------------------------------------------------------

TEST_F(R2SectionTest, HolesAreFoundByNameAndElectrodesStandAtTheirCollars) {
  collars({{1, 0, 0}, {2, 95, 30}, {3, 200, 0}, {4, 100, 0}});
  // Transmitter in hole 2, receiver in hole 1 (listed first); depths stored negative.
  hole_reading("2", "1", {-10, -20, 10, 20});
  // C1 and C2 at the collars of holes 1 and 3, the receivers in hole 4 halfway between:
  // no geometric term, so the row is dropped, yet holes 3 and 4 count as named.
  hole_reading("1", "4", {0, 0, 10, 20}, {{"Tx2Line", Value("3")}});
  collect_pass();
  ASSERT_EQ(record_count(), 1);
  const OutputReadingRecord& r = placed(1);
  EXPECT_EQ(hole_name(r.C1Hole), "2");
  EXPECT_EQ(hole_name(r.C2Hole), "2");
  EXPECT_EQ(hole_name(r.P1Hole), "1");
  EXPECT_EQ(hole_name(r.P2Hole), "1");
  EXPECT_EQ(r.C1X, 95);
  EXPECT_EQ(r.C1Y, 30);
  EXPECT_EQ(r.P2X, 0);
  EXPECT_EQ(r.C1Z, 10);
  EXPECT_EQ(r.C2Z, 20);
  EXPECT_EQ(r.P2Z, 20);
  ASSERT_EQ(holes().UsedHoleCount, 4);
  EXPECT_EQ(hole_name(holes().UsedHoles[1]), "2");
  EXPECT_EQ(hole_name(holes().UsedHoles[2]), "1");
  EXPECT_EQ(hole_name(holes().UsedHoles[3]), "3");
  EXPECT_EQ(hole_name(holes().UsedHoles[4]), "4");

  // A blank second receiver line names no hole: the collection fails.
  db().Execute("DELETE FROM [Readings Data Table]");
  hole_reading("2", "1", {10, 20, 10, 20});
  hole_reading("2", "1", {10, 20, 15, 25}, {{"Rx2Line", Value(" ")}});
  EXPECT_THROW(collect_pass(), std::runtime_error);
}

TEST_F(R2SectionTest, RepeatsAlwaysMergeAndSumTheirValuesAsStored) {
  struct Case {
    const char* name;
    std::vector<TwoDColumns> readings;
    int32_t vp_count, res_count;
    double vp, resistivity;
  };
  const Case cases[] = {
      {"opposite voltages cancel, averaging off",
       {{{"PrimaryVoltage", Value(10.0)}}, {{"PrimaryVoltage", Value(-10.0)}}},
       2,
       2,
       0,
       100},
      // An unset resistivity beside a valid voltage is no resistivity.
      {"unset resistivity left out",
       {{{"ApparentResistivity", Value(300.0)}}, {{"ApparentResistivity", Value(-9999.0)}}},
       2,
       1,
       100,
       300},
      {"only an unset resistivity", {{{"ApparentResistivity", Value(-9999.0)}}}, 1, 0, 100, 0},
  };
  collars({{1, 0, 0}, {2, 95, 0}});
  test_options().output_average = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    for (const TwoDColumns& columns : c.readings) hole_reading("1", "2", {10, 20, 10, 20}, columns);
    collect_pass();
    ASSERT_EQ(record_count(), 1);
    EXPECT_EQ(line_.accepted_count, static_cast<int32_t>(c.readings.size()));
    average_line_records(records_, line_, test_options(), r2_collection);
    const OutputReadingRecord& r = placed(1);
    EXPECT_EQ(r.VpCount, c.vp_count);
    EXPECT_EQ(r.ResCount, c.res_count);
    EXPECT_DOUBLE_EQ(r.Vp, c.vp);
    EXPECT_DOUBLE_EQ(r.Resistivity, c.resistivity);
    EXPECT_EQ(r.UseRes != 0, c.res_count > 0);
  }
}

TEST_F(R2SectionTest, FundamentalFrequencyDataGivesTheSecondResultWithItsSign) {
  collars({{1, 0, 0}, {2, 95, 0}});
  processing::DecayMatrix m;
  m.resize(4);
  for (int32_t i = 1; i <= 4; ++i)
    for (int32_t col = 1; col <= 6; ++col) m.at(col, i) = -99999.0f;
  m.at(3, 2) = -7.0f;
  hole_reading("1", "2", {10, 20, 10, 20},
               {{"DataType", Value(2)},
                {"UseIP", Value(true)},
                {"ReadingData", Value(processing::encode_decay(m))},
                {"NumSamples", Value(4)},
                {"SamplesPerSecond", Value(0.0)},
                {"TimeWindows", Value(0)},
                {"EMC_apply", Value(0)}});
  test_choices().condition.current_data_type = 2;
  test_options().fundamental_cr_data = 1;
  collect_pass();
  ASSERT_EQ(record_count(), 1);
  EXPECT_EQ(placed(1).IPCount, 1);
  EXPECT_FLOAT_EQ(static_cast<float>(placed(1).Mx), -7);
}

TEST_F(R2SectionTest, SurfacePairsFillUnsetPositionsWhateverTheDirectionLettersCase) {
  const double unset = -1.0e32;
  for (const char* line : {"100N", "100n"}) {
    SCOPED_TRACE(line);
    db().Execute("DELETE FROM [Readings Data Table]");
    reading(0, {{"C1X", Value(unset)},
                {"C1Y", Value(unset)},
                {"C1", Value(10.0)},
                {"TxLine", Value(line)},
                {"RxLine", Value(line)}});
    auto rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    tx_line = rx_line = line;
    collect_line_readings(records_, line_, rs, tx_line, rx_line, 100, test_choices(),
                          test_options(), r2_collection);
    ASSERT_EQ(record_count(), 1);
    EXPECT_EQ(placed(1).C1X, 10);
    EXPECT_EQ(placed(1).C1Y, 100);
    EXPECT_EQ(placed(1).C1Hole, -1);
  }
}

// ---- The section --------------------------------------------------------------------------

TEST_F(R2SectionTest, SeparationAndDepthRoundToWholeEvenCellCounts) {
  struct Case {
    double collar_distance, deepest_depth;
    double separation;
    int32_t ns, n;
    float deepest;
    int32_t nz;
  };
  const Case cases[] = {
      {95, 42, 100, 10, 10, 40, 8},      // 9.5 cells to the even 10; 8.4 depth steps to 8
      {105, 47.5, 100, 10, 10, 50, 10},  // 10.5 to the even 10; 9.5 steps to 10
      {115, 42, 120, 12, 12, 40, 8},
      {90, 42, 90, 9, 10, 40, 8},  // 9 cells between the holes, the core made even
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.collar_distance);
    reset_all();
    test_options().x_rounding = 10;
    test_options().elevation_rounding = 5;
    db().Execute("DELETE FROM [Readings Data Table]");
    // The second collar along a bearing (3-4-5), so the distance is not one coordinate.
    collars({{1, 100, 200}, {2, 100 + c.collar_distance * 3 / 5, 200 + c.collar_distance * 4 / 5}});
    hole_reading("1", "2", {10, 20, 10, c.deepest_depth});
    const std::optional<R2Section> s = plan();
    ASSERT_TRUE(s);
    EXPECT_DOUBLE_EQ(s->hole_separation, c.separation);
    EXPECT_DOUBLE_EQ(line_.HoleSeparation, c.separation);
    EXPECT_EQ(s->ns, c.ns);
    EXPECT_EQ(s->n, c.n);
    EXPECT_EQ(s->deepest, c.deepest);
    EXPECT_EQ(s->nz, c.nz);
    EXPECT_EQ(s->element_count, (c.n + 16) * (c.nz + 8));
    EXPECT_EQ(geometry_.mesh_x_count, c.n + 17);
    EXPECT_EQ(geometry_.mesh_z_count, c.nz + 9);
  }
}

TEST_F(R2SectionTest, MeshNodesPadTheCoreWithDoublingCells) {
  fill_r2_mesh_nodes(geometry_, 10, 8, 10, 5);
  const TwoDLineGeometry& g = geometry_;
  ASSERT_EQ(g.mesh_x_count, 27);
  const std::vector<float> x(g.mesh_x.begin() + 1, g.mesh_x.end());
  EXPECT_EQ(x, (std::vector<float>{-2550, -1270, -630, -310, -150, -70, -30, -10,  0,
                                   10,    20,    30,   40,   50,   60,  70,  80,   90,
                                   100,   110,   130,  170,  250,  410, 730, 1370, 2650}));
  ASSERT_EQ(g.mesh_z_count, 17);
  const std::vector<float> z(g.mesh_z.begin() + 1, g.mesh_z.end());
  EXPECT_EQ(z, (std::vector<float>{0, 5, 10, 15, 20, 25, 30, 35, 40, 45, 55, 75, 115, 195, 355, 675,
                                   1315}));
  EXPECT_THROW(fill_r2_mesh_nodes(geometry_, max_line_nodes - 16, 8, 10, 5), OutputError);
  EXPECT_THROW(fill_r2_mesh_nodes(geometry_, 10, max_line_nodes - 8, 10, 5), OutputError);
  EXPECT_NO_THROW(fill_r2_mesh_nodes(geometry_, max_line_nodes - 17, max_line_nodes - 9, 10, 5));
}

TEST_F(R2SectionTest, ResistivityBoundsArePowersOfTenAroundTheRange) {
  struct Case {
    float smallest, largest, rho_min, rho_max;
  };
  const float none = 1e32f;
  const Case cases[] = {
      {30, 400, 1.0f, 1000.0f},  {0.8f, 5, 0.1f, 10.0f},
      {0.04f, 5, 0.01f, 10.0f},  {none, -none, 1.0f, 1000.0f},  // no resistivity
      {50, 50, 1.0f, 1000.0f},                                  // one value
      {0, 400, 1.0f, 1000.0f},                                  // nothing above 0 to lie below
      {-20, 400, 1.0f, 1000.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.smallest << " to " << c.largest);
    float rho_min = 0, rho_max = 0;
    r2_resistivity_bounds(c.smallest, c.largest, rho_min, rho_max);
    EXPECT_FLOAT_EQ(rho_min, c.rho_min);
    EXPECT_EQ(rho_max, c.rho_max);
  }
  // The range of a pass is that of its written records' mean resistivities.
  collars({{1, 0, 0}, {2, 95, 0}});
  hole_reading("1", "2", {10, 20, 10, 20}, {{"ApparentResistivity", Value(0.8)}});
  hole_reading("1", "2", {10, 20, 15, 25}, {{"ApparentResistivity", Value(5.0)}});
  const std::optional<R2Section> s = plan();
  ASSERT_TRUE(s);
  EXPECT_FLOAT_EQ(s->rho_min, 0.1f);
  EXPECT_FLOAT_EQ(s->rho_max, 10.0f);
}

TEST_F(R2SectionTest, ElectrodesAreNumberedByColumnAndRowInOrderOfFirstUse) {
  collars({{1, 0, 0}, {2, 90, 0}});
  test_options().elevation_rounding = 1;
  // 9.8 and 10.2 both round to row 11 of hole 1: one electrode.
  hole_reading("1", "2", {9.8, 20, 10, 20});
  hole_reading("1", "2", {10.2, 20, 12, 20});
  // IP alone: not written, and its electrodes (hole 2 at 30 and 40) are not numbered.
  hole_reading("1", "2", {11, 20, 30, 40}, with_ip(10, {{"UseRes", Value(false)}}));
  const std::optional<R2Section> s = plan();
  ASSERT_TRUE(s);
  ASSERT_EQ(s->written.size(), 2u);
  ASSERT_EQ(s->electrodes.size(), 5u);
  // C1, C2, P1, P2 of the first record, then P1 of the second.
  const int32_t expected[][2] = {{1, 11}, {1, 21}, {10, 11}, {10, 21}, {10, 13}};
  for (std::size_t k = 0; k < 5; ++k) {
    EXPECT_EQ(s->electrodes[k].column, expected[k][0]) << k + 1;
    EXPECT_EQ(s->electrodes[k].row, expected[k][1]) << k + 1;
  }
  const OutputReadingRecord& second = output_record(records_, s->written[1]);
  EXPECT_EQ(second.C1Node, 1);
  EXPECT_EQ(second.C2Node, 2);
  EXPECT_EQ(second.P1Node, 5);
  EXPECT_EQ(second.P2Node, 4);
  EXPECT_EQ(output_record(records_, 3).C1Node, 0) << "the IP-only record has no electrodes";
}

TEST_F(R2SectionTest, PassesThatCannotMakeOneSectionAreRefused) {
  struct Case {
    const char* name;
    std::function<void(R2SectionTest&)> readings;
    bool with_collars;
    const char* message_part;
  };
  const Case cases[] = {
      {"no collars",
       [](R2SectionTest& t) {
         t.hole_reading("1", "2", {10, 20, 10, 20});
       },
       false, "no drillhole collars"},
      {"one hole",
       [](R2SectionTest& t) {
         t.hole_reading("1", "1", {10, 20, 30, 40});
       },
       true, "only the drillhole 1"},
      {"a third hole in a written record",
       [](R2SectionTest& t) {
         t.hole_reading("1", "2", {10, 20, 10, 20});
         t.hole_reading("1", "2", {10, 20, 15, 25}, {{"Rx2Line", Value("3")}});
       },
       true, "third drillhole, 3, besides 1 and 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    reset_all();
    test_options().x_rounding = 10;
    test_options().elevation_rounding = 5;
    db().Execute("DELETE FROM [Readings Data Table]");
    if (c.with_collars) collars({{1, 0, 0}, {2, 95, 0}, {3, 0, 95}});
    c.readings(*this);
    // Without collars the frame leaves the pass on the surface.
    if (c.with_collars) {
      dbmaint::load_drillhole_list(0);
      line_.downhole_electrodes_in_use = true;
    }
    collect(r2_collection, " ORDER BY C1, P1");
    try {
      plan_r2_section(records_, line_, geometry_, false, test_options());
      ADD_FAILURE() << "not refused";
    } catch (const OutputError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message_part), std::string::npos) << e.what();
    }
  }
}

TEST_F(R2SectionTest, APassWithNothingToWriteGivesNoSection) {
  collars({{1, 0, 0}, {2, 95, 0}});
  hole_reading("1", "2", {10, 20, 10, 20}, with_ip(10, {{"UseRes", Value(false)}}));
  collect_pass();
  EXPECT_FALSE(plan_r2_section(records_, line_, geometry_, true, test_options()))
      << "Resistivity Only without a resistivity";
  db().Execute("DELETE FROM [Readings Data Table]");
  hole_reading("1", "2", {10, 20, 10, 20}, {{"TransmitterCurrent", Value(0.0)}});
  collect_pass();
  EXPECT_FALSE(plan_r2_section(records_, line_, geometry_, false, test_options()))
      << "no reading taken";
}

}  // namespace
}  // namespace orvex::output
