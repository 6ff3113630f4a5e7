#include "dbmaint/fixes/line_number_fix.h"

#include "dbmaint/fixes/line_labels.h"

#include "base/text.h"
#include "dao/dao.h"
#include "dao/layer_state.h"

#include <cctype>
#include <cmath>
#include <optional>
#include <set>
#include <string>

namespace orvex::dbmaint {

namespace {

namespace dao = kestrine::dao;

std::string upper_trimmed(std::string_view text) {
  return kestrine::base::ascii_upper(kestrine::base::trim_white(text));
}

// The signed value of a label: a number with a hemisphere letter or a plain number;
// none for a text that is neither.
std::optional<double> label_value(const std::string& label) {
  double number = 0;
  if (read_line_label(label, false, number) == LabelFault::none) return number;
  return dao::parse_number(label);
}

// The label a number gives on the axis of the old label's letter; none when the old
// label carries no hemisphere letter (it is then left as it is).
std::optional<std::string> label_from_number(const std::string& old_label, double number) {
  if (old_label.empty() || !is_hemisphere_letter(old_label.back())) return std::nullopt;
  return line_number_text(number) + letter_for_sign(old_label.back(), number);
}

// Line nodes: each name is rebuilt from the value of its own label.
void fix_node_names(dao::Database& db, std::set<int32_t>& changed) {
  kestrine::dao::layer_state().current_sql = "SELECT * FROM [Survey Structure]";
  dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Survey Structure]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    const dao::Value name = rs.Fields("Name").value();
    if (name.is_null()) continue;
    const std::string upper = upper_trimmed(name.as_text());
    if (upper.compare(0, 4, "LINE") != 0) continue;
    const std::string label = upper_trimmed(std::string_view(upper).substr(4));
    const std::optional<double> v = label_value(label);
    if (!v) continue;
    const std::optional<std::string> rebuilt = label_from_number(label, *v);
    const dao::Value stored_number = rs.Fields("LineNumber").value();
    const bool renamed = rebuilt && "Line " + *rebuilt != name.as_text();
    if (!renamed && !stored_number.is_null() && stored_number.as_double() == *v) continue;
    changed.insert(rs.Fields("ID").value().as_long());
    rs.Edit();
    if (rebuilt) rs.Fields("Name") = dao::Value("Line " + *rebuilt);
    rs.Fields("LineNumber") = dao::Value(*v);
    rs.Update();
  }
}

// One label and number pair of a reading; true when it changed.
bool fix_pair(dao::Recordset& rs, const std::string& line_column, int32_t Index) {
  const std::string number_column = line_column + "Number";
  const dao::Value label_value_stored = rs.Fields(line_column).value();
  if (label_value_stored.is_null()) return false;
  const std::string stored = label_value_stored.as_text();
  const std::string label = upper_trimmed(stored);
  if (label.empty()) return false;
  const dao::Value number_stored = rs.Fields(number_column).value();
  std::string new_label = label;
  std::optional<double> new_number;
  if (Index == 1) {
    new_number = label_value(label);
  } else {
    // The label follows its stored number, which is kept.
    if (number_stored.is_null()) return false;
    if (auto rebuilt = label_from_number(label, number_stored.as_double())) new_label = *rebuilt;
  }
  const bool label_changed = new_label != stored;
  const bool number_changed =
      new_number && (number_stored.is_null() || number_stored.as_double() != *new_number);
  if (!label_changed && !number_changed) return false;
  rs.Fields(line_column) = dao::Value(new_label);
  if (number_changed) rs.Fields(number_column) = dao::Value(*new_number);
  return true;
}

void fix_readings(dao::Database& db, int32_t Index, std::set<int32_t>& owners) {
  kestrine::dao::layer_state().current_sql = "SELECT * FROM [Readings Data Table]";
  dao::Recordset rs = db.OpenRecordset("SELECT * FROM [Readings Data Table]");
  for (; !rs.IsEOF(); rs.MoveNext()) {
    dao::RowEdit row(rs, dao::EditMode::Edit);
    bool changed = false;
    for (const char* column : {"TxLine", "Tx2Line", "RxLine", "Rx2Line"})
      changed = fix_pair(rs, column, Index) || changed;
    if (!changed) continue;  // the row is left as it was
    const dao::Value owner = rs.Fields("Owner").value();
    if (!owner.is_null()) owners.insert(owner.as_long());
    row.update();
  }
}

}  // namespace

void fix_line_numbers(kestrine::dao::Database& db, int32_t Index, std::set<int32_t>& changed) {
  if (Index == 0) fix_node_names(db, changed);
  fix_readings(db, Index, changed);
}

}  // namespace orvex::dbmaint
