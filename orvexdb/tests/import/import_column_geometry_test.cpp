// The electrode geometry of a column reading: stations from a plot point, line labels
// from line columns or from the way the coordinates run, pole and CSEM arrays, the
// position checks and the final use flags.
#include "../support/column_reading_test_support.h"
#include "../support/machine_locale.h"
#include "../support/reading_geometry_test_support.h"

#include "import/completion/reading_geometry.h"
#include "util/runtime/program_preferences.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <stdexcept>
#include <functional>
#include <string>
#include <vector>

namespace orvex::import {
namespace {

using namespace testing;
using ColumnGeometryTest = ColumnReadingTest;

TEST_F(ColumnGeometryTest, StationsFromThePlotPointByConvention) {
  struct Case {
    const char* name;
    int32_t convention;
    int32_t array;
    const char* array_name;
    const char* p;
    const char* n;
    const char* a;
    std::array<double, 4> stations;
    double n_level;
  } cases[] = {
      {"Geosoft dipole-dipole", 0, 1, "Dipole-Dipole", "250", "2", "50", {200, 150, 300, 350}, 2},
      {"n-level that is a pseudo-depth",
       0,
       1,
       "Dipole-Dipole",
       "250",
       "100",
       "50",
       {150, 100, 350, 400},
       4},
      {"Schlumberger", 3, 1, "Dipole-Dipole", "0", "2", "10", {-25, 25, -5, 5}, 2},
      // Equally spaced: the current electrodes one spacing beyond the potential ones.
      {"Wenner", 2, 1, "Dipole-Dipole", "0", "2", "10", {-30, 30, -10, 10}, 2},
      {"pole-dipole", 0, 2, "Pole-Dipole", "250", "2", "50", {200, 200, 300, 350}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    give_lines("100N", 100);
    set_array(c.array, c.array_name);
    util::program_preferences().plotpoint_convention = c.convention;
    const RowResult out = build_row({{57, c.p}, {58, c.n}, {51, c.a}});
    ASSERT_EQ(out.status, 0) << out.message;
    ASSERT_EQ(seen_.size(), 4u);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(seen_[k].Station, c.stations[k]) << k;
    EXPECT_EQ(db::current_reading().NLevel, c.n_level);
    EXPECT_EQ(db::current_reading().C1, c.stations[0]);
  }
}

TEST_F(ColumnGeometryTest, LineLabelsFromColumnsAndCoordinates) {
  struct Case {
    const char* name;
    int32_t array;
    const char* array_name;
    std::vector<Col> cols;
    std::function<void()> check;
  } cases[] = {
      {"east-west transmitter from coordinates",
       1,
       "Dipole-Dipole",
       {{12, "100"}, {13, "200"}, {22, "150"}, {23, "200"}, {31, "0"}, {41, "10"}},
       [this] {
         EXPECT_EQ(tx().Line, "200N");
         EXPECT_EQ(tx().LineNumber, 200);
         EXPECT_EQ(tx().Line2, "200N");
         EXPECT_EQ(seen_[0].Station, 100);
         EXPECT_EQ(seen_[1].Station, 150);
       }},
      {"north-south transmitter from coordinates",
       1,
       "Dipole-Dipole",
       {{12, "100"}, {13, "200"}, {22, "100"}, {23, "260"}, {31, "0"}, {41, "10"}},
       [this] {
         EXPECT_EQ(tx().Line, "100E");
         EXPECT_EQ(tx().Line2, "100E");
         EXPECT_EQ(seen_[0].Station, 200);
         EXPECT_EQ(seen_[1].Station, 260);
       }},
      {"Tx line with an orientation column",
       1,
       "Dipole-Dipole",
       {{10, "300"}, {17, "S"}, {11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}},
       [] {
         EXPECT_EQ(tx().Line, "300S");
         EXPECT_EQ(tx().LineNumber, -300);
       }},
      {"receiver orientation replaces the letter",
       1,
       "Dipole-Dipole",
       {{10, "100N"}, {30, "100E"}, {37, "N"}, {11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}},
       [] {
         EXPECT_EQ(rx().Line, "100N");
         EXPECT_EQ(rx().Line2, "100N");
       }},
      {"receiver orientation follows a bare number",
       1,
       "Dipole-Dipole",
       {{10, "100N"}, {30, "100"}, {37, "N"}, {11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}},
       [] { EXPECT_EQ(rx().Line, "100N"); }},
      {"crossed dipoles",
       1,
       "Dipole-Dipole",
       {{12, "100"},
        {13, "200"},
        {22, "150"},
        {23, "200"},
        {32, "300"},
        {33, "100"},
        {42, "300"},
        {43, "150"}},
       [this] {
         EXPECT_EQ(rx().Line, "300E");
         EXPECT_EQ(tx().Line, "100E");
         EXPECT_EQ(tx().Line2, "150E");
         EXPECT_EQ(seen_[0].Station, 200);
         EXPECT_EQ(seen_[1].Station, 200);
         EXPECT_EQ(seen_[2].Station, 100);
         EXPECT_EQ(seen_[3].Station, 150);
       }},
      {"pole-pole without C2 and P2",
       5,
       "Pole-Pole",
       {{10, "100N"}, {11, "0"}, {14, "7"}, {30, "100N"}, {31, "50"}},
       [this] {
         for (std::size_t pole : {0u, 2u}) {
           const ImportElectrode &near = seen_[pole], &far = seen_[pole + 1];
           EXPECT_EQ(far.Station, near.Station);
           EXPECT_EQ(far.X, near.X);
           EXPECT_EQ(far.Y, near.Y);
           EXPECT_EQ(far.Z, near.Z);
           EXPECT_EQ(far.MapX, near.MapX);
         }
         EXPECT_EQ(seen_[1].Station, 0);
         EXPECT_EQ(seen_[1].Z, 7);
         EXPECT_EQ(seen_[3].Station, 50);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    set_array(c.array, c.array_name);
    const RowResult out = build_row(c.cols);
    ASSERT_EQ(out.status, 0) << out.message;
    ASSERT_EQ(seen_.size(), 4u);
    c.check();
  }
}

// The rows of a line repeat one label. Each row's label comes out as a fresh decode and
// format of it gives under that row's options and locale, whatever rows came before: the
// same text after other options (a forced direction, a scale, the sign of a zero offset,
// which reaches a line number of zero), a label refused again, and a text that only the
// locale reads.
TEST_F(ColumnGeometryTest, ARepeatedLineLabelComesOutAsAFreshDecodeGivesIt) {
  struct Row {
    const char* tx;
    const char* rx;  // the P1 line column; none: not given
    int16_t direction_given = 0;
    int32_t direction = 0;
    float scale = 1;
    float offset = 0;
    bool german = false;
  };
  struct Run {
    const char* name;
    std::vector<Row> rows;
  } runs[] = {
      {"one label under changing options",
       {{"100N", nullptr},
        {"100N", nullptr},
        {"100N", nullptr, -1, 2},
        {"100N", nullptr, -1, 2},
        {"100N", nullptr, 0, 1, 2},
        {"100N", nullptr, 0, 1, 2, 5},
        {"100N", nullptr}}},
      {"the sign of a zero offset",
       {{"-0N", nullptr, 0, 0, 2, 0},
        {"-0N", nullptr, 0, 0, 2, -0.0f},
        {"-0N", nullptr, 0, 0, 2, 0}}},
      {"letters of either case and a sign",
       {{"250.5e", nullptr},
        {"250.5E", nullptr},
        {"250.5e", nullptr},
        {"-100N", nullptr},
        {"+100N", nullptr},
        {"100", nullptr, 0, 2},
        {"100", nullptr, 0, 1}}},
      {"transmitter and receiver columns of one text, forced and not",
       {{"100N", "100N", -1, 2}, {"100N", "100N", -1, 2}, {"100N", "100N"}, {"100N", "200N"}}},
      {"a label refused again, then taken",
       {{"100000000000000000000N", nullptr, 0, 0, 1e30f},
        {"100000000000000000000N", nullptr, 0, 0, 1e30f},
        {"100000000000000000000N", nullptr}}},
      {"a label only the locale reads",
       {{",5N", nullptr, 0, 0, 1, 0, true}, {",5N", nullptr}, {",5N", nullptr, 0, 0, 1, 0, true}}},
  };
  struct Decoded {
    bool refused = false;
    std::string line;
    double number = 0;
  };
  // The line-label rules called directly, as each row's decode does.
  const auto fresh = [](const char* text, bool force) {
    Decoded d{false, text, 0};
    try {
      decode_line_label(0, force ? -1 : 0, import_options().import_line_direction, d.line,
                        d.number);
      format_line_label(d.line, d.number);
      d.refused = !std::isfinite(d.number);
    } catch (const std::invalid_argument&) {
      d.refused = true;
    }
    return d;
  };
  const auto same = [](const Decoded& want, const std::string& line, double number) {
    EXPECT_EQ(line, want.line);
    EXPECT_EQ(number, want.number);
    EXPECT_EQ(std::signbit(number), std::signbit(want.number));
  };
  for (const Run& run : runs) {
    SCOPED_TRACE(run.name);
    fresh_import();
    set_array(1, "Dipole-Dipole");
    for (std::size_t i = 0; i < run.rows.size(); ++i) {
      SCOPED_TRACE(i);
      const Row& row = run.rows[i];
      const orvex::testing::MachineLocale machine(row.german ? "de_DE" : "C");
      ImportOptions& o = import_options();
      o.import_line_direction_given = row.direction_given;
      o.import_line_direction = row.direction;
      o.import_coord_scale = {row.scale, row.scale};
      o.import_coord_offset = {row.offset, row.offset};
      const Decoded tx_wanted = fresh(row.tx, row.direction_given != 0);
      const Decoded rx_wanted = row.rx ? fresh(row.rx, false) : Decoded{};
      const int32_t direction_wanted = o.import_line_direction;
      o.import_line_direction = row.direction;
      std::vector<Col> cols = {{10, row.tx}, {11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}};
      if (row.rx) cols.push_back({30, row.rx});
      const RowResult out = build_row(cols);
      if (tx_wanted.refused) {
        EXPECT_EQ(out.status, -1);
        EXPECT_TRUE(out.message.ends_with("which gives no line number")) << out.message;
        continue;
      }
      ASSERT_EQ(out.status, 0) << out.message;
      same(tx_wanted, tx().Line, tx().LineNumber);
      if (row.rx) same(rx_wanted, rx().Line, rx().LineNumber);
      EXPECT_EQ(o.import_line_direction, direction_wanted);
    }
  }
}

TEST_F(ColumnGeometryTest, CsemReceiverIsOnePointOnTheTransmitterLine) {
  fresh_import();
  import_options().import_line_direction = 1;
  set_array(10, "CSEM");
  const RowResult out = build_row({{10, "500N"},
                                   {15, "1000"},
                                   {16, "2000"},
                                   {25, "1100"},
                                   {26, "2000"},
                                   {35, "1200"},
                                   {36, "2100"},
                                   {34, "5"}});
  ASSERT_EQ(out.status, 0) << out.message;
  ASSERT_EQ(seen_.size(), 4u);
  const std::array<double, 4> stations{1000, 1100, 1200, 1200};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(seen_[k].Station, stations[k]) << k;
    EXPECT_EQ(seen_[k].X, stations[k]) << k;
    EXPECT_EQ(seen_[k].Y, 500) << k;
  }
  EXPECT_EQ(seen_[3].Z, 5);
  EXPECT_EQ(seen_[3].MapX, 1200);
  EXPECT_EQ(seen_[3].MapY, 2100);
}

TEST_F(ColumnGeometryTest, AnEmptyReceiverLineCannotBeOriented) {
  fresh_import();
  set_array(1, "Dipole-Dipole");
  const RowResult out = build_row({{10, "100N"}, {30, ""}, {37, "N"}, {11, "0"}}, kScan);
  EXPECT_EQ(out.message, "An error occurred while decoding the data during stage 4: ");
  EXPECT_EQ(out.status, -2);
  EXPECT_EQ(geometry_calls_, 0);
}

TEST_F(ColumnGeometryTest, RefusedPositionsAndTransmitterLines) {
  struct Case {
    const char* name;
    int32_t action;
    std::vector<Col> cols;
    bool oblique;
    int32_t status;
    const char* message;
  } cases[] = {
      {"no C1 or C2 in a scan",
       kScan,
       {{10, "100N"}, {31, "0"}, {41, "10"}},
       false,
       -1,
       "Transmitter C1 location : -99999.0 on line 12 is invalid. This reading will be skipped"},
      {"no C1 or C2 in an import", kImport, {{10, "100N"}, {31, "0"}, {41, "10"}}, false, -1, ""},
      {"no P2 in a listing",
       kExportListing,
       {{10, "100N"}, {11, "0"}, {21, "1"}, {31, "0"}, {41, "*"}},
       false,
       -1,
       "Receiver P2 location : -99999.0 on line 12 is invalid. This reading will be skipped"},
      {"oblique lines are not checked", kScan, {{10, "100N"}, {31, "0"}, {41, "10"}}, true, 0, ""},
      // Refused in an import too, so that no reading is kept under an unset line.
      {"no transmitter line, scan",
       kScan,
       {{11, "0"}, {21, "1"}, {31, "2"}, {41, "3"}},
       false,
       -1,
       "The Transmitter Line Number is not valid"},
      {"no transmitter line, import",
       kImport,
       {{11, "0"}, {21, "1"}, {31, "2"}, {41, "3"}},
       false,
       -1,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    set_array(1, "Dipole-Dipole");
    import_options().import_oblique_line = c.oblique ? -1 : 0;
    const RowResult out = build_row(c.cols, c.action, 12);
    EXPECT_EQ(out.status, c.status);
    EXPECT_EQ(out.message, c.message);
  }
}

TEST_F(ColumnGeometryTest, FinalUseFlags) {
  using db::ReadingWithTexts;
  struct Case {
    const char* name;
    int32_t array;
    const char* array_name;
    std::vector<Col> cols;
    int16_t geometry_use_res;  // what the geometry set-up leaves in UseRes
    int16_t use_reading, use_res, use_ip;
  } cases[] = {
      {"no current and no Vp",
       1,
       "Dipole-Dipole",
       {{1, "5"}, {3, "100"}, {5, "0"}, {7, "0"}},
       -1,
       0,
       -1,
       -1},
      {"missing Mx and resistivity",
       1,
       "Dipole-Dipole",
       {{1, "*"}, {3, "*"}, {5, "1"}},
       -1,
       -1,
       0,
       0},
      {"a CSEM reading keeps UseIP",
       10,
       "CSEM",
       {{1, "*"}, {3, "100"}, {15, "0"}, {16, "0"}, {25, "1"}, {26, "1"}, {35, "2"}, {36, "2"}},
       -1,
       -1,
       -1,
       -1},
      {"the UseRes column has the last word",
       1,
       "Dipole-Dipole",
       {{1, "5"}, {3, "100"}, {60, "yes"}},
       0,
       -1,
       -1,
       -1},
      {"a rejecting UseRes column",
       1,
       "Dipole-Dipole",
       {{1, "5"}, {3, "100"}, {60, "NO"}},
       -1,
       -1,
       0,
       -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_import();
    give_lines("100N", 100);
    set_array(c.array, c.array_name);
    const int16_t use_res = c.geometry_use_res;
    geometry_ = [use_res](int32_t& status) {
      copy_dipole_lines(db::current_reading());
      db::current_reading().UseRes = use_res;
      status = 0;
    };
    std::vector<Col> cols = c.cols;
    for (const Col& s : std::vector<Col>{{11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}})
      cols.push_back(s);
    const RowResult out = build_row(cols);
    ASSERT_EQ(out.status, 0) << out.message;
    const ReadingWithTexts& r = db::current_reading();
    EXPECT_EQ(r.UseReading, c.use_reading);
    EXPECT_EQ(r.UseRes, c.use_res);
    EXPECT_EQ(r.UseIP, c.use_ip);
  }
}

TEST_F(ColumnGeometryTest, ARejectedGeometryEndsTheRowWithoutAMessage) {
  fresh_import();
  give_lines("100N", 100);
  set_array(1, "Dipole-Dipole");
  geometry_answer_ = 1;
  const RowResult out =
      build_row({{5, "0"}, {7, "0"}, {11, "0"}, {21, "10"}, {31, "20"}, {41, "30"}}, kScan);
  EXPECT_EQ(out.geometry_status, 1);
  EXPECT_EQ(out.status, 0);
  EXPECT_EQ(out.message, "");
  EXPECT_EQ(db::current_reading().UseReading, -1);  // the final flags were not applied
}

TEST_F(ColumnGeometryTest, GradientTransmitterAndNormalisedVp) {
  fresh_import();
  give_lines("100N", 100);
  set_array(3, "Gradient Array");
  ImportOptions& o = import_options();
  o.import_gradient_tx_given = -1;
  o.import_gradient_c1 = -500;
  o.import_gradient_c2 = 500;
  o.import_fixed_tx_line = 40;
  o.import_unnormalise_vp = -1;
  o.import_current_scale = 1000;
  const RowResult out = build_row({{7, "2"}, {5, "3"}, {31, "20"}, {41, "30"}});
  ASSERT_EQ(out.status, 0) << out.message;
  EXPECT_EQ(seen_[0].Station, -500);
  EXPECT_EQ(seen_[1].Station, 500);
  EXPECT_EQ(seen_[1].Y, 40);
  EXPECT_EQ(db::current_reading().TransmitterCurrent, 3000.0f);
  EXPECT_EQ(db::current_reading().PrimaryVoltage, 6);  // 2 mV/A times 3 A
}

// With the program's own geometry set-up, a dipole-dipole row ends as a placed reading.
TEST_F(ColumnGeometryTest, ARowCompletedByTheGeometrySetUp) {
  fresh_import();
  geometry_ = nullptr;
  set_array(1, "Dipole-Dipole");
  const RowResult out = build_row({{10, "100N"},
                                   {11, "0"},
                                   {21, "-25"},
                                   {31, "50"},
                                   {41, "75"},
                                   {3, "120"},
                                   {7, "10"},
                                   {5, "2"},
                                   {1, "8.5"}});
  ASSERT_EQ(out.status, 0) << out.message;
  EXPECT_EQ(out.geometry_status, 0);
  const db::ReadingWithTexts& r = db::current_reading();
  EXPECT_EQ(r.TxLine, "100N");
  EXPECT_EQ(r.RxLine, "100N");
  EXPECT_EQ(r.TxLineNumber, 100);
  EXPECT_EQ(r.P1, 50);
  EXPECT_EQ(r.P2, 75);
  EXPECT_EQ(r.Dipole, 25.0f);
  EXPECT_EQ(rx().ElectrodeA.Y, 100);
  EXPECT_EQ(r.Mx, 8.5);
  EXPECT_EQ(r.UseReading, -1);
  EXPECT_EQ(tx().Line, r.TxLine);
}

}  // namespace
}  // namespace orvex::import
