// The node recomputation engine: which nodes and rows it reaches, the resistivity
// family, the error, model and chargeability actions, and one transaction per call.
#include "support/application_environment.h"
#include "../support/node_commands_test_support.h"

#include "display/node/node_display_state.h"
#include "commands/node_recalculation.h"
#include "qeltree/vb_tree_view.h"
#include "processing/decay/decay_matrix.h"
#include "processing/processing_state.h"
#include "util/runtime/program_preferences.h"

#include "progress/recording_progress.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace orvex::mainwin::testing {
namespace {

using kestrine::dao::Value;
namespace action = commands::recalc_action;

class NodeRecalculationTest : public NodeCommandsTest {
 protected:
  void SetUp() override {
    NodeCommandsTest::SetUp();
    root = node(0, "Survey");
  }
  // A surface reading along x (y 0) with the given stations.
  Columns surface(double c1, double c2, double p1, double p2, double vp, double i) {
    return {{"C1X", Value(c1)},
            {"C2X", Value(c2)},
            {"P1X", Value(p1)},
            {"P2X", Value(p2)},
            {"C1Y", Value(0.0)},
            {"C2Y", Value(0.0)},
            {"P1Y", Value(0.0)},
            {"P2Y", Value(0.0)},
            {"C1Depth", Value(0.0)},
            {"C2Depth", Value(0.0)},
            {"P1Depth", Value(0.0)},
            {"P2Depth", Value(0.0)},
            {"PrimaryVoltage", Value(vp)},
            {"TransmitterCurrent", Value(i)},
            {"SurveyType", Value(1)},
            {"DataType", Value(1)},
            {"GeometricFactor", Value(123.0)},
            {"ApparentResistivity", Value(77.0)}};
  }
  void run(int32_t node, int16_t code, std::string_view condition = "",
           commands::NodeWalk walk = commands::NodeWalk::CheckedChildren) {
    commands::recalculate_node_readings(tree, node, code, condition, walk);
  }
  int32_t root = 0;
};

TEST_F(NodeRecalculationTest, WalkVisitsCheckedChildrenAndEveryLeafCalledDirectly) {
  const int32_t lines = node(root, "IP");
  const int32_t l1 = node(lines, "Line 1");
  const int32_t l2 = node(lines, "Line 2", false);
  const int32_t others = node(root, "Other");
  const int32_t l3 = node(others, "Line 3", false);
  const int32_t empty = node(lines, "Line 4");
  const int32_t r1 = reading(l1, {{"MxModel", Value(5.0)}});
  const int32_t r2 = reading(l2, {{"MxModel", Value(5.0)}});
  const int32_t r3 = reading(l3, {{"MxModel", Value(5.0)}});

  // A parent whose children are all unchecked changes nothing and is not stamped.
  run(others, action::ClearInversion);
  EXPECT_EQ(number(r3, "MxModel"), 5.0);
  EXPECT_FALSE(revised(l3));
  EXPECT_FALSE(revised(others));

  run(root, action::ClearInversion);
  EXPECT_EQ(number(r1, "MxModel"), -9999.0);
  EXPECT_EQ(number(r1, "ApparentResistivityModel"), -9999.0);
  EXPECT_EQ(number(r2, "MxModel"), 5.0);
  EXPECT_EQ(number(r3, "MxModel"), 5.0);
  EXPECT_TRUE(revised(l1));
  EXPECT_TRUE(revised(empty));  // a line without readings is still stamped
  EXPECT_FALSE(revised(l2));
  EXPECT_FALSE(revised(lines));  // parents are never handled themselves

  // A leaf is handled whatever its check box shows.
  run(l2, action::ClearInversion);
  EXPECT_EQ(number(r2, "MxModel"), -9999.0);
  // Callers whose changes reach every node walk all children.
  run(root, action::ClearInversion, "", commands::NodeWalk::AllChildren);
  EXPECT_EQ(number(r3, "MxModel"), -9999.0);
}

TEST_F(NodeRecalculationTest, WalksTheTreeControlAndReportsEachLine) {
  // The window's tree control, through the adapter: sibling order, not handle order.
  int argc = 1;
  char name[] = "orvexdb_tests";
  char* argv[] = {name, nullptr};
  kestrine::testing::TestApplication<QApplication> app(argc, argv);
  qel::VBTreeView view;
  view.setCheckBoxes(true);
  const int top = view.AddNode(0, 0, "ID_1", "Survey");
  const int second = view.AddNode(top, 0, "ID_" + QString::number(id_of(node(root, "B"))), "B");
  const int first = view.AddNode(top, 1, "ID_" + QString::number(id_of(node(root, "A"))), "A");
  const int skipped = view.AddNode(top, 0, "ID_" + QString::number(id_of(node(root, "C"))), "C");
  for (const int h : {top, first, second}) view.setNodeChecked(h, true);
  view.setNodeChecked(skipped, false);
  const commands::HostedSurveyTree<qel::VBTreeView> walked(view);
  std::vector<std::string> order;
  commands::walk_tree_leaves(walked, top, commands::NodeWalk::CheckedChildren,
                             [&](int32_t leaf) { order.push_back(walked.NodeText(leaf)); });
  EXPECT_EQ(order, (std::vector<std::string>{"A", "B"}));

  auto progress = std::make_shared<kestrine::progress::RecordingProgress>();
  auto previous = kestrine::progress::install_progress(progress);
  commands::recalculate_node_readings(walked, top, action::ClearInversion, "");
  kestrine::progress::install_progress(previous);
  EXPECT_EQ(progress->texts(), (std::vector<std::string>{"Processing: A", "Processing: B"}));
}

TEST_F(NodeRecalculationTest, ResistivitiesRebuildEmAveragesFirst) {
  const int32_t tem = node(root, "TEM line");
  const int32_t mixed = node(root, "Mixed line");
  std::vector<std::pair<int32_t, int32_t>> averaged;
  display::node_display_state().services.update_em_averages = [&](int32_t mode, int32_t id) {
    averaged.emplace_back(mode, id);
  };
  Columns tem_columns = surface(-10, 0, 10, 20, 50, 1000);
  tem_columns.push_back({"SurveyType", Value(4)});
  const int32_t only_tem = reading(tem, tem_columns);
  const int32_t tem_beside_dc = reading(mixed, tem_columns);
  const int32_t dc = reading(mixed, surface(-10, 0, 10, 20, 50, 1000));
  run(tem, action::ResistivityLocal);
  run(mixed, action::ResistivityLocal);
  run(mixed, action::VpPositive);  // no rebuild for the other actions
  EXPECT_EQ(averaged,
            (std::vector<std::pair<int32_t, int32_t>>{{1, id_of(tem)}, {1, id_of(mixed)}}));
  EXPECT_EQ(number(only_tem, "GeometricFactor"), 123.0);  // a TEM-only node has no reading pass
  EXPECT_TRUE(revised(tem));
  EXPECT_NE(number(dc, "GeometricFactor"), 123.0);
  EXPECT_NE(number(tem_beside_dc, "GeometricFactor"), 123.0);
}

TEST_F(NodeRecalculationTest, ConditionNarrowsTheRows) {
  const int32_t line = node(root, "Line 1");
  Columns in = surface(-10, 0, 10, 20, 100, 1000);
  Columns out = in;
  out.push_back({"TxLine", Value("100N")});
  in.push_back({"TxLine", Value("200N")});
  const int32_t a = reading(line, in);
  const int32_t b = reading(line, out);
  run(line, action::ResistivityLocal, "TxLine = '200N'");
  EXPECT_NE(number(a, "GeometricFactor"), 123.0);
  EXPECT_EQ(number(b, "GeometricFactor"), 123.0);
  EXPECT_EQ(number(b, "ApparentResistivity"), 77.0);
}

TEST_F(NodeRecalculationTest, DipoleDipoleFactorsAndResistivities) {
  const int32_t line = node(root, "Line 1");
  const double a = 10;
  std::vector<int32_t> rows;
  for (int n = 1; n <= 6; ++n)  // C2 between C1 and P1
    rows.push_back(reading(line, surface(-a, 0, n * a, (n + 1) * a, 50, 1000)));
  run(line, action::ResistivityLocal);
  for (int n = 1; n <= 6; ++n) {
    const int32_t r = rows[static_cast<size_t>(n - 1)];
    const double k = 1.0 / (std::numbers::pi * a * n * (n + 1) * (n + 2));
    EXPECT_NEAR(number(r, "GeometricFactor"), k, k * 1e-9) << "n = " << n;
    EXPECT_NEAR(number(r, "ApparentResistivity"), 50.0 / 1000.0 / k, 1e-6 * 50 / k) << n;
  }
}

TEST_F(NodeRecalculationTest, VoltageActionsAndDataTypes) {
  const int32_t line = node(root, "Line 1");
  const int32_t td = reading(line, surface(-10, 0, 10, 20, 50, 250));
  Columns fd_columns = surface(-10, 0, 10, 20, 50, 250);
  fd_columns.push_back({"DataType", Value(2)});
  const int32_t fd = reading(line, fd_columns);
  // P2 before P1: a negative factor.
  const int32_t reversed = reading(line, surface(-10, 0, 20, 10, 50, 1000));
  run(line, action::ResistivityLocal);
  const double k = number(td, "GeometricFactor");
  const double rho = number(td, "ApparentResistivity");
  EXPECT_NEAR(number(fd, "GeometricFactor") / k, 4.0 / std::numbers::pi, 1e-9);
  EXPECT_LT(number(reversed, "GeometricFactor"), 0);

  run(line, action::NormaliseVp);
  EXPECT_EQ(number(td, "PrimaryVoltage"), 200.0);
  EXPECT_EQ(number(td, "TransmitterCurrent"), 1000.0);
  EXPECT_NEAR(number(td, "ApparentResistivity"), rho, rho * 1e-6);

  run(line, action::VpPolarity);
  EXPECT_LT(number(reversed, "PrimaryVoltage"), 0);
  EXPECT_GT(number(reversed, "ApparentResistivity"), 0);
  EXPECT_GT(number(td, "PrimaryVoltage"), 0);
  run(line, action::VpPositive);
  EXPECT_EQ(number(reversed, "PrimaryVoltage"), 50.0);
  run(line, action::UnnormaliseVp);  // Vp x I / 1000 with I now 1000 mA
  EXPECT_EQ(number(td, "PrimaryVoltage"), 200.0);
}

TEST_F(NodeRecalculationTest, RowsWithoutUsableValuesAreUntouched) {
  const int32_t line = node(root, "Line 1");
  struct Case {
    const char* what;
    Columns changes;
  };
  const std::vector<Case> cases = {
      {"current 0", {{"TransmitterCurrent", Value(0.0)}}},
      {"negative current", {{"TransmitterCurrent", Value(-5.0)}}},
      {"missing voltage", {{"PrimaryVoltage", Value(-9999.0)}}},
      {"Null voltage", {{"PrimaryVoltage", Value()}}},
      {"Null current", {{"TransmitterCurrent", Value()}}},
      {"CSEM", {{"SurveyType", Value(10)}}},
  };
  std::vector<int32_t> rows;
  for (const Case& c : cases) {
    Columns columns = surface(-10, 0, 10, 20, 50, 1000);
    for (const auto& change : c.changes)
      for (auto& column : columns)
        if (column.first == change.first) column.second = change.second;
    rows.push_back(reading(line, columns));
  }
  for (const int16_t code : {action::ResistivityLocal, action::NormaliseVp, action::VpPolarity})
    run(line, code);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(number(rows[i], "GeometricFactor"), 123.0) << cases[i].what;
    EXPECT_EQ(number(rows[i], "ApparentResistivity"), 77.0) << cases[i].what;
  }

