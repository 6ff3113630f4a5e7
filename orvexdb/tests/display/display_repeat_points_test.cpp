// The repeat grid and the three small graphs of the current cell, the repeat list with
// its scroll bar, the strip's scroll bar and the error boxes.
#include "../support/repeat_editor_test_support.h"

#include "db/readings/current_reading_dataset.h"
#include "display/repeats/repeat_details.h"
#include "display/repeats/repeat_points.h"
#include "util/dates/date_text.h"
#include "util/series_colours.h"

#include <cmath>

namespace orvex::display::testing {
namespace {

using Line = RecordingGraph::Line;
constexpr int32_t kPointsRed = 255, kPointsBlue = 255 * 65536;

class RepeatPointsTest : public RepeatEditorTest {
 protected:
  const GridCell& grid(int32_t row, int32_t column) {
    return e()
        .Grid_station_values.cells.at(static_cast<size_t>(row))
        .at(static_cast<size_t>(column));
  }
};

TEST_F(RepeatPointsTest, GridCaptionsAndWidthsFollowTheDataAndArrayType) {
  struct Case {
    int32_t array_type, data_type;
    const char *mx, *vp, *last;
  } cases[] = {{1, 1, "Mx", "Vp", "Gain"},
               {1, 2, "Phz", "Vp", "Gain"},
               {9, 1, "Mx", "Vp", "Comp"},
               {10, 2, "Phz", "Magnitude", "Comp"}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.array_type * 10 + k.data_type);
    cell({repeat(100), repeat(200)}, k.array_type, k.data_type);
    display_repeat_points();
    const RepeatGrid& g = e().Grid_station_values;
    EXPECT_EQ(g.rows, 3);
    EXPECT_EQ(g.columns, 11);
    std::vector<std::string> captions;
    for (int32_t c = 0; c < 11; ++c) captions.push_back(grid(0, c).text);
    EXPECT_EQ(captions, (std::vector<std::string>{"", "Dir", "Res", k.mx, k.vp, "TxI", "kFact",
                                                  "CRx", "SD", "NCyc", k.last}));
  }
  // u = (3000 - 10) / 94 = 31.8085 twips.
  EXPECT_EQ(e().Grid_station_values.column_widths,
            (std::vector<int32_t>{127, 159, 286, 286, 350, 286, 286, 286, 286, 223, 286}));
  e().Grid_station_values.width_twips = 1000;  // u = 10.5319
  display_repeat_points();
  EXPECT_EQ(e().Grid_station_values.column_widths[4], 116);
  EXPECT_EQ(e().Grid_station_values.column_widths[0], 42);
}

TEST_F(RepeatPointsTest, GridValuesAndColours) {
  struct Case {
    int32_t sense;
    double contact, sd;
    int16_t use_reading, use_res, use_ip;
    const char *dir, *crx, *sd_text;
    int32_t res_colour, mx_colour, res_marker, mx_marker;
  } cases[] = {
      {1, 12.34, 0.5, -1, -1, -1, "C<P", "12.3", "0.5000", 0, 0, 2, 2},
      {-1, -1, -0.01, -1, 0, -1, "C>P", "NA", "NA", kPointsRed, 0, 3, 2},
      {0, 0, 0, -1, -1, 0, "overlap", "0.0", "0.0000", 0, kPointsRed, 2, 3},
      // Reading off: both cells red, the markers follow UseRes and UseIP alone.
      {2, 5, 1, 0, -1, -1, "C<P", "5.0", "1.0000", kPointsRed, kPointsRed, 2, 2},
  };
  std::vector<db::ReadingValues> readings;
  for (const Case& k : cases) {
    db::ReadingValues r = repeat(123.45, 6.78);
    r.ReadingSense = k.sense;
    r.ContactResistance = k.contact;
    r.SD = k.sd;
    r.UseReading = k.use_reading;
    r.UseRes = k.use_res;
    r.UseIP = k.use_ip;
    r.Gain = 2.5f;
    r.RepeatCount = 12;
    r.PrimaryVoltage = 45.67;
    readings.push_back(r);
  }
  cell(readings);
  display_repeat_points();
  for (int32_t k = 1; k <= 4; ++k) {
    const Case& c = cases[k - 1];
    SCOPED_TRACE(k);
    EXPECT_EQ(grid(k, 0).text, std::to_string(k));
    EXPECT_EQ(grid(k, 0).colour, util::series_colour(k));
    EXPECT_EQ(grid(k, 1).text, c.dir);
    EXPECT_EQ(grid(k, 2).text, "123.5");
    EXPECT_EQ(grid(k, 2).colour, c.res_colour);
    EXPECT_EQ(grid(k, 3).text, "6.8");
    EXPECT_EQ(grid(k, 3).colour, c.mx_colour);
    EXPECT_EQ(grid(k, 4).text, "45.7");
    EXPECT_EQ(grid(k, 7).text, c.crx);
    EXPECT_EQ(grid(k, 8).text, c.sd_text);
    EXPECT_EQ(grid(k, 9).text, "12");
    EXPECT_EQ(grid(k, 10).text, "2.500");
    EXPECT_EQ(res_.markers.at(1, k), c.res_marker);
    EXPECT_EQ(mx_.markers.at(1, k), c.mx_marker);
    EXPECT_EQ(res_.colours.at(1, k), util::series_colour(k));
  }
}

// The geometric factor keeps its digits: a factor below 0.01 is written in the exponent
// form, not rounded to "0.0000".
TEST_F(RepeatPointsTest, SmallGeometricFactorsKeepTheirDigits) {
  const std::pair<double, const char*> cases[] = {
      {1234.56789, "1234.5679"}, {0.0133, "0.0133"},       {0.01, "0.0100"}, {0.00987, "9.87E-03"},
      {0.0000412, "4.12E-05"},   {-0.000412, "-4.12E-04"}, {0, "0.0000"}};
  for (const auto& [factor, text] : cases) {
    SCOPED_TRACE(text);
    db::ReadingValues r = repeat(100, 5);
    r.GeometricFactor = factor;
    cell({r});
    display_repeat_points();
    EXPECT_EQ(grid(1, 6).text, text);
  }
}

TEST_F(RepeatPointsTest, MagnitudeArraysShowTheFirstWindow) {
  db::ReadingValues r = repeat(100, 99);
  r.ReadingData.resize(3);
  r.ReadingData.at(3, 1) = 12.34f;
  r.ReadingData.at(4, 1) = 0.123456f;
  r.Component = "  Ex ";
  cell({r}, 10, 2);
  display_repeat_points();
  EXPECT_EQ(grid(1, 3).text, "12.3");
  EXPECT_EQ(grid(1, 4).text, "0.1235");
  EXPECT_EQ(grid(1, 10).text, "Ex");
}

TEST_F(RepeatPointsTest, ResistivityAndChargeabilityGraphs) {
  db::ReadingValues a = repeat(100, 5), b = repeat(1000, 25), c = repeat(-9999, -9999);
  a.ApparentResistivityError = 10;
  b.MxError = 2;
  cell({a, b, c});
  prefs().colour_ranges[1] = {50, 500};
  prefs().colour_ranges[5] = {3, 3};  // not a range: no lines
  display_repeat_points();

  EXPECT_EQ(res_.axes[GraphAxis::XMin], 0.5);
  EXPECT_EQ(res_.axes[GraphAxis::XMax], 3.5);
  EXPECT_EQ(res_.data.at(0, 0), 1);
  EXPECT_EQ(res_.data.at(1, 0), 0);
  EXPECT_EQ(res_.ys(1), (std::vector<double>{100, 1000, -9999}));
  // A tenth of the spread above and below, whatever the graph's height.
  EXPECT_FLOAT_EQ(res_.axes[GraphAxis::YMin], 10);
  EXPECT_FLOAT_EQ(res_.axes[GraphAxis::YMax], 1090);
  EXPECT_FLOAT_EQ(mx_.axes[GraphAxis::YMin], 3);
  EXPECT_FLOAT_EQ(mx_.axes[GraphAxis::YMax], 27);
  ASSERT_EQ(res_.options.size(), 1u);
  EXPECT_EQ(res_.options[0].selectable, 1);
  EXPECT_EQ(res_.options[0].colour, -1);

  // Range lines before the chart, error bars after it, in black.
  const std::vector<Line> after = res_.lines_after_chart();
  ASSERT_EQ(res_.lines.size(), 3u);
  EXPECT_EQ(res_.lines[0].colour, kPointsBlue);
  EXPECT_EQ(res_.lines[0].x1, 0);
  EXPECT_EQ(res_.lines[0].x2, 4);
  EXPECT_EQ(res_.lines[0].y1, 50);
  EXPECT_EQ(res_.lines[1].colour, kPointsRed);
  EXPECT_EQ(res_.lines[1].y2, 500);
  ASSERT_EQ(after.size(), 1u);
  EXPECT_EQ(after[0].x1, 1);
  EXPECT_EQ(after[0].y1, 110);
  EXPECT_EQ(after[0].y2, 90);
  EXPECT_EQ(after[0].colour, 0);
  ASSERT_EQ(mx_.lines.size(), 1u);  // the error bar alone
  EXPECT_EQ(mx_.lines_after_chart()[0].y1, 27);

  struct Flat {
    std::vector<double> res;
    double low, high;
  } flats[] = {{{300}, 200, 400}, {{300, 300}, 200, 400}, {{-9999}, 0, 100}};
  for (const Flat& f : flats) {
    SCOPED_TRACE(f.res.size());
    std::vector<db::ReadingValues> rs;
    for (double v : f.res) rs.push_back(repeat(v, v == -9999 ? -9999 : 7));
    cell(rs);
    display_repeat_points();
    EXPECT_FLOAT_EQ(res_.axes[GraphAxis::YMin], f.low);
    EXPECT_FLOAT_EQ(res_.axes[GraphAxis::YMax], f.high);
  }
  // No valid resistivity: a usable axis, not the inverted starting values.
  EXPECT_LT(mx_.axes[GraphAxis::YMin], mx_.axes[GraphAxis::YMax]);
  cell({repeat(300, 7)});
  display_repeat_points();
  EXPECT_FLOAT_EQ(mx_.axes[GraphAxis::YMin], 6);
  EXPECT_FLOAT_EQ(mx_.axes[GraphAxis::YMax], 8);
}

TEST_F(RepeatPointsTest, ElectrodePlan) {
  auto electrodes = [](int32_t type, double res, int16_t use_res) {
    db::ReadingValues r = repeat(res);
    r.SurveyType = type;
    r.UseRes = use_res;
    r.C1X = 5, r.C2X = 10, r.P1X = 20, r.P2X = 30;
    r.C1Y = 1, r.C2Y = 2, r.P1Y = 3, r.P2Y = 4;
    return r;
  };
  cell({electrodes(5, 100, -1), electrodes(1, 100, 0), electrodes(1, -9999, -1),
        electrodes(8, 100, -1)});
  display_repeat_points();
  ASSERT_TRUE(plan_.called("RegisterData"));
  // Pole-pole: C2 on C1 and P2 on P1; dipole-pole: P2 on P1; the two others stay out.
  EXPECT_EQ(plan_.xs(2)[0], 5);
  EXPECT_EQ(plan_.ys(2)[0], 1);
  EXPECT_EQ(plan_.xs(4)[0], 20);
  EXPECT_EQ(plan_.ys(4)[0], 3);
  EXPECT_EQ(plan_.xs(2)[1], 10);
  EXPECT_EQ(plan_.xs(4)[1], 20);
  EXPECT_EQ(plan_.xs(1)[2], 0);  // rows past the plotted repeats stay 0 without markers
  EXPECT_EQ(plan_.markers.at(1, 3), 0);
  EXPECT_EQ(plan_.markers.at(3, 2), 2);
  EXPECT_EQ(plan_.colours.at(1, 1), kPointsRed);
  EXPECT_EQ(plan_.colours.at(2, 1), kPointsRed);
  EXPECT_EQ(plan_.colours.at(3, 1), kPointsBlue);
  EXPECT_EQ(plan_.colours.at(4, 2), kPointsBlue);

  // Unset coordinates do not stretch the plan.
  db::ReadingValues unset = electrodes(1, 100, -1);
  unset.C2X = unset.C2Y = -1e32;
  cell({electrodes(1, 100, -1), unset});
  display_repeat_points();
  EXPECT_GT(plan_.axes[GraphAxis::XMin], -100);
  EXPECT_GT(plan_.axes[GraphAxis::YMin], -100);

  // No repeat enters: the plan stays cleared.
  plan_ = RecordingGraph{};
  cell({electrodes(1, -9999, -1)});
  display_repeat_points();
  EXPECT_EQ(plan_.calls, (std::vector<std::string>{"ClearAll"}));
}

TEST_F(RepeatPointsTest, TemAndInvalidCellsLeaveTheGrid) {
  cell({repeat(1), repeat(2)});
  display_repeat_points();
  cell({repeat(1), repeat(2), repeat(3)}, 4);
  display_repeat_points();
  EXPECT_EQ(v().repeat_count, 3);
  EXPECT_EQ(res_.calls.back(), "ClearAll");
  EXPECT_EQ(e().Grid_station_values.rows, 3);  // the earlier two repeats
  res_ = RecordingGraph{};
  v().current_level = 2;
  display_repeat_points();
  EXPECT_TRUE(res_.calls.empty());
  EXPECT_FALSE(s().display_updating);
}

TEST_F(RepeatPointsTest, StripScrollShowsLaterRepeats) {
  std::vector<db::ReadingValues> rs;
  for (int32_t k = 1; k <= 9; ++k) {
    db::ReadingValues r = repeat(k, 1, 100 + k);
    r.DataMask = k == 6 ? 2 : k == 5 ? 1 : 0;
    r.UseRes = k == 4 ? 0 : -1;
    rs.push_back(r);
  }
  cell(rs);
  int32_t status = 0;
  initialise_repeat_data_list(status);
  HScroll_repeat_Change(3);
  std::vector<std::string> captions;
  for (const StripColumn& c : e().strip) captions.push_back(c.caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"4", "5", "6", "7", "8", "9"}));
  EXPECT_EQ(e().strip[0].res, 0);
  EXPECT_EQ(e().strip[0].colour, util::series_colour(4));
  EXPECT_EQ(e().strip[1].mask, 0);
  EXPECT_EQ(e().strip[2].mask, 2);
  EXPECT_EQ(e().strip[3].mask, 1);
  EXPECT_FALSE(s().display_updating);

  // The program's own change does not move the strip.
  s().display_updating = true;
  HScroll_repeat_Change(0);
  EXPECT_EQ(e().strip[0].caption, "4");
}

