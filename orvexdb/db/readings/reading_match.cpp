#include "db/readings/reading_match.h"

#include "db/db_helpers.h"
#include "dao/layer_state.h"
#include "db/readings/survey_types.h"
#include "debuglog/profiling_timers.h"
#include "util/numbers/number_format.h"

namespace orvex::db {

namespace {

std::string position(double value) { return util::format_pattern(value, "0.00", '.'); }

// Stored positions keep full precision while the criteria carry two decimals, so CSEM
// positions are compared within half a hundredth rather than for equality.
std::string near(const char* column, const std::string& value) {
  return std::string("ABS(") + column + " - " + value + ") < 0.005";
}

}  // namespace

std::string matching_reading_criteria(int32_t owner, const ReadingRecord& reading, bool second) {
  const std::string o = util::format_pattern(owner, "0", '.');
  const std::string c1 = position(reading.C1), c2 = position(reading.C2);
  const std::string p1 = position(reading.P1), p2 = position(reading.P2);
  const std::string component = quoted_criteria_text(reading.Component);
  if (reading.SurveyType == SurveyType::Csem) {
    if (!second)
      return "Owner = " + o + " AND " + near("C1", c1) + " AND " + near("C2", c2) + " AND " +
             near("P1", p1) + " AND Component = " + component;
    return "Owner = " + o + " AND Component = " + component + " AND " + near("C1", c2) + " AND " +
           near("C2", c1) + " AND " + near("P1", p1);
  }
  const std::string lines = "Owner = " + o +
                            " AND TxLine = " + quoted_criteria_text(reading.TxLine) +
                            " AND RxLine = " + quoted_criteria_text(reading.RxLine);
  if (reading.SurveyType == SurveyType::PolePole) {
    const std::string& a = second ? p1 : c1;
    const std::string& b = second ? c1 : p1;
    return lines + " AND ABS(C1 - " + a + ") + ABS(P1 - " + b + ") < 1";
  }
  const std::string& a = second ? p2 : p1;
  const std::string& b = second ? p1 : p2;
  return lines + " AND ABS(C1 - " + c1 + ")+ ABS(C2 - " + c2 + ")+ ABS(P1 - " + a + ")+ ABS(P2 - " +
         b + ") < 1";
}

bool find_matching_row(kestrine::dao::Recordset& readings, int32_t owner,
                       const ReadingRecord& reading, int16_t find_next) {
  auto search = [&](bool second, int32_t timer) {
    const std::string criteria = matching_reading_criteria(owner, reading, second);
    kestrine::dao::layer_state().current_sql = criteria;
    kestrine::debuglog::start_timer(timer);
    if (find_next == 0)
      readings.FindFirst(criteria);
    else
      readings.FindNext(criteria);
    kestrine::debuglog::stop_timer(timer);
    return !readings.NoMatch();
  };
  return search(false, 4) || search(true, 5);
}

void find_matching_reading(kestrine::dao::Recordset& readings, int32_t owner,
                           const ReadingRecord& reading, int16_t& is_new, int16_t find_next) {
  if (find_matching_row(readings, owner, reading, find_next)) {
    readings.Edit();
    is_new = 0;
  } else if (find_next == 0) {
    readings.AddNew();
    is_new = -1;
  }
}

}  // namespace orvex::db