  // Undefined geometry: the reading keeps its stored factor and resistivity, and the
  // call counts it.
  Columns flat = surface(0, 100, 50, 50, 50, 1000);
  flat.push_back({"P1Y", Value(10.0)});
  flat.push_back({"P2Y", Value(-10.0)});
  const int32_t undefined = reading(line, flat);
  for (const int16_t code : {action::ResistivityLocal, action::NormaliseVp}) {
    const commands::RecalculationReport report = commands::recalculate_node_readings(
        tree, line, code, "ReadingID = " + std::to_string(undefined));
    EXPECT_EQ(report.readings_without_factor, 1);
    EXPECT_EQ(number(undefined, "GeometricFactor"), 123.0);
    EXPECT_EQ(number(undefined, "ApparentResistivity"), 77.0);
    EXPECT_EQ(number(undefined, "PrimaryVoltage"), 50.0);
  }
}

// Electrodes with elevations and no depth stand where their file put them: the factor
// over their straight distances, as the import forms it; a depth below the surface still
// takes the buried factor, and electrodes without elevations the surface one.
TEST_F(NodeRecalculationTest, ElectrodesWithElevationsGiveTheFactorInThreeDimensions) {
  const int32_t line = node(root, "Line 1");
  const auto with = [](Columns columns, const Columns& changes) {
    for (const auto& change : changes) {
      bool replaced = false;
      for (auto& column : columns)
        if (column.first == change.first) column.second = change.second, replaced = true;
      if (!replaced) columns.push_back(change);
    }
    return columns;
  };
  // One hole at x 0: C1, C2, P1 and P2 at elevations -1, -1.5, -2.5 and -3, each placed
  // there by its file (as the import marks them).
  const Columns hole = with(surface(0, 0, 0, 0, 50, 1000), {{"C1Z", Value(-1.0)},
                                                            {"C2Z", Value(-1.5)},
                                                            {"P1Z", Value(-2.5)},
                                                            {"P2Z", Value(-3.0)},
                                                            {"C1electrodeID", Value(-1.0)},
                                                            {"C2electrodeID", Value(-1.0)},
                                                            {"P1electrodeID", Value(-1.0)},
                                                            {"P2electrodeID", Value(-1.0)}});
  const int32_t in_hole = reading(line, hole);
  const int32_t buried = reading(line, with(hole, {{"P2Depth", Value(3.0)}}));
  const int32_t one_missing = reading(line, with(hole, {{"P2Z", Value(-1e32)}}));
  // A surface line whose elevations came from topography: its electrodes are not marked
  // as the file's, and the factor stays the horizontal one the import formed.
  const Columns on_slope = with(
      surface(-10, 0, 10, 20, 50, 1000),
      {{"C1Z", Value(100.0)}, {"C2Z", Value(101.0)}, {"P1Z", Value(103.0)}, {"P2Z", Value(104.0)}});
  const int32_t topography = reading(line, on_slope);
  const int32_t flat = reading(line, surface(-10, 0, 10, 20, 50, 1000));
  run(line, action::ResistivityLocal);
  EXPECT_EQ(number(topography, "GeometricFactor"), number(flat, "GeometricFactor"));
  // r(P2,C1) 2, r(P1,C1) 1.5, r(P2,C2) 1.5, r(P1,C2) 1.
  const double k = (1 / 2.0 - 1 / 1.5 - 1 / 1.5 + 1 / 1.0) / (2 * std::numbers::pi);
  EXPECT_NEAR(number(in_hole, "GeometricFactor"), k, 1e-12);
  EXPECT_NEAR(number(in_hole, "ApparentResistivity"), 50.0 / 1000 / k, 1e-6 * 50 / 1000 / k);
  EXPECT_GT(std::fabs(number(buried, "GeometricFactor") - k), 1e-3);
  EXPECT_NE(number(buried, "GeometricFactor"), 123.0);
  // Without every elevation all four stand at one place: nothing is formed.
  EXPECT_EQ(number(one_missing, "GeometricFactor"), 123.0);
}