TEST_F(RepeatPointsTest, RepeatListAndItsScrollBar) {
  cell({repeat(1, 1, 11), repeat(2, 1, 12), repeat(3, 1, 13)});
  v().current_repeat = 2;
  display_repeat_data_list();
  EXPECT_EQ(e().VScroll_repeat.max, 2);
  EXPECT_EQ(e().VScroll_repeat.value, 0);
  EXPECT_EQ(v().current_repeat, 1);
  EXPECT_EQ(c().repeat.Label_reading_id, "Reading ID: 11");
  EXPECT_FALSE(s().display_updating);

  VScroll_repeat_Change(2);
  EXPECT_EQ(v().current_repeat, 3);
  EXPECT_EQ(c().repeat.Label_reading_id, "Reading ID: 13");
  EXPECT_TRUE(e().VScroll_repeat.enabled);
  EXPECT_FALSE(s().display_updating);

  s().display_updating = true;
  VScroll_repeat_Change(0);
  EXPECT_EQ(v().current_repeat, 3);
  s().display_updating = false;

  // An empty cell: nothing is rebuilt.
  v().cell_reading_range(1, 1, 1) = -1;
  display_repeat_data_list();
  EXPECT_EQ(v().current_repeat, 3);
}

class RepeatErrorTest : public RepeatPointsTest {
 protected:
  void SetUp() override {
    RepeatPointsTest::SetUp();
    node_ = lines_[0];
    first_ = display_reading(node_, {{"ApparentResistivity", Value(100.0)}});
    second_ = display_reading(node_, {{"ApparentResistivity", Value(200.0)}});
    processing::create_current_reading_table(node_);
    db::CurrentReadingDataset& copy = db::current_reading_dataset();
    copy.recordset =
        db().OpenRecordset("SELECT * FROM [CurReading]", kestrine::dao::RecordsetType::Dynaset);
    copy.is_open = true;
    copy.is_edited = false;
    db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
    survey().structure.rs.FindFirst("ID = ?", {Value(node_)});
    cell({repeat(100, 1, first_), repeat(200, 1, second_)});
    int32_t status = 0;
    initialise_repeat_data_list(status);
    v().current_repeat = 2;
  }
  Value stored(int32_t id, const char* column) {
    auto rs = db().OpenRecordset(
        std::string("SELECT ") + column + " FROM [CurReading] WHERE ReadingID = ?",
        kestrine::dao::RecordsetType::Snapshot, {Value(id)});
    return rs.Fields(column).value();
  }
  Value revised() {
    auto rs = db().OpenRecordset("SELECT Revised FROM [Survey Structure] WHERE ID = ?",
                                 kestrine::dao::RecordsetType::Snapshot, {Value(node_)});
    return rs.Fields("Revised").value();
  }
  int32_t audit_rows() {
    auto rs = db().OpenRecordset("SELECT COUNT(*) AS N FROM [Audit Table]");
    return rs.Fields("N").value().as_long();
  }
  int32_t node_ = 0, first_ = 0, second_ = 0;
};

