#include "processing/window_sets/window_rows.h"

#include "db/db_helpers.h"

namespace orvex::processing {

using kestrine::dao::Value;

std::optional<TimeWindowSet> read_window_row(kestrine::dao::Recordset& table, bool exact) {
  TimeWindowSet set;
  set.ID = table.Fields("ID").value().as_long();
  set.Name = table.Fields("Name").value().as_text();
  set.MxStart = table.Fields("MxStart").value().as_single();
  set.MxEnd = table.Fields("MxEnd").value().as_single();
  set.FirstDelay = table.Fields("FirstDelay").value().as_single();
  set.NumWindows = table.Fields("NumWindows").value().as_long();
  const Value windows = table.Fields("Windows").value();
  const Value widths = table.Fields("Widths").value();
  if (windows.is_null() || widths.is_null()) return std::nullopt;
  auto centres = decode_window_values(windows.as_bytes(), set.NumWindows, exact);
  auto sizes = decode_window_values(widths.as_bytes(), set.NumWindows, exact);
  if (!centres || !sizes) return std::nullopt;
  set.Windows = std::move(*centres);
  set.Widths = std::move(*sizes);
  return set;
}

void write_window_row(kestrine::dao::Recordset& table, const TimeWindowSet& set) {
  const size_t n = set.NumWindows > 0 ? static_cast<size_t>(set.NumWindows) : 0;
  std::vector<float> centres(set.Windows.begin(),
                             set.Windows.begin() + std::min(n, set.Windows.size()));
  std::vector<float> widths(set.Widths.begin(),
                            set.Widths.begin() + std::min(n, set.Widths.size()));
  centres.resize(n, 0.0f);
  widths.resize(n, 0.0f);
  table.Fields("Name") = Value(set.Name);
  table.Fields("MxStart") = Value(set.MxStart);
  table.Fields("MxEnd") = Value(set.MxEnd);
  table.Fields("FirstDelay") = Value(set.FirstDelay);
  table.Fields("NumWindows") = Value(set.NumWindows);
  table.Fields("Windows") = Value(encode_window_values(centres));
  table.Fields("Widths") = Value(encode_window_values(widths));
  table.Update();
  table.SetBookmark(table.LastModified());
}

bool find_window_row(kestrine::dao::Recordset& table, const std::string& name) {
  table.FindFirst("Name = ?", {Value(name)});
  return !table.NoMatch();
}

bool window_set_in_use(kestrine::dao::Database* database, int32_t id) {
  if (!database || !database->IsOpen() || !db::has_table(*database, "Readings Data Table"))
    return false;
  kestrine::dao::Recordset rs =
      database->OpenRecordset("SELECT TimeWindows FROM [Readings Data Table] WHERE TimeWindows = ?",
                              kestrine::dao::RecordsetType::Dynaset, {Value(id)});
  return !rs.IsEOF();
}

bool store_window_set_by_name(kestrine::dao::Recordset& table, const TimeWindowSet& set,
                              kestrine::dao::Database* readings_database) {
  if (find_window_row(table, set.Name)) {
    if (window_set_in_use(readings_database, table.Fields("ID").value().as_long())) return false;
    table.Edit();
  } else {
    table.AddNew();
  }
  write_window_row(table, set);
  return true;
}

}  // namespace orvex::processing
