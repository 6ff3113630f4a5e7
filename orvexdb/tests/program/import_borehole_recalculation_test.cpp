// A cross-borehole line of a Prosys III column export giving each electrode its x and
// elevation z: recalculating its resistivities gives back the factor and resistivity the
// import formed from those positions, whether the four electrodes stand in one hole or
// in two.
#include "../support/real_import_test_support.h"
#include "../support/node_commands_test_support.h"

#include "commands/node_recalculation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace orvex::import::testing {
namespace {

// Electrode x and z of one row: A, B, M, N.
struct HoleRow {
  double x[4];
  double z[4];
};

// The factor an instrument gives such electrodes: G over their straight distances.
double factor_of(const HoleRow& r) {
  const auto d = [&](int a, int b) { return std::hypot(r.x[a] - r.x[b], r.z[a] - r.z[b]); };
  return (1 / d(0, 2) - 1 / d(1, 2) - 1 / d(0, 3) + 1 / d(1, 3)) / (2 * M_PI);
}

class BoreholeRecalculationTest : public RealImportTest {
 protected:
  // Imports the file as a user does with data definitions: its names read, each named
  // column given its field (the rest ignored), "Use name lookup" on.
  void import_with_definitions(const std::string& file,
                               const std::vector<std::pair<std::string, int32_t>>& fields) {
    ImportOptions& o = import_options();
    o.import_file_names = {file};
    o.import_file_count = 1;
    import_state().import_file_type = -1;
    run_import_command(kCommandReadNames);
    const ColumnMapping& m = import_state().column_mapping;
    ASSERT_GT(m.column_count, 0);
    UserColumnDefinitions& user = import_state().user_columns;
    user.user_name_count = m.column_count;
    for (int32_t i = 1; i <= m.column_count; ++i) {
      user.user_field_code[std::size_t(i)] = 0;
      for (const auto& [name, code] : fields)
        if (m.column_names[std::size_t(i)] == name) user.user_field_code[std::size_t(i)] = code;
    }
    import_window_state().controls.override_geosoft_names = true;
    import_paths({file});
  }
  struct Stored {
    double k, rho;
  };
  std::vector<Stored> stored() {
    std::vector<Stored> out;
    auto rs = db().OpenRecordset(
        "SELECT GeometricFactor, ApparentResistivity FROM [Readings Data Table] ORDER BY "
        "ReadingID");
    for (; !rs.IsEOF(); rs.MoveNext())
      out.push_back({rs.Fields(0).value().as_double(), rs.Fields(1).value().as_double()});
    return out;
  }
};

TEST_F(BoreholeRecalculationTest, ResistivitiesOfHoleElectrodesKeepTheImportsFactor) {
  // Holes at x 0 and 6; 12 rows with all four electrodes in the first hole, 12 with the
  // potential pair in the second.
  std::vector<HoleRow> rows;
  for (int i = 0; i < 24; ++i) {
    const double top = -1 - (i % 12) * 0.5;
    const double xm = i < 12 ? 0 : 6;
    rows.push_back({{0, 0, xm, xm}, {top, top - 0.5, top - 1.5, top - 2}});
  }
  std::string text =
      "LINE 1\n,El-array,xA (m),xB (m),xM (m),xN (m),zA (m),zB (m),zM (m),zN (m),Rho (Ohm.m),"
      "VMN (mV),IAB (mA)\n";
  const double vp = 150, current = 500;
  for (const HoleRow& r : rows) {
    char line[256];
    std::snprintf(line, sizeof line, ",Hole,%g,%g,%g,%g,%g,%g,%g,%g,%.3f,%g,%g\n", r.x[0], r.x[1],
                  r.x[2], r.x[3], r.z[0], r.z[1], r.z[2], r.z[3],
                  std::fabs(vp / current / factor_of(r)), vp, current);
    text += line;
  }
  write_file("xbh.csv", text);
  std::vector<std::pair<std::string, int32_t>> fields = {
      {"Rho (Ohm.m)", 3}, {"VMN (mV)", 7}, {"IAB (mA)", 5}};
  for (int e = 0; e < 4; ++e) {
    fields.push_back({std::string("x") + "ABMN"[e] + " (m)", 10 * (e + 1) + 2});
    fields.push_back({std::string("z") + "ABMN"[e] + " (m)", 10 * (e + 1) + 4});
  }
  prompt_->queue_input("Hole windows");
  import_with_definitions(path("xbh.csv"), fields);
  const std::vector<Stored> imported = stored();
  ASSERT_EQ(imported.size(), rows.size()) << summary();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_NEAR(std::fabs(imported[i].k), std::fabs(factor_of(rows[i])),
                1e-9 * std::fabs(factor_of(rows[i])))
        << i;
    EXPECT_NEAR(imported[i].rho, std::fabs(vp / current / factor_of(rows[i])), 0.001) << i;
  }

  std::set<int32_t> owners;
  auto rs = db().OpenRecordset("SELECT DISTINCT Owner FROM [Readings Data Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) owners.insert(rs.Fields(0).value().as_long());
  rs.Close();
  mainwin::testing::FakeTree tree;
  for (const int32_t owner : owners) {
    const int32_t leaf = tree.add(0, owner, "Line");
    commands::recalculate_node_readings(tree, leaf, commands::recalc_action::ResistivityLocal, "");
  }
  const std::vector<Stored> recalculated = stored();
  ASSERT_EQ(recalculated.size(), imported.size());
  for (std::size_t i = 0; i < imported.size(); ++i) {
    EXPECT_NEAR(recalculated[i].k, imported[i].k, 1e-12 * std::fabs(imported[i].k)) << i;
    EXPECT_NEAR(recalculated[i].rho, imported[i].rho, 1e-9 * imported[i].rho) << i;
  }
}

}  // namespace
}  // namespace orvex::import::testing