TEST_F(RepeatErrorTest, EveryNumberTypedIsStoredInSinglePrecision) {
  const int32_t audits = audit_rows();
  for (const char* typed : {"0", "0.2", "0.25"}) {
    Text_repeat_error_Change(0, typed);
    EXPECT_EQ(stored(second_, "ApparentResistivityError").as_double(),
              static_cast<double>(static_cast<float>(std::stod(typed))))
        << typed;
  }
  EXPECT_EQ(v().display_readings[2].ApparentResistivityError, static_cast<double>(0.25f));
  Text_repeat_error_Change(1, " 1.5 ");
  EXPECT_EQ(stored(second_, "MxError").as_double(), 1.5);
  EXPECT_EQ(v().display_readings[2].MxError, 1.5);
  EXPECT_TRUE(stored(first_, "MxError").is_null() || stored(first_, "MxError").as_double() != 1.5);
  EXPECT_TRUE(db::current_reading_dataset().is_edited);
  EXPECT_FALSE(revised().is_null());
  EXPECT_EQ(c().Text_revised, util::day_month_year_text(revised().as_double()));
  EXPECT_EQ(audit_rows(), audits);
  // The grid and graphs are redrawn with the new error.
  ASSERT_FALSE(mx_.lines_after_chart().empty());
  EXPECT_EQ(mx_.lines_after_chart().back().y1, 2.5);
}

