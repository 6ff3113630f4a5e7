// Storing Res2dinv and Res3dinv results: the values each datum hands to the reading
// store, the lines and stations from coordinates or from the location table, new
// readings through the geometry set-up, and merges that say how many data matched.
#include "inversion_result_test_support.h"
#include "reading_store_test_support.h"

#include "db/db_helpers.h"
#include "db/survey_file_registration.h"
#include "import/driver/import_driver.h"
#include "import/completion/reading_geometry.h"
#include "import/readers/inversion/inversion_result_store.h"

#include "base/number_format.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include <cmath>
#include <numbers>

namespace orvex::import::testing {
namespace {

using ::testing::HasSubstr;

InversionResultDatum datum_at(std::vector<std::pair<double, double>> xy, double value,
                              double model) {
  InversionResultDatum d;
  d.NumElectrodes = static_cast<int32_t>(xy.size());
  for (size_t k = 0; k < xy.size(); ++k) {
    d.X[k] = xy[k].first;
    d.Y[k] = xy[k].second;
  }
  d.SurveyType = d.NumElectrodes == 4 ? 1 : d.NumElectrodes == 3 ? 2 : 5;
  d.Value = value;
  d.ValueModel = model;
  return d;
}

// The pass on its own, with a geometry set-up that changes nothing.
class InversionDatumTest : public InversionReaderTest {
 protected:
  void SetUp() override {
    InversionReaderTest::SetUp();
    call_.reading_geometry = [](int32_t& status) { status = 0; };
    reset_inversion_store_values();
  }
  const db::ReadingWithTexts& prepare(const InversionResultDatum& d, int32_t file_type,
                                      InversionResultHeader h = {}) {
    import_state().import_file_type = file_type;
    prepare_inversion_reading(d, h, call_);
    return db::current_reading();
  }
  ReaderCall call_;
};

TEST_F(InversionDatumTest, StationsAndLineLabelsFromCoordinates) {
  const InversionResultDatum res3d = datum_at({{250, -100}, {260, -100}, {270, -100}}, 10, 11);
  import_options().import_line_direction = 1;
  const db::ReadingWithTexts& r = prepare(res3d, 107);
  EXPECT_EQ(r.C1, 250);
  EXPECT_EQ(r.TxLine, "100S");
  EXPECT_EQ(r.TxLineNumber, -100);
  // Three electrodes: C1, P1, P2, with C2 on C1.
  EXPECT_EQ(r.C2, 250);
  EXPECT_EQ(r.P2, 270);
  EXPECT_EQ(r.Dipole, 10);

  import_options().import_line_direction = 2;
  prepare(res3d, 107);
  EXPECT_EQ(r.C1, -100);
  EXPECT_EQ(r.TxLine, "250E");
  EXPECT_EQ(r.RxLine, "260E");

  // Res2dinv: the position along the line, on the line the window gave.
  import_options().import_line_direction = 1;
  import_state().import_tx_dipole.LineNumber = 200;
  import_state().import_rx_dipole.LineNumber = 200;
  prepare(datum_at({{35.5, 0}, {45.5, 0}}, 10, 11), 106);
  EXPECT_EQ(r.C1, 35.5);
  EXPECT_EQ(r.TxLine, "200N");
  // Two electrodes: C1 and P1, each with its partner on it.
  EXPECT_EQ(r.C2, 35.5);
  EXPECT_EQ(r.P1, 45.5);
  EXPECT_EQ(r.P2, 45.5);
}

TEST_F(InversionDatumTest, ValuesByMeasurementAndIp) {
  // F = G / 2 pi = 0.1: a pole-pole pair 10 / (2 pi) apart has G = 2 pi / 10.
  const double r_pp = 10 / (2 * std::numbers::pi);
  const InversionResultDatum d = datum_at({{0, 0}, {r_pp, 0}}, 100, 90);
  InversionResultHeader h;
  h.IpPresent = true;
  InversionResultDatum with_ip = d;
  with_ip.Ip = 5;
  with_ip.IpModel = 6;
  with_ip.IpError = 0.5;
  const db::ReadingWithTexts& r = prepare(with_ip, 107, h);
  EXPECT_NEAR(r.GeometricFactor, 0.1, 1e-12);
  EXPECT_NEAR(r.PrimaryVoltage, 10000, 1e-6);
  EXPECT_EQ(r.TransmitterCurrent, 1000);
  EXPECT_EQ(r.ApparentResistivity, 100);
  EXPECT_EQ(r.ApparentResistivityModel, 90);
  EXPECT_EQ(r.Mx, 5);
  EXPECT_EQ(r.MxModel, 6);
  EXPECT_EQ(r.MxError, 0.5);

  with_ip.Ip = 999;
  prepare(with_ip, 107, h);
  EXPECT_EQ(r.Mx, -1e32);
  EXPECT_EQ(r.MxModel, -1e32);
  EXPECT_EQ(r.MxError, -9999);

  // Resistances: Vp in mV at the 1000 mA of the reading, so Vp / I / F is the
  // resistivity.
  h.MeasuresResistance = true;
  InversionResultDatum resistance = datum_at({{0, 0}, {r_pp, 0}}, 0.5, 0.4);
  prepare(resistance, 107, h);
  EXPECT_NEAR(r.PrimaryVoltage, 500, 1e-9);
  EXPECT_NEAR(r.ApparentResistivity, 5, 1e-9);
  EXPECT_NEAR(r.ApparentResistivityModel, 4, 1e-9);
  EXPECT_NEAR(r.PrimaryVoltage / r.TransmitterCurrent / r.GeometricFactor, 5, 1e-9);
  EXPECT_EQ(r.ApparentResistivityError, -9999);

  // Frequency domain: 4 / pi times the time-domain factor.
  db::current_reading().DataType = 2;
  prepare(resistance, 107, h);
  EXPECT_NEAR(r.GeometricFactor, 0.4 / std::numbers::pi, 1e-12);
}

// A resistance's apparent resistivity takes the sign of K x R with the inversion
// programs' K over the electrodes in the file's order, for every layout: negative for a
// negative R of a positive K, positive for a negative R of a negative K.
TEST_F(InversionDatumTest, ResistancesGiveTheSignOfTheProgramsFactor) {
  InversionResultHeader h;
  h.MeasuresResistance = true;
  const struct {
    const char* what;
    std::vector<std::pair<double, double>> electrodes;  // file order
    double rho;                                         // for R = -1
  } cases[] = {
      {"pole-pole", {{0, 0}, {1, 0}}, -2 * std::numbers::pi},
      {"pole-dipole", {{0, 0}, {1, 0}, {2, 0}}, -4 * std::numbers::pi},
      {"pole-dipole, receivers reversed", {{0, 0}, {2, 0}, {1, 0}}, 4 * std::numbers::pi},
      {"Wenner", {{0, 0}, {3, 0}, {1, 0}, {2, 0}}, -2 * std::numbers::pi},
      {"Wenner, receivers reversed", {{0, 0}, {3, 0}, {2, 0}, {1, 0}}, 2 * std::numbers::pi},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const db::ReadingWithTexts& r = prepare(datum_at(c.electrodes, -1, -1), 107, h);
    EXPECT_NEAR(r.ApparentResistivity, c.rho, 1e-9);
    EXPECT_NEAR(r.PrimaryVoltage, -1000, 1e-9);
  }
}

// The criteria with each bound value written in place of its "?", two decimals.
std::string filled_in(const db::BoundCriteria& c) {
  std::string text;
  size_t value = 0;
  for (const char ch : c.text) {
    if (ch != '?') {
      text += ch;
      continue;
    }
    if (value >= c.values.size()) return text + "<missing value>";
    text += kestrine::base::fixed_text(c.values[value++].as_double(), 2);
  }
  return value == c.values.size() ? text : text + "<extra values>";
}

TEST_F(InversionDatumTest, LocationCriteriaTexts) {
  InversionResultDatum d = datum_at({{250, -100}, {260, -100}, {270, -100}, {280, -100}}, 1, 1);
  d.Z = {-5, -6, -7, -8};
  prepare(d, 107);
  EXPECT_EQ(filled_in(inversion_location_criteria(d, true, false)),
            "ABS(C1X - 250.00)<1 AND ABS(C1Y - -100.00)<1 AND ABS(C1Z - -5.00)<1 AND "
            "ABS(C2X - 260.00)<1 AND ABS(C2Y - -100.00)<1 AND ABS(C2Z - -6.00)<1 AND "
            "ABS(P1X - 270.00)<1 AND ABS(P1Y - -100.00)<1 AND ABS(P1Z - -7.00)<1 AND "
            "ABS(P2X - 280.00)<1 AND ABS(P2Y - -100.00)<1 AND ABS(P2Z - -8.00)<1");
  EXPECT_EQ(filled_in(inversion_location_criteria(d, false, true)),
            "ABS(C1X - 250.00)<5 AND ABS(C1Y - -100.00)<5 AND ABS(C2X - 260.00)<5 AND "
            "ABS(C2Y - -100.00)<5 AND ABS(P1X - 280.00)<5 AND ABS(P1Y - -100.00)<5 AND "
            "ABS(P2X - 270.00)<5 AND ABS(P2Y - -100.00)<5");
  d.NumElectrodes = 3;
  const db::BoundCriteria three = inversion_location_criteria(d, false, false);
  EXPECT_EQ(filled_in(three),
            "ABS(C1X - 250.00)<5 AND ABS(C1Y - -100.00)<5 AND ABS(P1X - 270.00)<5 AND "
            "ABS(P1Y - -100.00)<5 AND ABS(P2X - 280.00)<5 AND ABS(P2Y - -100.00)<5");
  // No position reaches the text itself.
  for (const char* position : {"250", "270", "280", "-100"})
    EXPECT_EQ(three.text.find(position), std::string::npos) << position;
}

class InversionStoreTest : public ReadingStoreTest {
 protected:
  void SetUp() override {
    ReadingStoreTest::SetUp();
    node_ = add_node("Line data");
  }
  ReaderCall import(int32_t file_type, const std::string& text, int32_t owner) {
    import_state().import_file_type = file_type;
    std::istringstream in(text);
    ReaderCall call;
    call.action = kImport;
    call.file = &in;
    call.owner = owner;
    import_inversion_results(call);
    return call;
  }
  // Res2dinv imports on line 200N, as the import window gives it.
  static void on_line_200() {
    for (ImportDipole* d : {&import_state().import_tx_dipole, &import_state().import_rx_dipole}) {
      d->Line = d->Line2 = "200N";
      d->LineNumber = d->Line2Number = 200;
      d->LineFixed = -1;
    }
    import_options().import_line_direction = 1;
  }
  int32_t node_ = 0;
};

std::string res2d_line(const std::string& measure, const std::string& data,
                       const std::string& calculated) {
  return lines({"Line 200", "1.0", "11", "0",
                "Type of measurement (0=app. resistivity,1=resistance)", measure, "1", "1", "1",
                "Chargeability", "mV/V", "0.0,1.0", data, "CALCULATED", calculated});
}

TEST_F(InversionStoreTest, Res2dinvResultsBecomeNewReadings) {
  on_line_200();
  // Dipole-dipole, a = 10, n = 1: G = 1/30 - 1/20 - 1/20 + 1/10.
  const double f = (1 / 30.0 - 1 / 20.0 - 1 / 20.0 + 1 / 10.0) / (2 * std::numbers::pi);
  const ReaderCall call = import(
      106,
      res2d_line("0", "4 35.5 0 45.5 0 55.5 0 65.5 0 100 5", "1 35.5 0 45.5 0 55.5 0 65.5 0 110 6"),
      node_);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 1);
  // The data stored as readings, which the run reports.
  EXPECT_EQ(call.stored_counter, 1);
  auto row = last_row();
  EXPECT_EQ(row.Fields("C1").value().as_double(), 35.5);
  EXPECT_EQ(row.Fields("P2").value().as_double(), 65.5);
  EXPECT_EQ(row.Fields("TxLine").value().as_text(), "200N");
  EXPECT_NEAR(row.Fields("ApparentResistivity").value().as_double(), 100, 1e-6);
  EXPECT_NEAR(row.Fields("ApparentResistivityModel").value().as_double(), 110, 1e-9);
  // Vp is kept in single precision, of the sign the receiver measures: with the electrodes
  // in line order the potential of P1 is below that of P2.
  EXPECT_NEAR(row.Fields("PrimaryVoltage").value().as_double(), -f * 100 * 1000, 1e-4);
  EXPECT_NEAR(row.Fields("TransmitterCurrent").value().as_double(), 1000, 1e-3);
  EXPECT_NEAR(row.Fields("Mx").value().as_double(), 5, 1e-9);
  EXPECT_NEAR(row.Fields("MxModel").value().as_double(), 6, 1e-9);
  EXPECT_EQ(import_window_state().count_box, "1");
}

TEST_F(InversionStoreTest, Res2dinvResultsKeepTheElevationsOfTheFile) {
  on_line_200();
  // Each electrode's position along the line, then its elevation.
  const ReaderCall call =
      import(106,
             res2d_line("0", "4 35.5 13.00 45.5 13.12 55.5 13.25 65.5 13.38 100 5",
                        "1 35.5 13.00 45.5 13.12 55.5 13.25 65.5 13.38 110 6"),
             node_);
  ASSERT_EQ(call.status, 0);
  auto row = last_row();
  const std::pair<const char*, double> expected[] = {
      {"C1Z", 13.00}, {"C2Z", 13.12}, {"P1Z", 13.25}, {"P2Z", 13.38}};
  for (const auto& [column, z] : expected)
    EXPECT_NEAR(row.Fields(column).value().as_double(), z, 1e-9) << column;
  EXPECT_EQ(row.Fields("C2").value().as_double(), 45.5);
  // The elevations place the electrodes; the factor stays that of the surface array.
  EXPECT_NEAR(row.Fields("ApparentResistivity").value().as_double(), 100, 1e-6);
}

TEST_F(InversionStoreTest, ResistanceResultsKeepTheirResistivity) {
  on_line_200();
  const double f = (1 / 30.0 - 1 / 20.0 - 1 / 20.0 + 1 / 10.0) / (2 * std::numbers::pi);
  const ReaderCall call = import(106,
                                 res2d_line("1", "4 35.5 0 45.5 0 55.5 0 65.5 0 0.5 5",
                                            "1 35.5 0 45.5 0 55.5 0 65.5 0 0.55 6"),
                                 node_);
  ASSERT_EQ(call.status, 0);
  auto row = last_row();
  // The geometry set-up works the resistivity out from Vp, I and K: with Vp = R x 1000
  // it stays R / K, not a thousandth of it.
  EXPECT_NEAR(row.Fields("ApparentResistivity").value().as_double(), 0.5 / f, 1e-4);
  EXPECT_NEAR(row.Fields("ApparentResistivityModel").value().as_double(), 0.55 / f, 1e-4);
  EXPECT_NEAR(row.Fields("PrimaryVoltage").value().as_double(), 500, 1e-9);
}

class InversionMergeRunTest : public InversionStoreTest {
 protected:
  void SetUp() override {
    InversionStoreTest::SetUp();
    db().Execute(
        "CREATE TABLE [RESINV3D Locations Table] (ID COUNTER, TxLine TEXT(32), RxLine TEXT(32), "
        "Tx2Line TEXT(32), Rx2Line TEXT(32), C1 DOUBLE, C2 DOUBLE, P1 DOUBLE, P2 DOUBLE, "
        "C1X DOUBLE, C1Y DOUBLE, C1Z DOUBLE, C2X DOUBLE, C2Y DOUBLE, C2Z DOUBLE, P1X DOUBLE, "
        "P1Y DOUBLE, P1Z DOUBLE, P2X DOUBLE, P2Y DOUBLE, P2Z DOUBLE, DownholeDataType LONG)");
    add_location_row(0, Value(0));
    ReadingWithTexts stored = surface_reading(0);
    ASSERT_EQ(store(node_, stored), 0);
    id_ = last_row().Fields("ReadingID").value().as_long();
    ImportOptions& o = import_options();
    o.import_use_location_table = -1;
    o.inversion_location_recordset =
        db::open_kept(db(), "SELECT * FROM [RESINV3D Locations Table] ORDER BY TxLine,RxLine");
    db::current_reading().Component = "Ex";
  }
  // A row of the table on line 100N: the stations s, s + 50, s + 150 and s + 200 at X
  // 1000 further on, Y 5000 and Z 0, with its downhole type.
  void add_location_row(double s, const Value& downhole_type) {
    std::vector<Value> values;
    for (const double station : {s, s + 50, s + 150, s + 200}) values.emplace_back(station);
    for (const double station : {s, s + 50, s + 150, s + 200}) {
      values.emplace_back(station + 1000);
      values.emplace_back(5000.0);
      values.emplace_back(0.0);
    }
    values.push_back(downhole_type);
    db().Execute(
        "INSERT INTO [RESINV3D Locations Table] (TxLine, RxLine, Tx2Line, Rx2Line, C1, C2, P1, "
        "P2, C1X, C1Y, C1Z, C2X, C2Y, C2Z, P1X, P1Y, P1Z, P2X, P2Y, P2Z, DownholeDataType) VALUES "
        "('100N', '100N', '100N', '100N', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        values);
  }
  double stored_model() {
    auto rs = db().OpenRecordset(
        "SELECT ApparentResistivityModel FROM [Readings Data Table] WHERE ReadingID = ?",
        {Value(id_)});
    return rs.Fields(0).value().as_double();
  }
  int32_t id_ = 0;
};

// The first datum lies nowhere in the table; the second has its receivers in the other
// order and is found by the exchanged search.
const std::string kMergeResult =
    res3d_general({"4 0 0 50 0 150 0 200 0 300", "4 1000 5000 1050 5000 1201 5000 1149 5000 480"},
                  false, lines({"CALCULATED APPARENT RESISTIVITY", "290 470"}));

TEST_F(InversionMergeRunTest, MatchedDataAreWrittenAndCounted) {
  const ReaderCall call = import(107, kMergeResult, 0);
  EXPECT_EQ(call.status, 0);
  EXPECT_EQ(call.reading_counter, 2);
  EXPECT_EQ(call.stored_counter, 1);
  EXPECT_NEAR(stored_model(), 470, 1e-9);
  auto count = db().OpenRecordset("SELECT COUNT(*) FROM [Readings Data Table]");
  EXPECT_EQ(count.Fields(0).value().as_long(), 1);
  // The matched row gave the lines: "100N" is line 100, the second line a copy.
  EXPECT_EQ(import_state().import_tx_dipole.LineNumber, 100);
  EXPECT_EQ(import_state().import_tx_dipole.Line2, "100N");
}

// The downhole type a matched row gives is the datum's own: the next datum, whose row
// gives none, is a surface datum whose model is written as the file gives it.
TEST_F(InversionMergeRunTest, ADownholeTypeIsNotCarriedToTheNextDatum) {
  db().Execute("UPDATE [RESINV3D Locations Table] SET DownholeDataType = 1");
  add_location_row(300, Value());
  ReadingWithTexts second = surface_reading(300);
  ASSERT_EQ(store(node_, second), 0);
  const int32_t second_id = last_row().Fields("ReadingID").value().as_long();
  ImportOptions& o = import_options();
  o.location_table_has_downhole = -1;
  o.inversion_location_recordset =
      db::open_kept(db(), "SELECT * FROM [RESINV3D Locations Table] ORDER BY TxLine,RxLine");
  // Both data list their receivers the other way round, as the exchanged search finds.
  const ReaderCall call =
      import(107,
             res3d_general({"4 1000 5000 1050 5000 1200 5000 1150 5000 480",
                            "4 1300 5000 1350 5000 1500 5000 1450 5000 300"},
                           false, lines({"CALCULATED APPARENT RESISTIVITY", "470 290"})),
             0);
  ASSERT_EQ(call.status, 0);
  EXPECT_EQ(call.stored_counter, 2);
  auto rs = db().OpenRecordset(
      "SELECT ApparentResistivityModel FROM [Readings Data Table] WHERE ReadingID = ?",
      {Value(second_id)});
  EXPECT_NEAR(rs.Fields(0).value().as_double(), 290, 1e-9);
  // The first, a downhole datum, has its model turned into a resistivity by its factor.
  EXPECT_NE(stored_model(), 470);
}

// A position of nan or inf: the file is refused where the datum stands, with its line;
// and a datum that carries one anyway finds no location row instead of failing the
// search on its text.
TEST_F(InversionMergeRunTest, PositionsThatAreNotFiniteMatchNoLocation) {
  prompt_->queue_answer(kestrine::prompt::Answer::Ok);
  const ReaderCall call =
      import(107,
             res3d_general({"4 1000 5000 1050 5000 1150 nan 1200 5000 480"}, false,
                           lines({"CALCULATED APPARENT RESISTIVITY", "470"})),
             0);
  EXPECT_EQ(call.status, -1);
  ASSERT_EQ(prompt_->shown().size(), 1u);
  EXPECT_THAT(prompt_->shown()[0].text,
              ::testing::HasSubstr("Field 7 of datum 1 on line 16 is not a finite number: nan"));
  const double model_before = stored_model();
  EXPECT_NE(model_before, 470);

  for (const double bad :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
    InversionResultDatum d;
    d.NumElectrodes = 4;
    d.X = {1000, 1050, 1150, 1200};
    d.Y = {5000, 5000, bad, 5000};
    d.Value = 480;
    EXPECT_FALSE(prepare_inversion_reading(d, InversionResultHeader{}, ReaderCall{})) << bad;
  }
  EXPECT_EQ(stored_model(), model_before);
}

TEST_F(InversionMergeRunTest, TheImportReportsHowManyDataMatched) {
  write_file("result.inv", kMergeResult);
  import_state().import_file_type = 107;
  int32_t first = 0, index = 0, action = kImport, owner = 0, status = 9;
  int16_t first_line = 0;
  std::string file = path("result.inv");
  import_ip_file(first, index, file, action, first_line, owner, status);
  EXPECT_EQ(status, 0);
  EXPECT_THAT(prompt_->texts(), ::testing::Contains("1 of 2 data matched"));
  EXPECT_EQ(import_window_state().import_reading_total, 1);

  // A result none of whose data match is a failed import, not a complete one.
  prompt_->clear();
  write_file("none.inv", res3d_general({"4 0 0 50 0 150 0 200 0 300"}, false,
                                       lines({"CALCULATED APPARENT RESISTIVITY", "290"})));
  file = path("none.inv");
  import_ip_file(first, index, file, action, first_line, owner, status);
  EXPECT_EQ(status, -1);
  EXPECT_THAT(prompt_->texts(), ::testing::Contains("0 of 1 data matched"));
}

}  // namespace
}  // namespace orvex::import::testing
