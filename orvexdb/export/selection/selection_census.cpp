#include "export/selection/selection_census.h"

#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"

#include <string>

namespace orvex::output {

namespace {

void append(BoundCondition& to, const BoundCondition& c) {
  if (!to.text.empty()) to.text += " AND ";
  to.text += "(" + c.text + ")";
  to.values.insert(to.values.end(), c.values.begin(), c.values.end());
}

// The one query of the count: column N the readings chosen, column K<k> those that meet
// the first k + 1 steps, in that order.
BoundCondition census_query(const BoundCondition& chosen, const std::vector<SelectionStep>& steps) {
  // Column k counts the readings that meet the first k steps: a reading is counted once,
  // under the first step it fails. A comparison with a Null fails its step.
  BoundCondition q{"SELECT COUNT(*) AS N", {}};
  BoundCondition met;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    append(met, steps[k].condition);
    q.text += ", SUM(IIF(" + met.text + ", 1, 0)) AS K" + std::to_string(k);
    q.values.insert(q.values.end(), met.values.begin(), met.values.end());
  }
  q.text += " FROM [Readings Data Table]";
  if (!kestrine::base::trim_blanks(chosen.text).empty()) {
    q.text += " WHERE " + chosen.text;
    q.values.insert(q.values.end(), chosen.values.begin(), chosen.values.end());
  }
  return q;
}

// The tally from the query's one row (`row` empty where it gave none).
void tally_census(LeftOutTally& tally, const std::vector<kestrine::dao::Value>& row,
                  const std::vector<SelectionStep>& steps) {
  const auto count = [&row](std::size_t column) {
    if (column >= row.size() || row[column].is_null()) return int32_t{0};
    return static_cast<int32_t>(row[column].as_long());
  };
  int32_t before = count(0);
  tally.chosen(before);
  if (row.empty()) return;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const int32_t after = count(k + 1);
    tally.left_out_of_selection(steps[k].reason, before - after);
    before = after;
  }
}

// The query run on the survey's connection and its row tallied.
void tally_on_survey(LeftOutTally& tally, const BoundCondition& q,
                     const std::vector<SelectionStep>& steps) {
  kestrine::dao::Recordset rs = db::open_kept(db::survey_database().database, q.text, q.values);
  std::vector<kestrine::dao::Value> row;
  if (!rs.IsEOF())
    for (int c = 0; c < rs.FieldCount(); ++c) row.push_back(rs.Fields(c).value());
  tally_census(tally, row, steps);
}

}  // namespace

void count_selection_steps(LeftOutTally& tally, const BoundCondition& chosen,
                           const std::vector<SelectionStep>& steps) {
  tally_on_survey(tally, census_query(chosen, steps), steps);
}

SelectionCensusAside::SelectionCensusAside(const BoundCondition& chosen,
                                           const std::vector<SelectionStep>& steps)
    : query_(census_query(chosen, steps)),
      steps_(steps),
      aside_(db::survey_database().database, {query_.text}, {query_.values}) {}

void SelectionCensusAside::take(LeftOutTally& tally) {
  const std::optional<std::vector<kestrine::dao::SideConnectionReads::Rows>> read = aside_.take();
  if (!read || read->size() != 1) {
    tally_on_survey(tally, query_, steps_);
    return;
  }
  const kestrine::dao::SideConnectionReads::Rows& rows = read->front();
  tally_census(tally, rows.empty() ? std::vector<kestrine::dao::Value>{} : rows.front(), steps_);
}

}  // namespace orvex::output