TEST_F(RepeatErrorTest, TextsThatAreNoNumberAndUnknownReadingsStoreNothing) {
  Text_repeat_error_Change(0, "3");
  db::current_reading_dataset().is_edited = false;
  for (const char* typed : {"", "   ", "abc", "-", "1e400"}) {
    Text_repeat_error_Change(0, typed);
    EXPECT_EQ(stored(second_, "ApparentResistivityError").as_double(), 3) << typed;
  }
  EXPECT_FALSE(db::current_reading_dataset().is_edited);

  // While the program fills the box, nothing is stored.
  s().display_updating = true;
  Text_repeat_error_Change(0, "4");
  s().display_updating = false;
  EXPECT_EQ(stored(second_, "ApparentResistivityError").as_double(), 3);

  db().Execute("UPDATE [Survey Structure] SET Revised = NULL WHERE ID = ?", {Value(node_)});
  db::open_table_recordset(survey(), survey().structure, "SELECT * FROM [Survey Structure]");
  survey().structure.rs.FindFirst("ID = ?", {Value(node_)});
  v().repeat_list[2][2] = 987654;
  Text_repeat_error_Change(0, "5");
  EXPECT_TRUE(revised().is_null());
  EXPECT_FALSE(db::current_reading_dataset().is_edited);
}

}  // namespace
}  // namespace orvex::display::testing
