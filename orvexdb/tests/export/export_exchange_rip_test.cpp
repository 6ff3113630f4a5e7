// RIP station lines: the primary field of a transmitter, the component and total lines
// of a station with their normalised resistivities, scaled windows and total decay, the
// station ends, the files each line goes to and the name line over the columns.
#include "exchange_test_support.h"
#include "press_options_test_support.h"

#include "export/exchange/rip_station_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace orvex::output {
namespace {

using namespace exchange_testing;
using Code = OutputFormatCode;

TEST(ExchangeRipField, ThePrimaryFieldOfAGroundedDipole) {
  const RipPrimaryField f = rip_primary_field(0, 0, 1000, 0, 500, 100, 1);
  EXPECT_NEAR(f.ex, -1.2005e-6, 5e-11);
  EXPECT_NEAR(f.ey, 0, 1e-18);
  EXPECT_NEAR(f.e, 1.2005e-6, 5e-11);
  // Off the middle the field turns towards the nearer electrode.
  const RipPrimaryField g = rip_primary_field(0, 0, 1000, 0, 200, 300, 2);
  EXPECT_GT(std::fabs(g.ey), 0);
  EXPECT_NEAR(g.e, std::hypot(g.ex, g.ey), 1e-20);
  // A receiver on an electrode: no field.
  EXPECT_EQ(rip_primary_field(0, 0, 1000, 0, 0, 0, 1).e, 0);
}

// A RIP line in the line data matrix, written to the XY, Tot and all-lines files.
class ExchangeRipTest : public ExchangeTest {
 protected:
  void SetUp() override {
    ExchangeTest::SetUp();
    test_choices().condition.current_survey_type = 9;
    test_options().coordinate_mode = 1;
    test_options().use_elevations = 0;
    test_options().output_average = 0;
    run.code = Code::GeosoftAmira;
    run.survey_type = 9;
    run.data_type = 1;
    run.database_path = file_;
    run.today = kExportDay;
    run.lines_written = 1;
    line.run = &run;
    line.matrix = &matrix;
    line.Rxch = line.Txch = line.RxLine = line.TxLine = "T1";
    line.line_dipole = 0;
    prepare_line_matrix(matrix, 8, 3);
  }

  // A reading of the component at the receiver P1 (p1x, 100) of the transmitter C1
  // (0, 0), C2 (1000, 0) with 1 mA; windows 1, 2, 3 times `scale`.
  LineEntry& rip(const std::string& component, double vp, double p1x = 500, double rx_line = 100,
                 const std::string& tx_line = "T1") {
    LineEntry& e = insert_line_entry(matrix, matrix.line_entry_count + 1);
    e.Component = component;
    e.TxLine = tx_line, e.RxLine = "R";
    e.RxLineNumber = rx_line;
    e.C1 = 0, e.C2 = 1000, e.P1 = p1x, e.P2 = p1x + 50;
    e.MapC1X = e.C1X = 0, e.MapC1Y = e.C1Y = 0;
    e.MapC2X = e.C2X = 1000, e.MapC2Y = e.C2Y = 0;
    e.MapP1X = e.P1X = p1x, e.MapP1Y = e.P1Y = 100;
    e.MapP2X = e.P2X = p1x + 50, e.MapP2Y = e.P2Y = 100;
    e.MapPlotPointX = p1x + 25, e.MapPlotPointY = 100;
    e.TransmitterCurrent = 1;
    e.PrimaryVoltage = vp;
    e.FormedResistivity = 77.5;
    e.SelfPotential = 3;
    e.SD = 0.5;
    e.RepeatCount = 2;
    e.Dipole = 50;
    e.Mx = component == "Ey" ? 4 : 2;
    e.UseReading = e.UseRes = e.UseIP = -1;
    const float scale = component == "Ey" ? 2.0f : 1.0f;
    for (int32_t i = 1; i <= 3; ++i) e.window_table(i, 1) = scale * static_cast<float>(i);
    return e;
  }

  // The files written: their data lines (after the three header lines), each value by
  // the name its column has in the name line.
  struct RipFile {
    std::vector<std::string> header;
    std::vector<std::map<std::string, std::string>> rows;
  };
  RipFile read_rip(const std::string& name) const {
    RipFile f;
    const std::vector<std::string> lines = file_lines(out / name);
    EXPECT_GE(lines.size(), 3u) << name;
    if (lines.size() < 3) return f;
    f.header.assign(lines.begin(), lines.begin() + 3);
    // The name line names every column of every line.
    f.rows = rows_by_name(lines, 2);
    return f;
  }
  void write_line() {
    OutputFile xy(out / "xy.dat"), tot(out / "tot.dat"), all(out / "all.dat");
    line.channels = {nullptr, &all, &xy, &tot};
    write_rip_line(line);
    xy.finish();
    tot.finish();
    all.finish();
  }