TEST_F(NodeRecalculationTest, RipAndDownholeReadingsUseMapPositions) {
  const int32_t line = node(root, "Line 1");
  auto with_map = [&](Columns columns, Columns extra) {
    // Map positions half the local ones: the factor doubles.
    for (const char* e : {"C1", "C2", "P1", "P2"}) {
      double x = 0;
      for (const auto& c : columns)
        if (c.first == std::string(e) + "X") x = c.second.as_double();
      columns.push_back({std::string("Map") + e + "X", Value(x / 2)});
      columns.push_back({std::string("Map") + e + "Y", Value(0.0)});
    }
    for (auto& c : extra) columns.push_back(c);
    return reading(line, columns);
  };
  const Columns base = surface(-10, 0, 10, 20, 50, 1000);
  const int32_t plain = with_map(base, {});
  const int32_t rip = with_map(base, {{"SurveyType", Value(9)}});
  const int32_t downhole = with_map(base, {{"DownholeDataType", Value(1)}});
  run(line, action::ResistivityLocal);
  const double k = number(plain, "GeometricFactor");
  EXPECT_NEAR(number(rip, "GeometricFactor"), 2 * k, 1e-12);
  EXPECT_NEAR(number(downhole, "GeometricFactor"), 2 * k, 1e-12);
  run(line, action::ResistivityMap);
  EXPECT_NEAR(number(plain, "GeometricFactor"), 2 * k, 1e-12);
}

