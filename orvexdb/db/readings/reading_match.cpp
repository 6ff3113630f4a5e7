#include "db/readings/reading_match.h"

#include "dao/layer_state.h"
#include "db/db_helpers.h"
#include "db/readings/survey_types.h"
#include "debuglog/profiling_timers.h"
#include "util/numbers/number_format.h"

#include <charconv>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace orvex::db {

namespace {

using kestrine::dao::Value;

// Stored positions keep full precision while the criteria take two decimals, so CSEM
// positions are compared within half a hundredth rather than for equality.
void near(BoundCriteria& c, const char* column, double value) {
  c.text += std::string(" AND ABS(") + column + " - ?) < 0.005";
  c.values.emplace_back(criteria_position(value));
}

// A wider range around the first position, which the match index can seek where ABS()
// cannot: it holds every row the ABS() term holds, so the rows matched are the same.
void near_indexed(BoundCriteria& c, const char* column, double value) {
  const double v = criteria_position(value);
  c.text += std::string(" AND ") + column + " > ? AND " + column + " < ?";
  c.values.emplace_back(v - 0.01);
  c.values.emplace_back(v + 0.01);
  near(c, column, value);
}

}  // namespace

double criteria_position(double value) {
  // A position that is not finite stays so: bound, it matches no row.
  if (!std::isfinite(value)) return value;
  const std::string text = util::format_pattern(value, "0.00", '.');
  double rounded = value;
  std::from_chars(text.data(), text.data() + text.size(), rounded);
  return rounded;
}

BoundCriteria matching_reading_criteria(int32_t owner, const ReadingWithTexts& reading, bool second,
                                        int32_t below_reading_id) {
  BoundCriteria c;
  c.text = "Owner = ?";
  c.values.emplace_back(owner);
  if (below_reading_id > 0) {
    c.text += " AND ReadingID < ?";
    c.values.emplace_back(below_reading_id);
  }
  const double c1 = reading.C1, c2 = reading.C2, p1 = reading.P1, p2 = reading.P2;
  if (reading.SurveyType == SurveyType::Csem) {
    const auto component = [&] {
      c.text += " AND Component = ?";
      c.values.emplace_back(reading.Component);
    };
    if (!second) {
      near_indexed(c, "C1", c1);
      near(c, "C2", c2);
      near(c, "P1", p1);
      component();
    } else {
      component();
      near_indexed(c, "C1", c2);
      near(c, "C2", c1);
      near(c, "P1", p1);
    }
    return c;
  }
  c.text += " AND TxLine = ? AND RxLine = ?";
  c.values.emplace_back(reading.TxLine);
  c.values.emplace_back(reading.RxLine);
  const auto within_one = [&](std::initializer_list<std::pair<const char*, double>> terms) {
    c.text += " AND ";
    bool first = true;
    for (const auto& [column, value] : terms) {
      c.text += std::string(first ? "" : " + ") + "ABS(" + column + " - ?)";
      c.values.emplace_back(criteria_position(value));
      first = false;
    }
    c.text += " < 1";
    // A range on the first column (C1), which the match index can seek where the sum
    // cannot: a sum of distances under 1 holds C1 within 1 of its position, and C1 above
    // the position less 1 is at least that bound as rounded, so the range holds every
    // row the sum holds and the rows matched are the same.
    const double v = criteria_position(terms.begin()->second);
    c.text +=
        std::string(" AND ") + terms.begin()->first + " >= ? AND " + terms.begin()->first + " <= ?";
    c.values.emplace_back(v - 1);
    c.values.emplace_back(v + 1);
  };
  if (reading.SurveyType == SurveyType::PolePole) {
    within_one({{"C1", second ? p1 : c1}, {"P1", second ? c1 : p1}});
    return c;
  }
  within_one({{"C1", c1}, {"C2", c2}, {"P1", second ? p2 : p1}, {"P2", second ? p1 : p2}});
  return c;
}

void ensure_csem_match_index(kestrine::dao::Database& db) {
  ensure_readings_index(db, "CSEM Match Index", "Owner, Component, C1");
}

void ensure_reading_match_index(kestrine::dao::Database& db) {
  ensure_readings_index(db, "Reading Match Index", "Owner, TxLine, RxLine, C1");
}

bool find_matching_row(kestrine::dao::Recordset& readings, int32_t owner,
                       const ReadingWithTexts& reading, int16_t find_next,
                       int32_t below_reading_id) {
  auto search = [&](bool second, int32_t timer) {
    const BoundCriteria criteria =
        matching_reading_criteria(owner, reading, second, below_reading_id);
    kestrine::dao::layer_state().current_sql = criteria.text;
    kestrine::debuglog::start_timer(timer);
    if (find_next == 0)
      readings.FindFirst(criteria.text, criteria.values);
    else
      readings.FindNext(criteria.text, criteria.values);
    kestrine::debuglog::stop_timer(timer);
    return !readings.NoMatch();
  };
  return search(false, 4) || search(true, 5);
}

void find_matching_reading(kestrine::dao::Recordset& readings, int32_t owner,
                           const ReadingWithTexts& reading, int16_t& is_new, int16_t find_next) {
  if (find_matching_row(readings, owner, reading, find_next)) {
    readings.Edit();
    is_new = 0;
  } else if (find_next == 0) {
    readings.AddNew();
    is_new = -1;
  }
}

}  // namespace orvex::db