  ExchangeRunValues run;
  LineDataMatrix matrix;
  ExchangeLine line;
};

TEST_F(ExchangeRipTest, AStationWithBothComponents) {
  rip("Ex", 10);
  rip("Ey", -5);
  write_line();
  const RipFile xy = read_rip("xy.dat"), tot = read_rip("tot.dat"), all = read_rip("all.dat");
  ASSERT_EQ(xy.rows.size(), 2u);
  ASSERT_EQ(tot.rows.size(), 1u);
  ASSERT_EQ(all.rows.size(), 3u);
  EXPECT_EQ(all.rows[0].at("Component"), "Ex");
  EXPECT_EQ(all.rows[1].at("Component"), "Ey");
  EXPECT_EQ(all.rows[2].at("Component"), "Tot");
  EXPECT_EQ(xy.header[0], title() + " Mx start = 15 Mx end = 25");
  EXPECT_EQ(tot.header[1].rfind("LINE: T1 ARRAY:RIP", 0), 0u);

  const double e = 1.2005e-6;
  const double rho_x = 10.0 / 50 / e, rho_y = 5.0 / 50 / e;
  const auto& ex = xy.rows[0];
  EXPECT_NEAR(number_in_file(ex.at("Res")), rho_x, rho_x * 1e-4);
  EXPECT_EQ(ex.at("Vp"), "10.0000");
  EXPECT_EQ(ex.at("I"), "0.001");
  EXPECT_EQ(ex.at("SP"), "3.000");
  EXPECT_EQ(ex.at("Nstack"), "2");
  // Each component scaled by its share of the total voltage.
  const double vp_tot = std::hypot(10.0, 5.0);
  const double sx = 10 / vp_tot, sy = 5 / vp_tot;
  EXPECT_NEAR(number_in_file(ex.at("Mx")), 2 * sx, 0.005);
  EXPECT_NEAR(number_in_file(ex.at("IP3")), 3 * sx, 5e-6);
  EXPECT_NEAR(number_in_file(xy.rows[1].at("Mx")), 4 * sy, 0.005);
  EXPECT_NEAR(number_in_file(xy.rows[1].at("IP1")), 2 * sy, 5e-6);
  EXPECT_NEAR(number_in_file(xy.rows[1].at("Res")), rho_y, rho_y * 1e-4);

  const auto& t = tot.rows[0];
  EXPECT_NEAR(number_in_file(t.at("Vp")), vp_tot, 5e-5);
  EXPECT_NEAR(number_in_file(t.at("Res")), std::hypot(rho_x, rho_y),
              std::hypot(rho_x, rho_y) * 1e-4);
  EXPECT_NEAR(number_in_file(t.at("SP")), std::hypot(3.0, 3.0), 5e-4);
  EXPECT_EQ(t.at("I"), "0.001");
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(number_in_file(t.at("IP" + std::to_string(i))), std::hypot(i * sx, 2 * i * sy),
                5e-6)
        << i;
  // The total decay's Mx over the interval 15 to 25 ms: the mean of its first two windows.
  EXPECT_NEAR(number_in_file(t.at("Mx")), (std::hypot(sx, 2 * sy) + std::hypot(2 * sx, 4 * sy)) / 2,
              0.005);
  // Every line carries its reading's own electrode columns.
  EXPECT_EQ(ex.at("P1X"), "500.00");
  EXPECT_EQ(t.at("C2X"), "1000.00");
}

TEST_F(ExchangeRipTest, AStationWithOnlyEx) {
  rip("Ex", -8);
  write_line();
  const RipFile xy = read_rip("xy.dat"), tot = read_rip("tot.dat");
  ASSERT_EQ(xy.rows.size(), 1u);
  ASSERT_EQ(tot.rows.size(), 1u);
  // The windows take the voltage's sign; the total is their size.
  EXPECT_EQ(xy.rows[0].at("IP2"), "-2.00000");
  EXPECT_EQ(xy.rows[0].at("Mx"), "-2.00");
  EXPECT_EQ(tot.rows[0].at("Vp"), "8.0000");
  EXPECT_EQ(tot.rows[0].at("IP1"), "1.00000");
  EXPECT_EQ(tot.rows[0].at("IP3"), "3.00000");
  EXPECT_NEAR(number_in_file(tot.rows[0].at("Res")), 8.0 / 50 / 1.2005e-6,
              8.0 / 50 / 1.2005e-6 * 1e-4);
}

TEST_F(ExchangeRipTest, AComponentWithoutItsResistivity) {
  rip("Ex", 10).UseRes = 0;
  rip("Ey", 5);
  write_line();
  const RipFile xy = read_rip("xy.dat"), tot = read_rip("tot.dat");
  ASSERT_EQ(xy.rows.size(), 2u);
  // Its own line keeps the stored resistivity; its Mx and windows are missing.
  EXPECT_EQ(xy.rows[0].at("Res"), "77.50");
  EXPECT_EQ(xy.rows[0].at("Mx"), "*");
  EXPECT_EQ(xy.rows[0].at("IP1"), "*");
  // It adds nothing to the total resistivity; the total voltage is the other's.
  const double rho_y = 5.0 / 50 / 1.2005e-6;
  EXPECT_NEAR(number_in_file(tot.rows[0].at("Res")), rho_y, rho_y * 1e-4);
  EXPECT_EQ(tot.rows[0].at("Vp"), "5.0000");
}

// A component whose IP alone is rejected keeps its resistivity; the total's IP is the
// other component's alone, and a station without any IP has none in its total either.
TEST_F(ExchangeRipTest, AComponentWhoseIpAloneIsRejected) {
  rip("Ex", 8);
  rip("Ey", 6).UseIP = 0;
  write_line();
  RipFile xy = read_rip("xy.dat"), tot = read_rip("tot.dat");
  ASSERT_EQ(xy.rows.size(), 2u);
  const double rho_y = 6.0 / 50 / 1.2005e-6;
  EXPECT_NEAR(number_in_file(xy.rows[1].at("Res")), rho_y, rho_y * 1e-4);
  EXPECT_EQ(xy.rows[1].at("Mx"), "*");
  EXPECT_EQ(xy.rows[1].at("IP1"), "*");
  const double share = 8 / std::hypot(8.0, 6.0);
  for (int i = 1; i <= 3; ++i)
    EXPECT_NEAR(number_in_file(tot.rows[0].at("IP" + std::to_string(i))), i * share, 5e-6) << i;

  matrix.line_entry_count = 0;
  rip("Ex", 8).UseIP = 0;
  rip("Ey", 6).UseIP = 0;
  write_line();
  tot = read_rip("tot.dat");
  ASSERT_EQ(tot.rows.size(), 1u);
  EXPECT_NE(tot.rows[0].at("Res"), "*");
  EXPECT_EQ(tot.rows[0].at("Mx"), "*");
  EXPECT_EQ(tot.rows[0].at("IP2"), "*");
}

TEST_F(ExchangeRipTest, EachReadingIsNormalisedAtItsOwnReceiver) {
  rip("Ex", 10, 500, 100);
  rip("Ex", 10, 200, 200);
  write_line();
  const RipFile xy = read_rip("xy.dat");
  ASSERT_EQ(xy.rows.size(), 2u);
  for (std::size_t k = 0; k < 2; ++k) {
    const double p1x = k == 0 ? 500 : 200;
    const double rho = 10.0 / 50 / rip_primary_field(0, 0, 1000, 0, p1x, 100, 1).e;
    EXPECT_NEAR(number_in_file(xy.rows[k].at("Res")), rho, rho * 1e-4) << k;
  }
  EXPECT_NE(xy.rows[0].at("Res"), xy.rows[1].at("Res"));
}

TEST_F(ExchangeRipTest, WhereAStationEnds) {
  rip("Ex", 1, 500, 100);
  rip("Ey", 1, 500, 100);
  rip("Ex", 1, 500, 200);
  rip("Ey", 1, 500, 150);  // a smaller receiver line: the station goes on
  rip("Ex", 1, 500, 150, "T2");
  std::vector<bool> ends;
  for (int32_t p = 1; p <= 5; ++p) ends.push_back(rip_station_ends(matrix, p));
  EXPECT_EQ(ends, (std::vector<bool>{false, true, false, true, true}));
  write_line();
  EXPECT_EQ(read_rip("tot.dat").rows.size(), 3u);
  EXPECT_EQ(read_rip("xy.dat").rows.size(), 5u);
  EXPECT_EQ(read_rip("all.dat").rows.size(), 8u);
}

// A whole export through the driver: the component and total files beside the file of
// all lines, and averaged repeats kept apart by component.
TEST_F(ExchangeTest, ARipExportWritesItsThreeFiles) {
  test_choices().condition.current_survey_type = 9;
  test_options().coordinate_mode = 1;
  test_options().use_elevations = 0;
  test_options().format_code = code_number(Code::GeosoftAmira);
  const ExchangeColumns rip_columns{{"SurveyType", Value(9)}, {"PrimaryVoltage", Value(10.0)}};
  for (const char* component : {"Ex", "Ey", "Ex"}) {
    ExchangeColumns c = rip_columns;
    c["Component"] = Value(component);
    reading("100N", "T1", 0, c);
  }
  std::vector<LineEntry> entries;
  ASSERT_EQ(run_exchange_export(request_for(std::nullopt),
                                keeping_line_entries(exchange_writer_table(), entries)),
            OutputStatus::Written);
  const std::string base = database_base();
  EXPECT_EQ(written(), sorted({base + "_all.dat", base + "_XY.dat", base + "_Tot.dat"}));
  // The two Ex repeats are one entry, the Ey reading another: one station.
  ASSERT_EQ(entries.size(), 2u);
  EXPECT_EQ(entries[0].Component, "Ex");
  EXPECT_EQ(entries[1].Component, "Ey");
  EXPECT_EQ(file_lines(out / (base + "_XY.dat")).size(), 3u + 2u);
  EXPECT_EQ(file_lines(out / (base + "_Tot.dat")).size(), 3u + 1u);
  EXPECT_EQ(file_lines(out / (base + "_all.dat")).size(), 3u + 3u);
}

}  // namespace
}  // namespace orvex::output