TEST_F(NodeRecalculationTest, ErrorScalingAndModelClearing) {
  const int32_t line = node(root, "Line 1");
  processing::processing_state().decay_scale = 2;
  processing::processing_state().decay_offset = 1;
  const std::vector<std::pair<Value, double>> cases = {
      {Value(5.0), 11.0}, {Value(0.0), 0.0}, {Value(-99999.0), -99999.0}, {Value(), -1.0e30}};
  std::vector<int32_t> rows;
  for (const auto& [stored, expected] : cases)
    rows.push_back(reading(line, {{"ApparentResistivityError", stored}, {"MxError", stored}}));
  run(line, action::ScaleResError);
  for (size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(number(rows[i], "ApparentResistivityError"), cases[i].second) << i;
    EXPECT_EQ(number(rows[i], "MxError"),
              cases[i].first.is_null() ? -1.0e30 : cases[i].first.as_double());
  }
  run(line, action::ScaleMxError);
  EXPECT_EQ(number(rows[0], "MxError"), 11.0);
  EXPECT_EQ(number(rows[1], "MxError"), 0.0);
}

TEST_F(NodeRecalculationTest, MxFlipsAndDecayActions) {
  const int32_t line = node(root, "Line 1");
  util::program_preferences().mx_start_time = 100;
  util::program_preferences().mx_end_time = 300;
  auto decay_row = [&](bool use) {
    return decay_reading(line, {-3, -3, -3}, 150,
                         {{"Mx", Value(-3.0)},
                          {"MxStart", Value(0.0f)},
                          {"MxEnd", Value(0.0f)},
                          {"UseReading", Value(use)},
                          {"UseIP", Value(true)}});
  };
  const int32_t used = decay_row(true);
  const int32_t unused = decay_row(false);
  run(line, action::ValidMxPositive);
  EXPECT_EQ(number(used, "Mx"), 3.0);
  EXPECT_EQ(number(unused, "Mx"), -3.0);
  EXPECT_EQ(processing::processing_state().decay_scale, -1.0f);
  EXPECT_EQ(processing::processing_state().decay_offset, 0.0f);
  // Invalid stored windows fall back to the defaults.
  EXPECT_EQ(number(used, "MxStart"), 100.0);
  EXPECT_EQ(number(used, "MxEnd"), 300.0);
  run(line, action::MxPositive);
  EXPECT_EQ(number(unused, "Mx"), 3.0);

  // The decay family stores the default window on every reading.
  util::program_preferences().mx_start_time = 150;
  util::program_preferences().mx_end_time = 250;
  run(line, action::Mx);
  for (const int32_t r : {used, unused}) {
    EXPECT_EQ(number(r, "MxStart"), 150.0);
    EXPECT_EQ(number(r, "MxEnd"), 250.0);
  }
}

