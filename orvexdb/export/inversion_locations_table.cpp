#include "export/inversion_locations_table.h"

#include "base/text.h"
#include "db/db_helpers.h"
#include "db/survey_database.h"
#include "debuglog/ignore_failure.h"
#include "export/output_file.h"
#include "export/output_window_state.h"

#include <iterator>
#include <string>

namespace orvex::output {

namespace {

constexpr std::string_view kLocationColumns =
    " (ID COUNTER,TxLine TEXT(32),RxLine TEXT(32),Tx2Line TEXT(32),Rx2Line TEXT(32),"
    "DownholeDataType LONG,C1 DOUBLE,C2 DOUBLE,P1 DOUBLE,P2 DOUBLE,C1X DOUBLE,C1Y DOUBLE,"
    "C1Z DOUBLE,C2X DOUBLE,C2Y DOUBLE,C2Z DOUBLE,P1X DOUBLE,P1Y DOUBLE,P1Z DOUBLE,P2X DOUBLE,"
    "P2Y DOUBLE,P2Z DOUBLE)";

constexpr std::string_view kRemakeWhy =
    "an inversion location table that existed is made again; a caller that cannot use it "
    "fails there";

}  // namespace

void create_inversion_locations_table(std::string_view table_name) {
  kestrine::dao::Database& database = db::survey_database().database;
  const std::string name(kestrine::base::trim_blanks(table_name));
  const std::string create =
      "CREATE TABLE " + db::bracketed_name(name) + std::string(kLocationColumns);
  db::TableRecordset& locations = output_window_state().locations_recordset;

  if (!db::has_table(database, name)) {
    if (locations.open) {
      locations.open = false;
      locations.rs.Close();
    }
    db::execute_kept(database, create);
    return;
  }
  kestrine::debuglog::ignore_failure(kRemakeWhy, [&] {
    locations.open = false;
    locations.rs.Close();
  });
  kestrine::debuglog::ignore_failure(
      kRemakeWhy, [&] { db::execute_kept(database, "DROP TABLE " + db::bracketed_name(name)); });
  kestrine::debuglog::ignore_failure(kRemakeWhy, [&] { database.GetTableDefs().Refresh(); });
  kestrine::debuglog::ignore_failure(kRemakeWhy, [&] { db::execute_kept(database, create); });
}

void add_inversion_location_row(const InversionLocationRow& row) {
  db::TableRecordset& locations = output_window_state().locations_recordset;
  if (!locations.open) throw OutputError("The inversion locations table is not open");
  kestrine::dao::Recordset& rs = locations.rs;
  using kestrine::base::trim_blanks;
  using kestrine::dao::Value;
  rs.AddNew();
  rs.Fields("TxLine") = Value(trim_blanks(row.tx_line));
  rs.Fields("RxLine") = Value(trim_blanks(row.rx_line));
  rs.Fields("Tx2Line") = Value(trim_blanks(row.tx2_line));
  rs.Fields("Rx2Line") = Value(trim_blanks(row.rx2_line));
  rs.Fields("DownholeDataType") = Value(row.downhole_data_type);
  // Named in the table's order, each the field the recordset tries first, and not built
  // anew for every row.
  static constexpr const char* kStations[] = {"C1", "C2", "P1", "P2"};
  static constexpr const char* kPositions[][3] = {
      {"C1X", "C1Y", "C1Z"}, {"C2X", "C2Y", "C2Z"}, {"P1X", "P1Y", "P1Z"}, {"P2X", "P2Y", "P2Z"}};
  static_assert(std::size(kStations) == std::tuple_size_v<decltype(row.stations)>);
  for (std::size_t k = 0; k < row.stations.size(); ++k)
    rs.Fields(kStations[k]) = Value(row.stations[k]);
  for (std::size_t k = 0; k < row.positions.size(); ++k)
    for (std::size_t a = 0; a < 3; ++a) rs.Fields(kPositions[k][a]) = Value(row.positions[k][a]);
  rs.Update();
}

InversionLocationRows::InversionLocationRows(std::string_view table_name)
    : rows_(db::survey_database().database, kestrine::base::trim_blanks(table_name),
            {"TxLine", "RxLine", "Tx2Line", "Rx2Line", "DownholeDataType",
             "C1",     "C2",     "P1",      "P2",      "C1X",
             "C1Y",    "C1Z",    "C2X",     "C2Y",     "C2Z",
             "P1X",    "P1Y",    "P1Z",     "P2X",     "P2Y",
             "P2Z"}) {}

void InversionLocationRows::add(const InversionLocationRow& row) {
  using kestrine::base::trim_blanks;
  rows_.set(0, trim_blanks(row.tx_line));
  rows_.set(1, trim_blanks(row.rx_line));
  rows_.set(2, trim_blanks(row.tx2_line));
  rows_.set(3, trim_blanks(row.rx2_line));
  rows_.set(4, kestrine::dao::Value(row.downhole_data_type));
  int k = 5;
  for (const double station : row.stations) rows_.set(k++, station);
  for (const auto& position : row.positions)
    for (const double v : position) rows_.set(k++, v);
  rows_.insert();
}

}  // namespace orvex::output
