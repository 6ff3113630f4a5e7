// The plot point, pseudodepth, n-level and reading sense of one reading, written into
// the edit buffer of a readings row; failures leave the row's geometry as it was.
#include "../support/util_test_support.h"

#include "dao/dao.h"
#include "geometry/pseudosection/reading_plot_point.h"

#include <cmath>
#include <optional>

namespace orvex::geometry {
namespace {

namespace dao = kestrine::dao;
using util::testing::UtilTest;
using Number = std::optional<double>;
constexpr Number null = std::nullopt;

// The columns the rules read and write, with the types the readings table gives them.
constexpr const char* readings_table =
    "CREATE TABLE [Readings Data Table] (ReadingID COUNTER, SurveyType LONG, "
    "DownholeDataType LONG, TxLineNumber DOUBLE, C1 DOUBLE, C2 DOUBLE, TxDipole SINGLE, "
    "RxLineNumber DOUBLE, P1 DOUBLE, P2 DOUBLE, RxDipole SINGLE, Dipole SINGLE, "
    "PlotPoint DOUBLE, PseudoDepth DOUBLE, NLevel DOUBLE, ReadingSense LONG)";

struct Input {
  Number survey_type = 1;
  Number downhole = 0;
  Number c1, c2, p1, p2;
  Number dipole = 0;
  Number tx_line_number = null;
  Number rx_line_number = null;
};

struct Geometry {
  Number tx_dipole, rx_dipole, dipole, plot_point, pseudo_depth, n_level, sense;
};

class PlotPointTest : public UtilTest {
 protected:
  void SetUp() override {
    UtilTest::SetUp();
    db_ = dao::Database::Create(path("plot.mdb"));
    db_.Execute(readings_table);
    rs_ = db_.OpenRecordset("SELECT * FROM [Readings Data Table]");
  }

  static dao::Value value(const Number& n) { return n ? dao::Value(*n) : dao::Value(); }
  Number read(const char* column) {
    const dao::Value v = rs_.Fields(column).value();
    return v.is_null() ? null : Number(v.as_double());
  }
  void fill(const Input& in) {
    rs_.Fields("SurveyType") = value(in.survey_type);
    rs_.Fields("DownholeDataType") = value(in.downhole);
    rs_.Fields("C1") = value(in.c1);
    rs_.Fields("C2") = value(in.c2);
    rs_.Fields("P1") = value(in.p1);
    rs_.Fields("P2") = value(in.p2);
    rs_.Fields("Dipole") = value(in.dipole);
    rs_.Fields("TxLineNumber") = value(in.tx_line_number);
    rs_.Fields("RxLineNumber") = value(in.rx_line_number);
  }
  Geometry geometry() {
    return {read("TxDipole"),    read("RxDipole"), read("Dipole"),      read("PlotPoint"),
            read("PseudoDepth"), read("NLevel"),   read("ReadingSense")};
  }
  static void expect_geometry(const Geometry& got, const Geometry& want, const std::string& what) {
    auto near = [&](const Number& g, const Number& w, const char* column) {
      if (!w) {
        EXPECT_FALSE(g.has_value()) << what << ": " << column << " should be Null";
        return;
      }
      ASSERT_TRUE(g.has_value()) << what << ": " << column << " is Null";
      EXPECT_NEAR(*g, *w, 1e-9) << what << ": " << column;
    };
    near(got.tx_dipole, want.tx_dipole, "TxDipole");
    near(got.rx_dipole, want.rx_dipole, "RxDipole");
    near(got.dipole, want.dipole, "Dipole");
    near(got.plot_point, want.plot_point, "PlotPoint");
    near(got.pseudo_depth, want.pseudo_depth, "PseudoDepth");
    near(got.n_level, want.n_level, "NLevel");
    near(got.sense, want.sense, "ReadingSense");
  }
  // Every stored number of the row is finite (a Null is allowed).
  void expect_stored_finite(const std::string& what) {
    dao::Recordset stored =
        db_.OpenRecordset("SELECT * FROM [Readings Data Table] ORDER BY ReadingID DESC",
                          dao::RecordsetType::Snapshot);
    for (int i = 0; i < stored.FieldCount(); ++i) {
      const dao::Value v = stored.Fields(i).value();
      if (!v.is_null()) {
        EXPECT_TRUE(std::isfinite(v.as_double())) << what << " " << i;
      }
    }
  }

