// The chargeability an export writes for a reading: the Mx stored with it, or the decay
// recalculated over its own interval, unless the user chose another interval; and the
// window set and interval that most of a line's readings hold.
#include "../support/survey_db_test_support.h"
#include "export_reading_rows.h"

#include "export/export_chargeability.h"

#include <gtest/gtest.h>

#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace orvex::output {
namespace {

using kestrine::dao::Value;

class ReadingChargeabilityTest : public db::testing::SurveyDbTest {};

TEST_F(ReadingChargeabilityTest, TheStoredMxOrTheReadingsOwnIntervalUnlessAnotherIsChosen) {
  // Windows centred at 15, 25, 35 ms, 10 ms wide, holding 2, 4 and 6: over 10 to 20 ms the
  // decay gives 2, over 10 to 30 ms 3, over 10 to 40 ms 4.
  struct Case {
    const char* name;
    bool readings_own;
    Value own_start, own_end, stored_mx;
    int32_t data_type, emc;
    float expected;
  };
  const Case cases[] = {
      {"own: the stored Mx as it stands", true, Value(10.0), Value(30.0), Value(3.14), 1, 0, 3.14f},
      {"own without a stored Mx: over its own interval", true, Value(10.0), Value(30.0),
       Value(-9999.0), 1, 0, 3},
      {"own without an interval of its own: over the export's", true, Value(), Value(),
       Value(-9999.0), 1, 0, 4},
      {"own with EM correction asked: recalculated over its own", true, Value(10.0), Value(30.0),
       Value(3.14), 1, 1, 3},
      {"chosen: over the export's, the stored Mx aside", false, Value(10.0), Value(30.0),
       Value(3.14), 1, 0, 4},
      // Three windows are no frequency decay: the engine's missing value stays.
      {"frequency domain: the engine's", true, Value(10.0), Value(30.0), Value(3.14), 2, 0, -9999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    db().Execute("DELETE FROM [Readings Data Table]");
    testing::ReadingColumns columns = testing::with_decay(0);
    columns["ReadingData"] = Value(testing::working_decay({2, 4, 6}));
    columns["MxStart"] = c.own_start;
    columns["MxEnd"] = c.own_end;
    columns["Mx"] = c.stored_mx;
    columns["DataType"] = Value(c.data_type);
    testing::insert_reading_row(db(), columns);
    kestrine::dao::Recordset rs = db().OpenRecordset("SELECT * FROM [Readings Data Table]");
    db::FieldOrder decay_columns;
    const ReadingColumns cols(rs);
    processing::DecayOutputs unused;
    const ReadingChargeability r =
        export_chargeability(rs, decay_columns, cols, {10, 40, c.readings_own}, c.emc, 0, unused);
    EXPECT_FLOAT_EQ(r.mx, c.expected);
    // Nothing is stored back.
    rs.Requery();
    EXPECT_EQ(rs.Fields("Mx").value().as_single(), static_cast<float>(c.stored_mx.as_double()));
  }
}

TEST(ReadingsWindowsTallyTest, TheSetMostReadingsUseWithItsMostUsedInterval) {
  using Interval = std::optional<std::pair<float, float>>;
  struct Case {
    const char* name;
    std::vector<
        std::tuple<std::optional<int32_t>, std::optional<double>, std::optional<double>, int32_t>>
        uses;
    int32_t set;
    Interval interval;
  };
  const Case cases[] = {
      {"none", {}, -1, std::nullopt},
      {"readings without a set count for none",
       {{std::nullopt, 100.0, 200.0, 5}},
       -1,
       std::nullopt},
      {"the larger set, its own interval",
       {{3, 100.0, 200.0, 2}, {5, 300.0, 400.0, 1}, {5, 350.0, 400.0, 2}},
       5,
       std::make_pair(350.0f, 400.0f)},
      {"a tie keeps the lower set",
       {{7, 100.0, 200.0, 2}, {4, 300.0, 400.0, 2}},
       4,
       std::make_pair(300.0f, 400.0f)},
      {"an empty or reversed interval is none",
       {{2, 0.0, 200.0, 4}, {2, 300.0, 100.0, 3}, {2, std::nullopt, 100.0, 3}, {2, 10.0, 20.0, 1}},
       2,
       std::make_pair(10.0f, 20.0f)},
      {"a set with no interval of its own", {{2, 0.0, 0.0, 4}}, 2, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReadingsWindowsTally tally;
    for (const auto& [set, start, end, count] : c.uses) tally.add(set, start, end, count);
    EXPECT_EQ(tally.set_id(), c.set);
    EXPECT_EQ(tally.interval(), c.interval);
  }
}

}  // namespace
}  // namespace orvex::output