// The instrument's total chargeability describes the whole decay: recomputing Mx over
// another window leaves it as the file gave it; an action that changes the decay forms
// it again from the changed decay.
TEST_F(NodeRecalculationTest, MxBatchKeepsTheInstrumentsTotalChargeability) {
  const int32_t line = node(root, "Line 1");
  util::program_preferences().mx_start_time = 100;
  util::program_preferences().mx_end_time = 200;
  const int32_t id = decay_reading(line, {4, 8}, 150,
                                   {{"Mx", Value(4.1)},
                                    {"TotalChargeability", Value(6.004)},
                                    {"MxStart", Value(100.0f)},
                                    {"MxEnd", Value(200.0f)}});
  run(line, action::Mx);
  EXPECT_FLOAT_EQ(static_cast<float>(number(id, "Mx")), 4.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(number(id, "TotalChargeability")), 6.004f);
  processing::processing_state().decay_scale = 2.0f;
  processing::processing_state().decay_offset = 0.0f;
  run(line, action::ScaleDecays);
  EXPECT_FLOAT_EQ(static_cast<float>(number(id, "Mx")), 8.0f);
  EXPECT_FLOAT_EQ(static_cast<float>(number(id, "TotalChargeability")), 12.0f);
}

// One command, one Mx window: defaults changed while the walk is on its way take no part.
TEST_F(NodeRecalculationTest, EveryLineOfOneCallTakesTheWindowOfItsStart) {
  util::program_preferences().mx_start_time = 100;
  util::program_preferences().mx_end_time = 200;
  std::vector<int32_t> stored_ids;
  std::vector<int32_t> lines;
  for (const char* name : {"Line 1", "Line 2"}) {
    lines.push_back(node(root, name));
    stored_ids.push_back(decay_reading(lines.back(), {4, 8}));
  }
  tree.on_text = [&](int32_t n) {
    if (n != lines[1]) return;
    util::program_preferences().mx_start_time = 200;
    util::program_preferences().mx_end_time = 300;
  };
  run(root, action::Mx);
  tree.on_text = nullptr;
  for (const int32_t id : stored_ids) {
    EXPECT_EQ(number(id, "MxStart"), 100.0) << id;
    EXPECT_EQ(number(id, "MxEnd"), 200.0) << id;
    EXPECT_FLOAT_EQ(static_cast<float>(number(id, "Mx")), 4.0f) << id;
  }
}

TEST_F(NodeRecalculationTest, DecayActionCodes) {
  const std::vector<std::pair<int16_t, int16_t>> codes = {{2, 1},   {4, 5}, {5, 6},  {20, 20},
                                                          {22, 22}, {3, 1}, {17, 1}, {-7, -7}};
  for (const auto& [code, expected] : codes)
    EXPECT_EQ(commands::decay_action_for(code), expected) << code;
}

TEST_F(NodeRecalculationTest, AnErrorRollsTheWholeCallBack) {
  const int32_t first = node(root, "Line 1");
  const int32_t second = node(root, "Line 2");
  const int32_t kept = reading(first, {{"MxModel", Value(5.0)}});
  reading(second, {{"MxModel", Value(5.0)}});
  // The walk fails at the second line, after the first was changed.
  tree.failing_node = second;
  EXPECT_THROW(run(root, action::ClearInversion), std::runtime_error);
  EXPECT_EQ(number(kept, "MxModel"), 5.0);
  EXPECT_FALSE(revised(first));
}

}  // namespace
}  // namespace orvex::mainwin::testing
