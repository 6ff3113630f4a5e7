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

}  // namespace

void count_selection_steps(LeftOutTally& tally, const BoundCondition& chosen,
                           const std::vector<SelectionStep>& steps) {
  // Column k counts the readings that meet the first k steps: a reading is counted once,
  // under the first step it fails. A comparison with a Null fails its step.
  std::string q = "SELECT COUNT(*) AS N";
  std::vector<kestrine::dao::Value> values;
  BoundCondition met;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    append(met, steps[k].condition);
    q += ", SUM(IIF(" + met.text + ", 1, 0)) AS K" + std::to_string(k);
    values.insert(values.end(), met.values.begin(), met.values.end());
  }
  q += " FROM [Readings Data Table]";
  if (!kestrine::base::trim_blanks(chosen.text).empty()) {
    q += " WHERE " + chosen.text;
    values.insert(values.end(), chosen.values.begin(), chosen.values.end());
  }
  kestrine::dao::Recordset rs = db::open_kept(db::survey_database().database, q, values);
  const auto count = [&rs](const std::string& column) {
    const kestrine::dao::Value v = rs.Fields(column).value();
    return v.is_null() ? 0 : static_cast<int32_t>(v.as_long());
  };
  int32_t before = rs.IsEOF() ? 0 : count("N");
  tally.chosen(before);
  if (rs.IsEOF()) return;
  for (std::size_t k = 0; k < steps.size(); ++k) {
    const int32_t after = count("K" + std::to_string(k));
    tally.left_out_of_selection(steps[k].reason, before - after);
    before = after;
  }
}

}  // namespace orvex::output