  dao::Database db_;
  dao::Recordset rs_;
};

TEST_F(PlotPointTest, RulesByArrayAndLayout) {
  struct Case {
    const char* what;
    Input in;
    Geometry want;
  };
  Input dd;  // dipole-dipole, C2 0, C1 10, P1 30, P2 40
  dd.c1 = 10, dd.c2 = 0, dd.p1 = 30, dd.p2 = 40;
  auto with = [](Input in, auto change) {
    change(in);
    return in;
  };
  const std::vector<Case> cases = {
      {"dipole-dipole", dd, {10, 10, 10, 20, 10, 1, 1}},
      {"receiver behind",
       with(dd, [](Input& i) { i.c1 = 40, i.c2 = 50, i.p1 = 10, i.p2 = 20; }),
       {10, 10, 10, 30, 10, 1, -1}},
      {"stored dipole kept", with(dd, [](Input& i) { i.dipole = 5; }), {10, 10, 5, 20, 10, 2, 1}},
      {"downhole type Null as surface",
       with(dd, [](Input& i) { i.downhole = null; }),
       {10, 10, 10, 20, 10, 1, 1}},
      {"Null dipole gives Null n-level",
       with(dd, [](Input& i) { i.dipole = null; }),
       {10, 10, null, 20, 10, null, 1}},
      {"Null C1: pole at C2", with(dd, [](Input& i) { i.c1 = null; }), {0, 10, 10, 15, 15, 1.5, 1}},
      {"marker C1 as Null", with(dd, [](Input& i) { i.c1 = -99999; }), {0, 10, 10, 15, 15, 1.5, 1}},
      {"pole-dipole", {2, 0, 0, 999, 20, 30}, {0, 10, 10, 10, 10, 1, 1}},
      {"pole-dipole, C2 Null not read", {2, 0, 0, null, 20, 30}, {0, 10, 10, 10, 10, 1, 1}},
      {"pole inside the receiver", {2, 0, 24, 999, 20, 30}, {0, 10, 10, 24, 2, 0.2, 0}},
      {"pole inside, nearer the far end", {2, 0, 27, 999, 20, 30}, {0, 10, 10, 27, 1.5, 0.15, 0}},
      {"pole-dipole crosshole", {2, 3, 0, 5, 20, 30, 10}, {5, 10, 10, 12.5, 7.5, 0.75, 1}},
      {"pole-pole", {5, 0, 0, 777, 50, 888}, {0, 0, 100, 25, 25, 0.25, 1}},
      {"dipole-pole behind", {8, 0, 60, 70, 40, null}, {10, 0, 10, 50, 10, 1, -1}},
      {"touching dipoles", {1, 0, 0, 10, 10, 20}, {10, 10, 10, 10, 0, 0, 0}},
      {"overlapping dipoles", {1, 0, 0, 10, 5, 15}, {10, 10, 10, 7.5, 2.5, 0.25, 0}},
      {"CSEM", {10, 0, 0, 100, 300, 77, 55}, {100, 0, 200, 200, 100, 2, 1}},
      {"CSEM receiver behind", {10, 0, 200, 300, 50, 77}, {100, 0, 200, 125, 75, 1.5, -1}},
      {"Schlumberger", {11, 0, 0, 100, 45, 55}, {100, 10, 10, 50, 27.5, 4.5, 1}},
      {"gradient", {3, 0, 0, 100, 40, 50, 0, 1200}, {100, 10, 10, 45, 5, 1200, 1}},
      {"RIP", {9, 0, 0, 100, 40, 50, 0, null, 300}, {100, 10, 10, 300, 5, 1, 1}},
      {"one end downhole", with(dd, [](Input& i) { i.downhole = 1; }), {10, 10, 0, 35, 5, 1, 1}},
      {"Null survey type: only the last default",
       with(dd, [](Input& i) { i.survey_type = null; }),
       {10, 10, 100, 20, 10, 0.1, 1}},
  };
  for (const Case& c : cases) {
    rs_.AddNew();
    fill(c.in);
    EXPECT_EQ(update_reading_plot_point(rs_), PlotPointStatus::done) << c.what;
    expect_geometry(geometry(), c.want, c.what);
    rs_.Update();
    expect_stored_finite(c.what);
  }
}

TEST_F(PlotPointTest, LengthsAreReadBackInTheirColumnType) {
  // The CSEM n-level divides by the transmitter length as the single column holds it.
  rs_.AddNew();
  fill({10, 0, 0, 0.1, 1.1, null});
  ASSERT_EQ(update_reading_plot_point(rs_), PlotPointStatus::done);
  const double gap = 1.1 - 0.1;
  EXPECT_EQ(*read("NLevel"), gap / static_cast<double>(0.1f));
  EXPECT_NE(*read("NLevel"), gap / 0.1);
  EXPECT_EQ(*read("Dipole"), static_cast<double>(static_cast<float>(2 * 0.1)));
}

TEST_F(PlotPointTest, FailuresLeaveTheGeometryAndSayWhy) {
  struct Case {
    const char* what;
    Input in;
    PlotPointStatus status;
  };
  const std::vector<Case> cases = {
      {"Null C2", {1, 0, 10, null, 30, 40}, PlotPointStatus::station_missing},
      {"marker C2", {1, 0, 10, -99999, 30, 40}, PlotPointStatus::station_missing},
      {"unset P2", {1, 0, 10, 0, 30, -1e32}, PlotPointStatus::station_missing},
      {"marker P1 with P2 unset", {1, 0, 10, 0, -99999, -1e31}, PlotPointStatus::station_missing},
      {"Null pole transmitter", {2, 0, null, 5, 30, 40}, PlotPointStatus::station_missing},
      {"Null pole receiver", {8, 0, 0, 10, null, 40}, PlotPointStatus::station_missing},
      {"dipole 0 under mise-a-la-masse",
       {1, 4, 0, 10, 30, 40, 0},
       PlotPointStatus::undefined_value},
      {"Schlumberger downhole, dipole 0",
       {11, 2, 0, 100, 45, 55, 0},
       PlotPointStatus::undefined_value},
      {"CSEM with coincident current electrodes",
       {10, 0, 50, 50, 300, null},
       PlotPointStatus::undefined_value},
      {"length beyond a single column",
       {1, 0, 0, 1e300, 1e300, 2e300},
       PlotPointStatus::undefined_value},
      {"plot point overflows", {1, 0, 0, 10, 1.5e308, 1.7e308}, PlotPointStatus::undefined_value},
  };
  const Geometry before{1, 2, null, 4, 5, 6, 7};
  for (const Case& c : cases) {
    rs_.AddNew();
    fill(c.in);
    rs_.Fields("TxDipole") = 1.0;
    rs_.Fields("RxDipole") = 2.0;
    rs_.Fields("PlotPoint") = 4.0;
    rs_.Fields("PseudoDepth") = 5.0;
    rs_.Fields("NLevel") = 6.0;
    rs_.Fields("ReadingSense") = 7;
    rs_.Update();
    rs_.MoveLast();
    rs_.Edit();
    Geometry want = before;
    want.dipole = read("Dipole");
    EXPECT_EQ(update_reading_plot_point(rs_), c.status) << c.what;
    expect_geometry(geometry(), want, c.what);
    rs_.Update();
    expect_stored_finite(c.what);
  }
}

TEST_F(PlotPointTest, TableWithoutAColumnIsReported) {
  db_.Execute(
      "CREATE TABLE [Old Readings] (SurveyType LONG, DownholeDataType LONG, C1 DOUBLE, "
      "C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, TxDipole SINGLE, Dipole SINGLE, PlotPoint DOUBLE, "
      "PseudoDepth DOUBLE, NLevel DOUBLE, ReadingSense LONG)");
  dao::Recordset old = db_.OpenRecordset("SELECT * FROM [Old Readings]");
  old.AddNew();
  old.Fields("SurveyType") = 1;
  old.Fields("C1") = 10.0;
  old.Fields("C2") = 0.0;
  old.Fields("P1") = 30.0;
  old.Fields("P2") = 40.0;
  EXPECT_EQ(update_reading_plot_point(old), PlotPointStatus::column_missing);
  EXPECT_TRUE(old.Fields("TxDipole").is_null());
  EXPECT_TRUE(old.Fields("PlotPoint").is_null());
}

}  // namespace
}  // namespace orvex::geometry
